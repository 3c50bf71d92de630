/*
 * Works on a flat list of pages and builds the tree from their parent ids on each call, with
 * visited sets that end the walks on rings of parents. docTree lays the list out as rows, while
 * docAncestors, docDescendants and docDepth answer for one page. planDocMove uses the same walks
 * to test a drop, then numbers the pages of each group from 0. applyDocMoves writes such a plan
 * into a copy of the list, and undoDocMoves takes it back page by page.
 */
#include "features/docs/application/doc_tree.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tallowen {

namespace {

// A group key: the parent id, or none for the top level.
using ParentKey = std::optional<QString>;

// The values point into `pages`, so the list must outlive the index and stay unchanged meanwhile.
// A later page with the same id replaces an earlier one.
QHash<QString, const DocSummary*> indexById(const QList<DocSummary>& pages) {
    QHash<QString, const DocSummary*> index;
    index.reserve(pages.size());
    for (const DocSummary& page : pages) index.insert(page.id, &page);
    return index;
}

// The stable sort keeps pages of equal position and title in list order.
void sortSiblings(QList<const DocSummary*>& group) {
    std::stable_sort(group.begin(), group.end(),
                     [](const DocSummary* a, const DocSummary* b) { return docSiblingBefore(*a, *b); });
}

// Climbs from parent to parent and adds one level for each parent found in the index, so a page
// right under a top-level page gives 2. On a ring where a and b are each other's parent, the climb
// from a stops when it meets a again and returns 3.
int depthIn(const QHash<QString, const DocSummary*>& index, const QString& id) {
    int depth = 1;
    QSet<QString> seen;
    QString current = id;
    for (;;) {
        const DocSummary* page = index.value(current);
        if (!page || !page->parentId || !index.contains(*page->parentId) || seen.contains(current)) return depth;
        seen.insert(current);
        ++depth;
        current = *page->parentId;
    }
}

}  // namespace

bool docSiblingBefore(const DocSummary& a, const DocSummary& b) {
    if (a.position != b.position) return a.position < b.position;
    return QStringView(a.title).compare(QStringView(b.title), Qt::CaseSensitive) < 0;
}

// The walk starts at the pages without a parent in the list. With distinct ids a ring of parents
// therefore has no entry, and the pages that hang below the ring are left out with it.
QList<DocTreeRow> docTree(const QList<DocSummary>& pages) {
    QSet<QString> ids;
    ids.reserve(pages.size());
    for (const DocSummary& page : pages) ids.insert(page.id);
    QHash<QString, QList<const DocSummary*>> children;
    QList<const DocSummary*> top;
    for (const DocSummary& page : pages) {
        if (page.parentId && ids.contains(*page.parentId))
            children[*page.parentId].append(&page);
        else
            top.append(&page);
    }
    QList<DocTreeRow> rows;
    rows.reserve(pages.size());
    QSet<QString> emitted;
    emitted.reserve(pages.size());
    // Depth first without recursion: a stack of (group, next index, depth).
    struct Frame {
        QList<const DocSummary*> group;
        qsizetype next = 0;
        int depth = 1;
    };
    sortSiblings(top);
    QList<Frame> stack{Frame{std::move(top), 0, 1}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.group.size()) {
            stack.removeLast();
            continue;
        }
        const DocSummary* page = frame.group[frame.next++];
        if (emitted.contains(page->id)) continue;
        emitted.insert(page->id);
        // Copied now because the append to the stack below may move its frames and leave `frame`
        // dangling.
        const int depth = frame.depth;
        rows.append(DocTreeRow{depth, *page});
        auto found = children.find(page->id);
        if (found != children.end() && !found->isEmpty()) {
            QList<const DocSummary*> group = std::move(*found);
            found->clear();
            sortSiblings(group);
            stack.append(Frame{std::move(group), 0, depth + 1});
        }
    }
    return rows;
}

QList<DocSummary> docAncestors(const QList<DocSummary>& pages, const QString& id) {
    const auto index = indexById(pages);
    QList<DocSummary> chain;
    // Starting with the page itself keeps a ring of parents from listing the page among its own
    // ancestors.
    QSet<QString> seen{id};
    const DocSummary* self = index.value(id);
    std::optional<QString> current = self ? self->parentId : std::nullopt;
    while (current) {
        const DocSummary* page = index.value(*current);
        if (seen.contains(*current) || !page) break;
        seen.insert(*current);
        chain.prepend(*page);
        current = page->parentId;
    }
    return chain;
}

QList<QString> docDescendants(const QList<DocSummary>& pages, const QString& id) {
    QHash<QString, QList<const DocSummary*>> children;
    for (const DocSummary& page : pages)
        if (page.parentId) children[*page.parentId].append(&page);
    QList<QString> result;
    QSet<QString> inResult;
    // Depth first in list order, as a recursive visit would go.
    struct Frame {
        QString id;
        qsizetype next = 0;
    };
    QList<Frame> stack{Frame{id, 0}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        // A page without children gets an empty group here, and its frame is popped in the same
        // pass.
        const QList<const DocSummary*>& group = children[frame.id];
        if (frame.next >= group.size()) {
            stack.removeLast();
            continue;
        }
        const DocSummary* child = group[frame.next++];
        // Listing an id once also ends the walk on a ring of parents.
        if (inResult.contains(child->id)) continue;
        inResult.insert(child->id);
        result.append(child->id);
        stack.append(Frame{child->id, 0});
    }
    return result;
}

int docDepth(const QList<DocSummary>& pages, const QString& id) {
    return depthIn(indexById(pages), id);
}

std::optional<QList<DocMove>> planDocMove(const QList<DocSummary>& pages, const QString& movedId,
                                          const QString& targetId, DocDrop drop) {
    if (movedId == targetId) return std::nullopt;
    const DocSummary* target = nullptr;
    const DocSummary* moved = nullptr;
    for (const DocSummary& page : pages) {
        if (!target && page.id == targetId) target = &page;
        if (!moved && page.id == movedId) moved = &page;
    }
    if (!target || !moved) return std::nullopt;
    const QList<QString> below = docDescendants(pages, movedId);
    const ParentKey newParent = drop == DocDrop::inside ? ParentKey(target->id) : target->parentId;
    // Under itself or one of its descendants the page would become its own ancestor.
    if (newParent && (*newParent == movedId || below.contains(*newParent))) return std::nullopt;

    // Index the pages by id the way docDepth does (a later page with the same id wins).
    const auto index = indexById(pages);
    const int parentLevel = newParent ? depthIn(index, *newParent) : 0;
    const int movedLevel = depthIn(index, movedId);
    // Height counts the levels of the moved subtree. A page at level 2 with its deepest page at
    // level 4 has height 4 - 2 + 1 = 3. Inside a page of level 2 that gives 2 + 3 = 5 and is
    // allowed; inside one of level 3 it gives 6 and is refused.
    int height = 1;
    for (const QString& id : below) height = std::max(height, depthIn(index, id) - movedLevel + 1);
    if (parentLevel + height > kMaxDocDepth) return std::nullopt;

    // The groups by parent as stored, in the order of their first page.
    QList<ParentKey> order;
    QHash<QString, qsizetype> slotOfParent;
    qsizetype topSlot = -1;
    QList<QList<const DocSummary*>> groups;
    auto slotFor = [&](const ParentKey& key) -> qsizetype {
        if (!key) {
            if (topSlot < 0) topSlot = groups.size(), groups.append(QList<const DocSummary*>()), order.append(key);
            return topSlot;
        }
        auto found = slotOfParent.constFind(*key);
        if (found != slotOfParent.cend()) return *found;
        const qsizetype slot = groups.size();
        slotOfParent.insert(*key, slot);
        groups.append(QList<const DocSummary*>());
        order.append(key);
        return slot;
    };
    // The moved page is left out here and inserted at its new place below, so the target's index
    // is looked up in a group without it.
    for (const DocSummary& page : pages)
        if (&page != moved) groups[slotFor(page.parentId)].append(&page);

    // slotFor may append to `groups`, so the reference is taken after the call. A new parent
    // without children gets its empty group here.
    const qsizetype targetSlot = slotFor(newParent);
    QList<const DocSummary*>& group = groups[targetSlot];
    sortSiblings(group);
    // Take the group a, b, c with c dropped before b: without c, b is at 1, so c is inserted at 1
    // and the order becomes a, c, b with positions 0, 1, 2.
    qsizetype at = group.size();
    if (drop != DocDrop::inside) {
        for (qsizetype i = 0; i < group.size(); ++i) {
            if (group[i]->id == targetId) {
                at = drop == DocDrop::before ? i : i + 1;
                break;
            }
        }
    }
    group.insert(at, moved);

    QList<DocMove> moves;
    moves.reserve(pages.size());
    for (qsizetype slot = 0; slot < groups.size(); ++slot) {
        QList<const DocSummary*>& members = groups[slot];
        if (slot != targetSlot) sortSiblings(members);
        // Pages that keep their place get a move too, so the positions in each group run from 0
        // without gaps.
        for (qsizetype i = 0; i < members.size(); ++i) moves.append(DocMove{members[i]->id, order[slot], int(i)});
    }
    return moves;
}

QList<DocSummary> applyDocMoves(const QList<DocSummary>& pages, const QList<DocMove>& moves) {
    QHash<QString, const DocMove*> byId;
    byId.reserve(moves.size());
    for (const DocMove& move : moves) byId.insert(move.id, &move);
    QList<DocSummary> out = pages;
    for (DocSummary& page : out) {
        if (const DocMove* move = byId.value(page.id)) {
            page.parentId = move->parentId;
            page.position = move->position;
        }
    }
    return out;
}

QList<DocSummary> undoDocMoves(const QList<DocSummary>& pages, const QList<DocSummary>& before,
                               const QList<DocMove>& moves) {
    QHash<QString, const DocMove*> byId;
    byId.reserve(moves.size());
    for (const DocMove& move : moves) byId.insert(move.id, &move);  // the last move of a page is what it got
    QHash<QString, const DocSummary*> earlier;
    earlier.reserve(before.size());
    for (const DocSummary& page : before)
        if (byId.contains(page.id)) earlier.insert(page.id, &page);
    QList<DocSummary> out = pages;
    for (DocSummary& page : out) {
        const DocMove* move = byId.value(page.id);
        const DocSummary* was = earlier.value(page.id);
        // Say the move gave a page position 3. If it still has that position and parent, it goes
        // back to its earlier place; if a later move put it at 5, the comparison fails and it
        // stays at 5.
        if (!move || !was || page.parentId != move->parentId || page.position != move->position) continue;
        page.parentId = was->parentId;
        page.position = was->position;
    }
    return out;
}

}  // namespace tallowen
