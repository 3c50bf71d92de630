/*
 * Holds the common workings of a filtered, paged request list. Construction makes the two filter
 * chips, and start() later puts them into the frame and sets up the watcher that calls the derived
 * class's rebuild(). Changes of page, size and filters go through the frame, whose callback
 * triggers that same rebuild, as does a change of theme.
 */
#include "desktop/pages/client_portal/requests/request_list.h"

#include <QEvent>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskCpRequestList::DeskCpRequestList(Container& container, const StatusOptions& statuses, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_statusChip = new DeskCpMultiChip(l10n.status(), statuses, m_statuses);
    m_clientChip = new DeskCpMultiChip(l10n.deskColClient(), {}, m_clients);
}

// Kept apart from the constructor because it leads to rebuild(), which is pure virtual here and
// can run only once the derived class is under construction.
void DeskCpRequestList::start(DeskCpListFrame::Parts parts) {
    // Prepending the client chip first and the status chip second gives the order status, client,
    // then the list's own filters.
    parts.filters.prepend(m_clientChip);
    parts.filters.prepend(m_statusChip);
    // The callback reads m_watcher when it runs. The pointer is still null here, so the frame must
    // not call back before the watcher is created below.
    m_frame = new DeskCpListFrame(std::move(parts), {}, [this] { m_watcher->rebuild(); });
    m_frame->bindFilter(m_statusChip, &m_statuses);
    m_frame->bindFilter(m_clientChip, &m_clients);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);

    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpRequestList::changed(const std::function<void()>& change) {
    m_frame->refilter(change);
}

void DeskCpRequestList::setPage(int page) {
    m_frame->setPage(page);
}

void DeskCpRequestList::setPageSize(int size) {
    m_frame->setPageSize(size);
}

void DeskCpRequestList::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

bool DeskCpRequestList::narrowed() const {
    return !m_frame->paging().search.isEmpty() || !m_statuses.isEmpty() || !m_clients.isEmpty();
}

bool DeskCpRequestList::event(QEvent* event) {
    // Events can arrive before start(), when there is no watcher yet.
    if (m_watcher && event->type() == TlThemeChangeEvent::eventType()) m_watcher->rebuild();
    return QWidget::event(event);
}

}  // namespace tallowen

#include "moc_request_list.cpp"
