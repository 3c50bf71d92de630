/*
 * Fills the shared request list with approval requests. The constructor hands the header, the
 * counters and the table to the base class through start(), and rebuild() watches the result page
 * that query() describes and spreads it over the counters, columns and rows. Opening a row
 * navigates to the request, while the row menu calls back into openForm() and confirm(). After a
 * write both invalidate the whole portalApprovalsProvider family, so the watched page is asked for
 * again. Column and menu callbacks run after the method that made them has returned, so they hold
 * copies or a QPointer, never references to its locals.
 */
#include "desktop/pages/client_portal/requests/approval_list_page.h"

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
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/shared/list_frame.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The linked item's name (with its file version), then a gray "Rev n" pill from revision 2 on.
class LinkedCell : public QWidget {
public:
    LinkedCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::body, &TlColors::text);
        // Maximum stops the name at its natural width, so the pill sits right behind a short name
        // and the spare width goes to the trailing stretch.
        m_name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        // With no minimum width a long name gives way in a narrow column, instead of pushing the
        // pill out of the cell.
        m_name->setMinimumWidth(0);
        row->addWidget(m_name, 1);
        m_rev = new TlPill(QString(), TlTone::gray);
        row->addWidget(m_rev, 0, Qt::AlignVCenter);
        row->addStretch(0);
    }
    // Runs for new and reused cells alike, so it must set everything that depends on the row. A
    // cell that last showed revision 3 and now gets revision 1 has to hide its pill again.
    void set(const PortalApproval& r, const AppLocalizations& l10n) {
        m_name->setText(cpLinkedName(r.linked));
        m_rev->setLabel(l10n.deskCpaRev(r.revision));
        m_rev->setVisible(r.revision > 1);
    }

private:
    TlLabel* m_name;
    TlPill* m_rev;
};

// Pairs the value used on the wire with the translated name, in the order of kApprovalStatuses,
// which is the order the filter gets them in.
DeskCpRequestList::StatusOptions approvalStatusOptions(const AppLocalizations& l10n) {
    DeskCpRequestList::StatusOptions statuses;
    for (ApprovalStatus status : kApprovalStatuses) statuses.append({wireText(status), approvalStatusName(l10n, status)});
    return statuses;
}

}  // namespace

// The base constructor needs the status names before this object is a finished widget, so the
// catalogue is looked up through the parent there and through this in the body.
DeskCpApprovalsPage::DeskCpApprovalsPage(Container& container, QWidget* parent)
    : DeskCpRequestList(container, approvalStatusOptions(tlCatalogue(parent)), parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* create = new TlButton(l10n.cpaCreateTitle(), TlButtonVariant::primary);
    create->setCompact(true);
    create->setLeadingIcon(TlIcons::add);
    connect(create, &TlButton::clicked, this, [this] { openForm(std::nullopt); });
    auto* header = new DeskFinHeader(l10n.deskCplTypeApprovals(), l10n.deskCpaSubtitle(), {create});
    header->subtitleLabel()->setWrapping(true, 2);

    m_table = new TlDataTable<PortalApproval>;
    // Rows are identified by the request's id, not by their position, which changes with sorting
    // and paging.
    m_table->setRowKey([](const PortalApproval& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskCplTypeApprovals());
    m_table->onOpen([this](const PortalApproval& row) {
        // PortalPaths::approval() may give no location for an id; opening such a row does nothing.
        if (const auto location = PortalPaths::approval(row.id)) go(*location);
    });
    // Called last because it takes over the header and table made above. The four counters carry a
    // dash until figures arrive, and their order (awaiting, approved, changes requested, drafts)
    // must match the list given to setFigures() in rebuild().
    start({.header = header,
           .counters = {new DeskKpiCard(l10n.deskCpaStatAwaiting(), QStringLiteral("—"), &TlColors::amberText),
                        new DeskKpiCard(l10n.deskCpaStatApproved(), QStringLiteral("—"), &TlColors::greenText),
                        new DeskKpiCard(l10n.deskCpoChangesRequested(), QStringLiteral("—"), &TlColors::redText),
                        new DeskKpiCard(l10n.deskCpaStatDrafts(), QStringLiteral("—"), &TlColors::text)},
           .searchHint = l10n.deskCpaSearch(),
           .table = m_table,
           .emptyTitle = l10n.deskCpaEmpty(),
           .emptyIcon = cp_icon::checklist});
}

ApprovalQuery DeskCpApprovalsPage::query() const {
    return requestQuery<ApprovalQuery>();
}

// The form reports a saved request through its callback, which refreshes the lists; the dialog's
// own result is therefore ignored. The callback captures the container rather than this, so it
// does not depend on the page still being there.
void DeskCpApprovalsPage::openForm(const std::optional<PortalApproval>& edit) {
    Container* container = &m_container;
    auto* form = new DeskCpApprovalForm(m_container, edit, [container] {
        container->invalidateFamily(&portalApprovalsProvider);
    });
    runFor(this, showDeskDialog<bool>(this, form), [](const std::optional<bool>&) {});
}

// One flag picks the texts, the API call and the message together, so they cannot drift apart:
// with remove set it shows the delete texts, calls api->remove() and reports deskCpaDeleted,
// otherwise it uses the cancel counterparts.
void DeskCpApprovalsPage::confirm(const PortalApproval& request, bool remove) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Copied because the request is a reference into the caller's data, while the callbacks below
    // run only after the user has answered.
    const QString refNo = request.refNo;
    const std::shared_ptr<PortalApprovalsApi> api = m_container.read(portalApprovalsApiProvider);
    runFor(this,
           cpConfirmThen(this, remove ? l10n.delete_() : l10n.deskCprCancelAction(),
                         remove ? l10n.deskCpaDeleteTitle() : l10n.deskCpaCancelTitle(),
                         remove ? l10n.deskCpaDeleteBody(refNo) : l10n.deskCpaCancelBody(refNo, request.approverName),
                         [api, id = request.id, remove] { return remove ? api->remove(id) : api->cancel(id); }),
           [this, refNo, remove](bool done) {
               // Without a completed action there is nothing to refresh or report.
               if (!done) return;
               m_container.invalidateFamily(&portalApprovalsProvider);
               const AppLocalizations& t = tlCatalogue(this);
               TlMessenger::of(this).success(remove ? t.deskCpaDeleted(refNo) : t.deskCpaCancelled(refNo));
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// What a row offers follows from its status. A draft gets open, edit and delete; an awaiting
// request gets open, edit, cancel and delete; an approved one or one with changes requested gets
// open and cancel. With another status only open is left.
QList<DeskCpMenuEntry> DeskCpApprovalsPage::menuEntries(const PortalApproval& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The entries may be chosen after the page is gone, so each handler tests this pointer first.
    // The handlers that need the row keep their own copy, since the table's rows can be replaced
    // while a menu is open.
    const QPointer<DeskCpApprovalsPage> self(this);
    const std::optional<QString> location = PortalPaths::approval(row.id);
    QList<DeskCpMenuEntry> entries;
    entries.append({cp_icon::eye, l10n.deskCpvMenuOpen(), [self, location] {
                        if (self && location) self->go(*location);
                    }});
    const bool open = row.status == ApprovalStatus::draft || row.status == ApprovalStatus::awaiting;
    if (open)
        entries.append({TlIcons::edit, l10n.edit(), [self, row] {
                            if (self) self->openForm(row);
                        }});
    if (row.status == ApprovalStatus::awaiting || row.status == ApprovalStatus::approved || row.status == ApprovalStatus::changesRequested)
        entries.append({cp_icon::cancel, l10n.deskCprCancelAction(), [self, row] {
                            if (self) self->confirm(row, false);
                        }});
    if (open)
        entries.append({TlIcons::deleteIcon, l10n.delete_(), [self, row] {
                            if (self) self->confirm(row, true);
                        }, &TlColors::redText});
    return entries;
}

void DeskCpApprovalsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    m_clientChip->setChoices(cpClientOptions(m_watcher));

    const ApprovalQuery key = query();
    const AsyncValue<ApprovalPage> value = m_watcher->watch(portalApprovalsProvider(key));
    // The key is captured by value, so a retry asks for the same query that this rebuild watched,
    // even if the filters have moved on since.
    const ApprovalPage* page = m_frame->show(key, value, [this, key] { m_container.invalidate(*portalApprovalsProvider(key)); });
    m_frame->setFigures(page ? QStringList{QString::number(page->stats.awaiting), QString::number(page->stats.approved),
                                           QString::number(page->stats.changesRequested),
                                           QString::number(page->stats.drafts)}
                             : QStringList{});
    // With no page at hand the method ends before it touches the table, which keeps its present
    // columns and rows.
    if (!page) return;
    const bool filtered = narrowed();

    const QPointer<DeskCpApprovalsPage> self(this);
    // Makes a cell builder from a plain function that reads one text of the row. Lambdas without
    // captures convert to that function pointer, and style and colour are copied into the builder
    // because it outlives this call. The reuse widget is passed on to deskTextCell().
    const auto text = [](QString (*of)(const PortalApproval&), const TlTextStyle& style, TlColorRole color) {
        return [of, style, color](const PortalApproval& r, QWidget* reuse) -> QWidget* {
            return deskTextCell(reuse, of(r), style, color);
        };
    };
    // The reference, the state, the type and the days are read whole: where the table is narrower than its
    // columns they give up the room their cells leave before the free texts are cut.
    QList<TlColumn<PortalApproval>> columns;
    columns.append({.key = "ref", .label = l10n.deskCpaColId(),
                    .cell = text([](const PortalApproval& r) { return r.refNo; }, tlTextRoles().bodyStrong, &TlColors::primaryText), .width = 110,
                    .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "approval", .label = l10n.deskCpaColApproval(),
                    .cell = [](const PortalApproval& r, QWidget* reuse) { return cpTitleCell(reuse, r.title); },
                    .width = 220, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [self](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                        // The catalogue is looked up when the cell is made, not captured from this
                        // method, where l10n is only a local reference.
                        return tlPillCell(reuse, approvalStatusName(tlCatalogue(self), r.status),
                                          approvalStatusTone(r.status));
                    },
                    .width = 170, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .cell = text([](const PortalApproval& r) { return r.organizationName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = text([](const PortalApproval& r) { return r.projectName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "linked", .label = l10n.deskCpaColLinked(),
                    .cell = [self](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                        // The widget offered for reuse can be null or of another type;
                        // dynamic_cast gives null in both cases and a new cell is made.
                        auto* cell = dynamic_cast<LinkedCell*>(reuse);
                        if (!cell) cell = new LinkedCell;
                        cell->set(r, tlCatalogue(self));
                        return cell;
                    },
                    .width = 220, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "type", .label = l10n.deskCpaColType(),
                    .text = [self](const PortalApproval& r) { return approvalTypeName(tlCatalogue(self), r.linked.type); },
                    .width = 130, .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
    columns.append({.key = "approver", .label = l10n.deskCpaColApprover(),
                    .cell = text([](const PortalApproval& r) { return r.approverName; }, tlTextRoles().body, &TlColors::text), .width = 150,
                    .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "requested", .label = l10n.deskCpaColRequested(),
                    .cell = [locale](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(r.requestedAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 120, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "due", .label = l10n.anPhColDue(),
                    .cell = [locale](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                        // Bold red needs both the overdue flag and a date; a row without a due
                        // date keeps the normal style whatever its flag says.
                        const bool late = r.isOverdue && r.dueDate;
                        return deskTextCell(reuse, formatTableDay(r.dueDate, locale), (late ? tlTextRoles().bodyStrong : tlTextRoles().body), late ? &TlColors::redText : &TlColors::text);
                    },
                    .width = 120, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                        // The menu entries are worked out for the row as it is now, so a changed
                        // status changes the menu when the cell is next filled.
                        return cpRowMenuCell(reuse, r.refNo, self ? self->menuEntries(r) : QList<DeskCpMenuEntry>{});
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setRows(page->items);
    // The total comes from the server and not from the number of items, which are just one page of
    // it. The text for an empty list depends on whether filters narrowed the query.
    m_frame->showTotal(page->total, filtered ? l10n.deskCpaEmptyFiltered() : l10n.deskCpaEmpty());
}

}  // namespace tallowen

#include "moc_approval_list_page.cpp"
