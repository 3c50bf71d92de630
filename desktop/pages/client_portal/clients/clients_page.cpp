/*
 * Shows the portal's clients and their users as two switchable, server-style paged lists under
 * shared figures and filters, and holds a small placeholder page that leads back to the list. Each
 * control calls a setter that changes one part of the page's state and asks the watcher to
 * rebuild; rebuild() then turns that state into a query, watches the answer and writes it into the
 * widgets. Page number, page size, sort and search text are shared by both views, while each view
 * has its own chips. The widgets never keep the truth themselves, so a new filter needs a field, a
 * setter, a place in query() and one in rebuild().
 */
#include "desktop/pages/client_portal/clients/clients_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_list_paging.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/clients/link_dialog.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kHourglass{0xe88b};
// One pill per kind of item waiting on the client, stacked; "0" without any.
class AwaitingCell : public QWidget {
public:
    // The widgets are created without a parent and get this cell as theirs when the layout takes
    // them. The stretches above and below keep what is visible centred in the row.
    AwaitingCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        column->addStretch(1);
        m_zero = new TlLabel(QStringLiteral("0"));
        m_zero->setStyleRole(&TlTextTheme::body, &TlColors::text);
        column->addWidget(m_zero);
        m_approvals = new TlPill(QString(), TlTone::amber);
        column->addWidget(m_approvals, 0, Qt::AlignLeft);
        m_changes = new TlPill(QString(), TlTone::amber);
        column->addWidget(m_changes, 0, Qt::AlignLeft);
        column->addStretch(1);
    }
    // Writes the whole state on each call, because the table hands the same cell back for other
    // clients. With 2 approvals and 0 change requests the zero hides, the first pill shows its
    // count and the second hides. A hidden pill keeps its old label, which is harmless because the
    // label is rewritten before it counts again.
    void set(const AppLocalizations& l10n, const ClientOrganization& o) {
        m_zero->setVisible(o.awaitingApprovals + o.awaitingChangeRequests == 0);
        m_approvals->setVisible(o.awaitingApprovals > 0);
        if (o.awaitingApprovals > 0) m_approvals->setLabel(l10n.deskCpcAwaitingApprovals(o.awaitingApprovals));
        m_changes->setVisible(o.awaitingChangeRequests > 0);
        if (o.awaitingChangeRequests > 0) m_changes->setLabel(l10n.deskCpcAwaitingChanges(o.awaitingChangeRequests));
    }

private:
    TlLabel* m_zero;
    TlPill* m_approvals;
    TlPill* m_changes;
};

}  // namespace

// Sets label and tone together in each case, so a pill reused from another row keeps nothing of
// its former state. Deactivated and none share the gray tone and differ by their text alone. The
// switch has no default, which lets a compiler warn when a new access value is left out here.
void deskCpSetAccessPill(TlPill* pill, const AppLocalizations& l10n, PortalAccess access) {
    switch (access) {
    case PortalAccess::active:
        pill->setLabel(l10n.deskSpActive());
        pill->setTone(TlTone::green);
        return;
    case PortalAccess::invited:
        pill->setLabel(l10n.deskCpcAccessInvited());
        pill->setTone(TlTone::amber);
        return;
    case PortalAccess::deactivated:
        pill->setLabel(l10n.deskCpcAccessDeactivated());
        pill->setTone(TlTone::gray);
        return;
    case PortalAccess::none:
        pill->setLabel(l10n.deskCpcAccessNone());
        pill->setTone(TlTone::gray);
        return;
    }
}

// The pill is returned without a parent, so the caller has to place it in a layout or give it an
// owner.
TlPill* accessPill(const AppLocalizations& l10n, PortalAccess access) {
    auto* pill = new TlPill(QString(), TlTone::gray);
    deskCpSetAccessPill(pill, l10n, access);
    return pill;
}

// Builds each widget once, mostly empty, and leaves the values to rebuild(). The watcher comes
// near the end because its callback writes to nearly everything created before it.
DeskCpClientsPage::DeskCpClientsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* add = new TlButton(l10n.deskCpwAdd(), TlButtonVariant::primary);
    add->setCompact(true);
    add->setLeadingIcon(TlIcons::add);
    connect(add, &TlButton::clicked, this, [this] { addClient(); });
    layout->addWidget(deskPageHeader(this, &AppLocalizations::deskClients, &AppLocalizations::deskCpcSubtitle, {add}));
    auto* body = new QWidget;
    QVBoxLayout* column = deskPageColumn(body);
    // The order matters: rebuild() fills these cards by index, 0 to 3. They show a dash until the
    // figures arrive.
    m_cards = {deskCpKpiCard(l10n.deskCpcStatOrgs(), kCpDash, &TlColors::text),
               deskCpKpiCard(l10n.deskCpcStatActive(), kCpDash, &TlColors::greenText),
               deskCpKpiCard(l10n.deskCpcStatInvited(), kCpDash, &TlColors::amberText),
               deskCpKpiCard(l10n.deskCpcStatAwaiting(), kCpDash, &TlColors::amberText)};
    column->addWidget(deskKpiRow(m_cards));

    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(8);
    // The tab values are the View enumerators as integers, and the change handler casts them
    // straight back, so a tab's value must be a valid View.
    m_switch = new TlTabBar({{int(View::clients), l10n.deskClients()}, {int(View::users), l10n.deskCpcTabUsers()}},
                            int(View::clients));
    m_switch->setCompact(true);
    connect(m_switch, &TlTabBar::changed, this, [this](const QVariant& value) { switchView(View(value.toInt())); });
    m_toolbar->addWidget(m_switch);
    m_toolbar->addSpacing(10);
    // The three chips start without title or choices; rebuild() supplies both, together with the
    // selection, and decides which of them the current view shows.
    m_accessChip = new DeskCpMultiChip(QString(), {}, {});
    connect(m_accessChip, &DeskListFilter::changed, this, [this](const QStringList& v) { setAccess(v); });
    m_toolbar->addWidget(m_accessChip);
    m_roleChip = new DeskCpMultiChip(QString(), {}, {});
    connect(m_roleChip, &DeskListFilter::changed, this, [this](const QStringList& v) { setRoles(v); });
    m_toolbar->addWidget(m_roleChip);
    m_statusChip = new DeskCpMultiChip(QString(), {}, {});
    connect(m_statusChip, &DeskListFilter::changed, this, [this](const QStringList& v) { setStatuses(v); });
    m_toolbar->addWidget(m_statusChip);
    m_toolbar->addStretch(1);
    // Called after the stretch was added, so the box lands at the far end of the toolbar.
    newSearchField();
    column->addLayout(m_toolbar);

    m_views = new QStackedWidget;
    // The order in which pages are added here is a contract: 0 is the skeleton, 1 the error, 2 the
    // table with its pager. form() and rebuild() use these bare numbers.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(8));
    m_errorHolder = new QWidget;
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_table = new TlDataTable<ClientOrganization>;
    m_table->setRowHeight(56);
    m_table->setRowKey([](const ClientOrganization& o) { return o.id; });
    m_table->setSortEnabled(true);
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) { setSort(sort); });
    m_table->onOpen([this](const ClientOrganization& o) { deskCpGo(m_container, deskCpWorkspaceLocation(o.id)); });
    // The pager only reports what was chosen; the page number and size live in this class and go
    // back to it through setValues().
    m_pager = deskListPager(m_page, m_size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    m_area->addWidget(new DeskCpCard(m_table, m_pager));
    m_views->addWidget(m_area);
    // The users table reports into the same setters as the clients table, so both work on one
    // sort, one page number and one page size. switchView() resets the first two to keep them from
    // leaking across.
    m_users = new DeskCpUsersTable(container, {.onSort = [this](const TlSort& sort) { setSort(sort); },
                                               .onPage = [this](int page) { setPage(page); },
                                               .onPageSize = [this](int size) { setPageSize(size); },
                                               .createLink = [this](const QString& id) { createLink(id); },
                                               .onOpen = [this](const ClientUser& user) {
                                                   // A user has no location of its own here: opening
                                                   // one leads to the users part of its organization's
                                                   // workspace.
                                                   deskCpGo(m_container, deskCpWorkspaceLocation(user.organizationId, QStringLiteral("users")));
                                               }});
    m_views->addWidget(m_users);
    column->addWidget(m_views, 1);
    layout->addWidget(body, 1);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // A change of language has to drop the remembered locale first, so that updateColumns() does
    // not return early and the column titles are made again. The callback uses the watcher, which
    // therefore has to exist by now.
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

void DeskCpClientsPage::newSearchField() {
    // A fresh box per view: the old one's text and pending pause go with it.
    const int index = m_search ? m_toolbar->indexOf(m_search) : m_toolbar->count();
    if (m_search) {
        m_toolbar->removeWidget(m_search);
        // Deletion waits for the event loop, so a signal handler of the old box that is still
        // running does not lose its object.
        m_search->deleteLater();
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    m_search = new DeskSearchField(m_view == View::clients ? l10n.deskCpcSearchOrgs() : l10n.deskCpcSearchUsers(), QString(), 300);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    m_toolbar->insertWidget(index, m_search);
}

// Turns the page's state into the key under which the list is watched. The filters field carries
// access values for clients and status values for users, and roles are added for users only, so a
// selection left in the hidden view's chips does not narrow the visible list.
ClientListQuery DeskCpClientsPage::query() const {
    ClientListQuery q;
    // Without a sort this stays false and the sort key below is left at its default.
    q.descending = m_sort && !m_sort->ascending;
    q.filters = m_view == View::clients ? m_access : m_statuses;
    q.limit = m_size;
    q.page = m_page;
    if (m_view == View::users) q.roles = m_roles;
    q.search = m_searchText;
    if (m_sort) q.sort = m_sort->key;
    return q;
}

// Looks only at the chips of the current view, matching what query() sends. It decides whether an
// empty list reads as "nothing matches" or "nothing there yet".
bool DeskCpClientsPage::isFiltered() const {
    if (!m_searchText.isEmpty()) return true;
    return m_view == View::clients ? !m_access.isEmpty() : !m_roles.isEmpty() || !m_statuses.isEmpty();
}

// Names the state of the clients area from its stack index; index 2, the table, falls to the
// default.
QString DeskCpClientsPage::form() const {
    switch (m_area->currentIndex()) {
    case 0: return QStringLiteral("loading");
    case 1: return QStringLiteral("error");
    default: return QStringLiteral("content");
    }
}

// Choosing the current view again must return early, or it would throw away the search, sort and
// page. The chip selections are not cleared, so they are back when the user returns to that view.
void DeskCpClientsPage::switchView(View view) {
    if (view == m_view) return;
    // Set before newSearchField(), which picks its hint by the view.
    m_view = view;
    m_page = 1;
    // The sort holds a column key of the table being left, which need not exist in the other one.
    m_sort.reset();
    m_searchText.clear();
    newSearchField();
    m_watcher->rebuild();
}

// Returns to page 1, as the sort and filter setters do. At 25 rows a page, page 4 starts at row
// 76; a search that leaves 30 rows has only two pages, so staying there would show an empty list.
void DeskCpClientsPage::setSearch(const QString& text) {
    m_searchText = text;
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpClientsPage::setSort(const TlSort& sort) {
    m_sort = sort;
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpClientsPage::setAccess(const QStringList& values) {
    m_access = values;
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpClientsPage::setRoles(const QStringList& values) {
    m_roles = values;
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpClientsPage::setStatuses(const QStringList& values) {
    m_statuses = values;
    m_page = 1;
    m_watcher->rebuild();
}

// The one setter that leaves the page where it was put; the others go back to page 1.
void DeskCpClientsPage::setPage(int page) {
    m_page = page;
    m_watcher->rebuild();
}

// The old page number means other rows under a new size: page 3 starts at row 51 with 25 rows a
// page, but at row 201 with 100.
void DeskCpClientsPage::setPageSize(int size) {
    m_size = size;
    m_page = 1;
    m_watcher->rebuild();
}

// No organization is passed, so the wizard is not tied to one. The result is ignored because the
// wizard shows its own notice.
void DeskCpClientsPage::addClient() {
    runFor(this, showAddClientDialog(this, m_container), [](bool) {});
}

void DeskCpClientsPage::createLink(const QString& userId) {
    deskCpCreateLink(this, m_container, userId);
}

// Runs on every rebuild of the clients view, but sets the columns only when the locale differs
// from the one they were made for.
void DeskCpClientsPage::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_columnsFor == l10n.localeName()) return;
    m_columnsFor = l10n.localeName();
    QList<TlColumn<ClientOrganization>> columns;
    // Where the table is narrower than its columns, the client (the row's key), the access, the counts and what
    // the client waits for give up only the room their cells leave, and the contact's name and e-mail give way,
    // cut with their tooltip.
    enum Fit { kept, gives };
    const auto add = [&columns](const char* key, const QString& label, double width, Fit fit,
                                std::function<QWidget*(const ClientOrganization&, QWidget*)> cell) {
        // The key is what a sort on this column carries into the query, so it has to be a name the
        // service can sort by. The fit maps to two settings: "gives" becomes narrow, "kept"
        // becomes automatic and snug.
        columns.append({.key = QString::fromLatin1(key), .label = label, .cell = std::move(cell), .width = width,
                        .sortable = true, .resizable = true,
                        .fit = fit == gives ? TlColumnFit::narrow : TlColumnFit::automatic, .snug = fit == kept});
    };
    add("client", l10n.deskClients(), 240, kept, [](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        return deskCpAvatarNameCell(reuse, o.name, 28, 10, 600);
    });
    add("contact_name", l10n.deskCpcColContact(), 170, gives, [](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, o.contactName.value_or(kCpDash), tlTextRoles().body, &TlColors::text);
    });
    add("contact_email", l10n.deskCpcColContactEmail(), 220, gives, [](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, o.contactEmail.value_or(kCpDash), tlTextRoles().body, &TlColors::text3);
    });
    // Cells are made after this function has returned, so the lambda holds its own catalogue
    // handle instead of the local reference.
    add("access", l10n.deskCpcColAccess(), 140, kept, [texts = tlCatalogueHandle(this)](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        QWidget* cell = deskCpPillCell(reuse, QString(), TlTone::gray);
        // The cell arrives with a blank gray pill, which is looked up and given its label and tone
        // here, for new and reused cells alike.
        deskCpSetAccessPill(cell->findChild<TlPill*>(), *texts, o.access);
        return cell;
    });
    add("users", l10n.deskCpcColUsers(), 160, kept, [texts = tlCatalogueHandle(this)](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, texts->deskCpcUsersSummary(o.activeUsers, o.totalUsers), tlTextRoles().body, &TlColors::text);
    });
    add("projects", l10n.deskCpvStatProjects(), 130, kept, [](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, QString::number(o.portalProjects), tlTextRoles().bodyStrong, &TlColors::text, true);
    });
    add("awaiting", l10n.deskCpcColAwaiting(), 190, kept, [texts = tlCatalogueHandle(this)](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
        // The cast gives null both for no cell and for a cell of another type, and a new one is
        // made in either case.
        auto* cell = dynamic_cast<AwaitingCell*>(reuse);
        if (!cell) cell = new AwaitingCell;
        cell->set(*texts, o);
        return cell;
    });
    // The cell and menu callbacks may run when the page is gone; the guarded pointer then reads
    // null.
    const QPointer<DeskCpClientsPage> self(this);
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, texts = tlCatalogueHandle(this)](const ClientOrganization& o, QWidget* reuse) -> QWidget* {
                        QList<DeskCpMenuEntry> entries;
                        if (self) {
                            // The two navigation entries need only the container, so they capture
                            // its address and a copy of the id, not the page or the row. The
                            // container has to outlive the menu.
                            Container* store = &self->m_container;
                            const QString id = o.id;
                            entries.append({TlIcons::visibility, texts->deskCpvMenuOpen(),
                                            [store, id] { deskCpGo(*store, deskCpWorkspaceLocation(id)); }});
                            entries.append({cp_icon::group, texts->deskCpvMenuUsers(),
                                            [store, id] { deskCpGo(*store, deskCpWorkspaceLocation(id, QStringLiteral("users"))); }});
                            DeskCpMenuEntry link{cp_icon::link, texts->deskCpcCopyLink(), {}};
                            // A client without a contact keeps the entry but with an empty action.
                            // With one, the page is checked again at the click, since time passes
                            // between building the menu and using it.
                            if (o.contactId) link.action = [self, contact = *o.contactId] {
                                if (self) self->createLink(contact);
                            };
                            entries.append(link);
                        }
                        return cpRowMenuCell(reuse, o.name, entries);
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskClients());
}

// Brings every widget in line with the state and the watched answers. It can run at any time and
// repeatedly, so it sets values outright and builds on nothing from the run before.
void DeskCpClientsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The figures and the switch's counts describe every client, whatever the filters.
    const AsyncValue<ClientOrganizationPage> summary = m_watcher->watch(portalOrganizationsProvider(summaryQuery()));
    // Both summaries are watched in either view, because the switch shows both counts at once.
    const AsyncValue<ClientUserPage> userSummary = m_watcher->watch(portalClientUsersProvider(summaryQuery()));
    const ClientOrganizationPage* figures = summary.valueOrNull();
    // The member pointer picks which figure to read. Without an answer the result is a dash, which
    // keeps "unknown" apart from a real 0.
    const auto number = [](const ClientOrganizationPage* f, int ClientOrganizationStats::*field) {
        return f ? QString::number((f->stats).*field) : kCpDash;
    };
    m_cards[0]->setValue(number(figures, &ClientOrganizationStats::organizations));
    m_cards[1]->setValue(number(figures, &ClientOrganizationStats::activeUsers));
    m_cards[2]->setValue(number(figures, &ClientOrganizationStats::invitedUsers));
    m_cards[3]->setValue(number(figures, &ClientOrganizationStats::awaiting));
    const ClientUserPage* users = userSummary.valueOrNull();
    // With 12 organizations a label "Clients" becomes "Clients 12"; without figures the count is
    // empty and trimming removes the space left behind.
    m_switch->setTabs({{int(View::clients), (l10n.deskClients() + u' ' + (figures ? QString::number(figures->stats.organizations) : QString())).trimmed()},
                       {int(View::users), (l10n.deskCpcTabUsers() + u' ' + (users ? QString::number(users->total) : QString())).trimmed()}});
    m_switch->setCurrent(int(m_view));
    // Measured after the tabs were set, since the counts change the width the labels need.
    m_switch->setFixedWidth(m_switch->sizeHint().width());

    m_accessChip->setTitle(l10n.deskCpcColAccess());
    // The first part of each choice is the value sent in the query, the second the translated
    // text; only the latter may change with the language.
    m_accessChip->setChoices({{"active", l10n.deskSpActive()}, {"invited", l10n.deskCpcAccessInvited()},
                              {"deactivated", l10n.deskCpcAccessDeactivated()}, {"none", l10n.deskCpcAccessNone()}});
    m_accessChip->setSelected(m_access);
    m_roleChip->setTitle(l10n.deskPmColRole());
    m_roleChip->setChoices({{"admin", l10n.deskCpcRoleAdmin()}, {"member", l10n.deskCpcRoleMember()},
                            {"viewer", l10n.deskCpcRoleViewer()}});
    m_roleChip->setSelected(m_roles);
    m_statusChip->setTitle(l10n.deskColStatus());
    // Differs from the access choices: a user's invitation can have expired, and there is no
    // "none".
    m_statusChip->setChoices({{"active", l10n.deskSpActive()}, {"invited", l10n.deskCpcAccessInvited()},
                              {"invite_expired", l10n.deskCpcInviteExpired()},
                              {"deactivated", l10n.deskCpcAccessDeactivated()}});
    m_statusChip->setSelected(m_statuses);
    const bool clients = m_view == View::clients;
    m_accessChip->setVisible(clients);
    m_roleChip->setVisible(!clients);
    m_statusChip->setVisible(!clients);
    m_search->setHint(clients ? l10n.deskCpcSearchOrgs() : l10n.deskCpcSearchUsers());

    // The users table gets the query and does its own loading and display, so the client list for
    // this query is not watched here.
    if (!clients) {
        m_views->setCurrentIndex(1);
        m_users->setQuery(query(), isFiltered(), m_sort);
        return;
    }
    m_views->setCurrentIndex(0);
    updateColumns();
    // Built once and used for both the watch and the retry, so that the retry invalidates the very
    // query that failed, even if the state has moved on since.
    const ClientListQuery key = query();
    const ClientOrganizationPage* page = m_answer.take(key, m_watcher->watch(portalOrganizationsProvider(key)));
    if (!page) {
        // No page means either a failure or an answer still on its way; only the first gets the
        // error view.
        if (m_answer.hasFailed()) {
            deskCpShowError(m_errorHolder, m_answer.error(), [this, key] { m_container.invalidate(*portalOrganizationsProvider(key)); },
                            tlAsked({tlAskedSearch(l10n, key.search), tlAskedPage(l10n, key.page)}));
            m_area->setCurrentIndex(1);
        } else {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    // Made anew each time because its text depends on whether filters are set.
    m_table->setEmptyView(new TlEmptyState(isFiltered() ? l10n.deskCpcEmptyFiltered() : l10n.deskCpcEmptyOrgs(),
                                           {.icon = cp_icon::workspaces, .compact = true}));
    // Hands the page's own sort back to the table, so that its header also follows a sort cleared
    // by switchView().
    m_table->setSort(m_sort);
    m_table->setRows(page->items);
    // The total comes from the answer and counts all matching rows, not just those on this page.
    m_pager->setValues(m_page, m_size, page->total);
    m_area->setCurrentIndex(2);
}

DeskCpItemSoonPage::DeskCpItemSoonPage(Container& container, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    auto* empty = new TlEmptyState(l10n.deskCpvComingTitle(), {.message = l10n.deskCpvComingBody(), .icon = kHourglass,
                                                               .actionLabel = l10n.deskCpvBackToClients()});
    // The click comes after the constructor has returned, so the lambda keeps the container's
    // address, and the container must outlive this page.
    Container* store = &container;
    connect(empty, &TlEmptyState::action, this, [store] { store->read(deskRouterProvider)->go(kCpClientsPath); });
    layout->addWidget(empty);
}

}  // namespace tallowen

#include "moc_clients_page.cpp"
