#pragma once
// The page tree of a project: pages form a tree through their parent id, siblings ordered by position
// (then by title, compared by UTF-16 code units). A tree holds at most five levels. None of these functions
// changes its inputs.
#include <QList>
#include <QString>
#include <optional>

#include "features/docs/data/docs_api.h"

namespace tallowen {

inline constexpr int kMaxDocDepth = 5;

// Where a dragged page goes relative to the page it is dropped on (`inside`: as its last child).
enum class DocDrop { before, after, inside };

struct DocTreeRow {
    int depth = 1;  // 1 is the top level
    DocSummary page;
    bool operator==(const DocTreeRow&) const = default;
};

// Sibling order: position, then title.
bool docSiblingBefore(const DocSummary& a, const DocSummary& b);

// The rows of the tree in display order, depth first. Pages whose parent is missing are top-level pages;
// pages on a cycle of parents are left out; a repeated id is shown once.
QList<DocTreeRow> docTree(const QList<DocSummary>& pages);
// The pages above the page with that id, from the top level down to its parent.
QList<DocSummary> docAncestors(const QList<DocSummary>& pages, const QString& id);
// The ids of every page below that page.
QList<QString> docDescendants(const QList<DocSummary>& pages, const QString& id);
// The level of that page, 1 for the top level (also for a page whose parent is missing, or no page).
int docDepth(const QList<DocSummary>& pages, const QString& id);
// The renumbering of every page that carries out the drop, or none when it is refused (onto itself, into
// its own subtree, or deeper than five levels).
std::optional<QList<DocMove>> planDocMove(const QList<DocSummary>& pages, const QString& movedId,
                                          const QString& targetId, DocDrop drop);
// The pages with the moves applied, in the same order.
QList<DocSummary> applyDocMoves(const QList<DocSummary>& pages, const QList<DocMove>& moves);
// The pages with the moves taken back: a moved page gets the parent and position it had in `before` (the
// pages the moves were applied to) while it still has what they gave it; a page placed since (by a later
// move or a reload), or new or gone since, stays as it is in `pages`, as does everything else of each page.
QList<DocSummary> undoDocMoves(const QList<DocSummary>& pages, const QList<DocSummary>& before,
                               const QList<DocMove>& moves);

}  // namespace tallowen
