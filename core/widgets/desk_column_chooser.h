#pragma once
// The column chooser of tables: which columns a table offers, which the person has hidden, and the
// "Columns" chip whose check entries show and hide them (the menu stays open while entries are ticked).
//
//   m_columns = DeskColumnSet({{"status", l10n.deskColStatus()}, {"client", l10n.deskColClient()}});
//   m_columns.keepOneShown(true);                                   // the last shown column stays
//   m_columns.storeIn(preferences, "tallowen.portal.auditLog.hiddenColumns");  // reads it now
//   auto* chooser = new DeskColumnChooser(l10n.deskColumns(), m_columns);
//   connect(chooser, &DeskColumnChooser::changed, this, [this, chooser](const QSet<QString>& hidden) {
//       m_columns.setHidden(hidden);                                // stores it when a key is given
//       chooser->setColumnSet(m_columns);
//       applyColumns();
//   });
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/widgets/tl_menu_chip.h"

namespace tallowen {

class Preferences;

// The columns a table offers (in table order) and the keys hidden among them. Keys hidden that no column
// has (a column of a later version, stored) stay in the set and count for nothing.
class DeskColumnSet {
public:
    struct Column {
        QString key;
        QString label;
        bool operator==(const Column&) const = default;
    };

    DeskColumnSet() = default;
    explicit DeskColumnSet(QList<Column> columns, QSet<QString> hidden = {});

    const QList<Column>& columns() const { return m_columns; }
    // New labels (a change of language) or columns; the hidden set stays.
    void setColumns(QList<Column> columns) { m_columns = std::move(columns); }
    const QSet<QString>& hidden() const { return m_hidden; }
    bool isShown(const QString& key) const { return !m_hidden.contains(key); }
    // The keys of the shown columns, in table order.
    QStringList shownKeys() const;
    // How many of the columns are hidden.
    int hiddenCount() const;

    // Keeps the last shown column from being hidden.
    void keepOneShown(bool keep) { m_keepOne = keep; }
    // Whether the person may show or hide `key` now (the last shown column is held while one is kept).
    bool canToggle(const QString& key) const;
    // The hidden set after toggling `key`; unchanged when it may not be toggled.
    QSet<QString> toggled(const QString& key) const;

    // Reads the hidden set stored under `key` (a list of texts) now, when one is stored; every later
    // setHidden writes the set there, not waited for (a failed write is logged).
    void storeIn(std::shared_ptr<Preferences> preferences, QString key);
    void setHidden(QSet<QString> hidden);
    // The set as it is stored: the columns' keys in table order, then other keys sorted.
    QStringList storedList() const;

private:
    QList<Column> m_columns;
    QSet<QString> m_hidden;
    bool m_keepOne = false;
    std::shared_ptr<Preferences> m_store;
    QString m_key;
};

// The "Columns" chip (a column icon), with one check entry per column, ticked while shown; a column that
// may not be hidden has its entry disabled. A toggle reports the complete new hidden set.
class DeskColumnChooser : public DeskMenuChip {
    Q_OBJECT
public:
    DeskColumnChooser(const QString& title, const DeskColumnSet& columns, QWidget* parent = nullptr);
    void setColumnSet(const DeskColumnSet& columns);
    const DeskColumnSet& columnSet() const { return m_columns; }

signals:
    void changed(const QSet<QString>& hidden);

private:
    void rebuild();
    DeskColumnSet m_columns;
};

}  // namespace tallowen
