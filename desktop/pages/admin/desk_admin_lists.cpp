/*
 * Shows three searchable, paged admin tables on top of one shared base page. The base holds page,
 * size, search text and sort; a change to one of them calls the watcher's rebuild, and the page's
 * rebuild() then watches the provider entry for the resulting query(). Once rows are there,
 * rebuild() sets columns, sort, rows and the pager's total. makeTable() runs while the content is
 * built, so the table and the pager exist before rebuild() fills them. Deleting a team or project
 * asks first, then calls the service and invalidates that provider family, so the list is read
 * again.
 */
#include "desktop/pages/admin/desk_admin_lists.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_list_paging.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGroups{0xf233};

// A picture (or initials) and a semi-bold name on one line.
class AvatarNameCell : public QWidget {
public:
    AvatarNameCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        m_avatar = new TlAvatar(QString(), 30);
        row->addWidget(m_avatar);
        m_name = new TlLabel;
        // Ignoring the width hint lets the name take whatever room the column leaves; otherwise a
        // long name would ask for its full text width.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        row->addWidget(m_name, 1);
    }
    void set(const OrgUserRow& user) {
        // The avatar falls back to the email when the name is empty, while the label next to it
        // shows the name as it is and then stays blank.
        m_avatar->setName(user.name.isEmpty() ? user.email : user.name);
        // A user without a picture gets an empty URL here, which also clears the picture of the
        // user this cell showed before.
        m_avatar->setImageUrl(user.avatarUrl.value_or(QString()));
        m_name->setText(user.name);
    }

private:
    TlAvatar* m_avatar;
    TlLabel* m_name;
};

// The member count in bold, then the names in muted text; all names in the tooltip.
class MembersCell : public QWidget {
public:
    MembersCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_count = new TlLabel;
        m_count->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        row->addWidget(m_count);
        m_names = new TlLabel;
        m_names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_names->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        row->addWidget(m_names, 1);
    }
    // The bold number comes from the row's own members field and not from the length of
    // memberNames, so a team with members 12 and three listed names shows "12" followed by those
    // three.
    void set(const OrgTeamRow& team) {
        const QString names = team.memberNames.join(QStringLiteral(", "));
        m_count->setText(QString::number(team.members));
        m_names->setText(names);
        setToolTip(names);
    }

private:
    TlLabel* m_count;
    TlLabel* m_names;
};

// Builds or refills a cell widget. A null reuse or a widget of another class fails the cast and a
// new Cell is made. A reused Cell still carries the previous row, so set() has to overwrite
// everything the cell displays.
template <class Cell, class Row>
QWidget* cellOf(QWidget* reuse, const Row& row) {
    auto* cell = dynamic_cast<Cell*>(reuse);
    if (!cell) cell = new Cell;
    cell->set(row);
    return cell;
}

QWidget* dayCell(QWidget* reuse, const std::optional<QDateTime>& at, const QLocale& locale) {
    return deskTextCell(reuse, formatTableDay(at, locale), tlTextRoles().body, &TlColors::text3);
}

QWidget* nameCell(QWidget* reuse, const QString& name) {
    return deskTextCell(reuse, name, tlTextRoles().bodyStrong, &TlColors::text);
}

// Asks with the destructive confirmation, then runs `remove`: true once it went through, false when the
// answer was no.
QCoro::Task<bool> confirmThen(QWidget* context, QString confirm, QString title, QString message,
                              std::function<QCoro::Task<>()> remove) {
    // The texts and the remove function are taken by value because this coroutine is suspended
    // while the dialog is open, and references to the caller's locals could dangle by then.
    TlConfirmOptions options;
    options.message = message;
    options.destructive = true;
    const bool confirmed = co_await showTlConfirm(context, confirm, title, options);
    if (!confirmed) co_return false;
    // An exception from the removal is not caught here. It leaves through this task, so the
    // caller's error callback runs in place of the one that receives the bool.
    co_await remove();
    co_return true;
}

// The parameters are copies held in the coroutine frame, so the api object and the id stay alive
// until the call has finished, whatever happens to the page or the row.
QCoro::Task<> deleteTeamCall(std::shared_ptr<AdminCenterApi> api, QString id) {
    co_await api->deleteTeam(id);
}

QCoro::Task<> deleteProjectCall(std::shared_ptr<AdminCenterApi> api, QString id) {
    co_await api->deleteProject(id);
}

}  // namespace

// start() is left to the derived constructors. While this base constructor runs, the object is not
// yet a derived page, so virtual calls would not reach the overrides of makeTable() and rebuild().
DeskAdminListPage::DeskAdminListPage(Container& container, QString defaultField, DeskPageText searchHint,
                                     QWidget* parent)
    : DeskPageFrame(container, false, 8, parent), m_defaultField(std::move(defaultField)), m_searchHint(searchHint) {}

// The result is the key into the provider family, so two equal states share one entry. On the
// users page a search for "ann" without a sort gives page 1, size 10, "ann", "email", not
// descending; choosing last_logged descending changes the last two to "last_logged" and true.
AdminListQuery DeskAdminListPage::query() const {
    return AdminListQuery{m_page, m_size, m_searchText, m_sort ? m_sort->key : m_defaultField,
                          m_sort && !m_sort->ascending};
}

void DeskAdminListPage::searched(const QString& text) {
    m_searchText = text;
    // The new text may match fewer rows than the old one, so the page number reached before could
    // lie past the end of the result.
    m_page = 1;
    watcher()->rebuild();
}

void DeskAdminListPage::sorted(const TlSort& sort) {
    m_sort = sort;
    // A new order puts other rows on every page, so the old page number no longer points at what
    // the user was looking at.
    m_page = 1;
    watcher()->rebuild();
}

// Search, sort and size stay as they are, so the new query differs from the last one in its page
// number only.
void DeskAdminListPage::setPage(int page) {
    m_page = page;
    watcher()->rebuild();
}

void DeskAdminListPage::setPageSize(int size) {
    m_size = size;
    // The same page number means other rows once the size changes: page 3 starts at row 21 with 10
    // rows a page, but at row 101 with 50.
    m_page = 1;
    watcher()->rebuild();
}

// Lays out the search row above a card with the table and its pager. showTotal() uses m_pager
// without a null check, so this has to run before a page's first rebuild() with rows.
QWidget* DeskAdminListPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    QVBoxLayout* column = deskPageColumn(content);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    // The hint is a pointer to a catalogue method, so it is looked up in the current language here
    // and not when the page object was constructed. The field starts with the stored search text,
    // in step with query().
    m_search = new DeskSearchField((l10n.*m_searchHint)(), m_searchText, 320);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { searched(text); });
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    TlDataTableBase* table = makeTable();
    table->setRowHeight(52);
    // The table only asks for a sort. sorted() stores it and requests the rows in that order, and
    // rebuild() hands the stored sort back to the table.
    connect(table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) { sorted(sort); });
    m_pager = deskListPager(m_page, m_size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    column->addWidget(new DeskCpCard(table, m_pager), 1);
    return content;
}

// Watches the entry for the current query and returns a copy of its page, or nothing while there
// is none to show. On nothing, the callers return at once and leave the table as it is.
template <class Row>
std::optional<AdminPage<Row>> DeskAdminListPage::watchPage(
    const FutureProviderFamily<AdminPage<Row>, AdminListQuery>& family) {
    const AdminListQuery key = query();
    const AsyncValue<AdminPage<Row>> value = watcher()->watch(family(key));
    // The callback keeps its own copy of the key, so a retry reads the query that was shown as
    // failed even if page or search have changed since. The family is held by reference and must
    // therefore outlive the callback.
    const AdminPage<Row>* page = showValue(value, [this, &family, key] { container().invalidate(*family(key)); });
    if (!page) return std::nullopt;
    return *page;
}

// The total comes from the service's answer while page and size come from this object, so a
// rebuild also puts the pager in line with a page number that was reset to 1.
void DeskAdminListPage::showTotal(int total) {
    m_pager->setValues(m_page, m_size, total);
}

DeskAdminUsersPage::DeskAdminUsersPage(Container& container, QWidget* parent)
    : DeskAdminListPage(container, QStringLiteral("email"), &AppLocalizations::deskAcSearchUsers, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskUsers, &AppLocalizations::deskAcUsersSubtitle));
    start();
}

TlDataTableBase* DeskAdminUsersPage::makeTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_table = new TlDataTable<OrgUserRow>;
    // Users are told apart by email, unlike teams and projects, which use their id.
    m_table->setRowKey([](const OrgUserRow& row) { return row.email; });
    m_table->setAccessibleName(l10n.deskUsers());
    m_table->setSortEnabled(true);
    m_table->setEmptyView(new TlEmptyState(l10n.deskAcSearchUsers(), {.icon = TlIcons::person, .compact = true}));
    return m_table;
}

void DeskAdminUsersPage::rebuild() {
    const std::optional<AdminPage<OrgUserRow>> page = watchPage(orgUsersProvider);
    if (!page) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // The header starts with a fixed subtitle, and the first loaded page replaces it with the
    // count. That is the total of the query and not the rows on screen: 10 rows out of 43 show 43.
    if (auto* header = findChild<DeskFinHeader*>(); header && header->subtitleLabel())
        header->subtitleLabel()->setText(l10n.deskAcUserCount(page->total));
    QList<TlColumn<OrgUserRow>> columns;
    // The keys of sortable columns are more than labels for the table: the sorted column's key
    // goes through TlSort into query() as the sort field, so renaming one changes what the service
    // is asked for.
    columns.append({.key = "name", .label = l10n.deskAcColUser(),
                    .cell = [](const OrgUserRow& r, QWidget* reuse) { return cellOf<AvatarNameCell>(reuse, r); },
                    .width = 300, .sortable = true, .resizable = true});
    columns.append({.key = "email", .label = l10n.deskCpsColEmail(),
                    .cell = [](const OrgUserRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r.email, tlTextRoles().body, &TlColors::text);
                    },
                    .width = 300, .sortable = true, .resizable = true});
    columns.append({.key = "last_logged", .label = l10n.deskRqColLastActivity(),
                    .cell = [locale](const OrgUserRow& r, QWidget* reuse) { return dayCell(reuse, r.lastActive, locale); },
                    .width = 180, .sortable = true, .resizable = true});
    m_table->setColumns(columns);
    m_table->setSort(sort());
    m_table->setRows(page->items);
    showTotal(page->total);
}

DeskAdminTeamsPage::DeskAdminTeamsPage(Container& container, QWidget* parent)
    : DeskAdminListPage(container, QStringLiteral("name"), &AppLocalizations::deskTeamSearch, parent) {
    auto* add = new TlButton(tlCatalogue(this).deskAcAddTeam(), TlButtonVariant::primary);
    add->setCompact(true);
    add->setLeadingIcon(TlIcons::add);
    // An empty optional makes openDialog() show the dialog for a new team and not the settings of
    // an existing one.
    connect(add, &TlButton::clicked, this, [this] { openDialog(std::nullopt); });
    setHeader(deskPageHeader(this, &AppLocalizations::deskTeams, &AppLocalizations::deskAcTeamsSubtitle, {add}));
    start();
}

void DeskAdminTeamsPage::openDialog(const std::optional<OrgTeamRow>& row) {
    QCoro::Task<bool> dialog = row ? showAdminTeamSettingsDialog(this, container(), *row)
                                   : showAdminTeamNameDialog(this, container());
    // The dialog reads the teams again once its save landed, also when it was closed meanwhile.
    runFor(this, std::move(dialog), [](bool) {});
}

// The api and the id are taken before the question is asked, so the deletion concerns the row that
// was clicked even if the table is refilled while the dialog is open.
void DeskAdminTeamsPage::remove(const OrgTeamRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto api = container().read(adminCenterApiProvider);
    const QString id = row.id;
    runFor(this,
           confirmThen(this, l10n.delete_(), l10n.deskAcTeamDeleteTitle(), l10n.deskAcTeamDeleteBody(row.name),
                       [api, id] { return deleteTeamCall(api, id); }),
           [this](bool removed) {
               if (!removed) return;
               // The whole family is dropped and not just the current query. Each mix of page,
               // size, search and sort is its own entry, and a deletion moves rows across pages:
               // with 11 teams and 10 a page, row 11 moves up to page 1.
               container().invalidateFamily(&orgTeamsProvider);
               TlMessenger::of(this).success(tlCatalogue(this).deskScDeleted());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

TlDataTableBase* DeskAdminTeamsPage::makeTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_table = new TlDataTable<OrgTeamRow>;
    m_table->setRowKey([](const OrgTeamRow& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskTeams());
    m_table->setSortEnabled(true);
    // Opening a row leads to the same settings dialog as the edit entry in its menu.
    m_table->onOpen([this](const OrgTeamRow& row) { openDialog(row); });
    m_table->setEmptyView(new TlEmptyState(l10n.deskAcTeamsSubtitle(), {.icon = kGroups, .compact = true}));
    return m_table;
}

void DeskAdminTeamsPage::rebuild() {
    const std::optional<AdminPage<OrgTeamRow>> page = watchPage(orgTeamsProvider);
    if (!page) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    QList<TlColumn<OrgTeamRow>> columns;
    columns.append({.key = "name", .label = l10n.deskRqColTeam(),
                    .cell = [](const OrgTeamRow& r, QWidget* reuse) { return nameCell(reuse, r.name); },
                    .width = 280, .sortable = true, .resizable = true});
    columns.append({.key = "members", .label = l10n.deskPfColMembers(),
                    .cell = [](const OrgTeamRow& r, QWidget* reuse) { return cellOf<MembersCell>(reuse, r); },
                    .width = 360, .resizable = true});
    columns.append({.key = "created_at", .label = l10n.deskAcColCreated(),
                    .cell = [locale](const OrgTeamRow& r, QWidget* reuse) { return dayCell(reuse, r.createdAt, locale); },
                    .width = 160, .sortable = true, .resizable = true});
    // The menu callbacks sit in cell widgets and hold no claim on the page, so they go through a
    // QPointer that turns null when the page is destroyed.
    const QPointer<DeskAdminTeamsPage> self(this);
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, edit = l10n.edit(), del = l10n.delete_()](const OrgTeamRow& r, QWidget* reuse) -> QWidget* {
                        // The reference is only good for the duration of this call, while the menu
                        // entries run later, so they capture a copy of the row.
                        const OrgTeamRow row = r;
                        const QList<DeskCpMenuEntry> entries = {
                            {TlIcons::edit, edit, [self, row] { if (self) self->openDialog(row); }},
                            {TlIcons::deleteIcon, del, [self, row] { if (self) self->remove(row); }, &TlColors::redText}};
                        // A reused menu still has the label and callbacks of its former row. Both
                        // are replaced, since otherwise edit or delete would act on a different
                        // team.
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        if (!menu) return new DeskCpRowMenu(r.name, entries);
                        menu->setRowLabel(r.name);
                        menu->setEntries(entries);
                        return menu;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setSort(sort());
    m_table->setRows(page->items);
    showTotal(page->total);
}

DeskAdminProjectsPage::DeskAdminProjectsPage(Container& container, QWidget* parent)
    : DeskAdminListPage(container, QStringLiteral("name"), &AppLocalizations::deskAcSearchProjects, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskProjects, &AppLocalizations::deskAcProjectsSubtitle));
    start();
}

void DeskAdminProjectsPage::remove(const OrgProjectRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // As with teams, the service and the id are fixed before the confirmation opens, so a refill
    // of the table cannot change what gets deleted.
    const auto api = container().read(adminCenterApiProvider);
    const QString id = row.id;
    runFor(this,
           confirmThen(this, l10n.delete_(), l10n.deleteProject(), l10n.deskAcProjectDeleteBody(row.name),
                       [api, id] { return deleteProjectCall(api, id); }),
           [this](bool removed) {
               if (!removed) return;
               container().invalidateFamily(&orgProjectsProvider);
               TlMessenger::of(this).success(tlCatalogue(this).deskScDeleted());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Sorting is not switched on here and no project column is marked sortable, so the query keeps the
// page's own field, "name", in ascending order.
TlDataTableBase* DeskAdminProjectsPage::makeTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_table = new TlDataTable<OrgProjectRow>;
    m_table->setRowKey([](const OrgProjectRow& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskProjects());
    m_table->setEmptyView(new TlEmptyState(l10n.deskAcProjectsSubtitle(), {.icon = TlIcons::folder, .compact = true}));
    return m_table;
}

void DeskAdminProjectsPage::rebuild() {
    const std::optional<AdminPage<OrgProjectRow>> page = watchPage(orgProjectsProvider);
    if (!page) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    QList<TlColumn<OrgProjectRow>> columns;
    columns.append({.key = "name", .label = l10n.project(),
                    .cell = [](const OrgProjectRow& r, QWidget* reuse) { return nameCell(reuse, r.name); },
                    .width = 300, .resizable = true});
    columns.append({.key = "team", .label = l10n.deskRqColTeam(),
                    .cell = [](const OrgProjectRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r.teamName, tlTextRoles().body, &TlColors::text);
                    },
                    .width = 220, .resizable = true});
    // A plain number needs no widget of its own, so this column supplies text where its neighbours
    // build cells.
    columns.append({.key = "members", .label = l10n.deskPfColMembers(),
                    .text = [](const OrgProjectRow& r) { return QString::number(r.members); },
                    .width = 120, .numeric = true, .resizable = true});
    columns.append({.key = "created", .label = l10n.deskAcColCreated(),
                    .cell = [locale](const OrgProjectRow& r, QWidget* reuse) { return dayCell(reuse, r.createdAt, locale); },
                    .width = 160, .resizable = true});
    const QPointer<DeskAdminProjectsPage> self(this);
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, del = l10n.delete_()](const OrgProjectRow& r, QWidget* reuse) -> QWidget* {
                        auto* button = dynamic_cast<TlIconButton*>(reuse);
                        if (!button) {
                            button = new TlIconButton(TlIcons::deleteIcon, QString(), 32);
                            button->setStyle(TlIconButtonStyle::ghost);
                            button->setIconColorRole(&TlColors::redText);
                        }
                        // The row's name is part of the tooltip and the accessible name, because
                        // the button has no text and would otherwise sound the same on every row.
                        // Both are set again on reuse.
                        button->setToolTip(del + u' ' + r.name);
                        button->setAccessibleName(del + u' ' + r.name);
                        // A reused button is still connected for its previous row. Without this,
                        // one click would ask to delete both the old and the new project. The null
                        // receiver drops every connection of the clicked signal, so nothing else
                        // may rely on one.
                        QObject::disconnect(button, &TlButtonBase::clicked, nullptr, nullptr);
                        const OrgProjectRow row = r;
                        // The button is the context object, so the connection ends with it, and
                        // self covers the case that the page is gone first.
                        QObject::connect(button, &TlButtonBase::clicked, button, [self, row] {
                            if (self) self->remove(row);
                        });
                        return button;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setRows(page->items);
    showTotal(page->total);
}

}  // namespace tallowen

#include "moc_desk_admin_lists.cpp"
