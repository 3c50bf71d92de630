#pragma once
// The docs sidebar's list below the search field, scrolling as one. Captions, messages and the favourites'
// rows are widgets placed one under the other; the rows of the page tree all have one height and are made
// only while they are in view (with a margin of a few rows), so a tree of thousands of pages costs what a
// screenful does. A row that leaves the view goes away unless it is kept (it has the focus, is dragged,
// renamed or has its menu open); rows that stay in view are kept across scrolling.
// While a drag is near the top or bottom edge the list scrolls by itself; the timer runs only then.
#include <QHash>
#include <QList>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/widgets/tl_keyed.h"

namespace tallowen {

class DocsRowList : public QScrollArea {
    Q_OBJECT
public:
    // Makes the widget of a tree row (the list parents and places it).
    using RowFactory = std::function<QWidget*(const QString& id)>;
    // Whether a row out of view must stay (focus, drag, rename, open menu).
    using KeepRow = std::function<bool(const QString& id)>;
    // Hands a kept row of a new filling what it shows now.
    using RowUpdate = std::function<void(const QString& id, QWidget* row)>;

    explicit DocsRowList(QWidget* parent = nullptr);

    void setRowFactory(RowFactory factory) { m_factory = std::move(factory); }
    void setKeepRow(KeepRow keep) { m_keep = std::move(keep); }
    void setRowUpdate(RowUpdate update) { m_update = std::move(update); }
    // Height of a tree row and the gap between any two entries.
    void setRowHeight(int height) { m_rowHeight = height; }
    void setSpacing(int spacing) { m_spacing = spacing; }
    void setSideMargins(int left, int right);

    // Starts a new filling: every widget entry goes. The tree rows made so far are kept by their page's id:
    // finish() hands those added again what they show now, with whatever a person holds in them (the focus,
    // an open menu), and drops the others.
    void clear();
    // A widget entry (owned by the list), placed across the width, or at its own width when aligned.
    void addWidget(QWidget* widget, Qt::Alignment alignment = {});
    void addSpacing(int height);
    // A tree row of that page, made when it comes into view.
    void addRow(const QString& id);
    // Places the entries after additions; rows in view are made.
    void finish();

    // The tree rows' ids in list order.
    const QList<QString>& rowIds() const { return m_rowIds; }
    // The made row of that page (in view, or kept), or null.
    QWidget* rowOf(const QString& id) const { return m_made.child(id); }
    QHash<QString, QWidget*> madeRows() const;
    QString idOf(const QWidget* widget) const;
    // Scrolls the row of that page into view (as little as needed) and returns it, made; null for no such row.
    QWidget* revealRow(const QString& id);
    // Reveals the row of that page and gives it the focus; false for no such row.
    bool focusRow(const QString& id);
    // The content's rectangle of that row (made or not); empty for no such row.
    QRect rowRect(const QString& id) const;

    // A drag is at this global position: near an edge the list scrolls by itself (calling the handler after
    // each step so that the drop indicator follows); elsewhere, and once the end is reached, it stops.
    void dragAt(QPoint globalPos);
    void stopAutoScroll();
    bool autoScrolling() const { return m_autoScroll.isActive(); }
    void setAutoScrolled(std::function<void(QPoint globalPos)> handler) { m_autoScrolled = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Entry {
        QWidget* widget = nullptr;  // a widget entry; null for a spacing or a tree row
        Qt::Alignment alignment;
        int height = 0;
        int rowIndex = -1;  // index into m_rowIds for a tree row
        int top = 0;
    };
    void layoutEntries();
    void updateMadeRows();
    void placeRow(const QString& id, QWidget* row);
    void autoScrollStep();
    int autoScrollSpeed() const;

    QWidget* m_content;
    RowFactory m_factory;
    KeepRow m_keep;
    RowUpdate m_update;
    int m_rowHeight = 32;
    int m_spacing = 1;
    int m_left = 0;
    int m_right = 0;
    QList<Entry> m_entries;
    QList<QString> m_rowIds;
    QHash<QString, int> m_rowEntry;  // page id -> index into m_entries
    TlKeyedSet<QWidget> m_made;
    QTimer m_autoScroll;
    QPoint m_dragAt;
    std::function<void(QPoint)> m_autoScrolled;
};

}  // namespace tallowen
