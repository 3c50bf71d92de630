/*
 * Shows one client organization as a page with a header, a rail of figures and an area of tabs,
 * built from one watched workspace. Each provider state arrives in rebuild(), which shows loading
 * or a failure, or else stores the workspace in m_shown and hands it to showWorkspace(), which
 * makes the frame when there is none and then fills it. m_tab is the tab wanted, m_builtTab the
 * tab whose widget exists; buildTab() brings the second in line with the first after a route, a
 * click or a load. The users tab has a loop of its own: its setters change filter, sort or page
 * state, and changed() hands the resulting query to the table.
 */
#include "desktop/pages/client_portal/clients/workspace_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/clients/link_dialog.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "desktop/pages/client_portal/clients/workspace_tabs.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// The order here is the order of the tabs in the bar. Each tab travels through the bar as its enum
// number and is cast back in selectTab's connection, so a new tab needs an entry here, a label, a
// name in deskCpWorkspaceTab() and a case in buildTab().
constexpr DeskCpWorkspaceTab kWorkspaceTabs[] = {DeskCpWorkspaceTab::overview,  DeskCpWorkspaceTab::users,
                                                 DeskCpWorkspaceTab::projects,  DeskCpWorkspaceTab::approvals,
                                                 DeskCpWorkspaceTab::changes,   DeskCpWorkspaceTab::billing,
                                                 DeskCpWorkspaceTab::activity};

QString workspaceTabLabel(const AppLocalizations& l10n, DeskCpWorkspaceTab tab) {
    switch (tab) {
    case DeskCpWorkspaceTab::overview: return l10n.deskOverview();
    case DeskCpWorkspaceTab::users: return l10n.deskCpvTabUsers();
    case DeskCpWorkspaceTab::projects: return l10n.deskProjects();
    case DeskCpWorkspaceTab::approvals: return l10n.deskCplTypeApprovals();
    case DeskCpWorkspaceTab::changes: return l10n.deskChangeRequests();
    case DeskCpWorkspaceTab::billing: return l10n.deskBilling();
    case DeskCpWorkspaceTab::activity: return l10n.deskHwActivity();
    }
    // Reached for a number outside the enumerators. The switch has no default, which lets a
    // compiler warn when an enumerator is added without a label.
    return {};
}

// A rail line: the label on the left, the value (one or more lines) on the right, top-aligned.
QWidget* railLine(const QString& name, const QStringList& values, TlColorRole color = &TlColors::text) {
    // Made without a parent; the layout of railStack() adopts it.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(10);
    layout->addWidget(deskCpLabel(name, tlTextRoles().caption, &TlColors::text3), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (const QString& value : values) {
        TlLabel* v = deskCpLabel(value, tlTextRoles().captionStrong, color);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        v->setWrapping(true);
        column->addWidget(v);
    }
    // The stretch gives the values all the width the label leaves, so they sit at the right edge
    // and wrap there instead of pushing the label aside.
    layout->addLayout(column, 1);
    return row;
}

// Takes over the given lines: adding them to the layout of `box` makes them its children, so they
// are deleted with the card they end up in.
QWidget* railStack(const QList<QWidget*>& lines) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (QWidget* w : lines) column->addWidget(w);
    return box;
}

// Plain digits without the locale's grouping: 1200 gives "1200".
QString count(int n) {
    return QString::number(n);
}

}  // namespace

// The comparison minds case, so "Users" gives the overview. Change requests answer to two names,
// "change-requests" and "changes". The name "overview" needs no line of its own, as it falls
// through to the last return.
DeskCpWorkspaceTab deskCpWorkspaceTab(const std::optional<QString>& name) {
    if (!name) return DeskCpWorkspaceTab::overview;
    if (*name == u"users") return DeskCpWorkspaceTab::users;
    if (*name == u"projects") return DeskCpWorkspaceTab::projects;
    if (*name == u"approvals") return DeskCpWorkspaceTab::approvals;
    if (*name == u"change-requests" || *name == u"changes") return DeskCpWorkspaceTab::changes;
    if (*name == u"billing") return DeskCpWorkspaceTab::billing;
    if (*name == u"activity") return DeskCpWorkspaceTab::activity;
    return DeskCpWorkspaceTab::overview;
}

QString deskCpBalanceText(double amount, const QString& currency, const QLocale& locale) {
    if (std::optional<QString> text = localeMoneyText(amount, currency, locale)) return *text;
    // An amount of 12.5 with a code the formatter refuses, say "ABC", becomes "ABC 12.50" in a
    // locale with a decimal point.
    return currency + u' ' + patternNumber(amount, QStringLiteral("0.00"), locale);
}

DeskCpWorkspaceUsers::DeskCpWorkspaceUsers(Container& container, ClientOrganization organization,
                                           std::function<void()> onInvite, QWidget* parent)
    : QWidget(parent), m_container(container), m_organization(std::move(organization)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* intro = new QHBoxLayout;
    TlLabel* body = deskCpLabel(l10n.deskCpvUsersBody(m_organization.name), tlTextRoles().caption, &TlColors::text3);
    body->setWrapping(true);
    intro->addWidget(body, 1);
    auto* invite = new TlButton(l10n.deskCpvInviteBtn(), TlButtonVariant::primary);
    invite->setCompact(true);
    invite->setLeadingIcon(TlIcons::add);
    connect(invite, &TlButton::clicked, this, [onInvite] {
        // The host may pass no function; calling an empty std::function would throw, so the click
        // then does nothing.
        if (onInvite) onInvite();
    });
    intro->addWidget(invite);
    column->addLayout(intro);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    // The first string of each pair is the key that setRoles() receives and query() sends on as a
    // role; the second is just the text shown. Translating or renaming a key would change the
    // query. The status chip below works the same way, through setStatuses().
    m_roleChip = new DeskCpMultiChip(l10n.deskPmColRole(),
                                     {{"admin", l10n.deskCpcRoleAdmin()}, {"member", l10n.deskCpcRoleMember()},
                                      {"viewer", l10n.deskCpcRoleViewer()}},
                                     {});
    connect(m_roleChip, &DeskListFilter::changed, this, [this](const QStringList& v) { setRoles(v); });
    filters->addWidget(m_roleChip);
    m_statusChip = new DeskCpMultiChip(l10n.deskColStatus(),
                                       {{"active", l10n.deskSpActive()}, {"invited", l10n.deskCpcAccessInvited()},
                                        {"invite_expired", l10n.deskCpcInviteExpired()},
                                        {"deactivated", l10n.deskCpcAccessDeactivated()}},
                                       {});
    connect(m_statusChip, &DeskListFilter::changed, this, [this](const QStringList& v) { setStatuses(v); });
    filters->addWidget(m_statusChip);
    filters->addStretch(1);
    auto* search = new DeskSearchField(l10n.deskCpcSearchUsers(), QString(), 300);
    connect(search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    filters->addWidget(search);
    column->addLayout(filters);
    Container* store = &container;
    // The link hook may be called from a row's menu after this tab was replaced, hence the guarded
    // pointer. The container is captured as a separate pointer so that the hook does not reach it
    // through this widget.
    const QPointer<DeskCpWorkspaceUsers> self(this);
    m_table = new DeskCpUsersTable(container, {.onSort = [this](const TlSort& s) { setSort(s); },
                                               .onPage = [this](int p) { setPage(p); },
                                               .onPageSize = [this](int s) { setPageSize(s); },
                                               .createLink = [self, store](const QString& id) {
                                                   if (self) deskCpCreateLink(self, *store, id);
                                               }});
    column->addWidget(m_table, 1);
    // Must come last: it uses both chips and the table, and it gives the table its first query.
    changed();
}

// Puts the whole state of the tab into one request, bound to this organization. Without a sort the
// key stays unset and `descending` is false; a sort by "name" with ascending false gives the key
// "name" and `descending` true.
ClientListQuery DeskCpWorkspaceUsers::query() const {
    ClientListQuery q;
    q.descending = m_sort && !m_sort->ascending;
    q.filters = m_statuses;
    q.limit = m_size;
    q.organizationId = m_organization.id;
    q.page = m_page;
    q.roles = m_roles;
    q.search = m_search;
    if (m_sort) q.sort = m_sort->key;
    return q;
}

// Sort, page and page size do not count, since they change the order or the slice of the list but
// not which users belong to it.
bool DeskCpWorkspaceUsers::isFiltered() const {
    return !m_search.isEmpty() || !m_roles.isEmpty() || !m_statuses.isEmpty();
}

// Every setter ends here. The chips are set from the state as well, so they also follow a setter
// that was called from code and not by a click on the chip.
void DeskCpWorkspaceUsers::changed() {
    m_roleChip->setSelected(m_roles);
    m_statusChip->setSelected(m_statuses);
    m_table->setQuery(query(), isFiltered(), m_sort);
}

void DeskCpWorkspaceUsers::setSearch(const QString& text) {
    m_search = text;
    // Back to the first page, because the old number may lie past the end of the new result: page
    // 4 of ten rows each does not exist when the search leaves 12 users. The role and status
    // setters do so for the same reason.
    m_page = 1;
    changed();
}

void DeskCpWorkspaceUsers::setRoles(const QStringList& roles) {
    m_roles = roles;
    m_page = 1;
    changed();
}

void DeskCpWorkspaceUsers::setStatuses(const QStringList& statuses) {
    m_statuses = statuses;
    m_page = 1;
    changed();
}

void DeskCpWorkspaceUsers::setSort(const TlSort& sort) {
    m_sort = sort;
    // A new order puts other users on every page, so reading starts again at the top.
    m_page = 1;
    changed();
}

// The one setter that leaves the page where the caller puts it. The number counts from 1 and is
// not checked against the number of pages here.
void DeskCpWorkspaceUsers::setPage(int page) {
    m_page = page;
    changed();
}

void DeskCpWorkspaceUsers::setPageSize(int size) {
    m_size = size;
    // The same page number means other rows at another size: page 5 starts at row 41 with ten a
    // page, but at row 201 with fifty.
    m_page = 1;
    changed();
}

// `tab` is read for m_tab before it is moved into m_tabName. Members are initialised in the order
// the class declares them, so m_tab has to stay declared ahead of m_tabName; otherwise the tab
// would be chosen from a moved-from name.
DeskCpWorkspacePage::DeskCpWorkspacePage(Container& container, QString organizationId, std::optional<QString> tab,
                                         QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_id(std::move(organizationId)),
      m_tab(deskCpWorkspaceTab(tab)),
      m_tabName(std::move(tab)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new DeskCpItemStack;
    layout->addWidget(m_body);
    // Made before the texts are bound, because the binding's callback uses both m_body and the
    // watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // New words: the frame is made again around the same data.
        if (m_body->content()) {
            m_body->dropContent();
            m_builtTab.reset();
        }
        m_watcher->rebuild();
    });
}

QString DeskCpWorkspacePage::form() const {
    return m_body->form();
}

void DeskCpWorkspacePage::setRoute(const DeskRouteMatch& match) {
    const std::optional<QString> name = match.queryParam(QStringLiteral("tab"));
    // Compares with the name of the last route, not with the tab now shown. Opened with "users"
    // and then clicked over to billing, the page stays on billing when the same route is handed in
    // again. Going from "changes" to "change-requests" passes this line, but selectTab() then
    // finds the same tab and stops.
    if (name == m_tabName) return;
    m_tabName = name;
    selectTab(deskCpWorkspaceTab(name));
}

void DeskCpWorkspacePage::selectTab(DeskCpWorkspaceTab tab) {
    if (tab == m_tab) return;
    // Set before the bar is told, so that a change signal coming back from the bar meets the check
    // above and ends there. Before the first load there is neither bar nor workspace; the choice
    // is then just kept, and showWorkspace() builds that tab later.
    m_tab = tab;
    if (m_tabs) m_tabs->setCurrent(int(tab));
    // Built from the workspace already held, so changing the tab does not ask for the workspace
    // again.
    if (m_shown) buildTab(*m_shown);
}

void DeskCpWorkspacePage::invite() {
    // The wizard needs the organization's name as well as its id, and the name is known once a
    // workspace has been loaded.
    if (!m_shown) return;
    const std::pair<QString, QString> organization{m_shown->organization.id, m_shown->organization.name};
    Container* store = &m_container;
    const QString id = m_id;
    // The callback holds the container and a copy of the id instead of the page, so the workspace
    // is still invalidated if the page has gone by then. With the reload done there, the dialog's
    // own result has no further use.
    runFor(this,
           showAddClientDialog(this, m_container, organization,
                               [store, id] { store->invalidate(*portalClientWorkspaceProvider(id)); }),
           [](bool) {});
}

void DeskCpWorkspacePage::showFailure(const std::exception_ptr& error) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Hands over both outcomes: the texts and the way back to the client list for a missing
    // client, and a retry for other errors. The retry invalidates the provider that rebuild()
    // watches, so its new state comes in by the usual way.
    m_body->showFailure(
        error,
        {.title = l10n.deskCpvNotFound(), .message = l10n.deskCpvNotFoundBody(), .actionLabel = l10n.deskCpvBackToClients(),
         .onAction = [this] { m_container.read(deskRouterProvider)->go(kCpClientsPath); }},
        [this] { m_container.invalidate(*portalClientWorkspaceProvider(m_id)); });
}

void DeskCpWorkspacePage::rebuild() {
    const AsyncValue<ClientWorkspace> value = m_watcher->watch(portalClientWorkspaceProvider(m_id));
    // The value is looked at before the error: a state that carries both keeps showing the
    // workspace, and an error takes the page just when there is no value at all.
    const ClientWorkspace* workspace = value.valueOrNull();
    if (!workspace) {
        if (value.hasError()) showFailure(value.error());
        else m_body->showLoading();
        return;
    }
    if (m_body->content() && m_shown && *m_shown == *workspace) return;
    // Stored before showing, since selectTab() and invite() work from this copy.
    m_shown = *workspace;
    showWorkspace(*workspace);
}

void DeskCpWorkspacePage::showWorkspace(const ClientWorkspace& workspace) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ClientOrganization& o = workspace.organization;
    if (!m_body->content()) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 14, 24, 0);
        column->setSpacing(12);
        auto* back = new TlButton(l10n.deskClients(), TlButtonVariant::ghost);
        back->setCompact(true);
        back->setLeadingIcon(cp_icon::back);
        connect(back, &TlButton::clicked, this, [this] { m_container.read(deskRouterProvider)->go(kCpClientsPath); });
        column->addWidget(back, 0, Qt::AlignLeft);
        m_header = new QWidget;
        new QHBoxLayout(m_header);
        m_header->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_header);
        auto* sides = new QHBoxLayout;
        sides->setSpacing(20);
        m_rail = new QWidget;
        auto* rail = new QVBoxLayout(m_rail);
        rail->setContentsMargins(1, 1, 1, 16);
        rail->setSpacing(14);
        rail->addStretch(1);
        m_railParts = new TlKeyedChildren(rail);
        QScrollArea* railScroll = deskCpScrollArea(m_rail);
        railScroll->setFixedWidth(300);
        sides->addWidget(railScroll);
        auto* main = new QVBoxLayout;
        main->setSpacing(14);
        QList<TlTabBar::Tab> tabs;
        // The enum number is the tab's value, which is why setCurrent() takes int(m_tab) and the
        // change handler can cast straight back.
        for (DeskCpWorkspaceTab tab : kWorkspaceTabs) tabs.append({int(tab), workspaceTabLabel(l10n, tab)});
        m_tabs = new TlTabBar(tabs, int(m_tab));
        connect(m_tabs, &TlTabBar::changed, this, [this](const QVariant& value) { selectTab(DeskCpWorkspaceTab(value.toInt())); });
        main->addWidget(m_tabs);
        m_tabHolder = new QVBoxLayout;
        m_tabHolder->setContentsMargins(0, 0, 0, 12);
        main->addLayout(m_tabHolder, 1);
        sides->addLayout(main, 1);
        column->addLayout(sides, 1);
        m_body->setContent(content);
    }

    // Header: made once, handed the organisation.
    if (!m_headerName) {
        auto* headerRow = static_cast<QHBoxLayout*>(m_header->layout());
        headerRow->setSpacing(14);
        m_headerAvatar = new TlAvatar(o.name, 44);
        headerRow->addWidget(m_headerAvatar);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(4);
        m_headerName = deskCpLabel(QString(), tlTextRoles().headline, &TlColors::text);
        // The name's own width is ignored in the layout, so a long organization name cannot force
        // the page wider.
        m_headerName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_headerName->setAccessibleDescription(QStringLiteral("heading"));
        titles->addWidget(m_headerName);
        auto* sub = new QHBoxLayout;
        sub->setSpacing(8);
        m_headerPill = new TlPill(QString());
        sub->addWidget(m_headerPill);
        m_headerUsers = deskCpLabel(QString(), tlTextRoles().caption, &TlColors::text3);
        sub->addWidget(m_headerUsers);
        sub->addStretch(1);
        titles->addLayout(sub);
        headerRow->addLayout(titles, 1);
    }
    m_headerAvatar->setName(o.name);
    m_headerName->setText(o.name);
    deskCpSetAccessPill(m_headerPill, l10n, o.access);
    m_headerUsers->setText(l10n.deskCpcUsersSummary(o.activeUsers, o.totalUsers));

    // Rail: the figures' cards anew, the quick actions ("Invite user") and the hint kept.
    const QLocale locale = tlLocale(this);
    QStringList balances;
    // One line for each outstanding amount, in the order received and never added up, as the
    // currencies may differ. With none, a dash stands in so that the label does not stand alone.
    for (const OutstandingAmount& amount : o.outstanding) balances.append(deskCpBalanceText(amount.amount, amount.currency, locale));
    if (balances.isEmpty()) balances.append(kCpDash);
    m_railParts->setParts({
        tlShownPart(QStringLiteral("organization"),
                    [&l10n, o, balances] {
                        return new DeskFinCard(l10n.deskCpvOrganization(),
                                               railStack({railLine(l10n.deskCpcColContact(), {o.contactName.value_or(kCpDash)}),
                                                          railLine(l10n.deskColEmail(), {o.contactEmail.value_or(kCpDash)}),
                                                          railLine(l10n.deskCpvStatProjects(), {count(o.portalProjects)}),
                                                          railLine(l10n.deskCpvBalance(), balances)}));
                    }),
        tlShownPart(QStringLiteral("access"),
                    [&l10n, o] {
                        return new DeskFinCard(l10n.deskCpcColAccess(),
                                               railStack({railLine(l10n.deskSpActive(), {count(o.activeUsers)}, &TlColors::greenText),
                                                          railLine(l10n.deskCpcAccessInvited(), {count(o.invitedUsers)},
                                                                   &TlColors::amberText),
                                                          railLine(l10n.deskCpcAccessDeactivated(), {count(o.deactivatedUsers)})}));
                    }),
        {QStringLiteral("actions|") + l10n.localeName(),
         [this, &l10n] {
             // The part's key holds the locale's name, so another language gives another key and a
             // button with new words, while a reload in the same language finds the same key.
             auto* inviteButton = new TlButton(l10n.deskCpvInviteUser(), TlButtonVariant::ghost);
             inviteButton->setCompact(true);
             inviteButton->setLeadingIcon(cp_icon::personAdd);
             connect(inviteButton, &TlButton::clicked, this, [this] { invite(); });
             return new DeskFinCard(l10n.deskCpvQuickActions(), inviteButton);
         }},
        {QStringLiteral("hint|") + l10n.localeName(),
         [&l10n] {
             TlLabel* hint = deskCpLabel(l10n.deskCpvRailHint(), tlTextRoles().micro, &TlColors::text3);
             hint->setWrapping(true);
             return hint;
         }},
    });

    m_tabs->setCurrent(int(m_tab));
    // A tab is made when it is chosen; a reload hands the shown one the new organisation.
    if (m_builtTab == m_tab) {
        // The tab is held as a plain QWidget, so the casts find out which one it is. The users tab
        // and the list tabs match neither and keep what they were made with.
        if (auto* overview = qobject_cast<DeskCpWorkspaceOverview*>(m_tabContent)) overview->setWorkspace(workspace);
        if (auto* billing = qobject_cast<DeskCpWorkspaceBilling*>(m_tabContent)) billing->setOrganization(o);
    }
    // Returns at once when the shown tab was just updated above; it does its work on the first
    // load.
    buildTab(workspace);
    m_body->showContent();
}

void DeskCpWorkspacePage::buildTab(const ClientWorkspace& workspace) {
    // There is no holder until showWorkspace() has made the frame. An empty m_builtTab equals no
    // tab, so the first call always builds.
    if (!m_tabHolder || m_builtTab == m_tab) return;
    if (m_tabContent) {
        m_tabHolder->removeWidget(m_tabContent);
        // Deleted later and not at once, because the call may come from inside this very widget:
        // the overview's `toUsers` leads through selectTab() to here, and its handler still has to
        // return.
        m_tabContent->deleteLater();
    }
    const QPointer<DeskCpWorkspacePage> self(this);
    const auto toUsers = [self] {
        if (self) self->selectTab(DeskCpWorkspaceTab::users);
    };
    const QString id = workspace.organization.id;
    // Each case must set m_tabContent. An enumerator without a case would leave the pointer on the
    // old widget, already due for deletion, and the last line would put that back into the layout.
    switch (m_tab) {
    case DeskCpWorkspaceTab::overview: m_tabContent = new DeskCpWorkspaceOverview(m_container, workspace, toUsers); break;
    case DeskCpWorkspaceTab::users:
        m_tabContent = new DeskCpWorkspaceUsers(m_container, workspace.organization, [self] {
            if (self) self->invite();
        });
        break;
    case DeskCpWorkspaceTab::projects: m_tabContent = deskCpWorkspaceListTab(m_container, DeskCpWorkspaceList::projects, id); break;
    case DeskCpWorkspaceTab::approvals: m_tabContent = deskCpWorkspaceListTab(m_container, DeskCpWorkspaceList::approvals, id); break;
    case DeskCpWorkspaceTab::changes: m_tabContent = deskCpWorkspaceListTab(m_container, DeskCpWorkspaceList::changes, id); break;
    case DeskCpWorkspaceTab::billing:
        m_tabContent = new DeskCpWorkspaceBilling(m_container, workspace.organization, toUsers);
        break;
    case DeskCpWorkspaceTab::activity: m_tabContent = deskCpWorkspaceListTab(m_container, DeskCpWorkspaceList::activity, id); break;
    }
    m_builtTab = m_tab;
    // The new widget has no parent until this line; the layout gives it one and, with the stretch,
    // all the height under the bar.
    m_tabHolder->addWidget(m_tabContent, 1);
}

}  // namespace tallowen

#include "moc_workspace_page.cpp"
