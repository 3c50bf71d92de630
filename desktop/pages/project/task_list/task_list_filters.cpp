/*
 * Lays out the controls that edit one project's task query and keeps them in step with it. Most
 * controls send an edit of the query through update() to the query notifier; the watcher then runs
 * rebuild(), which writes the new query back into every control. rebuild() also watches the
 * statuses, priorities, members, labels, columns and rights, so each list and button follows its
 * own reply. The constructor creates the controls with empty texts and has to finish them before
 * the watcher, as rebuild() uses them without null checks. The sort helpers are free functions
 * that reach the query through a callback.
 */
#include "desktop/pages/project/task_list/task_list_filters.h"

#include <QHBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "desktop/pages/project/task_list/task_table_columns.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_columns_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kViewAgenda{0xe8e9};
constexpr TlIcon kViewColumn{0xe8ec};

// A value that has not arrived, or failed without one, counts as an empty list. rebuild() can
// therefore fill a filter with no options at first and with the real ones once the watched value
// changes.
template <class T>
QList<T> listOf(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

// The phase grouping takes the project's own word for a phase when it has one. The switch has no
// default, so a compiler with switch warnings on points out a grouping added later; the last
// return serves a value outside the enum.
QString groupingLabel(const AppLocalizations& l10n, TaskGrouping grouping, const std::optional<QString>& phaseLabel) {
    switch (grouping) {
        case TaskGrouping::status: return l10n.status();
        case TaskGrouping::priority: return l10n.priority();
        case TaskGrouping::phase: return taskPhaseLabel(l10n, phaseLabel);
    }
    return {};
}

}  // namespace

QString taskSortLabel(const AppLocalizations& l10n, TaskSort sort) {
    switch (sort) {
        case TaskSort::manual: return l10n.sortManual();
        case TaskSort::name: return l10n.sortName();
        case TaskSort::dueDate: return l10n.fieldDueDate();
        case TaskSort::startDate: return l10n.fieldStartDate();
        case TaskSort::priority: return l10n.priority();
        case TaskSort::status: return l10n.status();
        case TaskSort::created: return l10n.sortCreated();
        case TaskSort::updated: return l10n.sortUpdated();
        case TaskSort::completed: return l10n.sortCompleted();
    }
    return {};
}

// Ascending means the low end first: priority with `descending` false reads lowest first, status
// reads to-do first. The default covers the created, updated and completed times, and also manual,
// for which taskSortChoices() does not ask.
QString taskSortDirectionLabel(const AppLocalizations& l10n, TaskSort sort, bool descending) {
    switch (sort) {
        case TaskSort::name: return descending ? l10n.sortZToA() : l10n.sortAToZ();
        case TaskSort::dueDate:
        case TaskSort::startDate: return descending ? l10n.sortLatestFirst() : l10n.sortSoonestFirst();
        case TaskSort::priority: return descending ? l10n.sortHighestFirst() : l10n.sortLowestFirst();
        case TaskSort::status: return descending ? l10n.sortDoneFirst() : l10n.sortTodoFirst();
        default: return descending ? l10n.sortNewestFirst() : l10n.sortOldestFirst();
    }
}

// The entries run after this call has returned, so they hold copies of `set` and of the chosen
// value. A query sorted by name from Z to A gives 9 + 2 = 11 entries, with "name" and the
// descending direction checked; a manual one gives 9.
QList<DeskChoice> taskSortChoices(const AppLocalizations& l10n, const TaskQuery& query,
                                  const std::function<void(std::function<TaskQuery(const TaskQuery&)>)>& set) {
    QList<DeskChoice> entries;
    for (const TaskSort sort : {TaskSort::manual, TaskSort::name, TaskSort::dueDate, TaskSort::startDate,
                                TaskSort::priority, TaskSort::status, TaskSort::created, TaskSort::updated,
                                TaskSort::completed})
        entries.append(DeskChoice{taskSortLabel(l10n, sort), query->sort == sort, [set, sort] {
                                      set([sort](const TaskQuery& q) {
                                          return q.copyWith([&](TaskQueryFields& f) {
                                              f.sort = sort;
                                              // Every pick of a sort starts ascending again. Going
                                              // from name, Z to A, to due date shows the soonest
                                              // first, and picking the current sort once more also
                                              // turns a descending list back.
                                              f.isDescending = false;
                                          });
                                      });
                                  }});
    // A manual order has no direction to choose. The two entries are worded for the current sort,
    // so the list has to be made anew after each change of sort.
    if (query->sort != TaskSort::manual)
        for (const bool descending : {false, true})
            entries.append(DeskChoice{taskSortDirectionLabel(l10n, query->sort, descending),
                                      query->isDescending == descending, [set, descending] {
                                          set([descending](const TaskQuery& q) {
                                              return q.copyWith([&](TaskQueryFields& f) { f.isDescending = descending; });
                                          });
                                      }});
    return entries;
}

// The archived switch adds one to filterCount(), so it is allowed for here. Archived alone gives 1
// > 1, hidden; archived with one label gives 2 > 1, shown; one label without archived gives 1 > 0,
// shown.
bool taskShowsClearAll(const TaskQuery& query) {
    return query.filterCount() > (query->isArchived ? 1 : 0);
}

TaskListFilters::TaskListFilters(Container& container, QString projectId, bool showColumns, std::function<void()> add,
                                 QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_showColumns(showColumns),
      m_addAction(std::move(add)) {
    auto* layout = new TlWrapLayout(this, 8, 8);
    layout->setContentsMargins(20, 10, 20, 10);
    const AppLocalizations& l10n = tlCatalogue(this);
    // Read once, for the first text of the search field. Later changes come through the watch in
    // rebuild().
    const TaskQuery query = container.read(taskQueryProvider(m_projectId));
    m_search = new DeskSearchField(l10n.searchTasksHint(), query->search, 220);
    // The filters and chips start without titles or options because rebuild() sets them all, in
    // the current language and again after each change of it.
    m_status = new DeskMultiFilter(QString(), {}, {});
    m_priority = new DeskMultiFilter(QString(), {}, {});
    m_members = new DeskMultiFilter(QString(), {}, {});
    m_labels = new DeskMultiFilter(QString(), {}, {});
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    m_clear->setMinimumButtonHeight(32);
    m_group = new DeskMenuChip(QString(), kViewAgenda, false, {});
    m_sort = new DeskMenuChip(QString(), TlIcons::arrowUpward, false, {});
    m_columns = new DeskMenuChip(QString(), kViewColumn, false, {});
    // The switch and its label share one widget so that the wrapping layout moves them to the next
    // line together.
    m_archivedRow = new QWidget;
    auto* archivedLayout = new QHBoxLayout(m_archivedRow);
    archivedLayout->setContentsMargins(0, 0, 0, 0);
    archivedLayout->setSpacing(4);
    m_archived = new TlSwitch;
    auto* archivedLabel = new TlLabel;
    archivedLabel->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    // The label has no member of its own. rebuild() finds it by this name, so the two strings must
    // stay equal, or the label stays blank.
    archivedLabel->setObjectName(QStringLiteral("archivedLabel"));
    archivedLayout->addWidget(m_archived);
    archivedLayout->addWidget(archivedLabel);
    for (QWidget* w : QList<QWidget*>{m_search, m_status, m_priority, m_members, m_labels, m_clear})
        layout->addWidget(w);
    auto* gap = new QWidget;
    gap->setFixedSize(4, 1);  // with the layout's gaps, 12 before the menus
    layout->addWidget(gap);
    for (QWidget* w : QList<QWidget*>{m_group, m_sort, m_columns, m_archivedRow}) layout->addWidget(w);
    // Without an add action there is no button and m_add stays null, which rebuild() checks before
    // it touches the button.
    if (m_addAction) {
        m_add = new TlButton(QString(), TlButtonVariant::primary);
        m_add->setCompact(true);
        m_add->setMinimumButtonHeight(32);
        m_add->setLeadingIcon(TlIcons::add);
        connect(m_add, &TlButton::clicked, this, [this] { m_addAction(); });
        layout->addWidget(m_add);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A narrower bar wraps onto more lines and grows taller, so its height depends on its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        update([text](const TaskQuery& q) { return q.copyWith([&](TaskQueryFields& f) { f.search = text; }); });
    });
    // The id filters differ only in the query field they fill, which the member pointer picks. A
    // QSet has no fixed order, so the ids are sorted before they go into the query. The inner
    // lambdas refer to `ids` and `field` in place, so the notifier has to apply the edit before
    // this handler returns.
    const auto idFilter = [this](DeskMultiFilter* filter, TextSet TaskQueryFields::*field) {
        connect(filter, &DeskMultiFilter::changed, this, [this, field](const QSet<QString>& ids) {
            update([&](const TaskQuery& q) { return q.copyWith([&](TaskQueryFields& f) { f.*field = sortedTextSet(ids); }); });
        });
    };
    idFilter(m_status, &TaskQueryFields::statusIds);
    idFilter(m_priority, &TaskQueryFields::priorityIds);
    idFilter(m_members, &TaskQueryFields::memberIds);
    idFilter(m_labels, &TaskQueryFields::labelIds);
    // What clearing covers is up to the notifier, so this goes to it directly and not through
    // update().
    connect(m_clear, &TlButton::clicked, this,
            [this] { m_container.notifier(taskQueryProvider(m_projectId)).clearFilters(); });
    // The request only edits the query; the position shown is set from the query in rebuild().
    connect(m_archived, &TlSwitch::changeRequested, this, [this](bool on) {
        update([on](const TaskQuery& q) { return q.copyWith([&](TaskQueryFields& f) { f.isArchived = on; }); });
    });

    // Comes after all the controls, since rebuild() fills them. It also comes before the text
    // binding below, whose callback uses m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // A change of language goes through the watcher as well, so the watch() calls in rebuild() run
    // in their usual setting.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

// The notifier gets a function and not a finished query. An edit made from a menu filled earlier
// is thus applied to the query of that moment and keeps the filters set since.
void TaskListFilters::update(const std::function<TaskQuery(const TaskQuery&)>& transform) {
    m_container.notifier(taskQueryProvider(m_projectId)).update(transform);
}

// Writes the whole bar from the watched values and keeps nothing from the last run, so it may run
// at any time and in any state of loading.
void TaskListFilters::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TaskQuery query = m_watcher->watch(taskQueryProvider(m_projectId));
    const QList<StatusOption> statuses = listOf(m_watcher->watch(taskStatusesProvider(m_projectId)));
    const QList<PriorityOption> priorities = listOf(m_watcher->watch(taskPrioritiesProvider));
    const QList<TaskMember> members = listOf(m_watcher->watch(projectMembersProvider(m_projectId)));
    const QList<TaskLabel> labels = listOf(m_watcher->watch(projectLabelsProvider(m_projectId)));
    // Kept as an AsyncValue, unlike the lists: the columns menu has to tell "not loaded" from
    // "loaded".
    const AsyncValue<TaskColumnsState> columns = m_watcher->watch(taskColumnsProvider(m_projectId));
    const QList<CustomColumn> custom = listOf(m_watcher->watch(customColumnsProvider(m_projectId)));
    // Until the columns arrive there is no own phase name, and the labels fall back to the
    // translated word.
    const std::optional<QString> phaseLabel = columns.hasValue() ? columns.value()->phaseLabel : std::nullopt;

    // The field is written only when its text differs and the user is not in it. Setting the text
    // while someone types would move the cursor to the end and could put back an older text over
    // newer letters. A search changed elsewhere still shows up in an unfocused field.
    if (m_search->text() != query->search && !m_search->lineEdit()->hasFocus()) m_search->lineEdit()->setText(query->search);

    // One list serves the four filters in turn, so it is cleared before each of the next three.
    QList<DeskFilterOption> options;
    for (const StatusOption& s : statuses) options.append({colorFromHex(s->colorCode.value_or(QString())), s->id, s->name});
    m_status->setTitle(l10n.status());
    m_status->setOptions(options);
    m_status->setSelected(qSetOf(query->statusIds));
    options.clear();
    // A priority has no colour of its own here: it passes none and gives a role made from its
    // value instead.
    for (const PriorityOption& p : priorities)
        options.append({std::nullopt, p->id, p->name, taskPriorityRole(p->value)});
    m_priority->setTitle(l10n.priority());
    m_priority->setOptions(options);
    m_priority->setSelected(qSetOf(query->priorityIds));
    options.clear();
    // The option's id is the team member id, because that is what the handler stores in memberIds
    // and what the selection is compared with.
    for (const TaskMember& m : members) options.append({std::nullopt, m->teamMemberId, m->name});
    m_members->setTitle(l10n.assigneesLabel());
    m_members->setOptions(options);
    m_members->setSelected(qSetOf(query->memberIds));
    options.clear();
    for (const TaskLabel& l : labels) options.append({colorFromHex(l->colorCode.value_or(QString())), l->id, l->name});
    m_labels->setTitle(l10n.deskLabels());
    m_labels->setOptions(options);
    m_labels->setSelected(qSetOf(query->labelIds));

    m_clear->setText(l10n.clearFilters());
    m_clear->setVisible(taskShowsClearAll(query));

    QList<DeskChoice> groups;
    for (const TaskGrouping grouping : {TaskGrouping::status, TaskGrouping::priority, TaskGrouping::phase})
        groups.append(DeskChoice{groupingLabel(l10n, grouping, phaseLabel), query->grouping == grouping, [this, grouping] {
                                     // `grouping` is copied, as the entry runs long after the loop
                                     // has ended.
                                     update([grouping](const TaskQuery& q) {
                                         return q.copyWith([&](TaskQueryFields& f) { f.grouping = grouping; });
                                     });
                                 }});
    m_group->setLabel(l10n.groupByValue(groupingLabel(l10n, query->grouping, phaseLabel)));
    m_group->setChildren(groups);

    m_sort->setLabel(l10n.deskSortValue(taskSortLabel(l10n, query->sort)));
    // update() is wrapped so that taskSortChoices() needs to know nothing of this widget or its
    // project.
    m_sort->setChildren(taskSortChoices(l10n, query, [this](std::function<TaskQuery(const TaskQuery&)> edit) { update(edit); }));
    // The arrow shows the direction, up for ascending. Picking manual sets ascending, so it shows
    // the up arrow too.
    m_sort->setIcon(query->isDescending ? TlIcons::arrowDownward : TlIcons::arrowUpward);

    // The menu stays hidden until the column state is there, and for good on a host that did not
    // ask for columns.
    m_columns->setVisible(m_showColumns && columns.hasValue());
    m_columns->setLabel(l10n.deskColumns());
    if (columns.hasValue()) {
        QList<DeskChoice> entries;
        const TaskColumnsState state = columns.value();
        // Runs a column write bound to this widget and shows a failure as a message. Success needs
        // no step of its own, since the watched state brings the change back through rebuild().
        // The entries copy this helper, because the local one is gone when they run.
        const auto guarded = [this](QCoro::Task<> write) {
            runFor(this, std::move(write), [] {}, [this](const AppException& error) {
                TlMessenger::of(this).error(error);
            });
        };
        for (const TaskColumn column : allTaskColumns()) {
            // The entry asks for the opposite of what was shown when the menu was filled: a
            // visible column is hidden and a hidden one shown.
            const bool on = state->visible.contains(column);
            entries.append(DeskChoice{taskColumnLabel(l10n, column, phaseLabel), on, [this, guarded, column, on] {
                                          guarded(m_container.notifier(taskColumnsProvider(m_projectId)).setVisible(column, !on));
                                      },
                                      true});
        }
        // Hidden custom columns are listed too, unchecked; otherwise one that was turned off could
        // not be turned on here again.
        for (const CustomColumn& column : custom)
            entries.append(DeskChoice{column->name, column->isVisible, [this, guarded, column] {
                                          guarded(m_container.notifier(customColumnsProvider(m_projectId))
                                                      .setVisible(column, !column->isVisible));
                                      },
                                      true});
        // Watched, so the entry appears or goes when the rights arrive or change.
        if (m_watcher->watch(projectPermissionsProvider(m_projectId))->canManageSettings)
            entries.append(DeskChoice{l10n.ccAddCustomColumn(), false, [this] {
                                          launch("tasks", addCustomColumn(this, m_container, m_projectId));
                                      }});
        entries.append(DeskChoice{l10n.deskResetColumns(), false, [this, guarded] {
                                      guarded(m_container.notifier(taskColumnsProvider(m_projectId)).reset());
                                  }});
        m_columns->setChildren(entries);
    }

    m_archived->setValue(query->isArchived);
    m_archived->setAccessibleName(l10n.archivedTasks());
    if (auto* label = m_archivedRow->findChild<TlLabel*>(QStringLiteral("archivedLabel"))) label->setText(l10n.archivedTasks());
    if (m_add) {
        // The rights come on their own reply, often after the bar is made: the button follows them.
        m_add->setText(l10n.deskAddTask());
        // Watched only when there is a button to show, though the columns menu above may watch the
        // same rights.
        m_add->setVisible(m_watcher->watch(projectPermissionsProvider(m_projectId))->canCreateTasks);
    }
}

}  // namespace tallowen

#include "moc_task_list_filters.cpp"
