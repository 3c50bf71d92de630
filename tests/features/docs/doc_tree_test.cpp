// The page tree: rows, ancestry and depth, and drops planned as a renumbering of every page.
#include <gtest/gtest.h>

#include "features/docs/application/doc_tree.h"

namespace tallowen {
namespace {

// An empty title falls back to the id, so cases that don't care about titles still sort
// predictably: pages with equal positions then order by id.
DocSummary treePage(const QString& id, std::optional<QString> parent, int position, const QString& title = {}) {
    DocSummary page;
    page.id = id;
    page.parentId = std::move(parent);
    page.position = position;
    page.title = title.isEmpty() ? id : title;
    return page;
}

// "a(1)" lists each row as id and depth.
QString treeText(const QList<DocTreeRow>& rows) {
    // Depth counts from 1, so a top-level page prints as "a(1)". The string fixes order, depth and
    // the set of rows in one comparison, and a page left out by docTree shows up as a missing
    // entry.
    QStringList parts;
    for (const DocTreeRow& row : rows) parts << QStringLiteral("%1(%2)").arg(row.page.id).arg(row.depth);
    return parts.join(u' ');
}

// "id>parent@position" for each move; "-" for the top level; "refused" when there is no plan.
QString planText(const std::optional<QList<DocMove>>& plan) {
    // A missing plan gets its own word because an empty plan would print as an empty string, and
    // the two must not compare equal.
    if (!plan) return QStringLiteral("refused");
    QStringList parts;
    for (const DocMove& move : *plan) parts << QStringLiteral("%1>%2@%3").arg(move.id, move.parentId.value_or("-")).arg(move.position);
    return parts.join(u' ');
}

// l1 > l2 > l3 > l4 > l5, and x (top level, no children), y > y1 > y2.
QList<DocSummary> fiveLevels() {
    // l5 sits at the depth limit of five, y carries a subtree three levels high, and x is a single
    // page. Together they let a drop land just inside or just past the limit.
    return {treePage("l1", std::nullopt, 0), treePage("l2", QStringLiteral("l1"), 0), treePage("l3", QStringLiteral("l2"), 0),
            treePage("l4", QStringLiteral("l3"), 0), treePage("l5", QStringLiteral("l4"), 0), treePage("x", std::nullopt, 1),
            treePage("y", std::nullopt, 2), treePage("y1", QStringLiteral("y"), 0), treePage("y2", QStringLiteral("y1"), 0)};
}

TEST(DocTree, RowsInDisplayOrder) {
    // In the cycle case c1 and c2 name each other as parent, so no path from the top level reaches
    // them and neither gets a row. In the title case all positions are 0 and code units decide:
    // "B" (0x42), "a" (0x61), "b" (0x62), which gives ids 2, 3, 1.
    const struct {
        const char* name;
        QList<DocSummary> pages;
        const char* rows;
    } cases[] = {
        {"children under parents", {treePage("b", std::nullopt, 1), treePage("a1", QStringLiteral("a"), 0), treePage("a", std::nullopt, 0)},
         "a(1) a1(2) b(1)"},
        {"missing parent is top level", {treePage("o", QStringLiteral("gone"), 0), treePage("a", std::nullopt, 1)}, "o(1) a(1)"},
        {"cycle left out", {treePage("c1", QStringLiteral("c2"), 0), treePage("c2", QStringLiteral("c1"), 0), treePage("a", std::nullopt, 0)},
         "a(1)"},
        {"equal positions by UTF-16 title", {treePage("1", std::nullopt, 0, "b"), treePage("2", std::nullopt, 0, "B"),
                                             treePage("3", std::nullopt, 0, "a")},
         "2(1) 3(1) 1(1)"},
        {"repeated id once", {treePage("a", std::nullopt, 0), treePage("a", std::nullopt, 1)}, "a(1)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(treeText(docTree(row.pages)), QString::fromUtf8(row.rows));
    }
}

TEST(DocTree, AncestryAndDepth) {
    const QList<DocSummary> pages = fiveLevels();
    QStringList chain;
    // Ancestors come topmost first and leave out the page itself, so l4 gives l1, l2, l3 and a
    // top-level page gives an empty list.
    for (const DocSummary& page : docAncestors(pages, "l4")) chain << page.id;
    EXPECT_EQ(chain, (QStringList{"l1", "l2", "l3"}));
    EXPECT_TRUE(docAncestors(pages, "l1").isEmpty());
    EXPECT_EQ(docDepth(pages, "l5"), 5);
    // An unknown id counts as a top-level page instead of failing, the same depth that a page with
    // a missing parent gets below.
    EXPECT_EQ(docDepth(pages, "nowhere"), 1);
    EXPECT_EQ(docDescendants(pages, "y"), (QList<QString>{"y1", "y2"}));

    // A loop of parents stops before repeating a page.
    const QList<DocSummary> loop{treePage("a", QStringLiteral("c"), 0), treePage("b", QStringLiteral("a"), 0),
                                 treePage("c", QStringLiteral("b"), 0)};
    chain.clear();
    for (const DocSummary& page : docAncestors(loop, "a")) chain << page.id;
    EXPECT_EQ(chain, (QStringList{"b", "c"}));
    // Here the repeated page is counted too: a is 1, c is 2, b is 3 and a again is 4. Depth is
    // therefore not the ancestor count plus one when parents form a loop.
    EXPECT_EQ(docDepth(loop, "a"), 4);  // counts up to the first page met again
    EXPECT_EQ(docDepth({treePage("o", QStringLiteral("gone"), 0)}, "o"), 1);
}

TEST(DocTree, PlansDrops) {
    const QList<DocSummary> levels = fiveLevels();
    // The gaps 0, 5, 9 show whether siblings are renumbered even when the moved page neither
    // leaves nor joins their group.
    const QList<DocSummary> spread{treePage("a", std::nullopt, 0), treePage("b", std::nullopt, 5), treePage("c", std::nullopt, 9),
                                   treePage("k", QStringLiteral("a"), 0)};
    // A drop is refused when the deepest page of the moved subtree would pass level five. y is
    // three levels high, so inside l3 its last page would reach 3 + 3 = 6, while inside l2 it
    // reaches 2 + 3 = 5 and is allowed. Dropping a page onto itself, or in or beside its own
    // descendants, is refused as well.
    const struct {
        const char* name;
        // A reference, so both page lists must be declared before the table and outlive it.
        const QList<DocSummary>& pages;
        const char* moved;
        const char* target;
        DocDrop drop;
        // An accepted plan names every page, moved or not, with siblings listed together. When x
        // leaves the top level in "inside level 4", y closes the gap by going from 2 to 1, and x
        // follows l5 under l4 at position 1.
        const char* plan;
    } cases[] = {
        {"onto itself", levels, "x", "x", DocDrop::inside, "refused"},
        {"into its own subtree", levels, "l2", "l4", DocDrop::inside, "refused"},
        {"next to its own descendant", levels, "l2", "l4", DocDrop::after, "refused"},
        {"unknown page", levels, "zz", "x", DocDrop::after, "refused"},
        {"inside level 5", levels, "x", "l5", DocDrop::inside, "refused"},
        {"inside level 4 is last child",
         levels, "x", "l4", DocDrop::inside, "l1>-@0 y>-@1 l2>l1@0 l3>l2@0 l4>l3@0 l5>l4@0 x>l4@1 y1>y@0 y2>y1@0"},
        {"3 + 3 > 5", levels, "y", "l3", DocDrop::inside, "refused"},
        {"two levels below inside level 2",
         levels, "y", "l2", DocDrop::inside, "l1>-@0 x>-@1 l2>l1@0 l3>l2@0 y>l2@1 l4>l3@0 l5>l4@0 y1>y@0 y2>y1@0"},
        {"renumbers 0 5 9 when the drop is elsewhere", spread, "k", "b", DocDrop::inside, "a>-@0 b>-@1 c>-@2 k>b@0"},
        {"before the first", spread, "c", "a", DocDrop::before, "c>-@0 a>-@1 b>-@2 k>a@0"},
        {"after the last", spread, "a", "c", DocDrop::after, "b>-@0 c>-@1 a>-@2 k>a@0"},
        {"inside a leaf", spread, "c", "k", DocDrop::inside, "a>-@0 b>-@1 k>a@0 c>k@0"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(planText(planDocMove(row.pages, row.moved, row.target, row.drop)), QString::fromUtf8(row.plan));
    }
    // An unrelated group keeps positions renumbered 0, 1, 2 in sibling order.
    const QList<DocSummary> children{treePage("p", std::nullopt, 0), treePage("q", std::nullopt, 1),
                                     treePage("c0", QStringLiteral("p"), 0), treePage("c5", QStringLiteral("p"), 5),
                                     treePage("c9", QStringLiteral("p"), 9)};
    // q and p swap places at the top while p's children keep their parent, and only their
    // positions close up from 0, 5, 9 to 0, 1, 2.
    EXPECT_EQ(planText(planDocMove(children, "q", "p", DocDrop::before)), "q>-@0 p>-@1 c0>p@0 c5>p@1 c9>p@2");
}

TEST(DocTree, AppliesMovesInPlace) {
    const QList<DocSummary> pages{treePage("a", std::nullopt, 0), treePage("b", std::nullopt, 1)};
    // Two moves name the same page and the later one wins, so b ends at position 0 and not 3. The
    // result keeps the order of the input list, which is why b is still at index 1 although it now
    // sits below a.
    const QList<DocSummary> moved =
        applyDocMoves(pages, {DocMove{"b", QStringLiteral("a"), 3}, DocMove{"b", QStringLiteral("a"), 0}});
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[0], pages[0]);
    EXPECT_EQ(moved[1].parentId, QStringLiteral("a"));
    EXPECT_EQ(moved[1].position, 0);
    EXPECT_EQ(moved[1].title, "b");
}

// A refused move is taken back from the pages as they are by then: a page it placed goes back (keeping a
// new title), one placed again since stays where that put it, a page made since stays, one gone stays gone.
TEST(DocTree, UndoingMovesTakesBackOnlyWhatTheyStillHold) {
    const QList<DocSummary> before{treePage("a", std::nullopt, 0), treePage("b", std::nullopt, 1),
                                   treePage("c", std::nullopt, 2), treePage("d", std::nullopt, 3)};
    const QList<DocMove> moves{{"a", std::nullopt, 1}, {"b", std::nullopt, 0}, {"c", QStringLiteral("b"), 0},
                               {"d", std::nullopt, 2}};
    // The edits below go by index, which works because applying moves does not reorder the list:
    // a, b, c, d stay at 0 to 3.
    QList<DocSummary> now = applyDocMoves(before, moves);
    now[0].title = QStringLiteral("a renamed");
    // The move had put c under b at 0. At 5 it no longer holds what the move gave it, so undoing
    // must leave it alone.
    now[2].position = 5;                                  // c placed again by a later move
    now.removeAt(3);                                      // d deleted
    now.append(treePage("e", QStringLiteral("a"), 0));    // e made
    const QList<DocSummary> undone = undoDocMoves(now, before, moves);
    ASSERT_EQ(undone.size(), 4);
    EXPECT_EQ(undone[0].title, "a renamed");
    // a still sits where its move put it, at 1, so it returns to its earlier 0 while the title
    // given since is kept.
    EXPECT_EQ(undone[0].position, 0);
    EXPECT_EQ(undone[1].position, 1);
    EXPECT_EQ(undone[1].parentId, std::nullopt);
    EXPECT_EQ(undone[2].parentId, QStringLiteral("b"));
    EXPECT_EQ(undone[2].position, 5);
    // e appears in neither the earlier pages nor the moves, so it comes through unchanged.
    EXPECT_EQ(undone[3], now[3]);
}

}  // namespace
}  // namespace tallowen
