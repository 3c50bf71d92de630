/*
 * Works out a table's geometry, selection and paging as plain values, so that a caller passes
 * state in and applies what comes out. Layout::build() turns section shapes into flat lists of
 * entries and offsets that the hit tests and dropPlace() then read. The input functions change the
 * Cursor they are given but not the selection: a new selection, a row to open or a row to reveal
 * is handed back in an Outcome.
 */
#include "core/widgets/tl_table_logic.h"

#include <algorithm>

namespace tallowen {

TlSort TlSort::toggledFor(const QString& columnKey) const {
    if (columnKey == key) return TlSort{key, !ascending};
    return TlSort{columnKey, true};
}

namespace tl_table {

Layout Layout::build(const std::optional<QList<SectionShape>>& sections, int plainRows, double rowHeight) {
    Layout l;
    l.rowHeight = rowHeight;
    l.sectioned = sections.has_value();
    double y = 0;
    // Appends rows at the running offset y; rows are numbered through all sections, so a row
    // entry's index is the count of rows placed before it.
    auto addRows = [&](int count, int section) {
        l.entries.reserve(l.entries.size() + count);
        l.entryTops.reserve(l.entryTops.size() + count + 1);
        l.rowTops.reserve(l.rowTops.size() + count);
        l.sectionOfRow.reserve(l.sectionOfRow.size() + count);
        for (int i = 0; i < count; ++i) {
            l.entries.append(Entry{int(l.rowTops.size()), EntryKind::row});
            l.entryTops.append(y);
            l.rowTops.append(y);
            l.sectionOfRow.append(section);
            y += rowHeight;
        }
    };
    if (!sections) {
        l.sectionStart.append(0);
        addRows(qMax(0, plainRows), 0);
        l.hasContent = plainRows > 0;
    } else {
        for (int s = 0; s < sections->size(); ++s) {
            const SectionShape& shape = sections->at(s);
            l.entries.append(Entry{s, EntryKind::header});
            l.entryTops.append(y);
            y += kLineHeight;
            l.sectionStart.append(int(l.rowTops.size()));
            // A collapsed section keeps its header and start index but adds no rows or footer.
            // With rowHeight 42, a collapsed section followed by one of two rows and a footer
            // gives tops 0, 36, 72, 114, 156 and the end 192; both sections start at row 0.
            if (shape.collapsed) continue;
            addRows(shape.rows, s);
            if (shape.hasFooter) {
                l.entries.append(Entry{s, EntryKind::footer});
                l.entryTops.append(y);
                y += kLineHeight;
            }
        }
        l.hasContent = !l.entries.isEmpty();
    }
    l.entryTops.append(y);
    return l;
}

int Layout::entryAt(double y) const {
    if (entries.isEmpty()) return -1;
    // The last entry whose top is at or above y.
    auto it = std::upper_bound(entryTops.begin(), entryTops.end() - 1, y);
    // Leaving the closing total out of the search makes an offset past the end land on the last
    // entry; one above the first top gives -1 here and is clamped to 0.
    const int index = int(it - entryTops.begin()) - 1;
    return qBound(0, index, int(entries.size()) - 1);
}

int Layout::entryOfRow(int row) const {
    if (row < 0 || row >= rowTops.size()) return -1;
    // Without sections entries and rows match one to one; otherwise headers and footers shift
    // them, and the row's own top finds its entry.
    if (!sectioned) return row;
    return entryAt(rowTops.at(row));
}

bool isBelow(EntryKind kind, double y, double extent) {
    switch (kind) {
        case EntryKind::header:
            return true;
        case EntryKind::footer:
            return false;
        case EntryKind::row:
            return y > extent / 2;
    }
    return false;
}

DropPlace dropPlace(const Layout& layout, const QList<int>& sectionRowCounts, int entry, bool below) {
    const Entry& e = layout.entries.at(entry);
    const auto countOf = [&](int s) { return s >= 0 && s < sectionRowCounts.size() ? sectionRowCounts.at(s) : 0; };
    switch (e.kind) {
        case EntryKind::header:
            // The counts come from the caller, not the layout, because a collapsed section has
            // rows that no entry shows; an empty section gives -1, its end.
            return DropPlace{e.index, countOf(e.index) > 0 ? 0 : -1};
        case EntryKind::footer:
            return DropPlace{e.index, -1};
        case EntryKind::row: {
            const int s = layout.sectionOfRow.at(e.index);
            // In a section starting at flat row 3 with 4 rows, the lower half of row 5 gives 5 - 3
            // + 1 = 3, before its last row; the lower half of row 6 gives 4, which is past the
            // rows and becomes -1.
            const int p = e.index - layout.sectionStart.value(s, 0) + (below ? 1 : 0);
            return DropPlace{s, p < countOf(s) ? p : -1};
        }
    }
    return {};
}

QStringList moveColumn(const QStringList& keys, const QString& dragged, const QString& target, bool after) {
    QStringList order = keys;
    if (!order.removeOne(dragged)) return keys;
    // Looked up after the removal, so the index needs no correction: moving A after C in A B C D
    // finds C at 1 in B C D and gives B C A D. A column dropped on itself is no longer found, and
    // the order stays.
    const qsizetype at = order.indexOf(target);
    if (at < 0) return keys;
    order.insert(at + (after ? 1 : 0), dragged);
    return order;
}

std::optional<QStringList> moveColumnBy(const QStringList& keys, const QList<bool>& movable, const QString& key,
                                        int step) {
    QStringList movables;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (movable.value(i)) movables.append(keys.at(i));
    // The step counts movable columns only: in A F B with F fixed, moving A by 1 targets B and
    // gives F B A.
    const qsizetype j = movables.indexOf(key) + step;
    if (movables.indexOf(key) < 0 || j < 0 || j >= movables.size()) return std::nullopt;
    return moveColumn(keys, key, movables.at(j), step > 0);
}

QList<double> fittedWidths(const QList<double>& widths, double leading, double available,
                           const QList<double>& least) {
    QList<double> fitted = widths;
    double total = leading;
    for (double w : widths) total += w;
    if (!fitted.isEmpty() && total < available) fitted.last() += available - total;
    // Also the way out after the last column grew, since `total` still holds the sum before that.
    if (total <= available || least.size() != widths.size()) return fitted;
    double slack = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) slack += qMax(0.0, widths.at(i) - least.at(i));
    if (slack <= 0) return fitted;
    // Widths 100 and 200 with least 100 and 80 for 240 available: 60 too much over a slack of 120
    // gives a share of 0.5, so 100 and 140. The cap of 1 stops columns at their least.
    const double share = qMin(1.0, (total - available) / slack);
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double give = qMax(0.0, widths.at(i) - least.at(i));
        fitted[i] = widths.at(i) - give * share;
    }
    return fitted;
}

QSet<QString> range(const SelectionContext& ctx, int a, int b) {
    QSet<QString> keys;
    const int lo = qBound(0, qMin(a, b), ctx.rowCount - 1);
    const int hi = qBound(0, qMax(a, b), ctx.rowCount - 1);
    for (int i = lo; i <= hi && ctx.rowCount > 0; ++i) keys.insert(ctx.keyAt(i));
    return keys;
}

namespace {
bool valid(const std::optional<int>& index, int count) {
    return index && *index >= 0 && *index < count;
}
}  // namespace

Outcome click(Cursor& c, const SelectionContext& ctx, int row, Qt::KeyboardModifiers modifiers, qint64 nowMs) {
    Outcome out;
    const bool twice = c.lastClickRow == row && nowMs - c.lastClickMs < 300;
    if (twice) {
        // Forgetting the row makes a third quick click start a new pair instead of opening again.
        c.lastClickRow.reset();
    } else {
        c.lastClickRow = row;
        c.lastClickMs = nowMs;
    }
    c.cursor = row;
    c.column.reset();
    // Without selection a single click already opens.
    if (!ctx.selectable) {
        if (ctx.canOpen) out.open = row;
        return out;
    }
    if (twice) {
        if (ctx.canOpen) out.open = row;
        return out;
    }
    const QString key = ctx.keyAt(row);
    // The anchor stays where it was, so further Shift clicks span anew from the same row.
    if ((modifiers & Qt::ShiftModifier) && valid(c.anchor, ctx.rowCount)) {
        out.selection = range(ctx, *c.anchor, row);
    } else if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        c.anchor = row;
        QSet<QString> next = ctx.selection;
        if (next.contains(key))
            next.remove(key);
        else
            next.insert(key);
        out.selection = next;
    } else {
        c.anchor = row;
        out.selection = QSet<QString>{key};
    }
    return out;
}

Outcome toggle(Cursor& c, const SelectionContext& ctx, int row) {
    Outcome out;
    if (row < 0 || row >= ctx.rowCount) return out;
    c.anchor = row;
    c.cursor = row;
    const QString key = ctx.keyAt(row);
    QSet<QString> next = ctx.selection;
    if (next.contains(key))
        next.remove(key);
    else
        next.insert(key);
    out.selection = next;
    return out;
}

Outcome toggleAll(const SelectionContext& ctx) {
    Outcome out;
    const QSet<QString> shown = range(ctx, 0, ctx.rowCount - 1);
    QSet<QString> next = ctx.selection;
    // Only shown keys are taken out or added, which is why the sets are combined and not replaced.
    if (ctx.rowCount > 0 && selectAllState(ctx) == CheckState::checked)
        next.subtract(shown);
    else
        next.unite(shown);
    out.selection = next;
    return out;
}

Outcome contextClick(const SelectionContext& ctx, int row) {
    Outcome out;
    // A row already selected leaves the selection alone, so a menu can act on all of it.
    if (ctx.selectable && row >= 0 && row < ctx.rowCount && !ctx.selection.contains(ctx.keyAt(row)))
        out.selection = QSet<QString>{ctx.keyAt(row)};
    return out;
}

Outcome key(Cursor& c, const SelectionContext& ctx, int k, Qt::KeyboardModifiers mods, bool typing) {
    Outcome out;
    // Outcome starts out as handled; here each branch that uses the key has to say so.
    out.handled = false;
    if (typing || ctx.rowCount == 0) return out;
    const bool alt = mods & Qt::AltModifier;
    if ((k == Qt::Key_Down || k == Qt::Key_Up) && !alt) {
        const int step = k == Qt::Key_Down ? 1 : -1;
        // A cursor beyond the rows (they shrank) counts from where it is, clamped.
        const int start = c.cursor ? *c.cursor : (step > 0 ? -1 : ctx.rowCount);
        // Without a cursor Down starts from -1 and lands on row 0, and Up starts from rowCount and
        // lands on the last row.
        const int next = qBound(0, start + step, ctx.rowCount - 1);
        c.cursor = next;
        out.handled = true;
        out.reveal = next;
        if (!ctx.selectable) return out;
        if (mods & Qt::ShiftModifier) {
            // Without a usable anchor the range begins and ends at the new row.
            if (!valid(c.anchor, ctx.rowCount)) c.anchor = next;
            out.selection = range(ctx, *c.anchor, next);
        } else {
            c.anchor = next;
            out.selection = QSet<QString>{ctx.keyAt(next)};
        }
        return out;
    }
    const bool command = mods & (Qt::ControlModifier | Qt::MetaModifier);
    if ((k == Qt::Key_Left || k == Qt::Key_Right) && !alt && !command && ctx.columnCount > 0) {
        out.handled = true;
        // The first Right on a table without a cursor picks row 0 and its first cell.
        if (!valid(c.cursor, ctx.rowCount)) c.cursor = 0;
        if (c.column && *c.column >= ctx.columnCount) c.column = ctx.columnCount - 1;
        if (k == Qt::Key_Right)
            c.column = c.column ? qMin(*c.column + 1, ctx.columnCount - 1) : 0;
        else if (c.column && *c.column > 0)
            c.column = *c.column - 1;
        else
            c.column.reset();
        out.reveal = *c.cursor;
        return out;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter counts as handled even when there is no row to open.
        out.handled = true;
        if (valid(c.cursor, ctx.rowCount) && ctx.canOpen) out.open = *c.cursor;
        return out;
    }
    if (!ctx.selectable) return out;
    if (k == Qt::Key_Space && valid(c.cursor, ctx.rowCount)) return toggle(c, ctx, *c.cursor);
    if (k == Qt::Key_A && (mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        out.handled = true;
        QSet<QString> next = ctx.selection;
        next.unite(range(ctx, 0, ctx.rowCount - 1));
        out.selection = next;
        return out;
    }
    // With nothing selected Escape stays unhandled.
    if (k == Qt::Key_Escape && !ctx.selection.isEmpty()) {
        out.handled = true;
        out.selection = QSet<QString>{};
        return out;
    }
    return out;
}

CheckState selectAllState(const SelectionContext& ctx) {
    if (ctx.selection.isEmpty()) return CheckState::unchecked;
    int selected = 0;
    for (int i = 0; i < ctx.rowCount; ++i)
        if (ctx.selection.contains(ctx.keyAt(i))) ++selected;
    if (ctx.rowCount > 0 && selected == ctx.rowCount) return CheckState::checked;
    // Also reached when the selected keys all belong to rows that are not shown.
    return CheckState::mixed;
}

}  // namespace tl_table

TlPageWindow TlPageWindow::of(qint64 page, qint64 pageSize, qint64 total) {
    TlPageWindow w;
    const qint64 size = qMax<qint64>(1, pageSize);
    const qint64 count = qMax<qint64>(0, total);
    // 45 items in pages of 20 give (45 + 19) / 20 = 3 pages, and page 3 runs from 41 to 45. No
    // items still give one page, with from and to both 0. The bound is applied before narrowing to
    // int.
    w.pages = int(qBound<qint64>(1, (count + size - 1) / size, qint64(1048576)));
    w.page = int(qBound<qint64>(1, page, qint64(w.pages)));
    w.from = count == 0 ? 0 : size * (w.page - 1) + 1;
    w.to = qBound<qint64>(0, size * w.page, count);
    w.hasPrevious = w.page >= 2;
    w.hasNext = w.page < w.pages;
    return w;
}

}  // namespace tallowen
