/*
 * Builds the staff table of change requests and its row menus on top of a base class that takes
 * the status choices and holds the client chip. The constructor makes the priority chip, the
 * counters and the table once and hands them to start. After that, rebuild turns the filters into
 * a query, watches the provider for that query and passes the result to the frame and the table.
 * Actions do not edit rows in place: a cancel invalidates the list's providers, and the changed
 * rows arrive through rebuild. Until a page of results is there, rebuild leaves the table's rows
 * alone.
 */
#include "desktop/pages/client_portal/requests/change_request_list_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/shared/list_frame.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Pairs the wire text of a status, the value behind a choice, with its name in the reader's
// language. The choices keep the order of kChangeRequestStatuses.
DeskCpRequestList::StatusOptions changeRequestStatusOptions(const AppLocalizations& l10n) {
    DeskCpRequestList::StatusOptions statuses;
    for (ChangeRequestStatus status : kChangeRequestStatuses) statuses.append({wireText(status), crStatusName(l10n, status)});
    return statuses;
}

}  // namespace

// The base class needs the status names before this object is a widget, so they are worded through
// the parent's catalogue; the body can then use its own.
DeskCpChangeRequestsPage::DeskCpChangeRequestsPage(Container& container, QWidget* parent)
    : DeskCpRequestList(container, changeRequestStatusOptions(tlCatalogue(parent)), parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* header = new DeskFinHeader(l10n.deskChangeRequests(), l10n.deskCprSubtitle(), {});
    header->subtitleLabel()->setWrapping(true, 2);

    QList<std::pair<QString, QString>> priorities;
    for (ChangeRequestPriority priority : kChangeRequestPriorities)
        priorities.append({wireText(priority), priorityName(l10n, priority)});
    m_priorityChip = new DeskCpMultiChip(l10n.priority(), priorities, m_priorities);

    m_table = new TlDataTable<PortalChangeRequest>;
    // Rows are known by the request's id, so a row stays the same row after a reload even when its
    // status, title or place in the list has changed.
    m_table->setRowKey([](const PortalChangeRequest& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskChangeRequests());
    m_table->onOpen([this](const PortalChangeRequest& row) {
        // An id that gives no path yields nothing here, and opening such a row then does nothing.
        if (const auto location = PortalPaths::changeRequest(row.id)) go(*location);
    });
    // The order of the four counters is a contract with rebuild, which passes bare figures by
    // position: needs review, waiting on client, in flight, completed. A card moved here must move
    // in setFigures too. The dash stands in until the first figures arrive.
    start({.header = header,
           .counters = {new DeskKpiCard(l10n.deskCprStatReview(), QStringLiteral("—"), &TlColors::amberText),
                        new DeskKpiCard(l10n.deskCprStatWaiting(), QStringLiteral("—"), &TlColors::text),
                        new DeskKpiCard(l10n.deskCprStatInFlight(), QStringLiteral("—"), &TlColors::text),
                        new DeskKpiCard(l10n.deskCprStatCompleted(), QStringLiteral("—"), &TlColors::greenText)},
           .filters = {m_priorityChip},
           .searchHint = l10n.deskCprSearch(),
           .table = m_table,
           .emptyTitle = l10n.deskCprEmpty(),
           .emptyIcon = cp_icon::swap});
    // Comes after start, which takes the chip in as one of the page's filters. The frame receives
    // the address of m_priorities, the same list that query reads, so the choice has one home and
    // needs no copying back.
    m_frame->bindFilter(m_priorityChip, &m_priorities);
}

// The base class fills the part of the query that the request lists share; only the priorities are
// added here. The result is also the key of the provider that rebuild watches, so a different
// choice of priorities means a different provider.
ChangeRequestQuery DeskCpChangeRequestsPage::query() const {
    auto q = requestQuery<ChangeRequestQuery>();
    q.priorities = m_priorities;
    return q;
}

// The call to the server sits in a callback that cpConfirmThen is given along with the question's
// texts. What the later steps need is copied first: the number for the message, the id and the
// shared pointer to the api. The row passed in may be replaced by a reload while the question is
// open.
void DeskCpChangeRequestsPage::cancel(const PortalChangeRequest& request) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString crNo = request.crNo;
    const std::shared_ptr<PortalChangeRequestsApi> api = m_container.read(portalChangeRequestsApiProvider);
    runFor(this,
           cpConfirmThen(this, l10n.deskCprCancelAction(), l10n.deskCprCancelTitle(), l10n.deskCprCancelBody(),
                         [api, id = request.id] { return api->act(id, ChangeRequestAction::cancel); }),
           [this, crNo](bool cancelled) {
               if (!cancelled) return;
               // The whole family is invalidated, not just the query on show, since the same
               // request can sit in the results of several filters and its status has changed in
               // all of them.
               m_container.invalidateFamily(&portalChangeRequestsProvider);
               TlMessenger::of(this).success(tlCatalogue(this).deskCprCancelled(crNo));
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Runs when something watched changes. It works from the outside in: the client choices, the query
// and its result, the counters, then the columns and rows. The steps up to the counters also run
// while there is no page of results.
void DeskCpChangeRequestsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const QLocale locale(tag);

    m_clientChip->setChoices(cpClientOptions(m_watcher));

    const ChangeRequestQuery key = query();
    const AsyncValue<ChangeRequestPage> value = m_watcher->watch(portalChangeRequestsProvider(key));
    // The retry callback holds a copy of the key, so it reloads the query it was made for even if
    // the filters have moved on since. The frame returns no page when there is nothing to list,
    // which the code below has to allow for.
    const ChangeRequestPage* page = m_frame->show(key, value, [this, key] { m_container.invalidate(*portalChangeRequestsProvider(key)); });
    m_frame->setFigures(page ? QStringList{QString::number(page->stats.needsReview),
                                           QString::number(page->stats.waitingOnClient),
                                           QString::number(page->stats.inFlight), QString::number(page->stats.completed)}
                             : QStringList{});
    if (!page) return;
    // Chooses the wording for an empty table. With a priority picked and no match, the text speaks
    // of the filters; with nothing narrowed it says that there are no requests. The base class
    // knows its own filters but not the priorities, so they are tested separately.
    const bool filtered = narrowed() || !m_priorities.isEmpty();

    // The cell callbacks are stored in the table and run later than this method, so they hold a
    // guarded pointer that turns null when the page is destroyed.
    const QPointer<DeskCpChangeRequestsPage> self(this);
    QList<TlColumn<PortalChangeRequest>> columns;
    // Makes the cell callback for a plain text column. It takes a bare function pointer, which
    // works because the lambdas passed in capture nothing. Style and colour are captured by value,
    // as the callback outlives this call, and the old cell widget is handed on for reuse.
    const auto text = [](QString (*of)(const PortalChangeRequest&), const TlTextStyle& style, TlColorRole color, bool right = false) {
        return [of, style, color, right](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
            return deskTextCell(reuse, of(r), style, color, right);
        };
    };
    columns.append({.key = "ref", .label = l10n.deskCpaColId(),
                    .cell = text([](const PortalChangeRequest& r) { return r.crNo; }, tlTextRoles().bodyStrong, &TlColors::primaryText), .width = 110,
                    .sortable = true, .resizable = true});
    columns.append({.key = "request", .label = l10n.deskCprColRequest(),
                    .cell = [](const PortalChangeRequest& r, QWidget* reuse) { return cpTitleCell(reuse, r.title); },
                    .width = 240, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [self](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
                        return tlPillCell(reuse, crStatusName(tlCatalogue(self), r.status), crStatusTone(r.status));
                    },
                    .width = 200, .sortable = true, .resizable = true});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = text([](const PortalChangeRequest& r) { return r.projectName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "requestedBy", .label = l10n.deskCprColRequestedBy(),
                    .cell = text([](const PortalChangeRequest& r) { return r.requesterName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .cell = text([](const PortalChangeRequest& r) { return r.organizationName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "priority", .label = l10n.priority(),
                    .cell = [self](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
                        return tlPillCell(reuse, priorityName(tlCatalogue(self), r.priority), priorityTone(r.priority));
                    },
                    .width = 110, .sortable = true, .resizable = true});
    columns.append({.key = "submitted", .label = l10n.deskCprStSubmitted(),
                    .cell = [locale](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(r.submittedAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 120, .sortable = true, .resizable = true});
    columns.append({.key = "updated", .label = l10n.deskCprColUpdated(),
                    .cell = [locale](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(r.updatedAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 120, .sortable = true, .resizable = true});
    columns.append({.key = "attachments", .label = l10n.deskCpsSharedFiles(),
                    .text = [](const PortalChangeRequest& r) { return QString::number(r.attachments.size()); }, .width = 80,
                    .numeric = true, .sortable = true, .resizable = true});
    columns.append({.key = "assignee", .label = l10n.deskCprColAssignee(),
                    .cell = text([](const PortalChangeRequest& r) { return r.assignee ? r.assignee->name : QStringLiteral("—"); }, tlTextRoles().body,
                                 &TlColors::text),
                    .width = 150, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "estimateTime", .label = l10n.deskCprColEstTime(),
                    .text = [tag](const PortalChangeRequest& r) {
                        // The test is whether an estimate exists, not whether it is above zero: a
                        // stored 0 is shown as a figure with its unit, and only a missing estimate
                        // becomes a dash.
                        return r.estimateHours ? cpNum(tag, *r.estimateHours) + QStringLiteral(" h") : QStringLiteral("—");
                    },
                    .width = 110, .numeric = true, .sortable = true, .resizable = true});
    columns.append({.key = "estimateCost", .label = l10n.deskCprColEstCost(),
                    .text = [tag](const PortalChangeRequest& r) { return r.estimateCost ? cpNum(tag, *r.estimateCost) : QStringLiteral("—"); },
                    .width = 110, .numeric = true, .sortable = true, .resizable = true});
    // The one column without sorting or resizing; its width equals its minimum. The menu's entries
    // are worked out from the row the cell is filled with, so they follow its status, and a page
    // that is gone gives an empty menu.
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self](const PortalChangeRequest& r, QWidget* reuse) -> QWidget* {
                        return cpRowMenuCell(reuse, r.crNo, self ? self->menuEntries(r) : QList<DeskCpMenuEntry>{});
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setRows(page->items);
    // The total is the count reported with the page of results, not the number of rows in the
    // table, which holds one page.
    m_frame->showTotal(page->total, filtered ? l10n.deskCprEmptyFiltered() : l10n.deskCprEmpty());
}

// View is offered for any row, the link to a task for approved ones, and cancel until the request
// is closed. The entries capture copies and a guarded pointer, because they can be picked after a
// reload has replaced the row or the page has gone.
QList<DeskCpMenuEntry> DeskCpChangeRequestsPage::menuEntries(const PortalChangeRequest& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskCpChangeRequestsPage> self(this);
    QList<DeskCpMenuEntry> entries;
    const std::optional<QString> location = PortalPaths::changeRequest(row.id);
    entries.append({cp_icon::eye, l10n.deskCpvMenuOpen(), [self, location] {
                        if (self && location) self->go(*location);
                    }});
    if (row.status == ChangeRequestStatus::approved)
        entries.append({cp_icon::link, l10n.cprListMenuLinkTask(), [self, location] {
                            // Opens the request's own page on the tab that tabNamed knows as
                            // "work" and asks for the conversion dialog at once. That page checks
                            // the status again after loading, so a request no longer approved just
                            // opens.
                            if (self && location) self->go(*location + QStringLiteral("?tab=work&convert=1"));
                        }});
    if (!cpRequestClosed(row.status))
        entries.append({cp_icon::cancel, l10n.deskCprCancelAction(), [self, row] {
                            if (self) self->cancel(row);
                        }});
    return entries;
}

}  // namespace tallowen

#include "moc_change_request_list_page.cpp"
