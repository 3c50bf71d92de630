#pragma once
// The rules of the data table that need no widgets: the vertical layout of sections and rows, the
// selection by clicks and keys, the places rows are dropped on, column moves, and the pager's
// arithmetic. TlDataTable and DeskPager apply them; tests drive them as tables of cases.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallowen {

// The sort a table shows: a column key and a direction.
struct TlSort {
    QString key;
    bool ascending = true;

    // For the same key the direction flips; another key starts ascending.
    TlSort toggledFor(const QString& columnKey) const;
    friend bool operator==(const TlSort&, const TlSort&) = default;
};

namespace tl_table {

enum class EntryKind { header, row, footer };

// One line of the table: a section's header or footer line (index: the section), or a data row
// (index: into the flat list of shown rows).
struct Entry {
    int index = 0;
    EntryKind kind = EntryKind::row;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct SectionShape {
    int rows = 0;
    bool hasFooter = false;
    bool collapsed = false;
};

inline constexpr double kLineHeight = 36;  // section header and footer lines, and the header row

// The vertical layout, rebuilt whenever rows or sections change.
struct Layout {
    QList<Entry> entries;
    QList<double> entryTops;  // one more than entries: the last is the total height
    QList<double> rowTops;    // per shown row
    QList<int> sectionOfRow;  // per shown row; 0 without sections
    QList<int> sectionStart;  // per section: the flat index of its first row (its rows follow in order)
    bool sectioned = false;
    bool hasContent = false;
    double rowHeight = 42;

    // Without sections: `plainRows` rows. With sections: header, rows (unless collapsed), footer.
    static Layout build(const std::optional<QList<SectionShape>>& sections, int plainRows, double rowHeight);

    int rowCount() const { return int(rowTops.size()); }
    double height() const { return entryTops.isEmpty() ? 0 : entryTops.last(); }
    double extentOf(int entry) const { return entryTops.at(entry + 1) - entryTops.at(entry); }
    // The entry at a content offset (clamped to the entries), -1 without entries.
    int entryAt(double y) const;
    // The entry showing flat row `row`.
    int entryOfRow(int row) const;
};

// Where a dragged row would land: a section and the position, in that section's rows, of the row to
// place before (-1: the end of the section).
struct DropPlace {
    int section = 0;
    int before = -1;
    friend bool operator==(const DropPlace&, const DropPlace&) = default;
};

// The place of a drop on `entry`: a header line places first in its section (also a collapsed one),
// a footer line last, a data row before itself, or before the next row when `below`.
DropPlace dropPlace(const Layout& layout, const QList<int>& sectionRowCounts, int entry, bool below);
// Whether a pointer at `y` within an entry counts as its lower half (headers: always, footers: never).
bool isBelow(EntryKind kind, double y, double extent);

// The new order after dropping `dragged` before `target` (after it with `after`); all keys stay.
QStringList moveColumn(const QStringList& keys, const QString& dragged, const QString& target, bool after);
// The new order after moving `key` one place among the movable columns (jumping over fixed ones),
// or none at either end.
std::optional<QStringList> moveColumnBy(const QStringList& keys, const QList<bool>& movable, const QString& key,
                                        int step);

// Widths of the columns for the available width: the last grows to fill it. Where they are wider than
// that, the columns that may give way (`least`, one entry per column: the width it may narrow to, its own
// width for one that keeps it) narrow, each by the same share of what it can give, until they fit or
// reach their least; the rest scrolls. Without `least` every column keeps its width.
QList<double> fittedWidths(const QList<double>& widths, double leading, double available,
                           const QList<double>& least = {});

using KeyAt = std::function<QString(int row)>;

// The keyboard cursor, range anchor and last click of a table. Indexes are into the flat list of shown
// rows; the logic does not remap them when rows change (the table follows its cursor row by key), and
// each use checks them against the row count.
struct Cursor {
    std::optional<int> cursor;
    // The cell of the cursor row that has the keyboard (a column index); none: the row as a whole.
    std::optional<int> column;
    std::optional<int> anchor;
    std::optional<int> lastClickRow;
    qint64 lastClickMs = 0;
};

// What an input does: a new selection to report, a row to open, a row to bring into view.
struct Outcome {
    bool handled = true;
    std::optional<QSet<QString>> selection;
    std::optional<int> open;
    std::optional<int> reveal;
};

struct SelectionContext {
    bool selectable = false;
    bool canOpen = false;
    int rowCount = 0;
    int columnCount = 0;
    KeyAt keyAt;
    QSet<QString> selection;
};

// The keys of rows `a` to `b`, both included, in either order.
QSet<QString> range(const SelectionContext& ctx, int a, int b);
// A primary click on row `row` at `nowMs` (a second click on the same row within 300 ms opens it).
Outcome click(Cursor& cursor, const SelectionContext& ctx, int row, Qt::KeyboardModifiers modifiers, qint64 nowMs);
// The row's check box, and Space.
Outcome toggle(Cursor& cursor, const SelectionContext& ctx, int row);
// The select-all box: every shown row selected gives those rows up, otherwise adds them; keys of rows
// not shown (collapsed sections, rows gone) stay as they were.
Outcome toggleAll(const SelectionContext& ctx);
// A secondary click: an unselected row becomes the selection first.
Outcome contextClick(const SelectionContext& ctx, int row);
// A key press (or repeat) that reached the table; `typing` when the focus is in an editable text.
// Up and Down move the cursor between rows and keep its cell; Right moves from the row to its first cell
// and on to the next, Left back to the previous cell and from the first to the row as a whole.
Outcome key(Cursor& cursor, const SelectionContext& ctx, int key, Qt::KeyboardModifiers modifiers, bool typing);

// The select-all box: checked, mixed (none) or unchecked, compared with the shown rows.
enum class CheckState { unchecked, checked, mixed };
CheckState selectAllState(const SelectionContext& ctx);

}  // namespace tl_table

// The arithmetic of a pager over `total` items in pages of `pageSize` (at least 1).
struct TlPageWindow {
    int pages = 1;  // 1 .. 1,048,576
    int page = 1;   // the given page clamped to 1 .. pages
    qint64 from = 0;
    qint64 to = 0;
    bool hasPrevious = false;
    bool hasNext = false;

    static TlPageWindow of(qint64 page, qint64 pageSize, qint64 total);
    friend bool operator==(const TlPageWindow&, const TlPageWindow&) = default;
};

}  // namespace tallowen
