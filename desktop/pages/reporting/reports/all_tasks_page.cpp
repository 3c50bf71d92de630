/*
 * Shows a paged, sortable table of tasks across projects, with six figures above it, a row of
 * filters, a column chooser and CSV or Excel export. One immutable-style query holds the filters,
 * sort, page and archived flag: a control builds a changed copy and hands it to setQuery, which
 * stores it, keeps it for Back and Forward and rebuilds. The rebuild watches the report provider
 * for the current query and writes the answer and the query's choices back into the controls.
 * Column visibility is held apart from the query, so hiding a column asks for no new report. The
 * widgets must exist before the watcher, because the rebuild touches them.
 */
#include "desktop/pages/reporting/reports/all_tasks_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/state/family.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/planner/data/planner_api.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/task_report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/tasks_api.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace tasks_report_icon {
constexpr TlIcon taskDone{0xe2e6};
}  // namespace tasks_report_icon

// The phases of the chosen projects, keyed by their ids sorted and joined by ","; asked for at once, the
// first phase of an id wins.
QCoro::Task<QList<PhaseOption>> phasesOf(std::shared_ptr<TasksApi> api, QString key) {
    QList<PhaseOption> phases;
    if (key.isEmpty()) co_return phases;
    // A QCoro task starts running when its function is called, so filling this vector first lets
    // the requests overlap. Awaiting inside the first loop would make them run one after another.
    std::vector<QCoro::Task<QList<PhaseOption>>> calls;
    for (const QString& id : key.split(u',')) calls.push_back(api->phases(id));
    QSet<QString> taken;
    for (QCoro::Task<QList<PhaseOption>>& call : calls) {
        // Awaited in the order of the key, not in the order the answers arrive, so the merged list
        // and the winner among equal ids are the same on each run. A call that throws ends the
        // whole read with that error.
        const QList<PhaseOption> some = co_await std::move(call);
        for (const PhaseOption& phase : some) {
            // With projects a and b both returning a phase with id p1, a's entry is added and b's
            // is skipped, so the filter offers p1 once.
            if (taken.contains(phase->id)) continue;
            taken.insert(phase->id);
            phases.append(phase);
        }
    }
    co_return phases;
}

// Cached by the key that phasesKey builds, so one set of projects shares one entry. Watching the
// API provider, not just reading it, makes the phases be read again when the API object changes.
const FutureProviderFamily<QList<PhaseOption>, QString> reportPhasesProvider(
    [](Ref ref, QString key) { return phasesOf(ref.watch(tasksApiProvider), std::move(key)); },
    ProviderOptions{true, "reportPhasesProvider"});

// The table's columns in their fixed order: key, sort field (empty: not sortable), width, right-aligned,
// hidden at start.
struct ColumnDef {
    // The id that ties the parts together: it picks the header text and the cell, names the column
    // in the chooser and comes back in a sort request.
    const char* key;
    // The name the query uses for sorting, which often differs from the key: "due" sorts by
    // "end_date". It must be a non-null string, since its first character is read to tell whether
    // the column sorts.
    const char* sortField;
    double width;
    bool numeric;
    bool hiddenAtStart;
};

// A new entry also needs a branch in tasksReportHeader, or its raw key is shown as the header, and
// one in allTasksColumns, or its column has neither text nor a cell. The sort fields must stay
// distinct, because the rebuild maps a field back to its column.
constexpr ColumnDef kTasksReportColumns[] = {
    {"key", "", 90, false, false},
    {"task", "name", 280, false, false},
    {"project", "project_name", 160, false, false},
    {"status", "status_name", 160, false, false},
    {"priority", "priority_name", 160, false, false},
    {"assignees", "", 130, false, false},
    {"start", "start_date", 120, false, false},
    {"due", "end_date", 120, false, false},
    {"completed", "completed_at", 120, false, true},
    {"overdue", "overdue_days", 120, true, false},
    {"estimated", "", 120, false, false},
    {"logged", "", 120, false, false},
    {"overlogged", "", 120, false, true},
    {"phase", "", 160, false, true},
    {"labels", "", 160, false, true},
    {"progress", "progress", 130, false, true},
    {"subtasks", "sub_tasks_count", 120, true, true},
    {"client", "", 160, false, true},
};

// A chain of comparisons, since a switch can't take strings. The chooser and the table both take
// their names from here, so a column reads the same in the two places.
QString tasksReportHeader(const AppLocalizations& l10n, const QString& key) {
    if (key == u"key") return l10n.deskRecColKey();
    if (key == u"task") return l10n.deskColTask();
    if (key == u"project") return l10n.project();
    if (key == u"status") return l10n.deskColStatus();
    if (key == u"priority") return l10n.priority();
    if (key == u"assignees") return l10n.deskColAssignees();
    if (key == u"start") return l10n.deskColStartDate();
    if (key == u"due") return l10n.deskColDueDate();
    if (key == u"completed") return l10n.deskColCompletedDate();
    if (key == u"overdue") return l10n.deskRtColDaysOverdue();
    if (key == u"estimated") return l10n.anTrStatEstimated();
    if (key == u"logged") return l10n.deskPwColLogged();
    if (key == u"overlogged") return l10n.deskRtColOverlogged();
    if (key == u"phase") return l10n.phase();
    if (key == u"labels") return l10n.deskLabels();
    if (key == u"progress") return l10n.deskPsProgress();
    if (key == u"subtasks") return l10n.subtasks();
    if (key == u"client") return l10n.deskColClient();
    return key;
}

// The switch has no default, so a compiler that checks enum switches can point out a new value
// without a name. The return after it serves a value outside the enumerators.
QString dateFieldName(const AppLocalizations& l10n, AllTasksDateField field) {
    switch (field) {
    case AllTasksDateField::dueDate:
        return l10n.deskColDueDate();
    case AllTasksDateField::startDate:
        return l10n.deskColStartDate();
    case AllTasksDateField::createdAt:
        return l10n.deskColCreatedDate();
    case AllTasksDateField::completedAt:
        return l10n.deskColCompletedDate();
    }
    return {};
}

QString billableName(const AppLocalizations& l10n, AllTasksBillable billable) {
    switch (billable) {
    case AllTasksBillable::all:
        return l10n.allTasksChoice();
    case AllTasksBillable::billable:
        return l10n.billable();
    case AllTasksBillable::nonBillable:
        return l10n.nonBillable();
    }
    return {};
}

QString completionName(const AppLocalizations& l10n, AllTasksCompletion completion) {
    switch (completion) {
    case AllTasksCompletion::all:
        return l10n.allTasksChoice();
    case AllTasksCompletion::completed:
        return l10n.completedTasks();
    case AllTasksCompletion::incomplete:
        return l10n.deskInsColIncomplete();
    case AllTasksCompletion::overdue:
        return l10n.deskOverdue();
    }
    return {};
}

QWidget* dotCell(const QString& name, const std::optional<QString>& color) {
    return reportDot(name, color);
}

// Shows at most three avatars and a count of the rest. Five assignees give three avatars and "+2",
// while the tooltips and the accessible name still carry full names.
QWidget* assigneesCell(const AllTasksRow& row) {
    if (row->assignees.isEmpty()) return reportText(kReportNoValue, &TlColors::text3);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    QStringList names;
    for (qsizetype i = 0; i < row->assignees.size(); ++i) {
        const ReportPerson& person = row->assignees.at(i);
        // Added before the limit is checked, so that the accessible name lists also the people who
        // have no avatar in the cell.
        names.append(person->name);
        if (i >= 3) continue;
        auto* avatar = new TlAvatar(person->name, 22);
        if (person->avatarUrl) avatar->setImageUrl(*person->avatarUrl);
        avatar->setToolTip(person->name);
        line->addWidget(avatar);
    }
    if (row->assignees.size() > 3) {
        auto* more = new TlLabel(u'+' + QString::number(row->assignees.size() - 3));
        more->setFixedStyle(tlTextRoles().caption.withTabular(), &TlColors::text3);
        line->addWidget(more);
    }
    // The stretch takes the spare width and holds the avatars together at the leading edge.
    line->addStretch(1);
    holder->setAccessibleName(names.join(QStringLiteral(", ")));
    return holder;
}

// Both a missing day and a text that isn't a valid ISO date give the open text: "2024-02-30" is
// treated like no date at all, since fromString returns an invalid QDate for it.
QString dayLabel(const QLocale& locale, const std::optional<QString>& day, const QString& open) {
    const QDate date = day ? QDate::fromString(*day, Qt::ISODate) : QDate();
    return date.isValid() ? formatDateSkeleton(date, "yMMMd", locale) : open;
}

}  // namespace

// Builds the columns in the order of kTasksReportColumns; the order of the keys in shown has no
// effect. The cells run later, when rows are drawn, so what they need is captured by value and not
// through the local references.
QList<TlColumn<AllTasksRow>> allTasksColumns(const QObject* context, const QStringList& shown) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const ReportShortDay day = reportShortDay(context);
    // Fixes the one-argument form of reportCellOrDashes, for the columns that need no colour of
    // their own.
    const auto orDashes = [](const std::optional<QString>& text) { return reportCellOrDashes(text); };
    QList<TlColumn<AllTasksRow>> columns;
    for (const ColumnDef& c : kTasksReportColumns) {
        const QString key = QString::fromLatin1(c.key);
        // The task column is let through whatever shown holds, so an empty list still gives a
        // table of one column. The chooser doesn't offer it for the same reason.
        if (key != u"task" && !shown.contains(key)) continue;
        // Sortable follows from the sort field: "due" has "end_date" and can be sorted, "labels"
        // has an empty one and can't.
        TlColumn<AllTasksRow> column{.key = key, .label = tasksReportHeader(l10n, key), .width = c.width,
                                     .numeric = c.numeric, .sortable = *c.sortField != 0, .resizable = true};
        if (key == u"key") {
            column.text = [](const AllTasksRow& r) { return r->key; };
        } else if (key == u"task") {
            column.cell = [](const AllTasksRow& r, QWidget*) { return reportText(r->name, &TlColors::text, 600); };
        } else if (key == u"project") {
            column.cell = [](const AllTasksRow& r, QWidget*) { return dotCell(r->projectName, r->projectColor); };
        } else if (key == u"status") {
            column.cell = [](const AllTasksRow& r, QWidget*) { return reportDot(r->statusName, r->statusColor); };
        } else if (key == u"priority") {
            // The default priorities' names are shown in the interface language, any other as the team wrote it.
            column.cell = [catalogue = tlCatalogueHandle(context)](const AllTasksRow& r, QWidget*) {
                // A task without a priority passes no name at all, so priorityLabel is never
                // called on an absent value.
                return reportDot(r->priorityName ? std::optional(priorityLabel(*catalogue, *r->priorityName)) : std::nullopt,
                                 r->priorityColor);
            };
        } else if (key == u"assignees") {
            column.cell = [](const AllTasksRow& r, QWidget*) { return assigneesCell(r); };
        } else if (key == u"start" || key == u"due" || key == u"completed") {
            // The three date columns differ just in the field they read. The member pointer is
            // chosen once for each column, and the one cell function below then serves them all.
            const auto field = key == u"start" ? &AllTasksRowFields::start
                               : key == u"due" ? &AllTasksRowFields::end
                                               : &AllTasksRowFields::completed;
            column.cell = [day, field](const AllTasksRow& r, QWidget*) -> QWidget* {
                // Whether there was a date is told from the formatted text: when it equals
                // kReportNoValue, the cell is drawn in the weaker colour.
                const QString text = day((*r).*field);
                return reportText(text, text == kReportNoValue ? &TlColors::text3 : &TlColors::text);
            };
        } else if (key == u"overdue") {
            column.cell = [](const AllTasksRow& r, QWidget*) -> QWidget* {
                // Tests for presence, not for a number above zero: only an absent count gives the
                // placeholder.
                QLabel* label = r->overdue ? reportText(QString::number(*r->overdue), &TlColors::redText)
                                           : reportText(kReportNoValue, &TlColors::text3);
                // The cell is a widget of its own, so its label is aligned here to stand under the
                // right-aligned header.
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                return label;
            };
        } else if (key == u"estimated") {
            column.cell = [orDashes](const AllTasksRow& r, QWidget*) { return orDashes(r->estimated); };
        } else if (key == u"logged") {
            column.cell = [orDashes](const AllTasksRow& r, QWidget*) { return orDashes(r->logged); };
        } else if (key == u"overlogged") {
            column.cell = [](const AllTasksRow& r, QWidget*) { return reportCellOrDashes(r->overlogged, &TlColors::redText); };
        } else if (key == u"phase") {
            column.cell = [orDashes](const AllTasksRow& r, QWidget*) { return orDashes(r->phase); };
        } else if (key == u"client") {
            column.cell = [orDashes](const AllTasksRow& r, QWidget*) { return orDashes(r->client); };
        } else if (key == u"labels") {
            column.cell = [orDashes](const AllTasksRow& r, QWidget*) {
                QStringList names;
                for (const ReportLabel& label : r->labels) names.append(label->name);
                // An empty list is passed on as no value, so that the cell shows the same
                // placeholder as the other empty cells instead of a blank.
                return orDashes(names.isEmpty() ? std::nullopt : std::optional(names.join(QStringLiteral(", "))));
            };
        } else if (key == u"progress") {
            column.text = [](const AllTasksRow& r) { return QString::number(r->progress) + u'%'; };
        } else if (key == u"subtasks") {
            column.text = [](const AllTasksRow& r) { return QString::number(r->subtasks); };
        }
        columns.append(column);
    }
    return columns;
}

// Sorting makes the key depend on the set alone: {b, a} and {a, b} both give "a,b" and so share
// one cached read. No projects give an empty key, which phasesOf answers without a call. The ids
// must not hold a comma, as the key is split at commas again.
QString DeskRepTasksPage::phasesKey(const TextSet& projectIds) {
    QStringList ids(projectIds.begin(), projectIds.end());
    ids.sort();
    return ids.join(u',');
}

DeskRepTasksPage::DeskRepTasksPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    // The archived flag starts from the shared setting. A restored query may carry an older flag;
    // the rebuild brings it in line with the setting.
    m_query = AllTasksQuery().copyWith({.archived = container.read(includeArchivedProvider)});
    QSet<QString> hidden;
    for (const ColumnDef& c : kTasksReportColumns) {
        if (c.hiddenAtStart) hidden.insert(QString::fromLatin1(c.key));
    }
    // Reached by Back or Forward: the query and columns it was left with.
    if (const auto* kept = container.read(deskHistoryProvider)->kept<KeptState>(kPath)) {
        m_query = kept->query;
        hidden = kept->hidden;
    }
    // Starts with the hidden keys alone. The columns themselves are added in updateColumns, where
    // their names in the interface language are at hand.
    m_columns = DeskColumnSet({}, hidden);

    QVBoxLayout* column = reportPageColumn(this);
    const ReportTitleRow titleRow = reportTitleRow(container, column);
    m_title = titleRow.title;
    m_export = titleRow.exportMenu;
    m_archived = titleRow.archived;

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // One colour for each figure, in the order of the labels and values in rebuild: total,
    // completed, in progress, overdue, unassigned, due this week. The three lists must keep the
    // same order and length, because the cards are filled by index.
    for (TlColorRole role : {&TlColors::text, &TlColors::green, &TlColors::primary, &TlColors::redText,
                             &TlColors::text, &TlColors::text}) {
        auto* card = new ReportFigureCard(role, false);
        m_cards.append(card);
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);

    buildFilterRow(column);
    buildTable(column);
    connectControls();

    // Created after the controls, since its callback writes to them, and before the text binding
    // below, whose callback uses the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // Forgets the column signature, which names keys and one header only. Without this, a
        // change of language that leaves the signature equal would keep the other headers in the
        // old language.
        m_shownColumns.clear();
        m_watcher->rebuild();
    });
}

// The row of filters over the table, with the column chooser at its end.
void DeskRepTasksPage::buildFilterRow(QVBoxLayout* column) {
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(8);
    auto* filterHolder = new QWidget;
    auto* filters = new TlWrapLayout(filterHolder, 8, 8);
    // Starts with the query's search text, so a page reached by Back shows what was typed. The
    // titles here are empty because updateFilters sets them in the current language.
    m_search = new DeskSearchField(QString(), m_query->search, 220);
    m_projects = new DeskMultiFilter(QString(), {}, {});
    m_statuses = new DeskMultiFilter(QString(), {}, {});
    m_priorities = new DeskMultiFilter(QString(), {}, {});
    m_assignees = new DeskMultiFilter(QString(), {}, {});
    m_teams = new DeskMultiFilter(QString(), {}, {});
    m_clients = new DeskMultiFilter(QString(), {}, {});
    m_labels = new DeskMultiFilter(QString(), {}, {});
    m_phases = new DeskMultiFilter(QString(), {}, {});
    m_dates = new DeskMenuChip(QString(), TlIcons::calendarToday, false, {});
    m_billable = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_completion = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_subtasks = new TlChip(QString());
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setLeadingIcon(TlIcons::close);
    // The order of this list is the order on screen; the wrap layout breaks it into lines as the
    // width needs.
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_projects, m_statuses, m_priorities, m_assignees,
                                                      m_teams, m_clients, m_labels, m_phases, m_dates, m_billable,
                                                      m_completion, m_subtasks, m_clear})
        filters->addWidget(w);
    // The filters take the spare width, and the chooser stays at the top of the row when they wrap
    // to several lines.
    filterRow->addWidget(filterHolder, 1);
    m_chooser = new DeskColumnChooser(QString(), m_columns);
    filterRow->addWidget(m_chooser, 0, Qt::AlignTop);
    column->addLayout(filterRow);
}

// The bordered box of the table and its pager, in a state layout for the loading and failed views.
void DeskRepTasksPage::buildTable(QVBoxLayout* column) {
    m_area = new QWidget;
    auto* box = new ReportTableBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 8);
    boxColumn->setSpacing(4);
    m_table = new TlDataTable<AllTasksRow>;
    m_table->setRowHeight(48);
    // Names a row by its task id, so a row keeps its identity when sorting or new data moves it.
    m_table->setRowKey([](const AllTasksRow& r) { return r->id; });
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const AllTasksRow& r) {
        // The route needs the project's id as well as the task's, so both are taken from the row.
        m_container.read(deskRouterProvider)->go(Routes::task(r->projectId, r->id));
    });
    boxColumn->addWidget(m_table, 1);
    // Placeholder values with no rows; the rebuild sets the page, size and total once there is a
    // report.
    m_pager = new DeskPager(1, 20, 0, {20, 50, 100});
    boxColumn->addWidget(m_pager);
    m_stack = new TlStateLayout(m_area, box);
    column->addWidget(m_area, 1);
}

// What the filters, the column chooser, the sort and the pager change in the query.
void DeskRepTasksPage::connectControls() {
    // Each handler copies the query as it is when the signal arrives and changes just its own
    // fields, so the other filters stay as chosen.
    connect(m_search, &DeskSearchField::changed, this,
            [this](const QString& text) { setQuery(m_query.copyWith({.search = text})); });
    // Joins one filter to one field by two member pointers: the first reads the present set from
    // the query, the second sets the same field in the change. The two must name the same filter,
    // or one filter's choice would end up in another's field.
    const auto setFrom = [this](DeskMultiFilter* filter, TextSet AllTasksQueryFields::*field,
                                std::optional<TextSet> AllTasksChange::*change) {
        // Captures the filter and both pointers by value, because the connection outlives setFrom
        // and its parameters.
        connect(filter, &DeskMultiFilter::changed, this, [this, filter, field, change](const QSet<QString>& chosen) {
            QStringList order;
            // The options are read when the choice is made and not when the signal is connected:
            // at that time the lists are still empty, and updateListFilters replaces them later.
            for (const DeskFilterOption& option : filter->options()) order.append(option.id);
            AllTasksChange c;
            c.*change = reportChosenSet((*m_query).*field, chosen, order);
            setQuery(m_query.copyWith(c));
        });
    };
    setFrom(m_projects, &AllTasksQueryFields::projectIds, &AllTasksChange::projectIds);
    setFrom(m_statuses, &AllTasksQueryFields::statuses, &AllTasksChange::statuses);
    setFrom(m_priorities, &AllTasksQueryFields::priorityIds, &AllTasksChange::priorityIds);
    setFrom(m_assignees, &AllTasksQueryFields::assigneeIds, &AllTasksChange::assigneeIds);
    setFrom(m_teams, &AllTasksQueryFields::teamIds, &AllTasksChange::teamIds);
    setFrom(m_clients, &AllTasksQueryFields::clientIds, &AllTasksChange::clientIds);
    setFrom(m_labels, &AllTasksQueryFields::labelIds, &AllTasksChange::labelIds);
    setFrom(m_phases, &AllTasksQueryFields::phaseIds, &AllTasksChange::phaseIds);
    // Turns the query's own flag round and doesn't read the chip; the rebuild then sets the chip
    // from the query.
    connect(m_subtasks, &QAbstractButton::clicked, this,
            [this] { setQuery(m_query.copyWith({.includeSubtasks = !m_query->includeSubtasks})); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { setQuery(m_query.clearFilters()); });
    // The columns are no part of the query, so setQuery would see no change here. The table is
    // updated and the state kept directly, without asking for the report again.
    connect(m_chooser, &DeskColumnChooser::changed, this, [this](const QSet<QString>& hidden) {
        m_columns.setHidden(hidden);
        m_chooser->setColumnSet(m_columns);
        updateColumns();
        keep();
    });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        for (const ColumnDef& c : kTasksReportColumns) {
            // Turns the column's key into the query's field: a request for "due" sets "end_date".
            // A key that is unknown or has no sort field changes nothing.
            if (sort.key != QLatin1String(c.key) || !*c.sortField) continue;
            setQuery(m_query.copyWith(
                {.page = 1, .sortField = QString::fromLatin1(c.sortField), .isAscending = sort.ascending}));
        }
    });
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setQuery(m_query.copyWith({.page = page})); });
    connect(m_pager, &DeskPager::pageSizeRequested, this,
            [this](int size) { setQuery(m_query.copyWith({.page = 1, .size = size})); });
}

DeskRepTasksPage::~DeskRepTasksPage() = default;

QWidget* DeskRepTasksPage::stateView() const {
    return m_stack->stateView();
}

// The way by which the controls change the query. An equal query stops here, so repeating a choice
// neither keeps nor rebuilds. The query is stored first, because both keep and the rebuild read
// the member.
void DeskRepTasksPage::setQuery(const AllTasksQuery& query) {
    if (query == m_query) return;
    m_query = query;
    keep();
    m_watcher->rebuild();
}

// Stores the query and the hidden columns under the page's path. The constructor asks for the same
// path and type, so the two must change together.
void DeskRepTasksPage::keep() {
    m_container.read(deskHistoryProvider)->keep(kPath, KeptState{m_query, m_columns.hidden()});
}

TlDateRangePicker* DeskRepTasksPage::pickRange() {
    return deskPickReportRange(this, tlCatalogue(this).deskRtPickRange(), std::nullopt, std::nullopt,
                               [this](const QString& first, const QString& last) {
                                   // Sets both ends in one change, so the report is asked for once
                                   // and not for a half-set range.
                                   setQuery(m_query.copyWith({.dateFrom = first, .dateTo = last}));
                               });
}

void DeskRepTasksPage::exportTasks(bool excel) {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    // Copied so that the export uses the filters as they were when it was chosen, even if they
    // change while it runs.
    const AllTasksQuery query = m_query;
    DeskExportFlags flags;
    flags.csv = !excel;
    runFor(this, deskExport(this, [api, query, excel] { return api->exportAllTasks(query, excel); },
                            QStringLiteral("all-tasks-report"), flags),
           [] {});
}

// Runs from the rebuild and straight from the chooser. The names in the chooser are refreshed each
// time, but the table's columns are replaced only when the signature differs, so a rebuild for new
// data leaves them alone.
void DeskRepTasksPage::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskColumnSet::Column> offered;
    for (const ColumnDef& c : kTasksReportColumns) {
        // Left out of the choice because the table shows the task column in any case.
        if (QLatin1String(c.key) != QLatin1String("task"))
            offered.append({QString::fromLatin1(c.key), tasksReportHeader(l10n, QString::fromLatin1(c.key))});
    }
    m_columns.setColumns(offered);
    m_chooser->setLabel(l10n.deskColumns());
    m_chooser->setColumnSet(m_columns);

    // The shown keys and one translated header: with "key" and "due" shown it reads "key,due|"
    // followed by the task header. A changed choice of columns or a changed header gives another
    // signature.
    const QString signature = m_columns.shownKeys().join(u',') + u'|' + l10n.deskColTask();
    if (signature == m_shownColumns) return;
    m_shownColumns = signature;
    m_table->setColumns(allTasksColumns(this, m_columns.shownKeys()));
    const AllTasksReport* shown = m_answer.shown();
    m_table->setAccessibleName(l10n.deskRtTitle(shown ? (*shown)->total : 0));
    // The chooser's path has no rebuild after it to fill the table, so the rows are given again
    // here from the last answer.
    if (shown) m_table->setRows((*shown)->rows);
}

void DeskRepTasksPage::updateFilters() {
    m_search->setHint(tlCatalogue(this).deskRtSearch());
    updateListFilters();
    updateChoiceFilters();
}

// The filters that pick from a list (projects, statuses, priorities, assignees, teams, clients, labels, phases):
// their titles, the options as read, and what the query chose.
void DeskRepTasksPage::updateListFilters() {
    // Each list is watched, so its arrival rebuilds the page and fills the filter. Until then the
    // filter has no options from that list, but the query's choice is still set, so a restored
    // filter isn't lost while its list loads.
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto& q = *m_query;
    const auto toSet = [](const TextSet& ids) { return QSet<QString>(ids.begin(), ids.end()); };
    const QColor noColour = TlContext::tl(this).noColour;
    // A colour that is missing is handed on with the theme's neutral colour as the fallback, so an
    // option without a colour of its own still gets a dot.
    const auto grey = [noColour](const std::optional<QString>& hex) {
        return colorFromHex(hex.value_or(QString()), noColour);
    };

    QList<DeskFilterOption> projects;
    if (const auto list = m_watcher->watch(plannerProjectsProvider); list.hasValue()) {
        for (const TimelineProject& p : list.value()) projects.append({grey(p.color), p.id, p.name});
    }
    m_projects->setTitle(l10n.project());
    m_projects->setOptions(projects);
    m_projects->setSelected(toSet(q.projectIds));

    m_statuses->setTitle(l10n.deskColStatus());
    // A fixed choice of three with ids that go into the query; only the names are translated. No
    // list has to arrive for it.
    m_statuses->setOptions({{std::nullopt, QStringLiteral("todo"), l10n.deskRoColTodo()},
                            {std::nullopt, QStringLiteral("doing"), l10n.deskHwDoing()},
                            {std::nullopt, QStringLiteral("done"), l10n.done()}});
    m_statuses->setSelected(toSet(q.statuses));

    QList<DeskFilterOption> priorities;
    if (const auto list = m_watcher->watch(taskPrioritiesProvider); list.hasValue()) {
        const QList<PriorityOption>& all = list.value();
        // Walked from the end, so the filter lists the priorities in the opposite order to the
        // provider's.
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            priorities.append({grey((*it)->colorCode), (*it)->id, priorityLabel(l10n, (*it)->name)});
    }
    m_priorities->setTitle(l10n.priority());
    m_priorities->setOptions(priorities);
    m_priorities->setSelected(toSet(q.priorityIds));

    // The first option stands for tasks without an assignee. Its id goes into the same set as the
    // members' ids, and it can be chosen even before the members are read.
    QList<DeskFilterOption> assignees{{std::nullopt, QStringLiteral("unassigned"), l10n.deskCrNoneAssignee()}};
    if (const auto list = m_watcher->watch(plannerMembersProvider); list.hasValue()) {
        for (const PlannerMember& m : list.value()) assignees.append({std::nullopt, m.id, m.name});
    }
    m_assignees->setTitle(l10n.assignee());
    m_assignees->setOptions(assignees);
    m_assignees->setSelected(toSet(q.assigneeIds));

    QList<DeskFilterOption> teams;
    if (const auto list = m_watcher->watch(reportTeamsProvider); list.hasValue()) {
        for (const ReportTeam& t : list.value()) teams.append({std::nullopt, t->id, t->name});
    }
    m_teams->setTitle(l10n.deskTeams());
    m_teams->setOptions(teams);
    m_teams->setSelected(toSet(q.teamIds));

    QList<DeskFilterOption> clients;
    if (const auto list = m_watcher->watch(calendarClientsProvider); list.hasValue()) {
        for (const ClientLookup& c : list.value()) clients.append({std::nullopt, c.id, c.name});
    }
    m_clients->setTitle(l10n.deskColClient());
    m_clients->setOptions(clients);
    m_clients->setSelected(toSet(q.clientIds));
    // Hidden while there is nothing to choose, which includes the time before the list has
    // arrived.
    m_clients->setVisible(!clients.isEmpty());

    QList<DeskFilterOption> labels;
    if (const auto list = m_watcher->watch(reportLabelsProvider); list.hasValue()) {
        for (const ReportLabel& l : list.value()) labels.append({grey(l->color), l->id, l->name});
    }
    m_labels->setTitle(l10n.deskLabels());
    m_labels->setOptions(labels);
    m_labels->setSelected(toSet(q.labelIds));

    QList<DeskFilterOption> phases;
    // Phases belong to projects, so none are asked for until a project is chosen. Another choice
    // of projects gives another key, and with it another provider to watch.
    if (!q.projectIds.isEmpty()) {
        if (const auto list = m_watcher->watch(reportPhasesProvider(phasesKey(q.projectIds))); list.hasValue()) {
            for (const PhaseOption& p : list.value()) phases.append({grey(p->colorCode), p->id, p->name});
        }
    }
    m_phases->setTitle(l10n.phase());
    m_phases->setOptions(phases);
    m_phases->setSelected(toSet(q.phaseIds));
    m_phases->setVisible(!q.projectIds.isEmpty());
}

// The menu filters (the dates, billable, completion), the subtasks chip and the clear button.
void DeskRepTasksPage::updateChoiceFilters() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto& q = *m_query;
    // One end is enough to count as a date filter; the label then shows the open-end text for the
    // other.
    const bool dated = q.dateFrom || q.dateTo;
    const QLocale locale = tlLocale(this);
    m_dates->setLabel(dated ? l10n.deskRtDateOn(dateFieldName(l10n, q.dateField),
                                               dayLabel(locale, q.dateFrom, l10n.deskRtOpenEnd()),
                                               dayLabel(locale, q.dateTo, l10n.deskRtOpenEnd()))
                            : l10n.logDate());
    m_dates->setActive(dated);
    QList<DeskChoice> dates;
    for (AllTasksDateField field : kAllTasksDateFields) {
        // Choosing a field changes which date the range applies to and leaves the range itself as
        // it is.
        dates.append({dateFieldName(l10n, field), field == q.dateField,
                      [this, field] { setQuery(m_query.copyWith({.dateField = field})); }});
    }
    dates.append(DeskChoice::line());
    dates.append({l10n.deskRtPickRange(), false, [this] { pickRange(); }});
    if (dated) {
        dates.append({l10n.deskRtClearDates(), false, [this] {
                          // An empty optional is given on purpose: it sets the end to no date,
                          // while a field left out of the change would keep its old value.
                          setQuery(m_query.copyWith({.dateFrom = std::optional<QString>(),
                                                     .dateTo = std::optional<QString>()}));
                      }});
    }
    m_dates->setChildren(dates);

    m_billable->setLabel(l10n.billable());
    m_billable->setActive(q.billable != AllTasksBillable::all);
    QList<DeskChoice> billable;
    for (AllTasksBillable value : kAllTasksBillables) {
        billable.append({billableName(l10n, value), value == q.billable,
                         [this, value] { setQuery(m_query.copyWith({.billable = value})); }});
    }
    m_billable->setChildren(billable);

    // Shows the chosen value in place of the title, unlike the billable chip, which keeps its
    // title and only turns active.
    m_completion->setLabel(q.completion == AllTasksCompletion::all ? l10n.deskRtCompletion()
                                                                   : completionName(l10n, q.completion));
    m_completion->setActive(q.completion != AllTasksCompletion::all);
    QList<DeskChoice> completion;
    for (AllTasksCompletion value : kAllTasksCompletions) {
        completion.append({completionName(l10n, value), value == q.completion,
                           [this, value] { setQuery(m_query.copyWith({.completion = value})); }});
    }
    m_completion->setChildren(completion);

    m_subtasks->setText(l10n.deskRtSubtasks());
    m_subtasks->setAccessibleName(l10n.deskRtSubtasks());
    m_subtasks->setSelected(q.includeSubtasks);
    m_clear->setText(l10n.deskClearProjectFilters());
    m_clear->setVisible(m_query.filterCount() > 0);
}

// Runs when a watched value, the query or the language changes. The order matters: the archived
// flag is settled before the report is asked for, and the answer is taken before updateColumns,
// which reads it.
void DeskRepTasksPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool archived = m_watcher->watch(includeArchivedProvider);
    if (archived != m_query->archived) {
        // Assigned directly and not by setQuery, which would start another rebuild from inside
        // this one.
        m_query = m_query.copyWith({.archived = archived});
        keep();
    }
    m_archived->setChecked(archived);
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({DeskChoice{l10n.deskExportCsv(), false, [this] { exportTasks(false); }},
                           DeskChoice{l10n.deskExportExcel(), false, [this] { exportTasks(true); }}});
    updateFilters();

    // Watches the report of the current query, so a changed query moves the watch to another
    // provider. The result is null when there is no report to show, and each use below has to
    // allow for that.
    const AllTasksReport* shown = m_answer.take(m_query, m_watcher->watch(allTasksReportProvider(m_query)));
    m_title->setText(l10n.deskRtTitle(shown ? (*shown)->total : 0));
    m_title->setAccessibleName(m_title->text());
    const QString labels[] = {l10n.deskRtTotal(),     l10n.completedTasks(),     l10n.deskRoInProgress(),
                              l10n.deskOverdue(),     l10n.deskCrNoneAssignee(), l10n.deskRtDueWeek()};
    for (int i = 0; i < int(m_cards.size()); ++i) {
        m_cards[i]->setLabel(labels[i]);
        std::optional<int> value;
        if (shown) {
            const AllTasksStats& s = (*shown)->stats;
            // Same order as the labels above and the card colours in the constructor.
            const int values[] = {s->total, s->completed, s->inProgress, s->overdue, s->unassigned, s->dueThisWeek};
            value = values[i];
        }
        // Without a report the card gets no value instead of 0, so a report still loading isn't
        // mistaken for one with no tasks.
        m_cards[i]->setValue(value);
    }

    updateColumns();
    // The way back from the query's field to the column that shows the arrow: "completed_at" marks
    // "completed". A field that no column has falls back to the due column.
    QString sortKey = QStringLiteral("due");
    for (const ColumnDef& c : kTasksReportColumns) {
        if (*c.sortField && m_query->sortField == QLatin1String(c.sortField)) sortKey = QString::fromLatin1(c.key);
    }
    m_table->setSort(TlSort{sortKey, m_query->isAscending});

    // Either end may be missing: a range with only a start of 2024-03-01 gives that day, the dash
    // and nothing after it.
    const QString dates = m_query->dateFrom || m_query->dateTo
                              ? m_query->dateFrom.value_or(QString()) + QStringLiteral(" – ") + m_query->dateTo.value_or(QString())
                              : QString();
    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 8, .asked = tlAsked({tlAskedSearch(l10n, m_query->search), dates, tlAskedPage(l10n, m_query->page)}),
                  .retry = [this, failed = m_query] { m_container.invalidate(*allTasksReportProvider(failed)); }});
    // Without a report the table and pager are left as they were; the state layout has already
    // been told what to show.
    if (!shown) return;
    m_table->setEmptyView(new TlEmptyState(l10n.deskRtEmptyTitle(),
                                           {.message = l10n.deskRqEmptyBody(), .icon = tasks_report_icon::taskDone, .compact = true}));
    m_table->setRows((*shown)->rows);
    // The total counts the tasks on all pages, not the rows of this one, as the pager works out
    // the number of pages from it.
    m_pager->setValues(m_query->page, m_query->size, (*shown)->total);
}

}  // namespace tallowen

#include "moc_all_tasks_page.cpp"
