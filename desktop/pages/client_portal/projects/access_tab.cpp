/*
 * Builds one of two views from a single rebuild callback: a link form while the project has no
 * organizationId, otherwise a card fed by the project's access provider. Both are built once and
 * then updated in place. A click goes through link(), assign() or remove() into run(), which
 * records the running action, wraps the request in accessChange() and relies on the providers it
 * invalidates to bring fresh data back through the watcher. m_busy, m_busyAction and the two
 * choices are the shared state, and refreshButtons() must follow a change to them because it alone
 * derives which buttons are enabled.
 */
#include "desktop/pages/client_portal/projects/access_tab.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_workspace.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One user with access, under a line: who, the role, the last access and "Remove access".
class UserRow : public QWidget {
public:
    // Builds the row blank; the texts come later through setUser(), so a kept row can be filled
    // again with newer data. The button passes on whichever user the row holds at the time of the
    // click, and does nothing before the first setUser().
    explicit UserRow(std::function<void(const ProjectAccessUser&)> remove) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        m_avatar = new TlAvatar(QString(), 32);
        line->addWidget(m_avatar);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        m_name = deskCpLabel(QString(), tlTextRoles().bodyStrong, &TlColors::text);
        names->addWidget(m_name);
        m_email = deskCpLabel(QString(), tlTextRoles().caption, &TlColors::text3);
        names->addWidget(m_email);
        line->addLayout(names, 1);
        m_role = new TlPill(QString(), TlTone::gray);
        line->addWidget(m_role);
        m_last = deskCpLabel(QString(), tlTextRoles().caption, &TlColors::text3);
        line->addWidget(m_last);
        removeButton = new TlButton(QString(), TlButtonVariant::ghost);
        removeButton->setCompact(true);
        connect(removeButton, &TlButton::clicked, this, [this, remove = std::move(remove)] {
            if (m_user) remove(*m_user);
        });
        line->addWidget(removeButton);
    }
    // Puts a user record into the row. m_user is replaced along with the texts because the Remove
    // button and refreshButtons() both read it, so the id acted on stays the one whose name is
    // displayed.
    void setUser(const AppLocalizations& l10n, const ProjectAccessUser& user, const QString& lastAccess) {
        m_user = user;
        m_avatar->setName(user.name);
        m_name->setText(user.name);
        m_email->setText(user.email);
        m_role->setLabel(deskCpRoleLabel(l10n, user.role));
        m_last->setText(lastAccess);
        removeButton->setText(l10n.deskCpjRemoveAccess());
        // Every row's button carries the same text, so the accessible name adds the user to tell
        // them apart.
        removeButton->setAccessibleName(l10n.deskCpjRemoveAccess() + QStringLiteral(": ") + user.name);
    }
    const std::optional<ProjectAccessUser>& user() const { return m_user; }
    // Public because the tab sets its loading and enabled state from outside, in refreshButtons(),
    // and collects it into m_removeButtons.
    TlButton* removeButton;

protected:
    // Draws a one pixel rule along the top edge, with the theme colour read at paint time. Being
    // at the top, it parts the first user from the controls above and leaves no rule under the
    // last one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), 1), TlContext::tl(this).border);
    }

private:
    std::optional<ProjectAccessUser> m_user;
    TlAvatar* m_avatar;
    TlLabel* m_name;
    TlLabel* m_email;
    TlPill* m_role;
    TlLabel* m_last;
};

// Waits for the request and then marks stale what it may have changed: this project's access, the
// project itself, the project lists and the client user lists. If the request throws, the
// exception leaves before the first invalidate, so a failed write causes no reload. projectId is
// taken by value because the coroutine outlives the caller's expression.
QCoro::Task<> accessChange(Container& container, QCoro::Task<> call, QString projectId) {
    co_await std::move(call);
    container.invalidate(*portalProjectAccessProvider(projectId));
    container.invalidate(*portalProjectProvider(projectId));
    container.invalidateFamily(&portalProjectsProvider);
    container.invalidateFamily(&portalClientUsersProvider);
}

}  // namespace

DeskCpProjectAccess::DeskCpProjectAccess(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), m_container(container), m_project(project) {
    m_holder = new QVBoxLayout(this);
    m_holder->setContentsMargins(0, 0, 0, 0);
    // The first pass is started by hand on the next line, after m_watcher is assigned: rebuild()
    // calls m_watcher->watch() and would otherwise go through an unset pointer.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpProjectAccess::setProject(const PortalProject& project) {
    if (project == m_project) return;
    // True only on the step from no client to a client, when the link form must give way to the
    // access card. An update of an already linked project, such as a new name, leaves the built
    // widgets alone.
    const bool linkedNow = !m_project.organizationId && project.organizationId;
    m_project = project;
    if (linkedNow && m_shown) {
        // deleteLater() keeps the form alive until control returns to the event loop, so it is
        // taken out of the layout at once. m_orgField and m_link point inside it and must be
        // cleared here: refreshButtons() and the success text of link() test them before use, and
        // showLinkForm() takes a null m_orgField as the sign to build.
        m_holder->removeWidget(m_shown);
        m_shown->deleteLater();
        m_shown = nullptr;
        m_orgField = nullptr;
        m_link = nullptr;
    }
    m_watcher->rebuild();
}

// The body's own word "content" is reported as "access"; its other words pass through unchanged. A
// linked project whose body has not been built yet counts as "loading", and a missing client wins
// over whatever the body says.
QString DeskCpProjectAccess::form() const {
    if (!m_project.organizationId) return QStringLiteral("link");
    return m_body ? m_body->form() == u"content" ? QStringLiteral("access") : m_body->form() : QStringLiteral("loading");
}

void DeskCpProjectAccess::rebuild() {
    if (!m_project.organizationId) {
        showLinkForm();
        return;
    }
    // The card is built on the first pass with a client and then kept; later passes change only
    // its data. That way a reload does not throw away the box, the rows or the keyboard focus.
    if (!m_body) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 16);
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(12);
        m_summary = deskCpLabel(QString(), tlTextRoles().body, &TlColors::text2, true);
        rows->addWidget(m_summary);
        auto* assignHolder = new QWidget;
        m_assignRow = new QHBoxLayout(assignHolder);
        m_assignRow->setContentsMargins(0, 0, 0, 0);
        m_assignRow->setSpacing(10);
        m_assignParts = new TlKeyedChildren(m_assignRow);
        rows->addWidget(assignHolder);
        auto* list = new QWidget;
        m_rows = new QVBoxLayout(list);
        m_rows->setContentsMargins(0, 4, 0, 0);
        m_rows->setSpacing(0);
        m_nobody = deskCpLabel(QString(), tlTextRoles().body, &TlColors::text3);
        // Takes index 0 of m_rows before m_users adds its rows to the same layout. It stays there
        // for good and is shown or hidden by showAccess().
        m_rows->addWidget(m_nobody);
        // One row per user with access, kept by the user's id: a removal or a reload leaves the others, and the
        // focus on their buttons, where they are.
        m_users = new TlKeyedList<ProjectAccessUser, QWidget>(
            m_rows, [](const ProjectAccessUser& user) { return user.id; },
            [this](const ProjectAccessUser&) { return new UserRow([this](const ProjectAccessUser& user) { this->remove(user); }); },
            [this](QWidget* row, const ProjectAccessUser& user) {
                // The "last access" text is relative, so the time comes from clockProvider and not
                // from the system directly, which lets a replaced clock decide it. It is worked
                // out when the row is filled and does not tick by itself. A user without
                // lastAccessAt gets the "never" text.
                const AppLocalizations& l10n = tlCatalogue(this);
                const QDateTime now = m_container.read(clockProvider)->now();
                const QLocale locale(l10n.localeName());
                static_cast<UserRow*>(row)->setUser(
                    l10n, user, user.lastAccessAt ? relativeTime(l10n, *user.lastAccessAt, now, locale) : l10n.deskCpcNever());
            },
            1);
        rows->addWidget(list);
        m_card = new DeskFinCard(tlCatalogue(this).deskCpjTabAccess(), inner);
        column->addWidget(m_card);
        column->addStretch(1);
        m_body = new DeskCpBody(5, deskCpScrollArea(content));
        m_shown = m_body;
        m_holder->addWidget(m_body);
    }
    // Copied so that the retry handler below invalidates the project whose load failed, even if
    // setProject() has replaced m_project by the time it is pressed.
    const QString id = m_project.id;
    const AsyncValue<ProjectAccess> value = m_watcher->watch(portalProjectAccessProvider(id));
    const ProjectAccess* access = value.valueOrNull();
    if (!access) {
        if (value.hasError()) m_body->showError(value.error(), [this, id] { m_container.invalidate(*portalProjectAccessProvider(id)); });
        else m_body->showLoading();
        return;
    }
    // Equal data is not applied again, which spares the box and the rows needless work.
    // showContent() still runs in that case, because the body may be showing loading or an error
    // from the pass before.
    if (!(m_access && *m_access == *access)) showAccess(*access);
    m_body->showContent();
}

// Builds the form when m_orgField is null and refreshes its options on every pass. The box starts
// from m_organization, so a choice made through chooseOrganization() before the form existed is
// shown.
void DeskCpProjectAccess::showLinkForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_orgField) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 16);
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(12);
        rows->addWidget(deskCpLabel(l10n.deskCpjLinkBody(), tlTextRoles().body, &TlColors::text2, true));
        m_orgField = new TlComboField(l10n.deskCpjChooseClient(), {}, m_organization.value_or(QString()),
                                      TlComboField::Density::dense);
        m_orgField->setHint(l10n.deskCpjChooseClient());
        connect(m_orgField, &TlComboField::changed, this, [this](const QString& value) { chooseOrganization(value); });
        rows->addWidget(m_orgField);
        m_link = new TlButton(l10n.deskCpjLinkBtn(), TlButtonVariant::primary);
        m_link->setCompact(true);
        connect(m_link, &TlButton::clicked, this, [this] { link(); });
        rows->addWidget(m_link, 0, Qt::AlignLeft);
        auto* card = new DeskFinCard(l10n.deskCpjLinkTitle(), inner);
        card->setMaximumWidth(560);
        column->addWidget(card, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(1);
        m_shown = deskCpScrollArea(content);
        m_holder->addWidget(m_shown);
    }
    // The options come from the picker query's page of organizations. Until a page has arrived the
    // list is empty, and with nothing chosen the Link button stays disabled.
    QList<TlComboOption> options;
    const AsyncValue<ClientOrganizationPage> value = m_watcher->watch(portalOrganizationsProvider(ClientListQuery::picker()));
    if (const ClientOrganizationPage* page = value.valueOrNull())
        for (const ClientOrganization& organization : page->items) options.append({organization.id, organization.name});
    if (m_orgField->options() != options) m_orgField->setOptions(options);
    refreshButtons();
}

void DeskCpProjectAccess::showAccess(const ProjectAccess& access) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Kept as a copy for two uses: rebuild() compares the next result with it, and assign() looks
    // up the chosen user in its assignable list.
    m_access = access;
    m_summary->setText(l10n.deskCpjAccessSummary(int(access.assigned.size()),
                                                 m_project.organizationName.value_or(QString())));
    // m_assignableCount starts at -1, so the first call always passes this test. With 3 assignable
    // users, adding one leaves 2 and the choice is dropped. If one user goes and another comes,
    // the count stays 3 and the choice is kept; assign() then finds out whether that user is still
    // in the list.
    if (access.assignable.size() != m_assignableCount) {
        // A new count of assignable users starts the box empty.
        m_assignableCount = int(access.assignable.size());
        m_user.reset();
        if (m_userField) m_userField->setCurrent(QString());
    }
    QList<TlComboOption> options;
    for (const ProjectAccessUser& user : access.assignable)
        options.append({user.id, user.name + QStringLiteral(" (") + deskCpRoleLabel(l10n, user.role) + u')'});
    // The add-user row is kept: the box (or the note that nobody is left to add) and Assign.
    QList<TlKeyedPart> parts;
    // The two keys "none" and "user" exclude each other, so going between an empty and a filled
    // list swaps the widget, while a reload that keeps the key keeps the box and its focus.
    if (access.assignable.isEmpty()) {
        parts.append({QStringLiteral("none"), [] { return deskCpLabel(QString(), tlTextRoles().body, &TlColors::text3, true); },
                      [&l10n](QWidget* w) { static_cast<TlLabel*>(w)->setText(l10n.deskCpjNoAssignable()); }});
    } else {
        parts.append({QStringLiteral("user"),
                      [this, &l10n] {
                          auto* field = new TlComboField(l10n.deskCpjAddUser(), {}, QString(), TlComboField::Density::dense);
                          field->setHint(l10n.deskCpjAddUser());
                          connect(field, &TlComboField::changed, this, [this](const QString& value) { chooseUser(value); });
                          return field;
                      },
                      [options](QWidget* w) {
                          auto* field = static_cast<TlComboField*>(w);
                          if (field->options() != options) field->setOptions(options);
                      }});
    }
    // Present in both cases. With nobody left to add it stays disabled, since the drop to an empty
    // list has reset m_user.
    parts.append({QStringLiteral("assign"),
                  [this] {
                      auto* button = new TlButton(QString(), TlButtonVariant::primary);
                      button->setCompact(true);
                      connect(button, &TlButton::clicked, this, [this] { assign(); });
                      return button;
                  },
                  [&l10n](QWidget* w) { static_cast<TlButton*>(w)->setText(l10n.deskCpjAssign()); }});
    m_assignParts->setParts(parts);
    // Read again after setParts(), which may have removed or created the box. A key that is not
    // among the parts gives null, so m_userField is null while the note is shown, and the code
    // that uses it tests for that.
    m_userField = static_cast<TlComboField*>(m_assignParts->child(QStringLiteral("user")));
    m_assign = static_cast<TlButton*>(m_assignParts->child(QStringLiteral("assign")));
    if (QWidget* field = m_userField) m_assignRow->setStretchFactor(field, 1);
    if (QWidget* none = m_assignParts->child(QStringLiteral("none"))) m_assignRow->setStretchFactor(none, 1);

    m_nobody->setText(l10n.deskCpjNobody());
    m_nobody->setVisible(access.assigned.isEmpty());
    m_users->setValues(access.assigned);
    // Collected afresh, as setValues() may have dropped or added rows. The cast holds because the
    // factory given to m_users makes nothing but UserRow.
    m_removeButtons.clear();
    for (QWidget* row : m_users->widgets()) m_removeButtons.append(static_cast<UserRow*>(row)->removeButton);
    refreshButtons();
}

// Derives the state of every button from m_busy, m_busyAction and the two choices. While
// "remove:u7" runs, the row of u7 is enabled and loading, and the other rows, Assign and Link are
// disabled. A press on the enabled, loading button does nothing, because link(), assign() and
// remove() return at once when m_busy is set.
void DeskCpProjectAccess::refreshButtons() {
    if (m_link) {
        const bool linking = m_busy && m_busyAction == QLatin1String("link");
        m_link->setEnabled(linking || (m_organization.has_value() && !m_busy));
        m_link->setLoading(linking);
    }
    // The button whose write runs shows it is busy and keeps the focus; the others wait.
    if (m_assign) {
        const bool assigning = m_busy && m_busyAction == QLatin1String("assign");
        m_assign->setEnabled(assigning || (m_user.has_value() && !m_busy));
        m_assign->setLoading(assigning);
    }
    for (QWidget* w : m_users ? m_users->widgets() : QList<QWidget*>()) {
        auto* row = static_cast<UserRow*>(w);
        const bool mine = m_busy && row->user() && m_busyAction == QStringLiteral("remove:") + row->user()->id;
        row->removeButton->setLoading(mine);
        row->removeButton->setEnabled(!m_busy || mine);
    }
}

// The box reports an empty text when nothing is picked; it becomes nullopt, so that has_value()
// alone tells refreshButtons() whether Link may be pressed.
void DeskCpProjectAccess::chooseOrganization(const QString& organizationId) {
    m_organization = organizationId.isEmpty() ? std::nullopt : std::optional(organizationId);
    refreshButtons();
}

void DeskCpProjectAccess::chooseUser(const QString& userId) {
    m_user = userId.isEmpty() ? std::nullopt : std::optional(userId);
    refreshButtons();
}

// Common path of the three writes. QCoro tasks start when they are called, so the request is
// already under way here; the callers must therefore test m_busy before they build it.
// m_busyAction is set before runBusyWrite() because the busy callback calls refreshButtons(),
// which needs to know whose write it is.
void DeskCpProjectAccess::run(QCoro::Task<> call, std::function<QString()> successText, const QString& action) {
    m_busyAction = action;
    runBusyWrite(
        this, accessChange(m_container, std::move(call), m_project.id),
        [this](bool busy) {
            m_busy = busy;
            if (!busy) m_busyAction.clear();
            refreshButtons();
        },
        [this, successText] { TlMessenger::of(this).success(successText()); });
}

void DeskCpProjectAccess::link() {
    if (m_busy || !m_organization) return;
    // Copied, as the success text is made after the request, when setProject() may have changed
    // m_project.
    const QString organizationId = *m_organization;
    const QString projectName = m_project.name;
    const QPointer<DeskCpProjectAccess> self(this);
    run(m_container.read(portalProjectWorkspaceApiProvider)->linkClient(m_project.id, organizationId),
        [self, organizationId, projectName] {
            QString name;
            // The form may be gone by now: setProject() drops it and clears m_orgField when the
            // project comes back with its client, so the pointer is tested as well as the tab.
            if (self && self->m_orgField)
                for (const TlComboOption& option : self->m_orgField->options())
                    if (option.value == organizationId) name = option.label;
            return tlCatalogue(self).deskCpjLinked(projectName, name);
        },
        QStringLiteral("link"));
}

// Empties the choice first and then looks the user up, so the box is cleared whether the request
// is sent or the user turns out to be gone. The id is copied before m_user is reset.
void DeskCpProjectAccess::assign() {
    if (m_busy || !m_user || !m_access) return;
    const QString chosen = *m_user;
    m_user.reset();
    if (m_userField) m_userField->setCurrent(QString());
    const ProjectAccessUser* found = nullptr;
    for (const ProjectAccessUser& user : m_access->assignable)
        if (user.id == chosen) found = &user;
    if (!found) {
        // Someone else assigned the user meanwhile, or the user left the client: nothing to send.
        TlMessenger::of(this).show(tlCatalogue(this).deskCpjUserGone());
        refreshButtons();
        return;
    }
    // found points into m_access, which the reload after the write replaces, so the success text
    // gets its own copy of the name.
    const QString userName = found->name;
    const QString projectName = m_project.name;
    const QPointer<DeskCpProjectAccess> self(this);
    run(m_container.read(portalProjectWorkspaceApiProvider)->assignUser(m_project.id, chosen),
        [self, userName, projectName] { return tlCatalogue(self).deskCpjAssigned(userName, projectName); },
        QStringLiteral("assign"));
}

// Works in two stages: the question, then the request. The user reference comes from the row's own
// record, which a reload can replace while the question is open, so id and names are copied before
// asking.
void DeskCpProjectAccess::remove(const ProjectAccessUser& user) {
    if (m_busy) return;
    const QPointer<DeskCpProjectAccess> self(this);
    const QString userId = user.id;
    const QString userName = user.name;
    const QString projectName = m_project.name;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           cpConfirmDestructive(this, l10n.deskCpjRemoveAccess(), l10n.deskCpjRemoveTitle(),
                                l10n.deskCpjRemoveBody(userName, projectName)),
           [self, userId, userName, projectName](bool yes) {
               // m_busy is tested a second time because another write may have started while the
               // question was open. The tab may also have been closed, hence the test of self
               // before it is used.
               if (!yes || !self || self->m_busy) return;
               self->run(self->m_container.read(portalProjectWorkspaceApiProvider)->removeUser(self->m_project.id, userId),
                         [self, userName, projectName] { return tlCatalogue(self).deskCpjRemoved(userName, projectName); },
                         QStringLiteral("remove:") + userId);
           });
}

}  // namespace tallowen

#include "moc_access_tab.cpp"
