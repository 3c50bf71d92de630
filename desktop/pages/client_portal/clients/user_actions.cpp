/*
 * Gives client users their row menu, their table and the two dialogs that edit them and assign
 * their projects. The table draws the page its host asks for and reports sorting and paging back
 * through hooks, so the host has to pass a new query before another page appears. Menu entries
 * open a dialog, hand over to the host or run a service call. A change that went through
 * invalidates the shared providers, and the widgets watching them read again instead of being
 * patched. Deactivating, removing and editing can be refused at first and are then repeated with a
 * confirm flag once the user agrees.
 */
#include "desktop/pages/client_portal/clients/user_actions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/clients/link_dialog.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_clients.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kFolderShared{0xe2c9}, kForwardToInbox{0xf187}, kPersonOff{0xe510};

// This and the three coroutines below take their arguments by value: the frame must own the
// service pointer and the id, since the menu entry that started the call may be gone before the
// answer arrives.
QCoro::Task<> reactivateCall(std::shared_ptr<PortalClientsApi> api, QString id) {
    co_await api->reactivateUser(id);
}

QCoro::Task<> deactivateCall(std::shared_ptr<PortalClientsApi> api, QString id, bool confirm) {
    co_await api->deactivateUser(id, confirm);
}

QCoro::Task<> removeCall(std::shared_ptr<PortalClientsApi> api, QString id, bool confirm) {
    co_await api->removeUser(id, confirm);
}

QCoro::Task<InvitationResend> resendCall(std::shared_ptr<PortalClientsApi> api, QString id) {
    co_return co_await api->resendInvitation(id);
}

// Asks first, then runs the two-phase step; true once it went through.
QCoro::Task<bool> askThenConfirmed(QPointer<QWidget> screen, QString confirmLabel, QString title, QString message,
                                   std::function<QCoro::Task<>(bool)> action) {
    if (!screen) co_return false;
    TlConfirmOptions options;
    options.message = message;
    options.destructive = true;
    const bool agreed = co_await showTlConfirm(screen, confirmLabel, title, options);
    // A "no" ends here before a request is made, and the false result keeps the caller from
    // refreshing or showing a success notice.
    if (!agreed) co_return false;
    // A second question can follow in here when the service refuses the unconfirmed try. Errors
    // are not caught, so they travel on to the caller's failure handler.
    const bool done = co_await deskCpConfirmed(screen, std::move(action));
    co_return done;
}

// These are the refusals the user may override. An error without a code gives false and is handled
// as an ordinary failure.
bool isConfirmCode(const std::optional<QString>& code) {
    return code && (*code == u"LAST_CLIENT_ADMIN" || *code == u"PENDING_APPROVALS");
}

}  // namespace

// An invited user leaves the switch because the pill then depends on two more flags. Expiry is
// tested first, so an invitation that is both expired and not sent reads as expired in red, not as
// unsent in amber.
std::pair<QString, TlTone> deskCpUserStatus(const AppLocalizations& l10n, const ClientUser& user) {
    switch (user.status) {
    case ClientUserStatus::deactivated: return {l10n.deskCpcAccessDeactivated(), TlTone::gray};
    case ClientUserStatus::active: return {l10n.deskSpActive(), TlTone::green};
    case ClientUserStatus::invited: break;
    }
    if (user.inviteExpired) return {l10n.deskCpcInviteExpired(), TlTone::red};
    if (user.inviteNotSent) return {l10n.deskCpcInviteNotSent(), TlTone::amber};
    return {l10n.deskCpcAccessInvited(), TlTone::amber};
}

// The switch has no default, so a compiler that checks enum switches can point out a role added
// later. The empty string covers a value outside the enum.
QString deskCpRoleLabel(const AppLocalizations& l10n, ClientRole role) {
    switch (role) {
    case ClientRole::admin: return l10n.deskCpcRoleAdmin();
    case ClientRole::member: return l10n.deskCpcRoleMember();
    case ClientRole::viewer: return l10n.deskCpcRoleViewer();
    }
    return {};
}

// Whole families are dropped instead of single keys: one changed user can appear on many filtered
// and sorted pages, and the callers don't know which of them are being watched.
void deskCpRefreshClients(Container& container) {
    container.invalidateFamily(&portalClientUsersProvider);
    container.invalidateFamily(&portalOrganizationsProvider);
    container.invalidateFamily(&portalClientWorkspaceProvider);
}

// Tries the action unconfirmed and repeats it confirmed only after a refusal the user may
// override. Removing the last admin, for example, runs action(false), which throws
// LAST_CLIENT_ADMIN; the user agrees, action(true) runs and the result is true. Other errors of
// the first try, and every error of the second, reach the caller. The action must therefore be
// callable twice.
QCoro::Task<bool> deskCpConfirmed(QPointer<QWidget> screen, std::function<QCoro::Task<>(bool confirm)> action) {
    std::optional<QString> question;
    try {
        co_await action(false);
        co_return true;
    } catch (const RequestException& error) {
        if (!isConfirmCode(error.code())) throw;
        // Only the text is saved here, because C++ forbids co_await inside a catch handler. The
        // question itself is asked after the block.
        question = error.message().value_or(error.text());
    }
    // The screen can be destroyed while the first try is running. With nowhere to ask, the step
    // counts as not done.
    if (!screen) co_return false;
    TlConfirmOptions options;
    options.message = *question;
    options.destructive = true;
    const AppLocalizations& l10n = tlCatalogue(screen);
    const bool agreed = co_await showTlConfirm(screen, l10n.deskCpuContinue(), l10n.deskCpuContinueTitle(), options);
    if (!agreed) co_return false;
    co_await action(true);
    co_return true;
}

// Builds the entries that fit the user's status. An active user gets edit, assign, link,
// deactivate and remove; an invited one also gets resend after assign; a deactivated one gets
// reactivate in place of deactivate.
QList<DeskCpMenuEntry> deskCpUserMenu(QWidget* screen, Container& container, const ClientUser& user,
                                      std::function<void(const QString& userId)> createLink) {
    const AppLocalizations& l10n = tlCatalogue(screen);
    // Entries run long after this function has returned, so they hold a guarded pointer that turns
    // null when the screen is destroyed, and test it before they start anything.
    const QPointer<QWidget> place(screen);
    // Kept as a plain pointer and captured by the entries, so the container has to outlive them.
    Container* store = &container;
    const auto api = container.read(portalClientsApiProvider);
    // The entries capture this copy, since the reference may point into a page of data that a
    // reload replaces while the menu is open.
    const ClientUser row = user;
    const auto onSaved = [store] { deskCpRefreshClients(*store); };
    // The success of a step: everything showing users reloads, then the notice.
    const auto succeeded = [place, store](const QString& text) {
        // The refresh comes first and does not depend on the screen, because other widgets may be
        // showing the same user. Only the notice needs a place to appear.
        deskCpRefreshClients(*store);
        if (place) TlMessenger::of(place).success(text);
    };
    const auto failed = [place](const AppException& error) {
        if (place) TlMessenger::of(place).error(error);
    };

    QList<DeskCpMenuEntry> entries;
    entries.append({TlIcons::edit, l10n.deskCpuEdit(), [place, store, row, onSaved] {
                        if (place) tlOpenDeskDialog(place, new DeskCpEditUserDialog(*store, row, onSaved));
                    }});
    entries.append({kFolderShared, l10n.deskCpuAssign(), [place, store, row, onSaved] {
                        if (place) tlOpenDeskDialog(place, new DeskCpAssignDialog(*store, row, onSaved));
                    }});
    if (row.status == ClientUserStatus::invited) {
        entries.append({kForwardToInbox, l10n.deskResendInvitation(), [place, store, api, row, failed] {
                            if (!place) return;
                            runFor(place, resendCall(api, row.id),
                                   [place, store](const InvitationResend& answer) {
                                       // Reloads whatever the answer says, so the status pill is
                                       // read anew also when no e-mail went out.
                                       deskCpRefreshClients(*store);
                                       const AppLocalizations& t = tlCatalogue(place);
                                       // Three outcomes are told apart: an e-mail that was sent,
                                       // neither e-mail nor link, and no e-mail but a link. In the
                                       // last case the link dialog opens along with the notice, so
                                       // the invitation can still be passed on by hand.
                                       if (answer.emailSent) {
                                           TlMessenger::of(place).success(t.deskCpuResent(answer.email));
                                       } else if (!answer.link || answer.link->isEmpty()) {
                                           // Nothing went out and there is nothing to pass on by hand.
                                           TlMessenger::of(place).show(t.deskCpuResendFailed(), {.kind = TlNoticeKind::error});
                                       } else {
                                           TlMessenger::of(place).show(t.deskCpuResentLink(), {.kind = TlNoticeKind::error});
                                           tlOpenDeskDialog(place, new DeskCpLinkDialog(answer.email, *answer.link));
                                       }
                                   },
                                   failed);
                        }});
    }
    // The entry is listed for every user, but keeps an empty action for a deactivated one or when
    // the host gave no createLink function.
    DeskCpMenuEntry link{cp_icon::link, l10n.deskCpcCreateLink(), {}};
    if (row.status != ClientUserStatus::deactivated && createLink)
        link.action = [createLink, id = row.id] { createLink(id); };
    entries.append(link);
    if (row.status == ClientUserStatus::deactivated) {
        // Reactivating runs at once, without the question that comes before deactivating and
        // removing.
        entries.append({cp_icon::personAdd, l10n.deskCpuReactivate(), [place, api, row, succeeded, failed] {
                            if (!place) return;
                            runFor(place, reactivateCall(api, row.id),
                                   [place, succeeded, name = row.name] {
                                       succeeded(tlCatalogue(place).deskCpuReactivated(name));
                                   },
                                   failed);
                        }});
    } else {
        entries.append({kPersonOff, l10n.deskDeactivate(), [place, api, row, succeeded, failed] {
                            if (!place) return;
                            const AppLocalizations& t = tlCatalogue(place);
                            // The inner action needs only the id. It can run twice, with false and
                            // then with true, so it copies what it uses instead of moving it.
                            const QString id = row.id;
                            runFor(place,
                                   askThenConfirmed(place, t.deskDeactivate(), t.deskCpuDeactivateTitle(row.name),
                                                    t.deskCpuDeactivateBody(),
                                                    [api, id](bool confirm) { return deactivateCall(api, id, confirm); }),
                                   [place, succeeded, name = row.name](bool done) {
                                       // When either question is declined, done is false and
                                       // neither the refresh nor the notice happens.
                                       if (done && place) succeeded(tlCatalogue(place).deskCpuDeactivated(name));
                                   },
                                   failed);
                        }});
    }
    // Removal is offered in every status and goes through the same two-step path as deactivating.
    entries.append({TlIcons::deleteIcon, l10n.deskCpuRemove(),
                    [place, api, row, succeeded, failed] {
                        if (!place) return;
                        const AppLocalizations& t = tlCatalogue(place);
                        const QString id = row.id;
                        runFor(place,
                               askThenConfirmed(place, t.remove(), t.deskCpuRemoveTitle(row.name), t.deskCpuRemoveBody(),
                                                [api, id](bool confirm) { return removeCall(api, id, confirm); }),
                               [place, succeeded, name = row.name](bool done) {
                                   if (done && place) succeeded(tlCatalogue(place).deskCpuRemoved(name));
                               },
                               failed);
                    },
                    &TlColors::redText});
    return entries;
}

DeskCpUsersTable::DeskCpUsersTable(Container& container, DeskCpUsersHooks hooks, QWidget* parent)
    : QWidget(parent), m_container(container), m_hooks(std::move(hooks)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order in which pages are added fixes their index: 0 is the skeleton, 1 the error and 2
    // the table with its pager. form() and rebuild() rely on these numbers.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(8));
    m_errorHolder = new QWidget;
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_table = new TlDataTable<ClientUser>;
    m_table->setRowHeight(56);
    // The user's id identifies a row, so its identity depends neither on its position nor on a
    // name that can be edited.
    m_table->setRowKey([](const ClientUser& user) { return user.id; });
    m_table->setSortEnabled(true);
    // Sorting and paging are only passed on to the host. The table keeps its query until the host
    // answers through setQuery().
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        if (m_hooks.onSort) m_hooks.onSort(sort);
    });
    // The hook is tested once, here, so it has to be set when the table is constructed. Without it
    // the rows cannot be opened.
    if (m_hooks.onOpen) m_table->onOpen([this](const ClientUser& user) { m_hooks.onOpen(user); });
    else m_table->setOpenEnabled(false);
    // Starting values only; rebuild() replaces page, size and total as soon as a page of users has
    // arrived.
    m_pager = new DeskPager(1, 10, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        if (m_hooks.onPage) m_hooks.onPage(page);
    });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        if (m_hooks.onPageSize) m_hooks.onPageSize(size);
    });
    m_area->addWidget(new DeskCpCard(m_table, m_pager));
    layout->addWidget(m_area);
    // Created after the stack, the table and the pager, because its callback writes to all three.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // Emptying the signature forces updateColumns() to make new headers and cells, even within
        // the same minute.
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

// The host calls this for every change of page, search, filter or sort. The query decides what is
// read, while the filtered flag only chooses the empty text and the sort is handed to the table
// for display.
void DeskCpUsersTable::setQuery(const ClientListQuery& query, bool filtered, const std::optional<TlSort>& sort) {
    m_query = query;
    m_hasQuery = true;
    m_filtered = filtered;
    m_sort = sort;
    m_watcher->rebuild();
}

// The state is derived from the page on show instead of a separate flag, so the two cannot drift
// apart.
QString DeskCpUsersTable::form() const {
    switch (m_area->currentIndex()) {
    case 0: return QStringLiteral("loading");
    case 1: return QStringLiteral("error");
    default: return QStringLiteral("content");
    }
}

void DeskCpUsersTable::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    const QDateTime now = tlClock(this).now();
    // "Now" of the last-access texts is read once per drawing.
    const QString signature = l10n.localeName() + u'|' + now.toString(Qt::ISODate).left(16);
    // ISO text reaches the minutes in 16 characters, so drawings at 10:27:05 and 10:27:59 share
    // one signature and keep their columns, while 10:28:00 builds new ones. That is also how the
    // captured "now" moves on.
    if (signature == m_columnsFor) return;
    m_columnsFor = signature;
    QList<TlColumn<ClientUser>> columns;
    // Where the table is narrower than its columns, the phone, the role, the state, the project count and the
    // last access give up the room their cells leave, and the names, the e-mail and the job title give way, cut
    // with their tooltip.
    enum Fit { kept, gives };
    const auto add = [&columns](const char* key, const QString& label, double width, Fit fit,
                                std::function<QWidget*(const ClientUser&, QWidget*)> cell) {
        // Columns that give way become narrow without snug, and kept ones automatic with snug.
        // Everything added through this helper can be sorted; the actions column is appended
        // separately and cannot.
        columns.append({.key = QString::fromLatin1(key), .label = label, .cell = std::move(cell), .width = width,
                        .sortable = true, .resizable = true,
                        .fit = fit == gives ? TlColumnFit::narrow : TlColumnFit::automatic, .snug = fit == kept});
    };
    add("organization", l10n.deskClients(), 190, gives, [](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskCpAvatarNameCell(reuse, u.organizationName, 26, 8, 400);
    });
    add("name", l10n.deskInsColName(), 180, gives, [](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, u.name, tlTextRoles().bodyStrong, &TlColors::text);
    });
    add("email", l10n.deskColEmail(), 230, gives, [](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, u.email, tlTextRoles().body, &TlColors::text3);
    });
    add("job_title", l10n.deskColJobTitle(), 150, gives, [](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, u.jobTitle.value_or(kCpDash), tlTextRoles().body, &TlColors::text);
    });
    add("phone", l10n.deskCpcColPhone(), 140, kept, [](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, u.phone.value_or(kCpDash), tlTextRoles().body, &TlColors::text);
    });
    // Cells are made after this method has returned, so they hold a handle to the texts instead of
    // the local reference.
    add("role", l10n.deskPmColRole(), 110, kept, [texts = tlCatalogueHandle(this)](const ClientUser& u, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, deskCpRoleLabel(*texts, u.role), tlTextRoles().body, &TlColors::text);
    });
    add("status", l10n.deskColStatus(), 170, kept, [texts = tlCatalogueHandle(this)](const ClientUser& u, QWidget* reuse) -> QWidget* {
        const auto [label, tone] = deskCpUserStatus(*texts, u);
        return deskCpPillCell(reuse, label, tone);
    });
    add("projects", l10n.deskProjects(), 130, kept, [texts = tlCatalogueHandle(this)](const ClientUser& u, QWidget* reuse) -> QWidget* {
        if (u.projects.isEmpty()) {
            TlLabel* label = deskTextCell(reuse, texts->deskCpcNoProjects(), tlTextRoles().body, &TlColors::text3);
            // A reused label may still carry the project names of another row, so its tooltip has
            // to be emptied here.
            label->setToolTip(QString());
            return label;
        }
        TlLabel* label = deskTextCell(reuse, texts->deskCpcProjectCount(int(u.projects.size())), tlTextRoles().body, &TlColors::text);
        QStringList names;
        for (const PortalRef& project : u.projects) names.append(project.name);
        // The cell shows only the count; the tooltip lists the project names, one per line.
        label->setToolTip(names.join(u'\n'));
        return label;
    });
    // The time is captured by value, so all rows measure from the same moment until the columns
    // are built again. A user without a last access reads as never.
    add("last_access", l10n.deskCpcColLastAccess(), 130, kept, [texts = tlCatalogueHandle(this), now, locale](const ClientUser& u, QWidget* reuse) -> QWidget* {
            const QString value = u.lastAccessAt ? relativeTime(*texts, *u.lastAccessAt, now, locale) : texts->deskCpcNever();
            return deskTextCell(reuse, value, tlTextRoles().body, &TlColors::text3);
        });
    // The actions cell needs the container and the hooks of this table, which it reaches through a
    // guarded pointer. If the table is gone, the menu is empty.
    const QPointer<DeskCpUsersTable> self(this);
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self](const ClientUser& u, QWidget* reuse) -> QWidget* {
                        // The entries are built anew each time the cell is filled, so they follow
                        // the row's current status.
                        const QList<DeskCpMenuEntry> entries =
                            self ? deskCpUserMenu(self, self->m_container, u, self->m_hooks.createLink) : QList<DeskCpMenuEntry>();
                        return cpRowMenuCell(reuse, u.name, entries);
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskCpcTabUsers());
}

void DeskCpUsersTable::rebuild() {
    // Nothing is read before the host says which page to show.
    if (!m_hasQuery) return;
    updateColumns();
    // The retry below captures this copy, so it reloads the query that failed even if the host has
    // set another one since.
    const ClientListQuery key = m_query;
    const AsyncValue<ClientUserPage> users = m_watcher->watch(portalClientUsersProvider(key));
    const ClientUserPage* page = users.valueOrNull();
    // A page is looked for before an error, so the skeleton and the error view appear only while
    // there is no page to show.
    if (!page) {
        if (users.hasError()) {
            deskCpShowError(m_errorHolder, users.error(), [this, key] { m_container.invalidate(*portalClientUsersProvider(key)); });
            m_area->setCurrentIndex(1);
        } else {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    // An empty result means different things with and without filters, so the text is chosen
    // afresh on every drawing.
    m_table->setEmptyView(new TlEmptyState(m_filtered ? l10n.deskCpcEmptyFiltered() : l10n.deskCpcEmptyUsers(),
                                           {.icon = cp_icon::group, .compact = true}));
    m_table->setSort(m_sort);
    m_table->setRows(page->items);
    // Page and size come from the query and only the total from the answer. With page 3, size 10
    // and a total of 24, the pager stands on the last page, which has 4 rows.
    m_pager->setValues(m_query.page, m_query.limit, page->total);
    // The table comes to the front last, once its rows and the pager agree.
    m_area->setCurrentIndex(2);
}

bool DeskCpEditUserDialog::emailOk(const QString& text) {
    static const QRegularExpression rule(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return rule.match(text.trimmed()).hasMatch();
}

// The role is read from m_user because the parameter has been moved from by then. This needs
// m_user to be declared before m_role in the class.
DeskCpEditUserDialog::DeskCpEditUserDialog(Container& container, ClientUser user, std::function<void()> onSaved,
                                           QWidget* parent)
    : QWidget(parent), m_container(container), m_user(std::move(user)), m_onSaved(std::move(onSaved)), m_role(m_user.role) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto note = [](const QString& text) {
        auto* label = new TlLabel(text);
        label->setFixedStyle(tlTextRoles().micro.withHeight(1.4), &TlColors::text3);
        label->setWrapping(true);
        return label;
    };
    m_name = new TlTextField(l10n.deskInsColName());
    m_name->setText(m_user.name);
    m_name->setAutofocus(true);
    column->addWidget(m_name);
    m_email = new TlTextField(l10n.deskColEmail());
    m_email->setText(m_user.email);
    m_email->setInputHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    column->addWidget(note(l10n.deskCpuEmailNote()));
    m_phone = new TlTextField(l10n.deskCpcColPhone());
    m_phone->setText(m_user.phone.value_or(QString()));
    m_phone->setInputHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);
    m_job = new TlTextField(l10n.deskColJobTitle());
    m_job->setText(m_user.jobTitle.value_or(QString()));
    column->addWidget(m_job);
    QList<TlComboOption> roles;
    for (ClientRole role : kClientRoles) roles.append({wireText(role), deskCpRoleLabel(l10n, role)});
    m_roleField = new TlComboField(l10n.deskPmColRole(), roles, wireText(m_role));
    connect(m_roleField, &TlComboField::changed, this, [this](const QString& value) {
        // The field reports the wire text it was given as option value, and the loop turns it back
        // into the enum. A value that matches no role leaves the current one in place.
        for (ClientRole role : kClientRoles)
            if (wireText(role) == value) m_role = role;
        refresh();
    });
    column->addWidget(m_roleField);
    column->addWidget(note(l10n.deskCpuRoleNote()));
    // Submitting from a field does not go through the save button, so its disabled state is no
    // protection and save() checks the input itself.
    for (TlTextField* field : {m_name, m_email, m_phone, m_job}) {
        connect(field, &TlTextField::edited, this, [this] { refresh(); });
        connect(field, &TlTextField::submitted, this, [this] { save(); });
    }
    QScrollArea* scroll = deskCpScrollArea(content);
    scroll->setFixedSize(460, 420);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskCpuEditTitle(m_user.organizationName),
                                   {.content = scroll, .actions = {m_cancel, m_save}, .width = 500}));
    // Gives the buttons their first state, which is possible only now that both exist.
    refresh();
}

// Only the name and the e-mail are required; the phone and the job title may stay empty.
bool DeskCpEditUserDialog::isValid() const {
    return !m_name->text().trimmed().isEmpty() && emailOk(m_email->text());
}

// The button states are worked out here from the fields and m_busy alone, so each change of either
// has to be followed by a call. Cancel is blocked as well while a save is running.
void DeskCpEditUserDialog::refresh() {
    m_save->setEnabled(isValid() && !m_busy);
    m_save->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
}

void DeskCpEditUserDialog::save(bool confirm) {
    // Stops a second submit during a running save, and input that a field submits while the button
    // is disabled.
    if (m_busy || !isValid()) return;
    const auto api = m_container.read(portalClientsApiProvider);
    // Copied so that the notice can name the user without touching the dialog, which may be closed
    // by the time the save lands.
    const QString name = m_name->text();
    QCoro::Task<> call = api->updateUser(m_user.id, name, m_email->text(), m_phone->text(), m_job->text(), m_role, confirm);
    // The users are read again once the change is saved (`m_onSaved`), also when the dialog was closed meanwhile.
    runDialogWrite(this, std::move(call),
                   TlDialogWrite<>{
                       .busy =
                           [this](bool busy) {
                               m_busy = busy;
                               refresh();
                           },
                       .landed = m_onSaved,
                       .notice = [name](const AppLocalizations& l10n) { return l10n.deskCpuUpdated(name.trimmed()); },
                       .failed = [this, confirm](const AppException& error) {
                           // Only an unconfirmed save refused with LAST_CLIENT_ADMIN leads to a
                           // question. Once confirm is set, the same refusal ends in a notice, so
                           // the user is not asked over and over. The cast gives null for errors
                           // that are not request errors, and those are simply shown.
                           const auto* refusal = dynamic_cast<const RequestException*>(&error);
                           if (confirm || !refusal || refusal->code() != QStringLiteral("LAST_CLIENT_ADMIN")) {
                               TlMessenger::of(this).error(error);
                               return;
                           }
                           const AppLocalizations& l10n = tlCatalogue(this);
                           TlConfirmOptions options;
                           options.message = refusal->message().value_or(refusal->text());
                           options.destructive = true;
                           runFor(this, showTlConfirm(this, l10n.deskCpuContinue(), l10n.deskCpuContinueTitle(), options),
                                  [this](bool agreed) {
                                      // The second round passes the same checks and reads the
                                      // fields again, so it sends what they hold at that moment.
                                      // It also needs m_busy to be false again, or it returns
                                      // without sending.
                                      if (agreed) save(true);
                                  });
                       }});
}

DeskCpAssignDialog::DeskCpAssignDialog(Container& container, ClientUser user, std::function<void()> onSaved,
                                       QWidget* parent)
    : QWidget(parent), m_container(container), m_user(std::move(user)), m_onSaved(std::move(onSaved)) {
    // The selection starts from the user's present projects, each id once: a, b, a becomes a, b.
    for (const PortalRef& project : m_user.projects)
        if (!m_selected.contains(project.id)) m_selected.append(project.id);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_list = new QWidget;
    QScrollArea* scroll = deskCpScrollArea(m_list);
    scroll->setFixedSize(460, 340);
    // rebuild() casts this layout to QVBoxLayout, so it has to be in place before the first
    // drawing.
    new QVBoxLayout(m_list);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskCpuAssignTitle(m_user.name),
                                   {.content = scroll, .actions = {m_cancel, m_save}, .width = 500}));
    // Comes last because rebuild() uses the list and both buttons. The call after it makes the
    // first drawing and starts watching the projects.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpAssignDialog::toggle(const PickableProject& project) {
    const bool selected = m_selected.contains(project.id);
    // A project whose portal is off can be let go of, not taken.
    if (!selected && project.portalOff) return;
    // Only the local selection changes; nothing is sent before save(). The rebuild that follows
    // brings the ticks in line.
    if (selected) m_selected.removeAll(project.id);
    else m_selected.append(project.id);
    m_watcher->rebuild();
}

// Runs when the projects change, after each toggle and when a save starts or ends, so the buttons
// are set first, ahead of the early returns.
void DeskCpAssignDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_save->setEnabled(!m_busy);
    m_save->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
    const AsyncValue<QList<PickableProject>> projects =
        m_watcher->watch(portalPickableProjectsProvider(PickableProjectsKey{m_user.organizationId, QString()}));
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    const QList<PickableProject>* list = projects.valueOrNull();
    // Rows are kept while they stand for the same projects; only their ticks follow.
    QList<DeskCpCheckRow*> rows = m_list->findChildren<DeskCpCheckRow*>(Qt::FindDirectChildrenOnly);
    // The sizes are compared before std::equal, which would otherwise read past a shorter list.
    // Order counts too: rows a, b against projects b, a are built again. An empty list is left out
    // so that it reaches the message below instead of matching zero rows.
    const bool sameRows = list && rows.size() == list->size() && !list->isEmpty() &&
                          std::equal(rows.begin(), rows.end(), list->begin(), [](DeskCpCheckRow* row, const PickableProject& p) {
                              return row->property("projectId").toString() == p.id;
                          });
    if (sameRows) {
        // Updating in place means that a click does not delete the very row still sending it.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const PickableProject& p = list->at(i);
            rows[i]->setChecked(m_selected.contains(p.id));
            // Follows the rule in toggle(): a ticked project whose portal is off can be unticked,
            // after which its row is disabled and cannot be ticked again.
            rows[i]->setEnabled(!p.portalOff || m_selected.contains(p.id));
        }
        return;
    }
    // takeAt() hands over ownership of the item, so the widget and the item are both deleted here.
    // The stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!list) {
        if (projects.hasError()) {
            auto* error = new TlErrorState(projects.error(), true);
            // Retrying drops the whole family of project lists, not just the one for this
            // organization.
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidateFamily(&portalPickableProjectsProvider); });
            column->addWidget(error);
        } else {
            column->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
        }
        return;
    }
    if (list->isEmpty()) {
        auto* none = new TlLabel(l10n.deskCpuAssignNone(m_user.organizationName));
        none->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        none->setAlignment(Qt::AlignCenter);
        none->setWrapping(true);
        column->addWidget(none, 1);
        return;
    }
    for (const PickableProject& p : *list) {
        auto* row = new DeskCpCheckRow(p.name, p.portalOff ? l10n.deskCpuAssignPortalOff() : QString(),
                                       m_selected.contains(p.id));
        // The next pass compares this id to decide whether the rows can stay; without it they
        // would be built anew each time.
        row->setProperty("projectId", p.id);
        row->setEnabled(!p.portalOff || m_selected.contains(p.id));
        // The project is captured by value, because the list it comes from can be replaced while
        // the row remains.
        connect(row, &DeskCpCheckRow::clicked, this, [this, p] { toggle(p); });
        column->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch(1);
}

void DeskCpAssignDialog::save() {
    if (m_busy) return;
    const auto api = m_container.read(portalClientsApiProvider);
    // Sends the complete selection, not the difference from before, and an empty one is sent as
    // well.
    QCoro::Task<> call = api->assignProjects(m_user.id, m_selected);
    runDialogWrite(this, std::move(call),
                   TlDialogWrite<>{.busy =
                                       [this](bool busy) {
                                           m_busy = busy;
                                           // The buttons are set in rebuild(), so a change of
                                           // m_busy has to go through it. The rows normally stay
                                           // as they are.
                                           m_watcher->rebuild();
                                       },
                                   .landed = m_onSaved,
                                   .notice = [name = m_user.name](const AppLocalizations& l10n) {
                                       // The name is captured by value, so the notice does not
                                       // depend on the dialog still being open.
                                       return l10n.deskCpuAssignSaved(name);
                                   }});
}

}  // namespace tallowen

#include "moc_user_actions.cpp"
