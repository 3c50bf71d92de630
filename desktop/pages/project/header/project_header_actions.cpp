/*
 * Puts the project header's action buttons in a row and runs what they start: saving a template,
 * subscribing, inviting, creating and importing tasks. rebuild is the one place that decides which
 * buttons exist, from the watched detail, permissions and user and from two local states, a task
 * being created and a subscription being changed. createTask and toggleSubscribe set such a state,
 * ask the watcher to rebuild, start the async work and clear the state again when it answers or
 * fails. A compact row loses its texts through applyCompact, which runs last in a rebuild.
 */
#include "desktop/pages/project/header/project_header_actions.h"

#include <QApplication>
#include <QHBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "desktop/pages/project/header/import_task_template_dialog.h"
#include "desktop/pages/project/header/save_as_template_dialog.h"
#include "desktop/widgets/imports/import_tasks_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_subscription.h"
#include "features/projects/data/project_detail.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTemplateIcon{0xe99b};     // dashboard_customize
constexpr TlIcon kPersonAddIcon{0xe7fe};    // person_add
constexpr TlIcon kFromTemplateIcon{0xe02e}; // library_add
constexpr TlIcon kFromFileIcon{0xe9fc};     // upload_file

TlButton* headerButton(const QString& label, const TlIcon& icon, TlButtonVariant variant) {
    auto* button = new TlButton(label, variant);
    button->setCompact(true);
    button->setMinimumButtonHeight(32);
    button->setLeadingIcon(icon);
    return button;
}

}  // namespace

QCoro::Task<> deskOpenCreateIssue(QWidget* context, Container& container, QString projectId) {
    co_await showCreateIssueDialog(context, container, std::move(projectId));
}

void deskOpenQuickAdd(QWidget* context, Container& container, const QString& projectId) {
    QuickAddOptions options;
    options.projectId = projectId;
    options.navigate = [&container](const QString& location) { container.read(deskRouterProvider)->go(location); };
    showQuickAddSheet(context, container, std::move(options));
}

QCoro::Task<> deskOpenAddProjectMember(QWidget* context, Container& container, QString projectId) {
    co_await showAddProjectMemberDialog(context, container, std::move(projectId));
}

QCoro::Task<bool> deskOpenImportTasks(QWidget* context, Container& container, QString projectId) {
    co_return co_await showImportTasksDialog(context, container, std::move(projectId));
}

// Returns the new task's id once the socket has answered. If create throws, the list is not
// invalidated and the exception goes to the caller, where createTask shows it.
QCoro::Task<QString> createUntitledProjectTask(Container& container, QString projectId, QString name) {
    const auto socket = container.read(taskSocketProvider);
    const AuthUser user = container.read(currentUserProvider);
    NewTask task{.name = std::move(name),
                 .projectId = projectId,
                 .reporterId = user->id,
                 .teamId = user->teamId.value_or(QString())};
    const QString taskId = co_await socket->create(std::move(task));
    container.invalidate(*taskListProvider(projectId));
    co_return taskId;
}

DeskProjectHeaderActions::DeskProjectHeaderActions(Container& container, QString projectId,
                                                   std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    setObjectName(QStringLiteral("projectHeaderActions"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_parts = new TlKeyedChildren(m_row);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The key holds no texts, so a change of language alone would leave it equal and rebuild
        // would return early; emptying it forces the row to be drawn. The watcher has to exist
        // before this is bound.
        m_shownKey.clear();
        m_watcher->rebuild();
    });
}

DeskProjectHeaderActions::~DeskProjectHeaderActions() = default;

void DeskProjectHeaderActions::rebuild() {
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const bool isGuest = user->isGuest;
    const bool shown = detail.hasValue();
    const bool software = shown && detail.value().isSoftware();
    // A change under way wins over the stored value, so the button shows the wanted state before
    // the request has finished.
    const bool subscribed = m_pendingSubscription.value_or(shown && detail.value()->subscribed);
    // Rebuilt only when something the row shows changed.
    const QString key = !shown ? QString()
                               : QStringList{permissions.toString(), QString::number(isGuest), QString::number(software),
                                             QString::number(subscribed), QString::number(m_pendingSubscription.has_value()),
                                             QString::number(m_creating), QString::number(user->owner || user->isAdmin)}
                                     .join(u'|');
    // An empty key is let through although it matches, so the hiding below also happens when
    // m_shownKey has just been emptied.
    if (key == m_shownKey && !key.isEmpty()) return;
    m_shownKey = key;
    // Kept in members because the click handlers are connected once, when a button is made, while
    // the button lives on through later rebuilds; a captured value would be out of date.
    m_shownSubscribed = subscribed;
    m_shownSoftware = software;
    if (!shown) {
        m_parts->clear();
        m_saveTemplate = m_subscribe = m_invite = m_create = nullptr;
        m_more = nullptr;
        hide();  // takes no room while the detail loads or failed
        return;
    }
    // The buttons are kept under their names through every change of what they show, so one holding the
    // focus keeps it; only a button the person may no longer use goes.
    const AppLocalizations& l10n = tlCatalogue(this);
    // Each part is a name, a function that makes the widget and, except for the gap, one that
    // brings it up to date. State that can change belongs in the second, as a kept button is not
    // made again.
    QList<TlKeyedPart> parts;
    bool gapDue = false;
    if (permissions->canSaveAsTemplate) {
        parts.append({QStringLiteral("saveAsTemplate"), [this, &l10n] {
                          TlButton* button = headerButton(l10n.pvhSaveAsTemplate(), kTemplateIcon, TlButtonVariant::secondary);
                          connect(button, &TlButton::clicked, this, [this] {
                              runFor(this, showSaveAsTemplateDialog(this, m_container, m_projectId), [] {});
                          });
                          return button;
                      },
                      [&l10n](QWidget* w) {
                          auto* button = static_cast<TlButton*>(w);
                          button->setText(l10n.pvhSaveAsTemplate());
                          button->setToolTip(l10n.pvhSaveAsTemplateTip());
                      }});
        gapDue = true;
    }
    if (!isGuest) {
        parts.append({QStringLiteral("subscribe"), [this] {
                          TlButton* button = headerButton(QString(), TlIcons::notificationsNone, TlButtonVariant::secondary);
                          connect(button, &TlButton::clicked, this, [this] { toggleSubscribe(m_shownSubscribed); });
                          return button;
                      },
                      [this, &l10n, subscribed](QWidget* w) {
                          auto* button = static_cast<TlButton*>(w);
                          button->setText(subscribed ? l10n.pvhUnsubscribe() : l10n.pvhSubscribe());
                          button->setLeadingIcon(subscribed ? TlIcons::notifications : TlIcons::notificationsNone);
                          button->setToolTip(subscribed ? l10n.pvhUnsubscribeTip() : l10n.pvhSubscribeTip());
                          button->setEnabled(!m_pendingSubscription);
                      }});
        gapDue = true;
    }
    if (permissions->canAddMembers) {
        parts.append({QStringLiteral("invite"), [this, &l10n] {
                          TlButton* button = headerButton(l10n.inviteAction(), kPersonAddIcon, TlButtonVariant::secondary);
                          connect(button, &TlButton::clicked, this, [this] {
                              runFor(this, deskOpenAddProjectMember(this, m_container, m_projectId), [] {});
                          });
                          return button;
                      },
                      [&l10n](QWidget* w) { static_cast<TlButton*>(w)->setText(l10n.inviteAction()); }});
        gapDue = true;
    }
    if (!isGuest && permissions->canCreateTasks) {
        // The gap sets the create button apart from the others, so it is left out when that button
        // comes first.
        if (gapDue) {
            parts.append({QStringLiteral("gap"), [] {
                              auto* gap = new QWidget;
                              gap->setFixedWidth(0);  // with the row's spacing on each side: 8 px more before it
                              return gap;
                          }});
        }
        parts.append({QStringLiteral("createTask"), [this, &l10n] {
                          TlButton* button = headerButton(l10n.pvhCreateTask(), TlIcons::add, TlButtonVariant::primary);
                          connect(button, &TlButton::clicked, this, [this] { createTask(m_shownSoftware); });
                          return button;
                      },
                      [this, &l10n](QWidget* w) {
                          auto* button = static_cast<TlButton*>(w);
                          button->setText(l10n.pvhCreateTask());
                          button->setEnabled(!m_creating);
                          button->setLoading(m_creating);
                      }});
        if (user->owner || user->isAdmin) {
            parts.append({QStringLiteral("moreCreate"), [this, &l10n] {
                              auto* more = new TlIconButton(TlIcons::expandMore, l10n.pvhMoreCreate(), 32);
                              more->setStyle(TlIconButtonStyle::surface);
                              connect(more, &TlIconButton::clicked, this, [this] { openMoreMenu(); });
                              return more;
                          },
                          [&l10n](QWidget* w) {
                              w->setToolTip(l10n.pvhMoreCreate());
                              w->setAccessibleName(l10n.pvhMoreCreate());
                          }});
        }
    }
    // The pointers are looked up again after setParts because it may have added or dropped
    // buttons. Each static_cast relies on the type made under that name above.
    m_parts->setParts(parts);
    m_saveTemplate = static_cast<TlButton*>(m_parts->child(QStringLiteral("saveAsTemplate")));
    m_subscribe = static_cast<TlButton*>(m_parts->child(QStringLiteral("subscribe")));
    m_invite = static_cast<TlButton*>(m_parts->child(QStringLiteral("invite")));
    m_create = static_cast<TlButton*>(m_parts->child(QStringLiteral("createTask")));
    m_more = static_cast<TlIconButton*>(m_parts->child(QStringLiteral("moreCreate")));
    setVisible(!parts.isEmpty());  // a guest's row is empty and takes no room
    m_named.clear();
    // Reads the full texts: the update functions have just written them back, also in a compact
    // row where the button showed none.
    for (TlButton* button : {m_saveTemplate.data(), m_subscribe.data(), m_invite.data(), m_create.data()})
        if (button) m_named.append({button, button->text()});
    // Measured before applyCompact can empty the texts, so it is the width the row needs with its
    // texts even while it is compact.
    m_fullWidth = m_row->sizeHint().width();
    applyCompact();
}

// No rebuild is needed, as m_named still holds each button's full text to hide or put back.
void DeskProjectHeaderActions::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    applyCompact();
}

void DeskProjectHeaderActions::applyCompact() {
    for (const auto& [button, name] : std::as_const(m_named)) {
        if (!button) continue;
        button->setText(m_compact ? QString() : name);
        button->setSemanticLabel(name);
        // A tip of the button's own, as on Subscribe, is left alone. A button without one, such as
        // Invite, gets its name as the tip while compact; that tip equals the name, which is how
        // it is recognised and removed when the text returns.
        if (button->toolTip().isEmpty() || button->toolTip() == name) button->setToolTip(m_compact ? name : QString());
    }
}

void DeskProjectHeaderActions::openMoreMenu() {
    if (!m_more) return;
    const AsyncValue<ProjectDetail> detail = m_container.read(projectDetailProvider(m_projectId));
    const bool software = detail.hasValue() && detail.value().isSoftware();
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(230);
    // Not while a task is being made: a second one could not be told apart from the first when it answers.
    std::function<void()> newTask;
    if (!m_creating) newTask = [this, software] { createTask(software); };
    menu->addItem(TlIcons::add, l10n.pvhNewTask(), std::move(newTask));
    menu->addItem(kFromTemplateIcon, l10n.pvhImportTemplate(), [this] { importTemplate(); });
    menu->addItem(kFromFileIcon, l10n.pvhImportCsv(), [this] { importCsv(); });
    TlPopover::toggle(m_more, menu);
}

// In a software project this opens the issue dialog and leaves m_creating alone; elsewhere it
// makes an untitled task straight away and opens it.
void DeskProjectHeaderActions::createTask(bool software) {
    if (software) {
        runFor(this, deskOpenCreateIssue(this, m_container, m_projectId), [] {});
        return;
    }
    if (m_creating) return;
    // Set before the rebuild, which has the flag in its key and so turns the button off and shows
    // it loading while the request runs.
    m_creating = true;
    m_watcher->rebuild();
    const QString name = tlCatalogue(this).pvhUntitledTask();
    runFor(
        this, createUntitledProjectTask(m_container, m_projectId, name),
        [this](QString taskId) {
            if (m_openTask) m_openTask(taskId);
            // Cleared here and in the failure branch alike; left set in either, the button would
            // stay off and later calls would return at once.
            m_creating = false;
            m_watcher->rebuild();
        },
        [this](const AppException& error) {
            TlMessenger::of(this).error(error);
            m_creating = false;
            m_watcher->rebuild();
        });
}

// Takes the state shown now and asks for its opposite. From not subscribed, m_pendingSubscription
// becomes true, so the button reads Unsubscribe and is off until the answer; then the pending
// value is dropped and the watched detail decides again. After a failure that brings the former
// text back. Without a team member id, or with a change under way, nothing happens.
void DeskProjectHeaderActions::toggleSubscribe(bool current) {
    const AuthUser user = m_container.read(currentUserProvider);
    if (!user->teamMemberId || m_pendingSubscription) return;
    m_pendingSubscription = !current;
    m_watcher->rebuild();
    // Shared by both outcomes and captured by value below, since this local is gone by the time
    // the request ends.
    const auto settled = [this] {
        m_pendingSubscription.reset();
        m_watcher->rebuild();
    };
    runFor(this, setProjectSubscription(m_container, m_projectId, !current), settled,
           [this, settled](const AppException& error) {
               TlMessenger::of(this).error(error);
               settled();
           });
}

void DeskProjectHeaderActions::importTemplate() {
    // Needs no follow-up: the dialog's own write invalidates the task list after importing.
    runFor(this, showImportTaskTemplateDialog(this, m_container, m_projectId), [] {});
}

void DeskProjectHeaderActions::importCsv() {
    runFor(this, deskOpenImportTasks(this, m_container, m_projectId), [this](bool imported) {
        // Reloads just when something was imported; a dialog closed without importing leaves the
        // list as it is.
        if (imported) m_container.invalidate(*taskListProvider(m_projectId));
    });
}

}  // namespace tallowen

#include "moc_project_header_actions.cpp"
