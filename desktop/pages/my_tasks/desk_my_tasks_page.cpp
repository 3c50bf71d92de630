#include "desktop/pages/my_tasks/desk_my_tasks_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/clock.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_task_side.h"
#include "desktop/widgets/desk_table_frame.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/home_task_cells.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr MyTasksView kViews[] = {MyTasksView::everything, MyTasksView::assignedToMe, MyTasksView::assignedByMe,
                                  MyTasksView::overdue,    MyTasksView::unassigned,   MyTasksView::noDueDate};

QString viewLabel(const AppLocalizations& l10n, MyTasksView view) {
    switch (view) {
        case MyTasksView::everything: return l10n.allTasksChoice();
        case MyTasksView::assignedToMe: return l10n.assignedToMe();
        case MyTasksView::assignedByMe: return l10n.deskAssignedByMe();
        case MyTasksView::overdue: return l10n.deskOverdue();
        case MyTasksView::unassigned: return l10n.myTasksViewUnassigned();
        case MyTasksView::noDueDate: return l10n.noDueDate();
    }
    return {};
}

QString groupLabel(const AppLocalizations& l10n, DueGroup group) {
    switch (group) {
        case DueGroup::overdue: return l10n.deskOverdue();
        case DueGroup::today: return l10n.today();
        case DueGroup::upcoming: return l10n.groupUpcoming();
        case DueGroup::noDueDate: return l10n.noDueDate();
    }
    return {};
}

// A due-date section's header: the label (red for overdue) and the number of its tasks.
class DueGroupHeader : public QWidget {
public:
    DueGroupHeader(const QString& label, int count, bool overdue) {
        setMinimumHeight(36);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 12, 4);
        row->setSpacing(8);
        auto* title = new TlLabel(label);
        title->setStyleRole(&TlTextTheme::heading, overdue ? &TlColors::redText : &TlColors::text);
        auto* number = new TlLabel(QString::number(count));
        number->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        row->addWidget(title);
        row->addWidget(number);
        row->addStretch(1);
        setAccessibleName(label + QStringLiteral(", ") + QString::number(count));
        tlSetAccessibleRole(this, QAccessible::Heading);
    }
};

// The priority column: the priority's pill, nothing without a priority.
QWidget* priorityCell(const HomeTask& task) {
    const bool named = task->priorityName && !task->priorityName->isEmpty();
    return deskStartCell(named ? priorityPillNamed(*task->priorityName, task->priorityColor) : nullptr);
}

}  // namespace

DeskMyTasksPage::DeskMyTasksPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const MyTasksQuery query = container.read(myTasksQueryProvider);
    QList<QVariant> views;
    for (const MyTasksView view : kViews) views.append(int(view));
    m_views = new DeskSegmented(views, int(query.view),
                                [this](const QVariant& v) { return viewLabel(tlCatalogue(this), MyTasksView(v.toInt())); });
    m_search = new DeskSearchField(QString(), query.search, 220);
    m_statuses = new DeskMultiFilter(QString(), {}, {});
    m_priorities = new DeskMultiFilter(QString(), {}, {});
    m_projects = new DeskMultiFilter(QString(), {}, {});
    m_assignees = new DeskMultiFilter(QString(), {}, {});
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    m_clear->setMinimumButtonHeight(32);

    m_table = new TlDataTable<HomeTask>;
    m_table->setRowKey([](const HomeTask& t) { return t->id; });
    m_table->onOpen([this](const HomeTask& t) { openTask(t); });
    m_pager = new DeskPager(1, 25, 0);
    m_pager->sizeChip()->hide();  // no rows-per-page choice here
    m_frame = new DeskTableFrame(m_table, m_pager);
    m_frame->setFilters({m_views, m_search, m_statuses, m_priorities, m_projects, m_assignees, m_clear});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_frame->action(), &TlButton::clicked, this, [this] {
        QPointer<DeskMyTasksPage> self = this;
        showQuickAddSheet(this, m_container, {.navigate = [self](const QString& location) {
                              if (self) self->m_container.read(deskRouterProvider)->go(location);
                          }});
    });

    auto controller = [this]() -> MyTasksQueryController& { return m_container.notifier(myTasksQueryProvider); };
    connect(m_views, &DeskSegmented::changed, this,
            [controller](const QVariant& v) { controller().setView(MyTasksView(v.toInt())); });
    connect(m_search, &DeskSearchField::changed, this, [controller](const QString& text) {
        controller().update([text](MyTasksQuery q) {
            q.search = text;
            return q;
        });
    });
    const auto setFilter = [this, controller](DeskMultiFilter* filter, TextSet MyTasksQuery::*field) {
        connect(filter, &DeskMultiFilter::changed, this, [controller, field](const QSet<QString>& values) {
            controller().update([&](MyTasksQuery q) {
                q.*field = sortedTextSet(values);
                return q;
            });
        });
    };
    setFilter(m_statuses, &MyTasksQuery::statuses);
    setFilter(m_priorities, &MyTasksQuery::priorityIds);
    setFilter(m_projects, &MyTasksQuery::projectIds);
    setFilter(m_assignees, &MyTasksQuery::assigneeIds);
    connect(m_clear, &TlButton::clicked, this, [controller] { controller().clearFilters(); });
    connect(m_table, &TlDataTableBase::sortRequested, this, [controller](const TlSort& sort) {
        const std::optional<MyTasksSort> picked = myTasksSortFromField(sort.key);
        if (!picked) return;
        controller().update([&](MyTasksQuery q) {
            q.sort = *picked;
            q.isDescending = !sort.ascending;
            return q;
        });
    });
    connect(m_pager, &DeskPager::pageRequested, this, [controller](int page) { controller().setPage(page); });

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });

    // The route's "filter" opens a view: now, and whenever the location changes while the page stays.
    const auto router = container.read(deskRouterProvider);
    connect(router.get(), &DeskRouter::changed, this, [this] { applyRouteFilter(); });
    applyRouteFilter();
}

DeskMyTasksPage::~DeskMyTasksPage() = default;

void DeskMyTasksPage::applyRouteFilter() {
    const auto router = m_container.read(deskRouterProvider);
    if (!router) return;
    const std::optional<QString> filter = router->match().queryParam(QStringLiteral("filter"));
    if (!filter || filter == m_appliedFilter) return;
    m_appliedFilter = filter;
    const std::optional<MyTasksView> view = myTasksViewFromFilterKey(*filter);
    if (!view) return;
    QPointer<DeskMyTasksPage> self = this;
    const MyTasksView chosen = *view;
    QTimer::singleShot(0, this, [self, chosen] {
        if (self) self->m_container.notifier(myTasksQueryProvider).setView(chosen);
    });
}

void DeskMyTasksPage::rebuildFilters() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const MyTasksQuery query = m_watcher->watch(myTasksQueryProvider);
    m_views->setSelected(int(query.view));
    m_search->setHint(l10n.searchTasksHint());
    DeskTableFrame::showSearch(m_search, query.search);

    const AsyncValue<MyTasksFilterOptions> options = m_watcher->watch(myTasksFilterOptionsProvider(query.view));
    const MyTasksFilterOptions loaded = options.hasValue() ? options.value() : MyTasksFilterOptions{};

    QList<DeskFilterOption> statuses;
    for (const StatusChoice& s : loaded.statuses)
        statuses.append({s.color ? std::optional<QColor>(colorFromHex(*s.color)) : std::nullopt, s.name.toLower(), s.name});
    m_statuses->setTitle(l10n.status());
    m_statuses->setOptions(statuses);
    m_statuses->setSelected(qSetOf(query.statuses));

    QList<DeskFilterOption> priorities;
    const AsyncValue<QList<PriorityOption>> loadedPriorities = m_watcher->watch(taskPrioritiesProvider);
    if (loadedPriorities.hasValue())
        for (const PriorityOption& p : loadedPriorities.value())
            priorities.append({std::nullopt, p->id, p->name, taskPriorityRole(p->value)});
    m_priorities->setTitle(l10n.priority());
    m_priorities->setOptions(priorities);
    m_priorities->setSelected(qSetOf(query.priorityIds));

    QList<DeskFilterOption> projects;
    for (const FilterChoice& p : loaded.projects) projects.append({std::nullopt, p.id, p.name});
    m_projects->setTitle(l10n.project());
    m_projects->setOptions(projects);
    m_projects->setSelected(qSetOf(query.projectIds));

    const bool assigneeFilter = query.view != MyTasksView::unassigned && query.view != MyTasksView::assignedToMe;
    QList<DeskFilterOption> assignees;
    for (const FilterChoice& a : loaded.assignees) assignees.append({std::nullopt, a.id, a.name});
    m_assignees->setTitle(l10n.deskColAssignees());
    m_assignees->setOptions(assignees);
    m_assignees->setSelected(qSetOf(query.assigneeIds));
    m_assignees->setVisible(assigneeFilter);

    m_clear->setText(l10n.clearFilters());
    m_clear->setVisible(query.filterCount() > 0);
}

void DeskMyTasksPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_frame->title()->setText(l10n.deskMyTasks());
    m_frame->action()->setText(l10n.deskAddTask());
    rebuildFilters();
    const MyTasksQuery query = m_watcher->watch(myTasksQueryProvider);
    const QDateTime now = m_container.read(clockProvider)->now();
    m_now = now;

    QList<TlColumn<HomeTask>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskColTask(),
                    .cell = [](const HomeTask& t, QWidget*) -> QWidget* { return new HomeTaskNameCell(t); },
                    .width = 380, .sortable = true});
    columns.append({.key = QStringLiteral("project_name"), .label = l10n.project(),
                    .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
                        QPointer<DeskMyTasksPage> self = this;
                        const QString projectId = t->projectId;
                        return new HomeTaskProjectCell(t, [self, projectId] {
                            if (self) self->m_container.read(deskRouterProvider)->go(Routes::project(projectId));
                        });
                    },
                    .width = 200, .sortable = true});
    columns.append({.key = QStringLiteral("status"), .label = l10n.status(),
                    .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
                        QPointer<DeskMyTasksPage> self = this;
                        return new HomeTaskStatusCell(t, [self, t](const StatusOption& status) {
                            if (!self) return;
                            const TlMessenger messenger = TlMessenger::of(self);
                            runFor(self, self->m_container.read(myTasksEditsProvider)->setStatus(t, status), [] {},
                                   [self, messenger](const AppException& error) {
                                       if (self && self->isVisible()) messenger.error(error);
                                   });
                        });
                    },
                    .width = 150, .sortable = true});
    columns.append({.key = QStringLiteral("priority"), .label = l10n.priority(),
                    .cell = [](const HomeTask& t, QWidget*) -> QWidget* { return priorityCell(t); },
                    .width = 120, .sortable = true});
    columns.append({.key = QStringLiteral("end_date"), .label = l10n.deskColDueDate(),
                    .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
                        QPointer<DeskMyTasksPage> self = this;
                        return new HomeTaskDueCell(t, m_now, [self, t] {
                            if (self) self->pickDueDate(t);
                        });
                    },
                    .width = 130, .sortable = true});
    if (query.view != MyTasksView::assignedToMe)
        columns.append({.key = QStringLiteral("assignees"), .label = l10n.deskColAssignees(),
                        .cell = [](const HomeTask& t, QWidget*) -> QWidget* {
                            return deskStartCell(new AssigneeStack(t->assignees, 0, 24));
                        },
                        .width = 130});
    // Columns made again drop every row's cells: only a change of view or language makes them again.
    QStringList columnNames;
    for (const TlColumn<HomeTask>& column : columns) columnNames << column.key << column.label;
    if (columnNames != m_columnNames) {
        m_columnNames = columnNames;
        m_table->setColumns(columns);
    }
    m_table->setSort(query.sort ? std::optional<TlSort>(TlSort{myTasksSortField(*query.sort), !query.isDescending})
                                : std::nullopt);

    const AsyncValue<HomeTaskPage> page = m_watcher->watch(myTasksPageProvider);
    const HomeTaskPage* loaded = m_frame->show(page, [this] { m_container.invalidate(myTasksPageProvider); });
    if (!loaded) return;
    const HomeTaskPage& data = *loaded;
    m_frame->figures()->setText(l10n.deskMyTasksSummary(int(data.counts->total), int(data.counts->overdue),
                                                        int(data.counts->today), int(data.counts->inProgress)));
    if (m_emptyLanguage != l10n.localeName()) {
        m_emptyLanguage = l10n.localeName();
        m_table->setEmptyView(new TlEmptyState(l10n.deskNoTasksTitle(),
                                               {.message = l10n.deskNoTasksBody(), .icon = TlIcons::checklist, .compact = true}));
    }
    // The table shows before its rows are placed: hidden behind the loading view it keeps a stale size,
    // and rows bound at that size would be placed, and more of them made, again once it shows.
    m_frame->showTable(query.page, query.size, data.counts->total);
    // The rows are placed again only when they, their grouping, today or the language changed: a rebuild
    // for a filter's options keeps the rows and their cells.
    const ShownRows shown{data.tasks, query.sort.has_value(), localDate(now), l10n.localeName()};
    if (m_shownRows != shown) {
        m_shownRows = shown;
        if (query.sort) {
            m_table->setRows(data.tasks);
        } else {
            QList<TlTableSection<HomeTask>> sections;
            for (const auto& [group, tasks] : dueGroupsOf(data.tasks, now))
                sections.append({new DueGroupHeader(groupLabel(l10n, group), int(tasks.size()), group == DueGroup::overdue),
                                 tasks});
            if (sections.isEmpty())
                m_table->setRows({});
            else
                m_table->setSections(sections);
        }
    }
    if (auto* panel = static_cast<DeskTaskPanel*>(m_taskPanel.data())) panel->setVisibleTasks([&] {
        QList<TaskKey> keys;
        for (const HomeTask& t : m_table->rows()) keys.append({t->projectId, t->id});
        return keys;
    }());
}

bool DeskMyTasksPage::ShownRows::operator==(const ShownRows& other) const {
    // The tasks by identity: a page read again is a new list.
    return tasks.constData() == other.tasks.constData() && tasks.size() == other.tasks.size() &&
           sorted == other.sorted && today == other.today && language == other.language;
}

QList<HomeTask> DeskMyTasksPage::shownRows() const {
    return m_table->rows();
}

void DeskMyTasksPage::pickDueDate(const HomeTask& task) {
    const QDateTime now = m_container.read(clockProvider)->now();
    QPointer<DeskMyTasksPage> self = this;
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, showDateSheet(this, task->endDate, now, tlCatalogue(this).fieldDueDate()),
           [self, task, messenger](const std::optional<DateSheetResult>& result) {
               if (!self || !result) return;
               runFor(self, self->m_container.read(myTasksEditsProvider)->setDueDate(task, result->date), [] {},
                      [self, messenger](const AppException& error) {
                          if (self && self->isVisible()) messenger.error(error);
                      });
           });
}

void DeskMyTasksPage::openTask(const HomeTask& task) {
    const bool same = m_selected && (*m_selected)->id == task->id;
    m_selected = task;
    if (!same || !m_panel) showPanel();
}

void DeskMyTasksPage::closeTask() {
    m_selected.reset();
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    m_taskPanel = nullptr;
    m_container.invalidate(myTasksPageProvider);
}

void DeskMyTasksPage::showPanel() {
    if (!m_selected) return;
    const HomeTask task = *m_selected;
    QList<TaskKey> stepping;
    for (const HomeTask& t : shownRows()) stepping.append({t->projectId, t->id});
    if (m_panel) m_panel->deleteLater();
    const DeskTaskSide side = showDeskTaskSide(
        this, m_container,
        {.task = {task->projectId, task->id},
         .steps = stepping,
         .open =
             [this](const TaskKey& key) {
                 if (!m_selected) return;
                 for (const HomeTask& t : shownRows())
                     if (t->id == key.taskId) return openTask(t);
                 openTask(m_selected->copyWith([&](HomeTaskFields& f) {
                     f.id = key.taskId;
                     f.projectId = key.projectId;
                 }));
             },
         .close = [this] { closeTask(); }});
    m_taskPanel = side.panel;
    m_panel = side.side;
}

TlLabel* DeskMyTasksPage::summary() const {
    return m_frame->figures();
}

TlButton* DeskMyTasksPage::addButton() const {
    return m_frame->action();
}

QWidget* DeskMyTasksPage::stateView() const {
    return m_frame->stateView();
}

}  // namespace tallowen

#include "moc_desk_my_tasks_page.cpp"
