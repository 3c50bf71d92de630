/*
 * Puts the home screen together from one builder function per card and connects the cards to the
 * rest of the app. The builders are handed to HomeScreen, which calls them with the column a card
 * belongs to. Card actions end in the router, the home preferences, the task socket or the task
 * panel at the side. The panel's state is held in m_open, m_siblings and m_panel: openTask stores
 * the task and its neighbours, showPanel replaces the panel to match, and closeTask clears it.
 */
#include "desktop/pages/home/desk_overview_page.h"

#include <QApplication>
#include <QShortcut>
#include <QVBoxLayout>

#include "l10n/gen/app_localizations.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/home/desk_priorities_widget.h"
#include "desktop/pages/home/home_screen.h"
#include "desktop/utils/desk_task_side.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/desk_assigned_by_me_widget.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/desk_mentions_widget.h"
#include "features/home/presentation/desk_progress_donut.h"
#include "features/home/presentation/desk_team_members_widget.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "features/home/presentation/desk_widget_menu.h"
#include "features/home/presentation/home_refresh.h"
#include "features/home/presentation/home_widget_text.h"
#include "features/home/presentation/summary_row.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/time/application/running_timers.h"
#include "features/time/presentation/timer_views.h"
#include "features/todo/presentation/desk_todo_widget.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

namespace {

// The row changes of the my-tasks card, sent over the realtime channel like the task panel's.
QCoro::Task<> sendStatus(Container& container, HomeTask task, StatusOption status) {
    const auto socket = container.read(taskSocketProvider);
    // The team is read when the change is sent, so it is the one active at that moment; with no
    // active team an empty id goes out.
    const QString teamId = container.read(activeTeamIdProvider).value_or(QString());
    co_await socket->setStatus(task->id, status->id, task->parentTaskId, teamId);
}

QCoro::Task<> sendDueDate(Container& container, HomeTask task, std::optional<QDateTime> due) {
    const auto socket = container.read(taskSocketProvider);
    // Only a calendar day is sent, and it is the user's local one: 23:30 UTC on 10 March is
    // already 11 March at UTC+2. No due date is passed on as no day.
    const std::optional<QDate> day = due ? std::optional(due->toLocalTime().date()) : std::nullopt;
    co_await socket->setEndDate(task->id, day, task->parentTaskId);
}

}  // namespace

QWidget* deskTodoCard(Container& container, HomeColumn column, const DeskWidgetMenuActions& menu,
                      std::function<void()> openTodoPage) {
    return new DeskTodoWidget(container, column, std::move(openTodoPage), menu);
}

// Fills in a date picker when the caller has not brought one; a pickDate that is already set stays
// as it is.
QWidget* deskAssignedByMeCard(Container& container, HomeColumn column, const DeskWidgetMenuActions& menu,
                              DeskAssignedByMeActions actions) {
    if (!actions.pickDate) {
        // The result has two layers. An empty outer optional means the sheet was closed without a
        // choice, so nothing should change; a filled outer one carries the choice, whose inner
        // value may itself be empty for no date. The lambda captures nothing and takes its
        // arguments by value, so the coroutine does not depend on the lambda object while the
        // sheet is open.
        actions.pickDate = [](QWidget* context, std::optional<QDateTime> current, QDateTime now,
                              QString title) -> QCoro::Task<std::optional<std::optional<QDateTime>>> {
            const std::optional<DateSheetResult> picked = co_await showDateSheet(context, current, now, title);
            if (!picked) co_return std::nullopt;
            // The explicit outer optional keeps a choice of no date distinct from a cancelled
            // sheet.
            co_return std::optional<std::optional<QDateTime>>(picked->date);
        };
    }
    return new DeskAssignedByMeWidget(container, column, std::move(actions), menu);
}

// The builders capture the page and run whenever HomeScreen makes a card. That works because the
// screen sits in the page's own layout and is destroyed with it.
DeskOverviewPage::DeskOverviewPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    // For cards that open a single task: it names no neighbours, unlike the my-tasks card, which
    // passes its whole list.
    const auto open = [this](const QString& taskId, const QString& projectId) { openTask(taskId, projectId); };
    HomeCardBuilders builders;
    builders.insert(HomeWidgetId::summary, [this](HomeColumn column) -> QWidget* {
        DeskStatCards::Actions actions{menuActions(), [this](HomePeriod period) {
                                           m_container.notifier(homePreferencesProvider).setPeriod(period);
                                       }};
        return new DeskStatCards(m_container, column, std::move(actions));
    });
    builders.insert(HomeWidgetId::myTasks, [this](HomeColumn column) -> QWidget* {
        DeskPrioritiesWidget::Actions actions;
        actions.open = [this](const HomeTask& task) {
            // Stepping follows the card's list as it stands.
            QList<TaskKey> siblings;
            // Read at the click, so the neighbours are those listed then and not when the card was
            // built. If the list has no value the siblings stay empty and the task opens all the
            // same.
            const AsyncValue<HomeTaskPage> list = m_container.read(prioritiesProvider);
            if (const HomeTaskPage* page = list.valueOrNull()) {
                for (const HomeTask& each : page->tasks) siblings.push_back({each->projectId, each->id});
            }
            openTask(task->id, task->projectId, siblings);
        };
        // The two send functions hold the container and not the page, as the sending needs nothing
        // else from it.
        Container& scope = m_container;
        actions.setStatus = [&scope](HomeTask task, StatusOption status) { return sendStatus(scope, task, status); };
        actions.setDueDate = [&scope](HomeTask task, std::optional<QDateTime> due) { return sendDueDate(scope, task, due); };
        actions.go = [this](const QString& location) { go(location); };
        actions.addTask = [this] {
            showQuickAddSheet(this, m_container, {.navigate = [this](const QString& location) { go(location); }});
        };
        return new DeskPrioritiesWidget(m_container, column, std::move(actions), menuActions());
    });
    builders.insert(HomeWidgetId::myProgress, [this](HomeColumn column) -> QWidget* {
        return new DeskProgressDonut(m_container, column, menuActions());
    });
    builders.insert(HomeWidgetId::teamMembers, [this](HomeColumn column) -> QWidget* {
        DeskTeamMembersWidget::Actions actions;
        actions.viewTeam = [this] { go(QStringLiteral("/home/my-team")); };
        const AsyncValue<std::optional<AuthUser>> auth = m_container.read(authControllerProvider);
        const std::optional<AuthUser>* user = auth.valueOrNull();
        // Three things are tested in turn: the sign-in state has a value, that value holds a user,
        // and the user is an owner or an admin. The order matters, as each test makes the next
        // dereference valid. Otherwise invite stays unset. The check runs when the card is built.
        if (user && *user && ((**user)->owner || (**user)->isAdmin)) {
            actions.invite = [this] { showInviteTeamDialog(this, m_container); };
        }
        return new DeskTeamMembersWidget(m_container, column, std::move(actions), menuActions());
    });
    builders.insert(HomeWidgetId::todo, [this](HomeColumn column) {
        return deskTodoCard(m_container, column, menuActions(), [this] { go(QStringLiteral("/home/todo")); });
    });
    builders.insert(HomeWidgetId::continueWork, [this, open](HomeColumn column) -> QWidget* {
        DeskContinueActions actions;
        actions.openTask = open;
        actions.go = [this](const QString& location) { go(location); };
        actions.openProjectsPage = [this](const QString& pageId) { go(QStringLiteral("/projects/") + pageId); };
        actions.addTask = [this] {
            showQuickAddSheet(this, m_container, {.navigate = [this](const QString& location) { go(location); }});
        };
        return new DeskContinueWidget(m_container, column, std::move(actions), menuActions());
    });
    builders.insert(HomeWidgetId::assignedByMe, [this, open](HomeColumn column) {
        DeskAssignedByMeActions actions;
        actions.openTask = open;
        actions.navigate = [this](const QString& location) { go(location); };
        actions.assignNew = [this] {
            showQuickAddSheet(this, m_container, {.navigate = [this](const QString& location) { go(location); }});
        };
        return deskAssignedByMeCard(m_container, column, menuActions(), std::move(actions));
    });
    builders.insert(HomeWidgetId::mentions, [this, open](HomeColumn column) -> QWidget* {
        return new DeskMentionsWidget(m_container, column, open, menuActions());
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The map is moved away here, so a builder inserted after this line would not reach the
    // screen.
    m_screen = new HomeScreen(container, std::move(builders));
    column->addWidget(m_screen);
    // The running timers above the cards.
    m_screen->timerSlot()->layout()->addWidget(new RunningTimerHero(container, [this](const QString& location) { go(location); }));

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the focus is in this page or one of its children, so the same keys
        // pressed elsewhere in the window do not refresh it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { refresh(); });
    }
}

DeskOverviewPage::~DeskOverviewPage() {
    // The panel's callbacks call into this page, so the panel has to go while the page's members
    // still exist. It is deleted at once and not with deleteLater; the guarded pointer is null if
    // the panel is already gone, and deleting null does nothing.
    delete m_panel.data();
}

// Both actions read the layout when they are used, not when the menu is made, so changes made in
// between are kept. They then store the altered copy through the preferences notifier. A moved
// card goes to position 0 of its target column.
DeskWidgetMenuActions DeskOverviewPage::menuActions() {
    Container& container = m_container;
    DeskWidgetMenuActions actions;
    actions.moveTo = [&container](HomeWidgetId id, HomeColumn target) {
        const HomeLayout layout = container.read(homePreferencesProvider).layout();
        container.notifier(homePreferencesProvider).setLayout(layout.moveTo(id, target, 0));
    };
    actions.remove = [&container](HomeWidgetId id) {
        const HomeLayout layout = container.read(homePreferencesProvider).layout();
        container.notifier(homePreferencesProvider).setLayout(layout.remove(id));
    };
    return actions;
}

void DeskOverviewPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

// Renews the cards' data and the running timers, then follows the home tasks to learn when the
// refresh is over. m_refreshing thus reflects that one list and not the other cards.
void DeskOverviewPage::refresh() {
    refreshHomeWidgets(m_container);
    m_container.invalidate(runningTimersProvider);  // the running-timer card above the cards
    m_refreshing = true;
    m_refreshWatch = m_container.listen(
        homeTasksProvider,
        [this](const AsyncValue<QList<HomeTask>>*, const AsyncValue<QList<HomeTask>>& now) {
            // Updates that are still loading are skipped; the first other one, a value or an
            // error, clears the flag and ends the subscription.
            if (now.isLoading()) return;
            m_refreshing = false;
            m_refreshWatch.cancel();
        },
        true);
}

// Task and neighbours are stored first because showPanel reads them from the members. The panel's
// own step callback also comes through here, passing m_siblings back, so the list survives from
// one step to the next.
void DeskOverviewPage::openTask(const QString& taskId, const QString& projectId, const QList<TaskKey>& siblings) {
    m_open = TaskKey{projectId, taskId};
    m_siblings = siblings;
    showPanel();
}

void DeskOverviewPage::closeTask() {
    m_open.reset();
    // The close request can come from the panel itself, so deletion waits for the event loop
    // instead of destroying the panel in the middle of its own callback. m_panel is cleared right
    // away, so later code does not take the old panel for the current one.
    if (m_panel) m_panel->deleteLater();
    m_panel = nullptr;
}

// Makes a new panel for every task and never refills the old one. Stepping from one task to the
// next schedules the first panel for deletion and puts another in its place; with no open task the
// method stops after the removal.
void DeskOverviewPage::showPanel() {
    if (m_panel) m_panel->deleteLater();
    m_panel = nullptr;
    if (!m_open) return;
    const TaskKey key = *m_open;
    m_panel = showDeskTaskSide(
                  this, m_container,
                  {.task = key,
                   .steps = m_siblings,
                   .open = [this](const TaskKey& target) { openTask(target.taskId, target.projectId, m_siblings); },
                   .close = [this] { closeTask(); }})
                  .side;
}

}  // namespace tallowen

#include "moc_desk_overview_page.cpp"
