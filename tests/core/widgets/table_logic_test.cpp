// The data table's rules as tables of cases: layout, selection, drop places, column moves, pager.
#include <gtest/gtest.h>

#include "core/widgets/tl_table_logic.h"

namespace tallowen {
namespace {

using namespace tl_table;

// Takes Latin-1 literals; a repeated key collapses, since the result is a set.
QSet<QString> keys(std::initializer_list<const char*> list) {
    QSet<QString> s;
    for (const char* k : list) s.insert(QString::fromLatin1(k));
    return s;
}

// A table of `rows` rows whose keys are "r0", "r1" and so on. keyAt answers for any number, even
// one past rowCount, so keeping rows in range is left to the functions under test.
SelectionContext context(int rows, QSet<QString> selection = {}, bool selectable = true, bool canOpen = true) {
    SelectionContext ctx;
    ctx.selectable = selectable;
    ctx.canOpen = canOpen;
    ctx.rowCount = rows;
    ctx.keyAt = [](int row) { return QStringLiteral("r%1").arg(row); };
    ctx.selection = std::move(selection);
    return ctx;
}

TEST(TableLayoutTest, SectionsStackHeadersRowsAndFooters) {
    // A SectionShape here is row count, footer, collapsed. The 0 is the row count of a table
    // without sections, which the flat layout in the drop test uses instead.
    const Layout l = Layout::build(QList<SectionShape>{{2, true, false}, {3, false, false}}, 0, 42);
    // header 36, two rows of 42, footer 36, header 36, three rows
    EXPECT_EQ(l.entries.size(), 2 + 2 + 1 + 3);
    // Row 0 starts below the 36 high header and row 1 at 78. The first section's rows end at 120,
    // its footer at 156 and the next header at 192, where row 2 starts.
    EXPECT_EQ(l.rowTops, (QList<double>{36, 78, 192, 234, 276}));
    // Rows are numbered through all sections, so row 2 is the first row of section 1.
    EXPECT_EQ(l.sectionOfRow, (QList<int>{0, 0, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(l.height(), 36 + 84 + 36 + 36 + 126);
    // The number in a header or footer entry is its section; in a row entry it is the running row
    // number.
    EXPECT_EQ(l.entries.at(3), (Entry{0, EntryKind::footer}));
    EXPECT_EQ(l.entryAt(0), 0);
    // Row 0 covers 36 up to 78, so 77.9 still hits it. It is entry 1, because the header is entry
    // 0.
    EXPECT_EQ(l.entryAt(77.9), 1);
    // A position below the content gives the last entry, not -1; -1 is what an empty layout gives.
    EXPECT_EQ(l.entryAt(10000), int(l.entries.size()) - 1);
    // Entries 0 to 4 are header, two rows, footer and header, which puts row 2 at entry 5.
    EXPECT_EQ(l.entryOfRow(2), 5);

    // Both sections ask for a footer, but a collapsed one leaves just its header. Its rows are not
    // counted either, yet the table still has content, unlike one without sections and rows.
    const Layout collapsed = Layout::build(QList<SectionShape>{{2, true, true}, {1, true, true}}, 0, 42);
    EXPECT_EQ(collapsed.entries, (QList<Entry>{{0, EntryKind::header}, {1, EntryKind::header}}));
    EXPECT_TRUE(collapsed.hasContent);
    EXPECT_EQ(collapsed.rowCount(), 0);

    const Layout empty = Layout::build(std::nullopt, 0, 42);
    EXPECT_FALSE(empty.hasContent);
    EXPECT_EQ(empty.entryAt(0), -1);
}

TEST(TableLayoutTest, TheLastColumnFillsTheView) {
    // The second argument is taken off the view first: 500 - 40 leaves 460, and 460 - 100 gives
    // the last column 360.
    EXPECT_EQ(fittedWidths({100, 200}, 40, 500), (QList<double>{100, 360}));
    // 600 is more than the 442 that are left, so nothing is stretched and, with no least widths
    // given, nothing shrinks.
    EXPECT_EQ(fittedWidths({300, 300}, 58, 500), (QList<double>{300, 300}));
    EXPECT_TRUE(fittedWidths({}, 40, 500).isEmpty());
}

TEST(TableLayoutTest, FreeTextGivesWayBeforeAnythingScrolls) {
    // Key 100 and status 150 keep their widths; the two texts (least 120) give the same share of their room
    // (half of 200 and half of 100 here).
    const QList<double> least{100, 120, 120, 150};
    // The columns want 790 and have 640, so 150 must go. The texts can give 200 + 100 = 300, hence
    // half of each: 320 - 100 = 220 and 220 - 50 = 170.
    EXPECT_EQ(fittedWidths({100, 320, 220, 150}, 0, 640, least), (QList<double>{100, 220, 170, 150}));
    // Down to their least, no further: what is left scrolls, the key and status columns untouched.
    EXPECT_EQ(fittedWidths({100, 320, 220, 150}, 40, 400, least), (QList<double>{100, 120, 120, 150}));
    // Nothing may give way: all keep their widths; a table that fits fills the view as before.
    EXPECT_EQ(fittedWidths({300, 300}, 0, 500, {300, 300}), (QList<double>{300, 300}));
    // Least widths play no part when the columns fit: the last one grows to 360 just as it does
    // without them.
    EXPECT_EQ(fittedWidths({100, 200}, 40, 500, {64, 64}), (QList<double>{100, 360}));
}

TEST(TableSelectionTest, Clicks) {
    // One click: the row, the modifiers held and the time in milliseconds. The time is passed in,
    // so the 300 ms limit is tested exactly and without waiting.
    struct Step {
        int row;
        Qt::KeyboardModifiers mods;
        qint64 at;
    };
    struct Case {
        const char* name;
        QSet<QString> start;
        QList<Step> steps;
        QSet<QString> selection;
        int opens;
    };
    // In the third case the anchor stays at row 2: the click on 5 selects r2 to r5, then the click
    // on 1 replaces that with r1 to r2. In the last, the clicks at 0 and 100 open the row; the one
    // at 200 is just 100 ms later but does not open again, as that pair is used up.
    const QList<Case> cases = {
        {"plain click selects only the row", keys({"r1", "r4"}), {{2, Qt::NoModifier, 0}}, keys({"r2"}), 0},
        {"shift extends from the anchor", {}, {{2, Qt::NoModifier, 0}, {5, Qt::ShiftModifier, 1000}},
         keys({"r2", "r3", "r4", "r5"}), 0},
        {"the anchor stays for a further shift click", {},
         {{2, Qt::NoModifier, 0}, {5, Qt::ShiftModifier, 1000}, {1, Qt::ShiftModifier, 2000}}, keys({"r1", "r2"}), 0},
        {"shift without an anchor is a plain click", keys({"r0"}), {{3, Qt::ShiftModifier, 0}}, keys({"r3"}), 0},
        {"ctrl adds", keys({"r0"}), {{3, Qt::ControlModifier, 0}}, keys({"r0", "r3"}), 0},
        {"ctrl on the only selected row empties", keys({"r3"}), {{3, Qt::ControlModifier, 0}}, {}, 0},
        {"two clicks 299 ms apart open", {}, {{1, Qt::NoModifier, 0}, {1, Qt::NoModifier, 299}}, keys({"r1"}), 1},
        {"300 ms apart are two clicks", {}, {{1, Qt::NoModifier, 0}, {1, Qt::NoModifier, 300}}, keys({"r1"}), 0},
        {"another row within 300 ms is a click", {}, {{1, Qt::NoModifier, 0}, {2, Qt::NoModifier, 100}},
         keys({"r2"}), 0},
        {"a third quick click starts a new pair", {},
         {{1, Qt::NoModifier, 0}, {1, Qt::NoModifier, 100}, {1, Qt::NoModifier, 200}}, keys({"r1"}), 1},
    };
    for (const Case& c : cases) {
        // A new cursor for each case: it carries the anchor and the last click from step to step,
        // and these must not leak into the next case.
        Cursor cursor;
        SelectionContext ctx = context(8, c.start);
        int opens = 0;
        for (const Step& step : c.steps) {
            const Outcome out = click(cursor, ctx, step.row, step.mods, step.at);
            // click() gets a const view of the selection at most in effect: it returns the new
            // one, and the loop stores it as a table's owner would. An empty optional means no
            // change, which is not the same as a selection that holds an empty set.
            if (out.selection) ctx.selection = *out.selection;
            // `open` is an optional row number, so this tests whether there is one; row 0 would
            // count too.
            if (out.open) ++opens;
            // The cursor follows the clicked row whatever the modifiers, also when Ctrl takes that
            // row out of the selection.
            EXPECT_EQ(cursor.cursor, step.row) << c.name;
        }
        EXPECT_EQ(ctx.selection, c.selection) << c.name;
        EXPECT_EQ(opens, c.opens) << c.name;
    }
}

TEST(TableSelectionTest, WithoutSelectionEveryClickOpens) {
    Cursor cursor;
    const SelectionContext ctx = context(3, {}, false);
    // The 1 is the row to open, not a number of opens. With nothing to select, a single click is
    // enough, and the next one 50 ms later opens again rather than being taken as half of a pair.
    EXPECT_EQ(click(cursor, ctx, 1, Qt::NoModifier, 0).open, 1);
    EXPECT_EQ(click(cursor, ctx, 1, Qt::NoModifier, 50).open, 1);
    EXPECT_FALSE(click(cursor, ctx, 1, Qt::NoModifier, 60).selection.has_value());
}

TEST(TableSelectionTest, Keys) {
    struct Press {
        int key;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    // An empty `cursor` means that no row has been reached yet. `handledLast` is compared with the
    // outcome of the last press alone, while the cursor and the selection are the result of all
    // presses.
    struct Case {
        const char* name;
        QSet<QString> start;
        std::optional<int> cursor;
        QList<Press> presses;
        bool handledLast;
        std::optional<int> cursorAfter;
        QSet<QString> selection;
    };
    // Five rows, r0 to r4. A cursor left at 9 goes to 4 on Up, not to 8 or 3. For Shift+Down
    // without an anchor, the first press selects r0 and makes it the anchor, and the second
    // extends to r1. Ctrl+A adds the rows to the selection, so the foreign key "x" survives.
    const QList<Case> cases = {
        {"down without a cursor goes to the first row", {}, {}, {{Qt::Key_Down}}, true, 0, keys({"r0"})},
        {"up without a cursor goes to the last row", {}, {}, {{Qt::Key_Up}}, true, 4, keys({"r4"})},
        {"down on the last row stays", {}, 4, {{Qt::Key_Down}}, true, 4, keys({"r4"})},
        {"a cursor beyond the rows clamps", {}, 9, {{Qt::Key_Up}}, true, 4, keys({"r4"})},
        {"shift+down from no anchor selects the new row, then extends", {}, {},
         {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}, true, 1, keys({"r0", "r1"})},
        {"alt+down is left alone", keys({"r2"}), 2, {{Qt::Key_Down, Qt::AltModifier}}, false, 2, keys({"r2"})},
        {"space toggles the cursor row", keys({"r1"}), 2, {{Qt::Key_Space}}, true, 2, keys({"r1", "r2"})},
        {"space without a cursor is left alone", keys({"r1"}), {}, {{Qt::Key_Space}}, false, {}, keys({"r1"})},
        {"ctrl+a selects every row", keys({"x"}), {}, {{Qt::Key_A, Qt::ControlModifier}}, true, {},
         keys({"x", "r0", "r1", "r2", "r3", "r4"})},
        {"a alone is left alone", {}, {}, {{Qt::Key_A}}, false, {}, {}},
        {"escape clears", keys({"r1", "r2"}), {}, {{Qt::Key_Escape}}, true, {}, {}},
        {"escape with nothing selected is left alone", {}, {}, {{Qt::Key_Escape}}, false, {}, {}},
        {"other keys are left alone", {}, {}, {{Qt::Key_F2}}, false, {}, {}},
    };
    for (const Case& c : cases) {
        Cursor cursor;
        // Only the cursor row is set; the anchor stays empty, which the case that starts with
        // Shift+Down needs.
        cursor.cursor = c.cursor;
        SelectionContext ctx = context(5, c.start);
        Outcome out;
        for (const Press& p : c.presses) {
            // The last argument is false throughout this table. With true, even Down is declined,
            // as the next test checks.
            out = key(cursor, ctx, p.key, p.mods, false);
            if (out.selection) ctx.selection = *out.selection;
        }
        EXPECT_EQ(out.handled, c.handledLast) << c.name;
        EXPECT_EQ(cursor.cursor, c.cursorAfter) << c.name;
        EXPECT_EQ(ctx.selection, c.selection) << c.name;
    }
}

TEST(TableSelectionTest, EnterOpensAndTypingIsNeverTaken) {
    Cursor cursor;
    cursor.cursor = 2;
    const SelectionContext ctx = context(5);
    // The result is the cursor row, 2. The keypad's Enter arrives with KeypadModifier, which must
    // not count as a modifier that blocks the key.
    EXPECT_EQ(key(cursor, ctx, Qt::Key_Enter, Qt::KeypadModifier, false).open, 2);
    // Return is taken even when rows cannot be opened, so it does not travel on to another
    // handler.
    EXPECT_TRUE(key(cursor, context(5, {}, true, false), Qt::Key_Return, Qt::NoModifier, false).handled);
    EXPECT_FALSE(key(cursor, ctx, Qt::Key_Down, Qt::NoModifier, true).handled);
    // Enter does not clamp as the arrows do: a cursor at 7 in five rows opens nothing, rather than
    // a row the user did not choose.
    cursor.cursor = 7;  // the rows shrank
    EXPECT_FALSE(key(cursor, ctx, Qt::Key_Return, Qt::NoModifier, false).open.has_value());
    // With no rows there is nowhere to move, so the key is left to others.
    EXPECT_FALSE(key(cursor, context(0), Qt::Key_Down, Qt::NoModifier, false).handled);
    // Not selectable: arrows move the cursor only, Space and Escape go on.
    Cursor plain;
    const SelectionContext view = context(3, {}, false);
    const Outcome down = key(plain, view, Qt::Key_Down, Qt::NoModifier, false);
    EXPECT_TRUE(down.handled);
    EXPECT_FALSE(down.selection.has_value());
    EXPECT_FALSE(key(plain, view, Qt::Key_Space, Qt::NoModifier, false).handled);
}

TEST(TableSelectionTest, SelectAllComparesWithTheShownRowsAndKeepsHiddenKeys) {
    // r0..r2 shown; "hidden" belongs to a collapsed section, "gone" to a deleted row.
    struct Case {
        QSet<QString> selection;
        CheckState state;
        QSet<QString> afterToggle;
    };
    // Checked needs every shown key in the selection, and mixed is any other selection that is not
    // empty, even one with hidden keys alone. Toggling from checked removes the shown keys and
    // keeps the rest; from the other two states it adds the shown keys. So {r0, r1, r2, hidden}
    // becomes {hidden}.
    const QList<Case> cases = {
        {{}, CheckState::unchecked, keys({"r0", "r1", "r2"})},
        {keys({"r1"}), CheckState::mixed, keys({"r0", "r1", "r2"})},
        {keys({"r0", "r1", "r2"}), CheckState::checked, {}},
        // Three keys but not the shown rows: not "all selected".
        {keys({"r0", "hidden", "gone"}), CheckState::mixed, keys({"r0", "r1", "r2", "hidden", "gone"})},
        {keys({"r0", "r1", "r2", "hidden"}), CheckState::checked, keys({"hidden"})},
        {keys({"hidden"}), CheckState::mixed, keys({"r0", "r1", "r2", "hidden"})},
    };
    for (const Case& c : cases) {
        const SelectionContext ctx = context(3, c.selection);
        EXPECT_EQ(selectAllState(ctx), c.state) << c.selection.values().join(",").toStdString();
        // toggleAll() has to return a selection in each of these cases. Where the result is empty,
        // the optional holds an empty set, so reading it is still valid.
        EXPECT_EQ(*toggleAll(ctx).selection, c.afterToggle) << c.selection.values().join(",").toStdString();
    }
}

TEST(TableSelectionTest, ContextClickSelectsAnUnselectedRowOnly) {
    // A row outside the selection replaces it, r0 and r1 included. On a selected row the optional
    // stays empty, so a selection of several rows survives the click.
    EXPECT_EQ(*contextClick(context(4, keys({"r0", "r1"})), 3).selection, keys({"r3"}));
    EXPECT_FALSE(contextClick(context(4, keys({"r0", "r1"})), 1).selection.has_value());
    EXPECT_FALSE(contextClick(context(4, {}, false), 1).selection.has_value());
}

TEST(TableDropTest, Places) {
    // Section 0: rows 0..2 and a footer; section 1: empty, with a footer; section 2: collapsed, 2 rows.
    const Layout l = Layout::build(QList<SectionShape>{{3, true, false}, {0, true, false}, {2, false, true}}, 0, 42);
    // Full row counts by section. The 2 of the collapsed section is known from here alone, as the
    // layout lists no rows for it.
    const QList<int> counts{3, 0, 2};
    struct Case {
        Entry entry;
        bool below;
        DropPlace place;
    };
    // A place is the section and the index within it, with -1 for the end. Below row 0 is index 1,
    // but below row 2, the last of three, is -1 and not 3. The header of section 1 gives -1 as
    // there are no rows, while the collapsed section has two and gives 0.
    const QList<Case> cases = {
        {{0, EntryKind::header}, true, {0, 0}},
        {{0, EntryKind::row}, false, {0, 0}},
        {{0, EntryKind::row}, true, {0, 1}},
        {{2, EntryKind::row}, true, {0, -1}},
        {{0, EntryKind::footer}, false, {0, -1}},
        {{1, EntryKind::header}, true, {1, -1}},  // a section without rows takes it through its header
        {{2, EntryKind::header}, true, {2, 0}},   // a collapsed one places it first
    };
    for (const Case& c : cases) {
        const int entry = int(l.entries.indexOf(c.entry));
        // indexOf() gives -1 for an entry that is not in the layout; the assertion stops the test
        // before that is used as an index.
        ASSERT_GE(entry, 0);
        EXPECT_EQ(dropPlace(l, counts, entry, c.below), c.place) << entry;
    }
    // Headers and footers ignore the pointer's height: a header counts as below even at its top
    // edge, a footer as above even at 35 of 36. A row is split at its middle, and exactly half, 21
    // of 42, still counts as above.
    EXPECT_TRUE(isBelow(EntryKind::header, 0, 36));
    EXPECT_FALSE(isBelow(EntryKind::footer, 35, 36));
    EXPECT_FALSE(isBelow(EntryKind::row, 21, 42));
    EXPECT_TRUE(isBelow(EntryKind::row, 21.5, 42));

    const Layout flat = Layout::build(std::nullopt, 4, 42);
    // Without sections there is no header, so entry and row numbers are the same and the section
    // is 0. Below row 3 of 4 is the end, and above row 1 is index 1.
    EXPECT_EQ(dropPlace(flat, {4}, 3, true), (DropPlace{0, -1}));
    EXPECT_EQ(dropPlace(flat, {4}, 1, false), (DropPlace{0, 1}));
}

TEST(TableColumnTest, Moves) {
    const QStringList keys{"a", "b", "c", "d"};
    // "a" is taken out first, leaving b, c, d, and then put after "c".
    EXPECT_EQ(moveColumn(keys, "a", "c", true), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(moveColumn(keys, "a", "c", false), (QStringList{"b", "a", "c", "d"}));
    EXPECT_EQ(moveColumn(keys, "d", "a", false), (QStringList{"d", "a", "b", "c"}));
    // Every key stays exactly once, whatever the drop.
    for (const QString& from : keys)
        for (const QString& to : keys)
            for (bool after : {false, true}) {
                // The loops include dropping a column on itself, which must neither lose nor
                // double it. `keys` is in sorted order, so sorting the result makes the two lists
                // comparable.
                QStringList moved = moveColumn(keys, from, to, after);
                std::sort(moved.begin(), moved.end());
                EXPECT_EQ(moved, keys);
            }
    // A (movable), B (fixed), C (movable): "Move right" on A jumps over B.
    const QStringList abc{"A", "B", "C"};
    const QList<bool> movable{true, false, true};
    // The next movable column after A is C, so A lands behind it. A step of one place would give
    // B, A, C.
    EXPECT_EQ(moveColumnBy(abc, movable, "A", 1), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(moveColumnBy(abc, movable, "C", -1), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(moveColumnBy(abc, movable, "A", -1), std::nullopt);  // first movable: nothing
    EXPECT_EQ(moveColumnBy(abc, movable, "C", 1), std::nullopt);   // last movable: nothing
    EXPECT_EQ(moveColumnBy(abc, movable, "B", 1), std::nullopt);   // not movable
}

TEST(TableSortTest, ToggledFor) {
    // The same column flips the flag; another column starts at true, even when the old flag was
    // false.
    EXPECT_EQ((TlSort{"name", true}.toggledFor("name")), (TlSort{"name", false}));
    EXPECT_EQ((TlSort{"name", false}.toggledFor("due")), (TlSort{"due", true}));
}

TEST(PagerTest, Arithmetic) {
    struct Case {
        qint64 page, size, total;
        TlPageWindow expected;
    };
    // The window lists page count, page, first and last item, then whether there is a page before
    // and after. Page 3 of 95 items by 20 runs from 2 * 20 + 1 = 41 to 60, and page 5 ends at 95
    // instead of 100. No items still make one page, with 0 to 0. The last case has a total too
    // large for 32 bits, and its page count stops at 1048576.
    const QList<Case> cases = {
        {1, 20, 0, {1, 1, 0, 0, false, false}},
        {3, 20, 95, {5, 3, 41, 60, true, true}},
        {5, 20, 95, {5, 5, 81, 95, true, false}},
        {9, 20, 95, {5, 5, 81, 95, true, false}},  // beyond the last page: the last
        {0, 20, 95, {5, 1, 1, 20, false, true}},
        {1, 10, 10, {1, 1, 1, 10, false, false}},
        {2, 1, 5000000000LL, {1048576, 2, 2, 2, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(TlPageWindow::of(c.page, c.size, c.total), c.expected) << c.total;
}

}  // namespace
}  // namespace tallowen
