// The docs page's tree moves: a page moved among its siblings, nested or lifted by the keyboard, and a row
// dragged onto another; each sent as one reorder of the pages it touches.
#include "desktop/widgets/docs/desk_docs.h"

#include <QPointer>
#include <algorithm>
#include <utility>

#include "core/utils/async.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/docs/desk_docs_parts.h"
#include "desktop/widgets/docs/docs_page_row.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include "features/docs/application/doc_tree.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

void DeskDocs::movePage(const QString& id, int step) {
    // The sibling above or below, among the pages of the same parent in tree order.
    const QList<DocTreeRow> rows = docTree(m_pages);
    std::optional<QString> parent;
    for (const DocTreeRow& row : rows)
        if (row.page.id == id) parent = row.page.parentId;
    QList<QString> siblings;
    for (const DocTreeRow& row : rows)
        if (row.page.parentId == parent && (!m_projectId ? projectOf(row.page.id) == projectOf(id) : true))
            siblings.append(row.page.id);
    const qsizetype at = siblings.indexOf(id);
    const qsizetype to = at + step;
    if (at < 0 || to < 0 || to >= siblings.size()) return;
    const auto plan = planDocMove(m_pages, id, siblings[to], step < 0 ? DocDrop::before : DocDrop::after);
    if (plan) launch("docs", runReorder(*plan));
}

void DeskDocs::nestPage(const QString& id, int step) {
    const QList<DocTreeRow> rows = docTree(m_pages);
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const DocTreeRow& row) { return row.page.id == id; });
    if (at == rows.end()) return;
    std::optional<QList<DocMove>> plan;
    if (step > 0) {
        // Under the sibling just above, as its last child.
        std::optional<QString> above;
        for (auto it = rows.begin(); it != at; ++it)
            if (it->page.parentId == at->page.parentId) above = it->page.id;
        if (above) plan = planDocMove(m_pages, id, *above, DocDrop::inside);
    } else if (at->page.parentId) {
        plan = planDocMove(m_pages, id, *at->page.parentId, DocDrop::after);
    }
    if (plan) launch("docs", runReorder(*plan));
}

QCoro::Task<> DeskDocs::runReorder(QList<DocMove> moves) {
    if (moves.isEmpty()) co_return;
    const std::optional<QString> project = projectOf(moves.first().id);
    if (!project) co_return;
    QPointer<DeskDocs> self(this);
    // Moves overlap. Each is shown at once; a plan renumbers every page, so a later move, planned over the
    // pages this one showed, carries this one's places too.
    const QList<DocSummary> before = m_pages;
    const int seq = ++m_moveSeq;
    m_movesRunning.append({seq, moves, false});
    const QString focused = m_list->idOf(tlFocusIn(this));
    m_pages = applyDocMoves(m_pages, moves);
    buildSidebar();
    m_list->focusRow(focused);  // nothing when no row had the focus
    bool refused = false;
    try {
        const QList<DocSummary> answer = co_await m_api->reorder(*project, moves);
        if (!self) co_return;
        if (m_projectId) {
            m_pages = answer;
        } else {
            QHash<QString, DocSummary> byId;
            for (const DocSummary& page : answer) byId.insert(page.id, page);
            for (DocSummary& page : m_pages)
                if (byId.contains(page.id)) page = byId.value(page.id);
        }
        // The service keeps the places of the moves sent before this one; those sent after it still show.
        for (RunningMove& running : m_movesRunning) {
            if (running.seq < seq) running.carried = true;
            else if (running.seq > seq) m_pages = applyDocMoves(m_pages, running.moves);
        }
    } catch (...) {
        if (!self) co_return;
        refused = true;
    }
    const auto mine = std::find_if(m_movesRunning.begin(), m_movesRunning.end(),
                                   [seq](const RunningMove& running) { return running.seq == seq; });
    const bool carried = mine != m_movesRunning.end() && mine->carried;
    if (mine != m_movesRunning.end()) m_movesRunning.erase(mine);
    if (refused) {
        // Only this move is taken back, from the pages as they are now (a rename, a new page or a later move
        // that landed meanwhile stays), unless a later move that went through carried its places.
        if (!carried) m_pages = undoDocMoves(m_pages, before, moves);
        toast(tlCatalogue(this).docsReorderFailed());
    }
    const QString still = m_list->idOf(tlFocusIn(this));
    buildSidebar();
    m_list->focusRow(still);  // nothing when no row had the focus
}

void DeskDocs::dragMoved(const QString& id, QPoint globalPos) {
    if (m_dragId != id) return;
    if (m_dragCard) m_dragCard->move(mapFromGlobal(globalPos) + QPoint(-14, -m_dragCard->height() / 2));
    // The row under the pointer takes the drop background; any row but the dragged one accepts.
    DocsPageRow* over = nullptr;
    m_list->dragAt(globalPos);
    QWidget* rowsBox = m_list->widget();
    for (QWidget* at = rowsBox->childAt(rowsBox->mapFromGlobal(globalPos)); at; at = at->parentWidget()) {
        if (auto* row = qobject_cast<DocsPageRow*>(at)) {
            over = row;
            break;
        }
        if (at == rowsBox) break;
    }
    if (over && over->id() == id) over = nullptr;
    if (over == m_dropRow) return;
    if (m_dropRow) m_dropRow->setDropHover(false);
    m_dropRow = over;
    if (over) over->setDropHover(true);
}

void DeskDocs::dragEnded(const QString& id, QPoint globalPos, int windowX, bool drop) {
    if (m_dragId != id) return;
    if (drop) dragMoved(id, globalPos);
    const QString target = m_dropRow ? m_dropRow->id() : QString();
    endDrag();
    if (drop && !target.isEmpty()) dropPage(id, target, windowX);
}

void DeskDocs::endDrag() {
    m_list->stopAutoScroll();
    if (m_dropRow) m_dropRow->setDropHover(false);
    m_dropRow = nullptr;
    if (auto* dragged = qobject_cast<DocsPageRow*>(m_list->rowOf(m_dragId))) dragged->setDragged(false);
    m_dragId.clear();
    if (m_dragCard) {
        m_dragCard->hide();
        m_dragCard->deleteLater();
    }
    m_dragCard = nullptr;
}

void DeskDocs::dropPage(const QString& draggedId, const QString& targetId, int dropX) {
    // The pages the target's row was built with: all of them, or in team mode its project's.
    QList<DocSummary> scope;
    if (m_projectId) {
        scope = m_pages;
    } else {
        const std::optional<QString> project = projectOf(targetId);
        if (!project) return;
        for (const DocSummary& page : m_pages)
            if (projectOf(page.id) == project) scope.append(page);
    }
    const QList<DocTreeRow> rows = docTree(scope);
    qsizetype draggedAt = -1;
    qsizetype targetAt = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].page.id == draggedId) draggedAt = i;
        if (rows[i].page.id == targetId) targetAt = i;
    }
    // A page of another project (or not shown) is not moved.
    if (draggedAt < 0 || targetAt < 0) return;
    const DocDrop drop = dropX - m_dragStartX > 28 ? DocDrop::inside
                         : draggedAt < targetAt ? DocDrop::after
                                                : DocDrop::before;
    const auto plan = planDocMove(scope, draggedId, targetId, drop);
    if (plan) launch("docs", runReorder(*plan));
}

}  // namespace tallowen
