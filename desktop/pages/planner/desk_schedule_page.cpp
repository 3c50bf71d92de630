/*
 * Shows the team's schedule: a heading, a toolbar of period, zoom and filter controls, and a grid
 * of planned tasks by member and day. The start day, zoom and selections held by the page are
 * turned into a task query, and rebuild() reads the providers, fills the filters and hands the
 * grid its input, or puts a state view in its place. Changes from the grid go to the planner API
 * or the task socket, after which the tasks of the query concerned are invalidated. The toolbar
 * must exist before rebuild() fills its filters, and query() must build the same query as
 * rebuild() for an invalidation to reach the tasks on show.
 */
#include "desktop/pages/planner/desk_schedule_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>

#include "core/state/clock_provider.h"
#include "core/state/family.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/planner/planner_add_task_dialog.h"
#include "desktop/pages/planner/schedule_chip.h"
#include "desktop/pages/planner/schedule_grid.h"
#include "desktop/pages/planner/schedule_settings_dialog.h"
#include "desktop/widgets/time_chart/timeline_charts.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "features/home/data/home_api.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/application/planner_task_move.h"
#include "features/planner/application/schedule_weekends.h"
#include "features/planner/data/planner_api.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/projects_api.h"
#include "features/tasks/data/task_socket.h"
#include "desktop/pages/planner/planner_heading.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The key of the project lookup: the three selections, each sorted and joined.
struct ScheduleProjectKey {
    QString clients;
    QString priorities;
    QString statuses;
    // Equality and qHash cover the same three texts, so equal selections lead to one lookup. A
    // further field has to go into both the struct and the hash.
    bool operator==(const ScheduleProjectKey&) const = default;
    friend size_t qHash(const ScheduleProjectKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.clients, k.priorities, k.statuses);
    }
};

// The ids of the projects (first page of 999) with the chosen clients, priorities and statuses.
const FutureProviderFamily<QSet<QString>, ScheduleProjectKey> scheduleProjectsProvider(
    [](Ref ref, ScheduleProjectKey key) -> QCoro::Task<QSet<QString>> {
        const auto api = ref.watch(projectsApiProvider);
        ProjectListQueryFields f;
        f.filter = ProjectFilter::all;
        f.isDescending = false;
        f.view = ProjectListView::list;
        f.groupBy = ProjectGroupBy::priority;
        f.page = 1;
        f.size = 999;
        // Takes a joined text apart again. A QSet has no fixed order, so the ids are sorted to
        // give the same request for the same selection.
        const auto sorted = [](const QString& joined) {
            const QSet<QString> split = scheduleSplit(joined);
            QList<QString> ids(split.begin(), split.end());
            std::sort(ids.begin(), ids.end());
            return TextSet::from(ids);
        };
        f.statusIds = sorted(key.statuses);
        f.priorityIds = sorted(key.priorities);
        f.clientIds = sorted(key.clients);
        const ProjectPage page = co_await api->page(ProjectListQuery(std::move(f)));
        QSet<QString> ids;
        for (const Project& p : page->items) ids.insert(p->id);
        co_return ids;
    },
    ProviderOptions{.name = "scheduleProjectsProvider"});

// Member id to job title, for members who have one (first page of 999).
const FutureProvider<QHash<QString, QString>> scheduleRolesProvider(
    [](Ref ref) -> QCoro::Task<QHash<QString, QString>> {
        const auto api = ref.watch(homeApiProvider);
        const TeamPage page = co_await api->teamMembers(999);
        QHash<QString, QString> roles;
        for (const TeamPerson& person : page.people) {
            // Members with a missing or empty title are left out, so the role filter built from
            // these values gets no blank option.
            if (person.jobTitle && !person.jobTitle->isEmpty()) roles.insert(person.id, *person.jobTitle);
        }
        co_return roles;
    },
    ProviderOptions{.name = "scheduleRolesProvider"});

QDate scheduleToday(Container& container) {
    return localToday(*container.read(clockProvider));
}

QString scheduleZoomLabel(const AppLocalizations& l10n, ScheduleZoom zoom) {
    switch (zoom) {
        case ScheduleZoom::days: return l10n.deskSchZoomDays();
        case ScheduleZoom::weeks: return l10n.deskSchZoomWeeks();
        case ScheduleZoom::months: return l10n.deskSchZoomMonths();
    }
    // Reached only by a value outside the three zooms, which a cast from an int could produce.
    return {};
}

}  // namespace

DeskSchedulePage::DeskSchedulePage(Container& container, ScheduleAddTask addTaskDialog, QWidget* parent)
    : QWidget(parent), m_container(container), m_addTask(std::move(addTaskDialog)),
      m_start(scheduleToday(container)) {
    // m_start first holds plain today; here it becomes the first day shown for the zoom, the
    // weekend choice and the working days, just as goToday() does it later.
    m_start = scheduleTodayStart(m_start, m_zoom, container.read(plannerShowWeekendsProvider), m_settings.workingDays);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(0);

    const PlannerHeading heading = plannerHeading(column, &TlColors::text2, this, [this] { refresh(); });
    TlLabel* title = heading.title;
    TlLabel* subtitle = heading.subtitle;
    TlIconButton* refreshButton = heading.refresh;
    auto* settingsButton = new TlIconButton(TlIcons::settings, QString(), 32);
    connect(settingsButton, &TlIconButton::clicked, this, [this] { editSettings(); });
    // Kept because rebuildHeader() chains the Tab order of the toolbar from this button.
    m_settingsButton = settingsButton;
    heading.line->addWidget(settingsButton, 0, Qt::AlignTop);
    column->addSpacing(14);

    m_controls = new QWidget;
    // The layout installs itself on m_controls. rebuildHeader() casts that layout to TlWrapLayout
    // without a check, so the type here and there must stay the same.
    new TlWrapLayout(m_controls, 8, 8);
    column->addWidget(m_controls);
    column->addSpacing(14);
    column->addWidget(new TimelineDivider);

    m_content = new QWidget;
    ScheduleGridActions actions;
    // The grid reports only the member's id, so the name for the notice is looked up in the last
    // loaded members; it stays empty if the id is not among them. The query is taken at the moment
    // of the drop, so a later step to another period does not change which tasks are reloaded.
    actions.move = [this](const ScheduleDrag& drag, const QString& member, QDate day) {
        QString name;
        for (const PlannerMember& m : m_members) {
            if (m.id == member) name = m.name;
        }
        moveChip(QPointer(this), query(), drag, member, name, day);
    };
    actions.resize = [this](const PlannerTask& task, int s, int e) { resize(task, s, e); };
    actions.changeDates = [this](const PlannerTask& task) { changeDates(task); };
    actions.estimate = [this](const PlannerTask& task, double minutes) { saveEstimate(task, minutes); };
    actions.openTask = [this](const PlannerTask& task) { openTask(task); };
    actions.addTask = [this](QDate day, const QString& member) { addTask(day, member); };
    m_grid = new ScheduleGrid(std::move(actions));
    m_state = new TlStateLayout(m_content, m_grid);
    column->addWidget(m_content, 1);

    tlBindTexts(this, [this, title, subtitle, refreshButton, settingsButton](const AppLocalizations& l10n) {
        title->setText(l10n.deskSchedule());
        subtitle->setText(l10n.deskSchSubtitle());
        refreshButton->setToolTip(l10n.iccRefresh());
        refreshButton->setAccessibleName(l10n.iccRefresh());
        settingsButton->setToolTip(l10n.deskSchSettingsTitle());
        settingsButton->setAccessibleName(l10n.deskSchSettingsTitle());
        m_grid->setAccessibleName(l10n.deskSchedule());
        m_grid->cells()->setAccessibleName(l10n.deskSchedule());
        rebuildHeader();
        // The watcher is made after this binding, so a run before that sets the texts alone. Later
        // runs, as on a change of language, also rebuild the body, whose option names and state
        // views are translated too.
        if (m_watcher) m_watcher->rebuild();
    });
    // Made last, since rebuild() uses the grid, the state layout and the controls set up above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskSchedulePage::~DeskSchedulePage() {
    // The watcher's callback runs rebuild(), which uses this class's members, so it is deleted
    // while they still exist. The null then makes the tests of m_watcher in the other methods skip
    // it.
    delete m_watcher;
    m_watcher = nullptr;
}

ScheduleGrid* DeskSchedulePage::grid() const {
    // Null while a loading, error or empty view stands in the grid's place, although the grid
    // itself lives on.
    return m_grid && !m_state->stateView() ? m_grid : nullptr;
}

void DeskSchedulePage::setZoom(ScheduleZoom zoom) {
    // The start day is kept, so the new zoom spans from the same first day. The header needs its
    // own call because rebuild() refreshes it only when the filters have not been made yet.
    m_zoom = zoom;
    rebuildHeader();
    if (m_watcher) m_watcher->rebuild();
}

void DeskSchedulePage::setSelections(const ScheduleSelections& selections) {
    m_selections = selections;
    rebuildHeader();
    if (m_watcher) m_watcher->rebuild();
}

void DeskSchedulePage::shift(int n) {
    // The step is counted in units of the current zoom; the arrow buttons pass -1 and 1.
    m_start = scheduleShift(m_start, m_zoom, n);
    rebuildHeader();
    if (m_watcher) m_watcher->rebuild();
}

void DeskSchedulePage::goToday() {
    m_start = scheduleTodayStart(scheduleToday(m_container), m_zoom, m_container.read(plannerShowWeekendsProvider),
                                 m_settings.workingDays);
    rebuildHeader();
    if (m_watcher) m_watcher->rebuild();
}

QString DeskSchedulePage::rangeLabel() const {
    const QLocale locale = tlLocale(this);
    // The last day is inclusive, hence the minus one: 7 days from 29 March end on 4 April. The
    // months then differ, so both are named, with the year taken from the last day; 7 days from 3
    // March stay within one month and give its full name and year.
    const QDate last = m_start.addDays(scheduleZoomSpec(m_zoom).days - 1);
    if (m_start.month() == last.month()) return formatDateSkeleton(m_start, "yMMMM", locale);
    return formatDateSkeleton(m_start, "MMM", locale) + QStringLiteral(" – ") + formatDateSkeleton(last, "yMMM", locale);
}

PlannerQuery DeskSchedulePage::query() const {
    std::optional<QSet<QString>> projects;
    // Mirrors the steps of rebuild() but reads instead of watching, so calling it adds no
    // dependency. The project set stays unset when no filter needs the lookup and also while the
    // lookup has no value.
    if (m_selections.projectFilters()) {
        const ScheduleProjectKey key{scheduleJoined(m_selections.clients), scheduleJoined(m_selections.priorities),
                                     scheduleJoined(m_selections.statuses)};
        const AsyncValue<QSet<QString>> set = m_container.read(*scheduleProjectsProvider(key));
        if (set.hasValue()) projects = set.value();
    }
    return scheduleQuery(m_start, m_zoom, m_selections, projects);
}

void DeskSchedulePage::refresh() {
    // Drops the members and the task and capacity results of every query, not just of the period
    // on show, so stepping to another period afterwards loads afresh too. The retry of a failed
    // member load also comes here.
    m_container.invalidate(plannerMembersProvider);
    m_container.invalidateFamily(&plannerTasksProvider);
    m_container.invalidateFamily(&plannerCapacityProvider);
}

void DeskSchedulePage::invalidateTasks() {
    // Narrower than refresh(): only the tasks of the current period and filters are reloaded after
    // an edit.
    m_container.invalidate(*plannerTasksProvider(query()));
}

void DeskSchedulePage::editSettings() {
    tlOpenDeskDialog(this, new ScheduleSettingsDialog(m_container, m_settings));
}

void DeskSchedulePage::openTask(const PlannerTask& task) {
    // Both ids become parts of the route, so the call does nothing when either fails the check.
    if (!Routes::isSafeId(task.projectId) || !Routes::isSafeId(task.id)) return;
    m_container.read(deskRouterProvider)->go(Routes::task(task.projectId, task.id));
}

void DeskSchedulePage::addTask(QDate day, const QString& memberId) {
    // A dialog function given to the constructor takes precedence over the planner's own. Both get
    // a callback holding a QPointer, because the page may be gone by the time the task is created.
    if (!m_addTask) {
        // The planner's add-task dialog, as on the workload page.
        showPlannerAddTask(this, m_container, day, memberId, [page = QPointer(this)] {
            if (page) page->invalidateTasks();
        });
        return;
    }
    m_addTask(this, day, memberId, [page = QPointer(this)] {
        if (page) page->invalidateTasks();
    });
}

QCoro::Task<void> DeskSchedulePage::moveChip(QPointer<DeskSchedulePage> page, PlannerQuery query, ScheduleDrag drag,
                                             QString targetMember, QString targetName, QDate targetDay) {
    // The page is used only up to the first co_await, since it may be closed while the request
    // runs. What is needed later (container, messenger, texts, locale) is fetched now, and the
    // arguments are taken by value so that the coroutine owns them.
    if (!page) co_return;
    Container& container = page->m_container;
    const TlMessenger messenger = TlMessenger::of(page);
    const auto l10n = tlCatalogueHandle(page);
    const QLocale locale = tlLocale(page);
    // Compares where the drag began with where it ended and yields the new dates, the new member
    // or both. The notice below names the member if that changed and otherwise the day.
    const ScheduleMovePlan plan = scheduleMovePlan(drag.task, drag.day, drag.memberId, targetDay, targetMember);
    PlannerUndo undo;
    try {
        const PlannerTaskMove move(container.read(plannerApiProvider), container.read(taskSocketProvider),
                                   container.read(currentUserProvider));
        undo = co_await move.apply(drag.task, plan.dates, plan.member);
    } catch (const CancelledException&) {
        // Cancellation is passed on to the caller and raises no notice, unlike a failed request.
        throw;
    } catch (const AppException& error) {
        // After a failure nothing is invalidated and no undo is offered.
        messenger.error(error);
        co_return;
    }
    // Uses the query captured at the drop rather than the page's current one, which may have
    // changed or gone with the page.
    container.invalidate(*plannerTasksProvider(query));
    const QString text = plan.member ? l10n->deskSchMovedTo(drag.task.name, targetName)
                                     : l10n->deskSchMovedToDay(drag.task.name, formatDateSkeleton(targetDay, "MMMd", locale));
    // The undo action can run long after this coroutine has ended, so it captures a pointer to the
    // container and copies of the rest, but nothing of the page.
    Container* root = &container;
    messenger.show(text, {.kind = TlNoticeKind::success,
                          .actionLabel = l10n->undo(),
                          .onAction = [root, undo, query, messenger] {
                              // Undo runs on the messenger's host instead of the page, so it does
                              // not depend on the page still being open. On success it reloads the
                              // query the move was made in.
                              runFor(messenger.host(), undo(), [root, query] { root->invalidate(*plannerTasksProvider(query)); },
                                     [messenger](const AppException& error) { messenger.error(error); });
                          }});
}

void DeskSchedulePage::resize(const PlannerTask& task, int startDays, int endDays) {
    const auto dates = scheduleResized(task, startDays, endDays);
    // An empty result means there are no dates to save, so no request is sent and no notice
    // appears.
    if (!dates) return;
    const TlMessenger messenger = TlMessenger::of(this);
    const auto l10n = tlCatalogueHandle(this);
    runFor(this, m_container.read(plannerApiProvider)->setTaskDates(task.id, dates->first, dates->second),
           [this, messenger, l10n] {
               invalidateTasks();
               messenger.success(l10n->deskSchDatesSaved());
           },
           [messenger](const AppException& error) { messenger.error(error); });
}

void DeskSchedulePage::changeDates(const PlannerTask& task) {
    const QDate start = QDate::fromString(task.start.value_or(QString()), Qt::ISODate);
    const QDate end = QDate::fromString(task.end.value_or(QString()), Qt::ISODate);
    // A missing or unreadable date parses to an invalid QDate. The picker is preset only when both
    // ends are valid, so a task with just a start date opens it without a range.
    const bool both = start.isValid() && end.isValid();
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), both ? std::optional(start) : std::nullopt,
                                         both ? std::optional(end) : std::nullopt);
    auto* dialog = new TlDialog(tlCatalogue(this).deskSchDatesTitle(), {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    // The route carries the answer: accepting closes it with two ISO dates, cancelling closes it
    // without a result. Saving is left to the closed handler below.
    connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& from, const QDate& to) {
        route->close(QStringList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    });
    connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // The id is copied because the task is only a reference, which need not last until the dialog
    // closes.
    const QString id = task.id;
    connect(route, &TlOverlayRoute::closed, this, [this, id](const QVariant& result) {
        const QStringList days = result.toStringList();
        // A cancelled dialog gives an empty list, so only an accepted range goes on to be saved.
        if (days.size() != 2) return;
        const TlMessenger messenger = TlMessenger::of(this);
        const auto l10n = tlCatalogueHandle(this);
        runFor(this, m_container.read(plannerApiProvider)->setTaskDates(id, days.at(0), days.at(1)),
               [this, messenger, l10n] {
                   invalidateTasks();
                   messenger.success(l10n->deskSchDatesSaved());
               },
               [messenger](const AppException& error) { messenger.error(error); });
    });
    picker->setFocus(Qt::OtherFocusReason);
}

void DeskSchedulePage::saveEstimate(const PlannerTask& task, double minutes) {
    const TlMessenger messenger = TlMessenger::of(this);
    const auto l10n = tlCatalogueHandle(this);
    // The fraction of a minute is cut off before the conversion: 90.7 minutes become 90 and are
    // sent as 5400 seconds.
    const auto seconds = std::chrono::seconds(qint64(minutes) * 60);
    runFor(this, m_container.read(taskSocketProvider)->setEstimate(task.id, seconds, task.parentTaskId),
           [this, messenger, l10n] {
               invalidateTasks();
               messenger.success(l10n->estSaved());
           },
           [messenger](const AppException& error) { messenger.error(error); });
}

QWidget* DeskSchedulePage::stateView() const {
    return m_state->stateView();
}

void DeskSchedulePage::setStateView(QWidget* view) {
    // Null stands for the grid. Passing what is already shown, including null while the grid is
    // visible, changes nothing.
    if (m_state->stateView() == view) return;
    if (view) {
        m_state->showState(view);
    } else {
        m_state->showMain();
    }
}

// The controls are made once; a step, a zoom or a language hands them their new texts and values, so the
// control just pressed keeps the focus and an open filter menu stays open.
void DeskSchedulePage::rebuildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* wrap = static_cast<TlWrapLayout*>(m_controls->layout());
    using Field = QSet<QString> ScheduleSelections::*;
    // The order here is the order of m_filters, and the titles below as well as the indexes and
    // the selected list in rebuild() rely on it. The flag marks the filters whose change also
    // clears the chosen projects: picking a client drops them, picking a role keeps them.
    static const QList<std::pair<Field, bool>> fields{
        {&ScheduleSelections::members, false},  {&ScheduleSelections::projects, false},
        {&ScheduleSelections::roles, false},    {&ScheduleSelections::clients, true},
        {&ScheduleSelections::statuses, true},  {&ScheduleSelections::priorities, true},
        {&ScheduleSelections::levels, false}};
    // The first button doubles as the mark that the controls exist; later calls skip to the texts
    // and values below.
    if (!m_previous) {
        m_previous = new TlIconButton(TlIcons::chevronLeft, QString(), 32);
        connect(m_previous, &TlIconButton::clicked, this, [this] { shift(-1); });
        wrap->addWidget(m_previous);
        m_today = new TlButton(QString(), TlButtonVariant::secondary);
        m_today->setCompact(true);
        m_today->setMinimumButtonHeight(32);
        connect(m_today, &TlButton::clicked, this, [this] { goToday(); });
        wrap->addWidget(m_today);
        m_next = new TlIconButton(TlIcons::chevronRight, QString(), 32);
        connect(m_next, &TlIconButton::clicked, this, [this] { shift(1); });
        wrap->addWidget(m_next);
        m_range = new TlLabel;
        m_range->setFixedStyle(tlTextRoles().heading.withHeight(1.2), &TlColors::text);
        m_range->setMinimumHeight(32);
        wrap->addWidget(m_range);
        QList<QVariant> zooms{int(ScheduleZoom::days), int(ScheduleZoom::weeks), int(ScheduleZoom::months)};
        m_zoomSwitch = new DeskSegmented(zooms, int(m_zoom), [this](const QVariant& v) {
            return scheduleZoomLabel(tlCatalogue(this), ScheduleZoom(v.toInt()));
        });
        connect(m_zoomSwitch, &DeskSegmented::changed, this, [this](const QVariant& v) {
            const ScheduleZoom zoom = ScheduleZoom(v.toInt());
            // Queued so that the switch finishes its own signal first, since setZoom() leads back
            // here and sets the switch's selection.
            QMetaObject::invokeMethod(this, [this, zoom] { setZoom(zoom); }, Qt::QueuedConnection);
        });
        wrap->addWidget(m_zoomSwitch);
        for (const auto& [field, clearsProjects] : fields) {
            auto* f = new DeskMultiFilter(QString(), m_selections.*field, {});
            connect(f, &DeskMultiFilter::changed, this, [this, field = field, clearsProjects = clearsProjects](const QSet<QString>& keys) {
                // Works on a copy, so the keys and the cleared projects reach m_selections in one
                // assignment.
                ScheduleSelections next = m_selections;
                next.*field = keys;
                if (clearsProjects) next.projects.clear();
                m_selections = next;
                // The open menu stays; only the body and the other filters follow.
                if (m_watcher) m_watcher->rebuild();
            });
            wrap->addWidget(f);
            m_filters.append(f);
        }
        // The controls are made after the grid: Tab still reaches them between the head and the grid, in the
        // order they are shown.
        QList<QWidget*> controls;
        // Follows the layout's order, so a control added above joins the Tab order by itself.
        // Layout items without a widget are skipped.
        for (int i = 0; i < wrap->count(); ++i)
            if (QWidget* control = wrap->itemAt(i)->widget()) controls << control;
        tlChainTabStops(m_settingsButton, controls);
    }
    m_previous->setToolTip(l10n.deskPrevious());
    m_previous->setAccessibleName(l10n.deskPrevious());
    m_today->setText(l10n.today());
    m_next->setToolTip(l10n.deskNext());
    m_next->setAccessibleName(l10n.deskNext());
    m_range->setText(rangeLabel());
    m_zoomSwitch->setSelected(int(m_zoom));
    const QList<QAbstractButton*> segments = m_zoomSwitch->segments();
    // The segment's index is cast to the zoom, so the enumerators must count up from 0 in the
    // order in which the switch lists them.
    for (int i = 0; i < segments.size(); ++i) segments.at(i)->setText(scheduleZoomLabel(l10n, ScheduleZoom(i)));
    const QStringList titles{l10n.deskPfColMembers(), l10n.anFilterProjects(), l10n.deskFuColRole(), l10n.deskColClient(),
                             l10n.status(),           l10n.priority(),         l10n.deskWlUtilization()};
    for (int i = 0; i < m_filters.size(); ++i) {
        m_filters.at(i)->setTitle(titles.at(i));
        // Set only on a real difference, which leaves a filter that already agrees undisturbed.
        if (m_filters.at(i)->selected() != m_selections.*(fields.at(i).first))
            m_filters.at(i)->setSelected(m_selections.*(fields.at(i).first));
    }
    // The utilisation filter comes last and has fixed options, so only their texts change with the
    // language. rebuild() fills the other six from loaded data.
    m_filters.last()->setOptions(
        {{std::nullopt, QStringLiteral("available"), l10n.deskWlUtilAvailable(), &TlColors::green},
         {std::nullopt, QStringLiteral("near"), l10n.deskWlUtilNear(), &TlColors::amber},
         {std::nullopt, QStringLiteral("over"), l10n.deskWlUtilOver(), &TlColors::red}});
}

void DeskSchedulePage::rebuild() {
    // The options below are set by index, so the filters have to exist first.
    if (m_filters.isEmpty()) rebuildHeader();
    // The value is not used; watching it is what ties the live updates to this page.
    m_watcher->watch(plannerLiveUpdatesProvider);
    const AppLocalizations& l10n = tlCatalogue(this);

    const AsyncValue<PlannerSettings> settings = m_watcher->watch(plannerSettingsProvider);
    // Fallback while the settings are loading or if they failed, so the grid does not have to wait
    // for them.
    m_settings = settings.hasValue() ? settings.value() : PlannerSettings{8.0, defaultWorkingDays()};
    const bool showWeekends = m_watcher->watch(plannerShowWeekendsProvider);

    // The filters' options.
    const AsyncValue<QList<PlannerMember>> members = m_watcher->watch(plannerMembersProvider);
    const AsyncValue<QHash<QString, QString>> roles = m_watcher->watch(scheduleRolesProvider);
    QList<DeskFilterOption> options;
    if (members.hasValue()) {
        for (const PlannerMember& m : members.value()) options.append({std::nullopt, m.id, m.name});
    }
    // Options are set before the early returns below, so the filters fill up even while the grid
    // has nothing to show. A source without a value gives an empty list.
    m_filters.at(0)->setOptions(options);
    options.clear();
    if (const auto projects = m_watcher->watch(calendarProjectsProvider); projects.hasValue()) {
        for (const auto& p : projects.value()) options.append({std::nullopt, p->id, p->name});
    }
    m_filters.at(1)->setOptions(options);
    options.clear();
    if (roles.hasValue()) {
        // The set merges equal titles, so two members with the title Designer give one option.
        // Sets have no order, hence the sort; the title itself serves as the key.
        QList<QString> titles = QSet<QString>(roles.value().begin(), roles.value().end()).values();
        std::sort(titles.begin(), titles.end());
        for (const QString& t : titles) options.append({std::nullopt, t, t});
    }
    m_filters.at(2)->setOptions(options);
    options.clear();
    if (const auto clients = m_watcher->watch(calendarClientsProvider); clients.hasValue()) {
        for (const auto& client : clients.value()) options.append({std::nullopt, client.id, client.name});
    }
    m_filters.at(3)->setOptions(options);
    options.clear();
    if (const auto statuses = m_watcher->watch(projectStatusesProvider); statuses.hasValue()) {
        for (const auto& s : statuses.value())
            options.append({colorFromHex(s->colorCode.value_or(QString())), s->id, deskProjectStatusText(tlCatalogue(this), s->name)});
    }
    m_filters.at(4)->setOptions(options);
    options.clear();
    if (const auto priorities = m_watcher->watch(projectPrioritiesProvider); priorities.hasValue()) {
        for (const auto& p : priorities.value())
            options.append({colorFromHex(p->colorCode.value_or(QString())), p->id, priorityLabel(tlCatalogue(this), p->name)});
    }
    m_filters.at(5)->setOptions(options);
    const QList<QSet<QString>> selected{m_selections.members,  m_selections.projects, m_selections.roles,
                                        m_selections.clients,  m_selections.statuses, m_selections.priorities,
                                        m_selections.levels};
    // Selections go in after the options and in the order of m_filters. This is also how a project
    // filter cleared by a client choice gets to show it.
    for (int i = 0; i < m_filters.size(); ++i) m_filters.at(i)->setSelected(selected.at(i));

    // An error counts only when there is no value. If a reload fails while earlier members are
    // still held, the page goes on with those.
    if (members.hasError() && !members.hasValue()) {
        auto* error = new TlErrorState(members.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { refresh(); });
        setStateView(error);
        return;
    }
    if (!members.hasValue()) {
        // A skeleton already on show is kept, so repeated rebuilds during loading do not replace
        // it each time.
        if (!qobject_cast<TlSkeletonList*>(m_state->stateView())) setStateView(new TlSkeletonList(8));
        return;
    }
    std::optional<QSet<QString>> projectSet;
    // The lookup is watched only when the selections call for it; otherwise the set stays unset,
    // which differs from an empty set, meaning that no project matched.
    if (m_selections.projectFilters()) {
        const ScheduleProjectKey key{scheduleJoined(m_selections.clients), scheduleJoined(m_selections.priorities),
                                     scheduleJoined(m_selections.statuses)};
        const AsyncValue<QSet<QString>> set = m_watcher->watch(scheduleProjectsProvider(key));
        if (set.hasError() && !set.hasValue()) {
            auto* error = new TlErrorState(set.error(), true);
            // Retry repeats just the lookup with this key; members and tasks are left as they are.
            connect(error, &TlErrorState::retry, this, [this, key] { m_container.invalidate(*scheduleProjectsProvider(key)); });
            setStateView(error);
            return;
        }
        if (!set.hasValue()) {
            if (!qobject_cast<TlSkeletonList*>(m_state->stateView())) setStateView(new TlSkeletonList(8));
            return;
        }
        projectSet = set.value();
    }
    // Keeps all members, not only those the filters let through, for the name lookup when a chip
    // is dropped.
    m_members = members.value();
    const QList<PlannerMember> shown = scheduleMembersShown(members.value(), m_selections,
                                                            roles.hasValue() ? roles.value() : QHash<QString, QString>(),
                                                            projectSet);
    // Must be built from the same parts as in query(), or an edit would invalidate a different
    // query from the one watched here.
    const PlannerQuery q = scheduleQuery(m_start, m_zoom, m_selections, projectSet);
    const AsyncValue<QList<PlannerTask>> tasks = m_watcher->watch(plannerTasksProvider(q));
    const AsyncValue<PlannerCapacity> capacity = m_watcher->watch(plannerCapacityProvider(q));
    // Only failed tasks replace the grid. Capacity that fails or is still loading falls back to an
    // empty value below, and tasks still loading leave the grid without chips instead of showing a
    // skeleton.
    if (tasks.hasError() && !tasks.hasValue()) {
        auto* error = new TlErrorState(tasks.error(), true);
        connect(error, &TlErrorState::retry, this, [this, q] { m_container.invalidate(*plannerTasksProvider(q)); });
        setStateView(error);
        return;
    }
    ScheduleGridInput input;
    input.start = m_start;
    input.zoom = m_zoom;
    input.settings = m_settings;
    input.members = shown;
    input.levels = m_selections.levels;
    input.tasks = tasks.hasValue() ? tasks.value() : QList<PlannerTask>();
    input.capacity = capacity.hasValue() ? capacity.value() : PlannerCapacity();
    input.showWeekends = showWeekends;
    input.today = scheduleToday(m_container);
    m_grid->setInput(input);
    // The rows follow from the input just set, so this test has to come after setInput(). An empty
    // view already on show is kept.
    if (m_grid->rows().isEmpty()) {
        if (!qobject_cast<TlEmptyState*>(m_state->stateView())) {
            setStateView(new TlEmptyState(l10n.deskSchEmptyTitle(),
                                          {.message = l10n.deskSchEmptyBody(), .icon = TlIcon{0xe7ef}, .compact = true}));
        }
        return;
    }
    // Reached only with rows to show: takes away any loading, error or empty view and brings the
    // grid back.
    setStateView(nullptr);
}

}  // namespace tallowen

#include "moc_desk_schedule_page.cpp"
