#pragma once
// The field mapping of an import from another service: the member reviews which project field each of the
// source's fields fills, makes custom fields and leaves fields out, then saves. The dialog edits its own copy
// of the rows and stores it only through the save action it is given; it sends no request itself.
//
//   const auto saved = co_await showImportFieldMapping(this, save, mappings, QStringLiteral("Asana"));
//   if (saved) m_reviewed = *saved;   // none: cancelled or dismissed
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/imports/application/import_mapping_rules.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class DeskSearchField;
class TlButton;
class TlButtonBase;
class TlLabel;
class TlSwitch;

// Stores the edited rows (on the import job); fails when they were not stored.
using ImportMappingSave = std::function<QCoro::Task<>(QList<ImportFieldMapping>)>;

class ImportFieldMappingDialog : public QWidget {
    Q_OBJECT
public:
    ImportFieldMappingDialog(QList<ImportFieldMapping> mappings, QString sourceName, ImportMappingSave saveAction,
                             QWidget* parent = nullptr);
    ~ImportFieldMappingDialog() override;

    // The working copy; the caller's list is never changed.
    const QList<ImportFieldMapping>& rows() const { return m_rows; }
    // The rows as last stored by a save that succeeded; none before.
    const std::optional<QList<ImportFieldMapping>>& saved() const { return *m_saved; }
    std::shared_ptr<std::optional<QList<ImportFieldMapping>>> savedHolder() const { return m_saved; }

    // The member's changes, as the row controls and the tool row make them.
    void setTarget(int position, const QString& target);
    void setInclude(int position, bool include);
    void resetToRecommended();
    void setQuery(const QString& query);
    void setIncludedOnly(bool on);
    void save();

    bool isSaving() const { return m_saving; }
    const std::optional<QString>& errorLine() const { return m_error; }
    // The positions listed under the current search and switch.
    QList<int> listed() const;
    // The widget of the row at a position of the working copy.
    QWidget* rowWidget(int position) const;
    TlSwitch* includeSwitch(int position) const;
    TlButtonBase* targetButton(int position) const;
    DeskSearchField* searchField() const { return m_search; }
    TlButton* saveButton() const { return m_saveButton; }
    TlButton* cancelButton() const { return m_cancel; }
    TlButton* resetButton() const { return m_reset; }
    TlLabel* emptyText() const { return m_empty; }

private:
    class Row;
    void replace(int position, const ImportFieldMapping& row);
    void refresh();
    void openMenu(int position);

    QList<ImportFieldMapping> m_rows;
    QString m_sourceName;
    ImportMappingSave m_saveAction;
    QString m_query;
    bool m_includedOnly = false;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::shared_ptr<std::optional<QList<ImportFieldMapping>>> m_saved;
    QList<Row*> m_rowWidgets;
    DeskSearchField* m_search;
    TlSwitch* m_includedOnlySwitch;
    TlButton* m_reset;
    TlLabel* m_empty;
    TlLabel* m_errorLabel;
    TlButton* m_cancel;
    TlButton* m_saveButton;
};

// Shows the field mapping of `sourceName`'s fields over `context`'s window (a click beside it dismisses it);
// gives the list the save action stored, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<QList<ImportFieldMapping>>> showImportFieldMapping(QWidget* context, ImportMappingSave save,
                                                                              QList<ImportFieldMapping> mappings,
                                                                              QString sourceName);

}  // namespace tallowen
