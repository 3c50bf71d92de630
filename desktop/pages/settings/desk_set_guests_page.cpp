/*
 * Shows one page of guests in a table with a search field, a pager and, for those who manage the
 * team, a row menu. Search, sorting and paging only change m_paging or m_sort and ask for a
 * rebuild; rebuild turns them into a GuestQuery, watches the provider for that key and fills the
 * table and the pager. Toggling and deleting go through a confirmation and then the service, after
 * which the whole guestsProvider family is invalidated so that the rows are read again. The
 * columns are set from rebuild, because the menu column depends on the user's rights.
 */
#include "desktop/pages/settings/desk_set_guests_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPersonOff{0xe510};

class OnlineDot : public QWidget {
public:
    OnlineDot() { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so the dot follows the theme without being told
        // of a change.
        painter.setBrush(TlContext::tl(this).green);
        painter.drawEllipse(rect());
    }
};

// The picture or initials, the name, "Deactivated" under it for an inactive guest, and the online dot.
class GuestNameCell : public QWidget {
public:
    explicit GuestNameCell(const QString& deactivated) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        m_avatar = new TlAvatar(QString(), 30);
        row->addWidget(m_avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addStretch(1);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        // With the width hint ignored, a long name can't widen the cell or push the dot out; the
        // name takes whatever width the row leaves it.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        m_inactive = new TlLabel(deactivated);
        m_inactive->setStyleRole(&TlTextTheme::caption, &TlColors::amberText);
        texts->addWidget(m_inactive);
        texts->addStretch(1);
        row->addLayout(texts, 1);
        m_dot = new OnlineDot;
        row->addWidget(m_dot);
    }
    // Cells are reused for other guests, so every part is set on each call, including hiding what
    // the previous guest showed.
    void set(const GuestMember& guest) {
        m_avatar->setName(guest.name.isEmpty() ? guest.email : guest.name);
        m_avatar->setImageUrl(guest.avatarUrl.value_or(QString()));
        m_name->setText(guest.name);
        m_inactive->setVisible(!guest.active);
        m_dot->setVisible(guest.isOnline);
    }

private:
    TlAvatar* m_avatar;
    TlLabel* m_name;
    TlLabel* m_inactive;
    OnlineDot* m_dot;
};

QString shownName(const GuestMember& guest) {
    return guest.name.isEmpty() ? guest.email : guest.name;
}

// The strings, the options and the action are taken by value: they live in the coroutine's frame
// while the dialog is open, long after toggle or remove has returned. Declining ends the task
// normally, without an exception and without calling the action.
QCoro::Task<> askThen(QWidget* context, QString confirm, QString title, TlConfirmOptions options,
                      std::function<QCoro::Task<>()> action) {
    const bool confirmed = co_await showTlConfirm(context, confirm, title, options);
    if (!confirmed) co_return;
    co_await action();
}

// A free coroutine keeps its parameters in its own frame. Were the action lambda itself the
// coroutine, its captures would live in the lambda object and be lost with it.
QCoro::Task<> toggleCall(std::shared_ptr<GuestsApi> api, GuestMember guest) {
    co_await api->toggleActive(guest);
}

QCoro::Task<> removeCall(std::shared_ptr<GuestsApi> api, QString id) {
    co_await api->remove(id);
}

}  // namespace

DeskSetGuestsPage::DeskSetGuestsPage(Container& container, QWidget* parent) : DeskPageFrame(container, false, 8, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskGuestMembers, &AppLocalizations::deskSgSubtitle));
    // Started from this constructor and not the base's: while the base is being constructed,
    // virtual calls don't reach this class's buildContent and rebuild.
    start();
}

// The table's column keys are mapped to the service's field names; "name" and "email" are the same
// in both. Sorting "projects" downwards on page 2 gives field "projects_count", descending true,
// page 2. The result is also the provider's key, so any change of these values watches another
// entry. The designated initialisers must keep the order in which GuestQuery declares its members.
GuestQuery DeskSetGuestsPage::query() const {
    QString field = m_sort.key;
    if (field == u"projects") field = QStringLiteral("projects_count");
    else if (field == u"access") field = QStringLiteral("team_access");
    return GuestQuery{.descending = !m_sort.ascending, .field = field, .page = m_paging.page, .search = m_paging.search, .size = m_paging.size};
}

void DeskSetGuestsPage::searched(const QString& text) {
    m_paging.setSearch(text);
    watcher()->rebuild();
}

void DeskSetGuestsPage::sorted(const TlSort& sort) {
    m_sort = sort;
    // Another order puts other guests on each page, so the list starts again from the first one.
    m_paging.page = 1;
    watcher()->rebuild();
}

void DeskSetGuestsPage::setPage(int page) {
    m_paging.page = page;
    watcher()->rebuild();
}

void DeskSetGuestsPage::setPageSize(int size) {
    m_paging.setSize(size);
    watcher()->rebuild();
}

void DeskSetGuestsPage::run(QCoro::Task<> work) {
    // The whole family is invalidated and not just the current key, because a changed or deleted
    // guest can alter other pages, orders and searches that were already read.
    runFor(this, std::move(work), [this] { container().invalidateFamily(&guestsProvider); },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// The texts, the red styling and the action all come from the same copy of the guest, so the
// question asked matches the state shown in the row when the menu was used. Only deactivating is
// marked destructive.
void DeskSetGuestsPage::toggle(const GuestMember& guest) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto api = container().read(guestsApiProvider);
    TlConfirmOptions options;
    options.message = guest.active ? l10n.deskDeactivateBody() : l10n.deskActivateBody();
    options.destructive = guest.active;
    const QString confirm = guest.active ? l10n.deskDeactivate() : l10n.deskActivate();
    const QString title = guest.active ? l10n.deskDeactivateTitle(guest.name) : l10n.deskActivateTitle(guest.name);
    std::function<QCoro::Task<>()> action = [api, guest] { return toggleCall(api, guest); };
    run(askThen(this, confirm, title, options, std::move(action)));
}

void DeskSetGuestsPage::remove(const GuestMember& guest) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto api = container().read(guestsApiProvider);
    TlConfirmOptions options;
    options.message = l10n.deskSgDeleteBody();
    options.destructive = true;
    // Only the id goes into the action, as the guest itself is needed no further than the title.
    const QString id = guest.id;
    std::function<QCoro::Task<>()> action = [api, id] { return removeCall(api, id); };
    run(askThen(this, l10n.delete_(), l10n.deskSgDeleteTitle(shownName(guest)), options, std::move(action)));
}

QWidget* DeskSetGuestsPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    // The field starts with the current search, so content that is built again shows the text the
    // rows are filtered by.
    m_field = new DeskSearchField(l10n.deskSgSearch(), m_paging.search, 340);
    connect(m_field, &DeskSearchField::changed, this, [this](const QString& text) { searched(text); });
    searchRow->addWidget(m_field);
    column->addLayout(searchRow);
    m_table = new TlDataTable<GuestMember>;
    m_table->setRowHeight(56);
    // Rows are identified by the guest's id, since names can repeat and can be empty.
    m_table->setRowKey([](const GuestMember& guest) { return guest.id; });
    m_table->setAccessibleName(l10n.deskGuestMembers());
    m_table->setEmptyView(new TlEmptyState(l10n.deskSgEmpty(), {.icon = TlIcons::person, .compact = true}));
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) { sorted(sort); });
    // A new table has no columns yet; clearing the flag makes the next rebuild set them, even when
    // the user's rights are unchanged.
    m_columnsSet = false;
    m_pager = deskListPager(m_paging, [this] { watcher()->rebuild(); });
    column->addWidget(new DeskCpCard(m_table, m_pager), 1);
    return content;
}

void DeskSetGuestsPage::setColumns(bool actions) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The cell makers and menu entries check this guarded pointer before they use the page, as
    // they are stored outside it and may be called when it is gone.
    const QPointer<DeskSetGuestsPage> self(this);
    QList<TlColumn<GuestMember>> columns;
    columns.append({.key = "name", .label = l10n.deskScColName(),
                    .cell = [deactivated = l10n.deskPmDeactivated()](const GuestMember& guest, QWidget* reuse) -> QWidget* {
                        // On a null or foreign `reuse` the cast gives null and a new cell is made;
                        // otherwise the old one is only refilled.
                        auto* cell = dynamic_cast<GuestNameCell*>(reuse);
                        if (!cell) cell = new GuestNameCell(deactivated);
                        cell->set(guest);
                        return cell;
                    },
                    .width = 280, .sortable = true, .resizable = true});
    columns.append({.key = "email", .label = l10n.email(),
                    .text = [](const GuestMember& guest) { return guest.email; },
                    .width = 260, .sortable = true, .resizable = true});
    columns.append({.key = "projects", .label = l10n.deskProjects(),
                    .cell = [none = l10n.noneProjects()](const GuestMember& guest, QWidget* reuse) -> QWidget* {
                        // A count below 1 shows the "none" text instead of a number, and the
                        // tooltip does the same when there are no project names.
                        TlLabel* cell = deskTextCell(reuse, guest.projects >= 1 ? QString::number(guest.projects) : none, tlTextRoles().body, &TlColors::text);
                        cell->setToolTip(guest.projectNames.isEmpty() ? none : guest.projectNames);
                        return cell;
                    },
                    .width = 120, .sortable = true, .resizable = true});
    columns.append({.key = "access", .label = l10n.deskColTeamAccess(),
                    .cell = [guestAccess = l10n.deskSgGuestAccess(), self](const GuestMember& guest, QWidget* reuse) -> QWidget* {
                        // A guest without an access value gets the general guest text; otherwise
                        // the value is put into the translated one. The catalogue is fetched
                        // through `self`, because the local reference above ends with setColumns.
                        const QString text = guest.access && self ? tlCatalogue(self).deskSgAccessValue(*guest.access)
                                                                  : guestAccess;
                        return deskTextCell(reuse, text, tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 180, .sortable = true, .resizable = true});
    if (actions) {
        columns.append({.key = "actions", .label = QString(),
                        .cell = [self](const GuestMember& guest, QWidget* reuse) -> QWidget* {
                            if (!self) return reuse;
                            const AppLocalizations& l10n = tlCatalogue(self);
                            // Each entry holds its own copy of the guest, so a click acts on the
                            // guest the menu was filled for, whatever rows are loaded by then.
                            const QList<DeskCpMenuEntry> entries = {
                                guest.active ? DeskCpMenuEntry{kPersonOff, l10n.deskDeactivate(),
                                                               [self, guest] { if (self) self->toggle(guest); }}
                                             : DeskCpMenuEntry{TlIcons::person, l10n.deskActivate(),
                                                               [self, guest] { if (self) self->toggle(guest); }},
                                {TlIcons::deleteIcon, l10n.delete_(), [self, guest] { if (self) self->remove(guest); },
                                 &TlColors::redText}};
                            auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                            if (!menu) return new DeskCpRowMenu(shownName(guest), entries);
                            // A reused menu still holds the previous row's label and entries; both
                            // must be replaced, or its actions would reach the wrong guest.
                            menu->setRowLabel(shownName(guest));
                            menu->setEntries(entries);
                            return menu;
                        },
                        .width = 56, .minWidth = 56});
    }
    m_table->setColumns(columns);
    m_actions = actions;
    m_columnsSet = true;
}

void DeskSetGuestsPage::rebuild() {
    // Both watches run before any return, so a change of rights or of the list rebuilds the page
    // in every state.
    const bool manages = deskSetManages(watcher());
    const GuestQuery key = query();
    const AsyncValue<GuestPage> value = watcher()->watch(guestsProvider(key));
    // While another page loads the rows shown stay, so the search field keeps its focus.
    if (!value.valueOrNull() && !value.hasError() && m_table && m_columnsSet && form() == u"content") return;
    // The retry captures the key by value, so it reloads the query that was shown even if the
    // search or page has moved on.
    const GuestPage* page = showValue(value, [this, key] { container().invalidate(*guestsProvider(key)); });
    if (!page) return;
    // Columns are set again only for a new table or when the rights change, not for each page of
    // rows. This has to come before the rows are set, as the cells are made by the columns.
    if (!m_columnsSet || m_actions != manages) setColumns(manages);
    m_table->setSort(m_sort);
    m_table->setRows(page->items);
    m_pager->setValues(m_paging.page, m_paging.size, page->total);
}

}  // namespace tallowen

#include "moc_desk_set_guests_page.cpp"
