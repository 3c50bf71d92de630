/*
 * Shows the report on one project beside the page that opened it, with tabs for the figures, the
 * members and the tasks. DeskProjectReportPanel keeps the chosen tab, member and task; showFace
 * turns those choices into visible widgets, a task standing before a member and a member before
 * the tabs. The views inside report clicks back through callbacks and do not swap themselves. Each
 * view has a StateWatcher whose rebuild sets the texts, watches a provider and then shows a
 * pending state, an empty state or the content. The watcher must exist before the texts are bound,
 * since that binding calls it.
 */
#include "desktop/pages/reporting/panels/project_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <chrono>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_paint.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace project_panel_icon {
constexpr TlIcon business{0xe0af}, openInNew{0xe89e}, arrowBack{0xe5c4}, checkCircleOutline{0xe92d},
    pending{0xef64}, groups{0xf233}, subdirectoryArrowRight{0xe5da};
}  // namespace project_panel_icon

// The Ignored width policy lets a long name be squeezed below its natural width, so it does not
// push out the buttons that share the row with it.
TlLabel* projectPanelHeading(const TlTextStyle& style) {
    auto* label = new TlLabel;
    label->setFixedStyle(style, &TlColors::text);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tlSetAccessibleRole(label, QAccessible::Heading);
    return label;
}

// Searches are kept trimmed and in lower case; a name matches when it holds the search.
QString searchKey(const QString& text) {
    return text.trimmed().toLower();
}

// The search must have gone through searchKey already, as only the name is lowered here. Typing "
// AnN " gives the key "ann", which finds "Joanna"; an empty key lets all names through.
bool matches(const QString& name, const QString& search) {
    return search.isEmpty() || name.toLower().contains(search);
}

// The owner is the context of the connection, so the callback, which captures the owner, is cut
// off once the owner is destroyed. The field starts without texts; the owner's rebuild sets the
// hint in the current language.
DeskSearchField* searchField(QWidget* owner, std::function<void(const QString&)> changed) {
    auto* field = new DeskSearchField(QString(), QString(), 220);
    QObject::connect(field, &DeskSearchField::changed, owner, std::move(changed));
    return field;
}

// A percentage as a thin bar and its number.
QWidget* percentBar(int percent) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 8, 0);
    line->setSpacing(8);
    // Dividing by 100.0 keeps the fraction, so 45 becomes 0.45. Dividing by the integer 100 would
    // leave the bar at 0 for anything below 100.
    line->addWidget(new TlProgressBar(percent / 100.0, 6), 1, Qt::AlignVCenter);
    auto* number = reportText(QString::number(percent) + u'%', &TlColors::text, tlTextRoles().body.withTabular());
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each row reserves room for the same widest text and the number has a fixed width policy, so
    // 7% and 100% leave bars of equal length.
    number->setWidestText(QStringLiteral("100%"));
    number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(number);
    // Clicks and hovering pass through the cell to the table below it, which is what opens the
    // row. Without this the bar would swallow them.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

QString shortMinutes(qint64 minutes) {
    return TimeMath::shortText(std::chrono::minutes(minutes));
}

}  // namespace

// The line does not fold anything by itself. It only reports the click;
// ProjectTasksTab::toggleGroup records the new state, and its rebuild comes back through setOpen
// to turn the chevron.
ReportFoldLine::ReportFoldLine(const QString& text, const std::optional<QString>& color, bool open, QWidget* parent)
    : TlButtonBase(1.0, parent), m_open(open) {
    setFocusPolicy(Qt::StrongFocus);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 0, 8, 0);
    line->setSpacing(0);
    m_chevron = new TlGlyph(open ? TlIcons::expandMore : TlIcons::chevronRight, 18, &TlColors::text3, 0);
    line->addWidget(m_chevron, 0, Qt::AlignVCenter);
    line->addSpacing(4);
    line->addWidget(ReportDotMark::ofService(color, 9), 0, Qt::AlignVCenter);
    line->addSpacing(8);
    m_label = reportText(text, &TlColors::text, tlTextRoles().bodyStrong);
    line->addWidget(m_label, 1);
    // Must come after m_label is made, since setText writes to it. It also fills in the button's
    // text and accessible name, which the label alone would leave empty.
    setText(text);
}

// The same text goes to three places: the child label that is seen, the button's own text, which
// paintEvent does not draw, and the name read by assistive tools. The base method is not virtual,
// so a call through a QAbstractButton pointer would change the second one only.
void ReportFoldLine::setText(const QString& text) {
    m_label->setText(text);
    QAbstractButton::setText(text);
    setAccessibleName(text);
}

void ReportFoldLine::setOpen(bool open) {
    // The constructor picks the icon from the same flag, so m_open and the chevron agree from the
    // start and an equal value leaves nothing to do.
    if (open == m_open) return;
    m_open = open;
    m_chevron->setIcon(open ? TlIcons::expandMore : TlIcons::chevronRight);
}

// Paints only the ink of the current state and the focus mark. The chevron, dot and text are child
// widgets and draw themselves on top.
void ReportFoldLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    tlPaintInk(painter, this, shape, inkState());
    if (tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, shape);
}

// The scroll area holds m_content from the start, but the figures inside it are made by rebuild
// once there is a first value to show.
ProjectOverviewTab::ProjectOverviewTab(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget;
    m_content = new QWidget;
    auto* pairs = new QVBoxLayout(m_content);
    pairs->setContentsMargins(0, 0, 4, 8);
    pairs->setSpacing(16);
    m_stack = new TlStateLayout(area, reportScroll(m_content));
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // A change of language leaves the figures equal, and rebuild would then return before it
        // writes the new labels. Forgetting what was shown forces them through.
        m_shown.reset();
        m_watcher->rebuild();
    });
}

// Null until the first figures have arrived, as rebuild makes m_overview only then.
ReportStatList* ProjectOverviewTab::figures() const {
    return m_overview ? m_overview->figures() : nullptr;
}

void ProjectOverviewTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<ProjectReportOverview> value = m_watcher->watch(projectOverviewProvider(m_projectId));
    // A pending or error state is shown only while there is nothing better. Once figures have been
    // shown, a reload without a value leaves them on screen instead of blanking the tab.
    if (!value.hasValue() && !m_shown) {
        reportShowPending(m_stack, this, value, 4,
                          [this] { m_container.invalidate(*projectOverviewProvider(m_projectId)); });
        return;
    }
    m_stack->showMain();
    // Two cases end here: no new value, where the old figures stay, and a value equal to the one
    // shown, where making the doughnuts again would be wasted work.
    if (!value.hasValue() || (m_shown && *m_shown == value.value())) return;
    m_shown = value.value();
    const ProjectReportOverview& o = *m_shown;
    // The figures go to the lines they had and the doughnuts are made anew, only when the figures changed.
    if (!m_overview) {
        m_overview = new ReportOverview;
        auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
        layout->addWidget(m_overview);
        layout->addStretch(1);
    }
    m_overview->setFigures(
        {
            {&TlColors::greenText, project_panel_icon::checkCircleOutline, l10n.deskInsCompleted(), {}, QString::number(o.completed)},
            {&TlColors::amberText, project_panel_icon::pending, l10n.deskInsIncomplete(), {}, QString::number(o.incomplete)},
            {&TlColors::redText, TlIcons::errorOutline, l10n.deskInsOverdueTasks(), {}, QString::number(o.overdue)},
            {&TlColors::primaryText, TlIcons::schedule, l10n.deskRpdAllocated(), {}, QString::number(o.allocatedHours)},
            {&TlColors::greenText, TlIcons::schedule, l10n.deskPfBdColLogged(), {}, QString::number(o.loggedHours)},
        },
        {ReportOverview::Donut{l10n.deskRpdByStatus(), o.all, o.byStatus},
         ReportOverview::Donut{l10n.deskRpdByPriority(), o.all, o.byPriority},
         ReportOverview::Donut{l10n.deskRpdByDue(), o.all, o.byDue}});
}

// The callback gets the whole row rather than an id, because the view that opens next needs the
// member's name and teamMemberId as well.
ProjectMembersTab::ProjectMembersTab(Container& container, QString projectId,
                                     std::function<void(const ProjectMemberStat&)> select, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_search = searchField(this, [this](const QString& text) { setSearch(text); });
    column->addWidget(m_search, 0, Qt::AlignLeft);
    auto* area = new QWidget;
    m_table = new TlDataTable<ProjectMemberStat>;
    m_table->setRowHeight(42);
    m_table->setRowKey([](const ProjectMemberStat& m) { return m.id; });
    m_table->onOpen([select = std::move(select)](const ProjectMemberStat& m) { select(m); });
    m_stack = new TlStateLayout(area, m_table);
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

QWidget* ProjectMembersTab::stateView() const {
    return m_stack->stateView();
}

// The comparison is made on the cleaned key, so adding a space after "ann" or typing "Ann" over it
// does not rebuild the table.
void ProjectMembersTab::setSearch(const QString& text) {
    const QString key = searchKey(text);
    if (key == m_searchText) return;
    m_searchText = key;
    m_watcher->rebuild();
}

// Columns are set on each run because their labels follow the language, and before the value is
// looked at, so that they are in place even when the run ends early in a pending state.
void ProjectMembersTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_search->setHint(l10n.deskRpdSearch());
    QList<TlColumn<ProjectMemberStat>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .text = [](const ProjectMemberStat& m) { return m.name; }, .width = 200, .resizable = true});
    // A pointer to the field lets four whole number columns share one definition. The outer lambda
    // holds columns by reference and is used only within this call; the inner one copies the
    // pointer, since the table keeps it after rebuild has returned.
    const auto count = [&columns](const char* key, const QString& label, double width, int ProjectMemberStat::*field) {
        columns.append({.key = QString::fromLatin1(key), .label = label,
                        .text = [field](const ProjectMemberStat& m) { return QString::number(m.*field); },
                        .width = width, .numeric = true, .resizable = true, .movable = true});
    };
    count("tasks", l10n.deskInsColTasks(), 80, &ProjectMemberStat::tasks);
    count("completed", l10n.deskInsColCompleted(), 100, &ProjectMemberStat::completed);
    count("incomplete", l10n.deskInsColIncomplete(), 100, &ProjectMemberStat::incomplete);
    count("overdue", l10n.deskRoColOverdue(), 90, &ProjectMemberStat::overdue);
    columns.append({.key = QStringLiteral("contribution"), .label = l10n.deskInsColContribution(),
                    .cell = [](const ProjectMemberStat& m, QWidget*) { return percentBar(m.contribution); },
                    .width = 150, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("progress"), .label = l10n.deskInsColProgress(),
                    .cell = [](const ProjectMemberStat& m, QWidget*) { return percentBar(m.progress); },
                    .width = 150, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("logged"), .label = l10n.deskRpdColLogged(),
                    .text = [](const ProjectMemberStat& m) { return m.timeLogged; }, .width = 110, .resizable = true,
                    .movable = true});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskTabMembers());

    const AsyncValue<QList<ProjectMemberStat>> value = m_watcher->watch(projectMemberStatsProvider(m_projectId));
    // Unlike the overview tab, this one does not hold on to old rows: whenever the provider has no
    // value, the pending state takes the table's place.
    if (!value.hasValue()) {
        reportShowPending(m_stack, this, value, 5,
                          [this] { m_container.invalidate(*projectMemberStatsProvider(m_projectId)); });
        return;
    }
    QList<ProjectMemberStat> shown;
    for (const ProjectMemberStat& m : value.value()) {
        if (matches(m.name, m_searchText)) shown.append(m);
    }
    // Covers both a project without members and a search that finds none of them. The rows already
    // in the table are left alone, as the state view stands in front of it.
    if (shown.isEmpty()) {
        m_stack->showState(new TlEmptyState(l10n.deskInsNothing(), {.icon = project_panel_icon::groups, .compact = true}));
        return;
    }
    m_table->setRows(shown);
    m_stack->showMain();
}

// The callback gets only the task's id, which is enough for the panel to open it. The group chip
// is made blank here; its label and choices come from rebuild.
ProjectTasksTab::ProjectTasksTab(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                                 QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    m_search = searchField(this, [this](const QString& text) { setSearch(text); });
    top->addWidget(m_search);
    top->addStretch(1);
    m_groupChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    top->addWidget(m_groupChip);
    column->addLayout(top);
    auto* area = new QWidget;
    m_table = new TlDataTable<ProjectTaskRow>;
    m_table->setRowHeight(42);
    m_table->setRowKey([](const ProjectTaskRow& t) { return t.id; });
    m_table->onOpen([openTask = std::move(openTask)](const ProjectTaskRow& t) { openTask(t.id); });
    m_stack = new TlStateLayout(area, m_table);
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

QWidget* ProjectTasksTab::stateView() const {
    return m_stack->stateView();
}

void ProjectTasksTab::setSearch(const QString& text) {
    const QString key = searchKey(text);
    if (key == m_searchText) return;
    m_searchText = key;
    m_watcher->rebuild();
}

void ProjectTasksTab::setGrouping(ProjectTaskGrouping grouping) {
    // Folded groups are remembered by id, and those ids belong to the grouping being left.
    // Clearing comes before the comparison, so picking the current grouping again unfolds all its
    // groups.
    m_collapsed.clear();
    if (grouping == m_grouping) return m_watcher->rebuild();
    m_grouping = grouping;
    m_watcher->rebuild();
}

void ProjectTasksTab::toggleGroup(const QString& groupId) {
    // Removing tells whether the id was there, so one line does both directions. The first click
    // on an open group removes nothing and inserts the id, which folds it; the next click removes
    // it and the group opens.
    if (!m_collapsed.remove(groupId)) m_collapsed.insert(groupId);
    m_watcher->rebuild();
}

// Refreshes the texts, the group chip and the columns first, then filters the watched groups into
// table sections. Search and folding are applied here to a list already loaded, while the grouping
// is part of the provider's key.
void ProjectTasksTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_search->setHint(l10n.deskRpdSearch());
    const QList<std::pair<ProjectTaskGrouping, QString>> groupings = {
        {ProjectTaskGrouping::status, l10n.deskColStatus()},
        {ProjectTaskGrouping::priority, l10n.priority()},
        {ProjectTaskGrouping::phase, l10n.phase()}};
    QList<DeskChoice> choices;
    QString current;
    for (const auto& [grouping, label] : groupings) {
        if (grouping == m_grouping) current = label;
        // The grouping is copied into the callback as g, because the loop variable and the list it
        // refers to are gone by the time a choice is picked.
        choices.append(DeskChoice{label, grouping == m_grouping, [this, g = grouping] { setGrouping(g); }});
    }
    m_groupChip->setLabel(l10n.deskTeGroupBy() + QStringLiteral(": ") + current);
    m_groupChip->setChildren(choices);

    const ReportDayFormat day = reportDayFormat(this);
    QList<TlColumn<ProjectTaskRow>> columns;
    columns.append({.key = QStringLiteral("task"), .label = l10n.deskColTask(),
                    .cell = [](const ProjectTaskRow& t, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->setSpacing(4);
                        if (t.isSubtask) line->addWidget(new TlGlyph(project_panel_icon::subdirectoryArrowRight, 14, &TlColors::text3, 0));
                        line->addWidget(reportText(t.name), 1);
                        // As in percentBar, the holder must let clicks through, or the name column
                        // would not open the task.
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 220, .resizable = true});
    columns.append({.key = QStringLiteral("status"), .label = l10n.deskColStatus(),
                    .cell = [](const ProjectTaskRow& t, QWidget*) { return reportDot(t.statusName, t.statusColor); },
                    .width = 120, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("priority"), .label = l10n.priority(),
                    .cell =
                        [texts = tlCatalogueHandle(this)](const ProjectTaskRow& t, QWidget*) {
                            // A task without a priority passes no name at all, so priorityLabel is
                            // never given a missing one.
                            return reportDot(t.priorityName ? std::optional(priorityLabel(*texts, *t.priorityName)) : std::nullopt,
                                             t.priorityColor);
                        },
                    .width = 110, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("phase"), .label = l10n.phase(),
                    .text = [](const ProjectTaskRow& t) { return t.phase.value_or(kReportNoValue); }, .width = 110,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("due"), .label = l10n.deskColDueDate(),
                    .text = [day](const ProjectTaskRow& t) { return day(t.due); }, .width = 120, .resizable = true,
                    .movable = true});
    columns.append({.key = QStringLiteral("completed"), .label = l10n.deskColCompletedDate(),
                    .text = [day](const ProjectTaskRow& t) { return day(t.completed); }, .width = 130,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("overdue"), .label = l10n.deskRtColDaysOverdue(),
                    .text = [](const ProjectTaskRow& t) { return QString::number(t.overdueDays); }, .width = 110,
                    .numeric = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("estimated"), .label = l10n.deskTrEstimatedDays(),
                    .text = [](const ProjectTaskRow& t) { return shortMinutes(t.estimatedMinutes); }, .width = 100,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("logged"), .label = l10n.deskRpdColLogged(),
                    .text = [](const ProjectTaskRow& t) { return shortMinutes(t.loggedSeconds / 60); }, .width = 110,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("overlogged"), .label = l10n.deskRtColOverlogged(),
                    .text = [](const ProjectTaskRow& t) { return t.overlogged.value_or(kReportNoValue); }, .width = 110,
                    .resizable = true, .movable = true});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskInsColTasks());

    // With the grouping in the key, each grouping has its own entry in the provider. Changing it
    // makes the next line watch another entry, which may be pending at first.
    const ProjectTasksKey key{m_projectId, m_grouping};
    const AsyncValue<QList<ProjectTaskGroup>> value = m_watcher->watch(projectReportTasksProvider(key));
    if (!value.hasValue()) {
        // The list of shown groups has to match the screen, so it is emptied while a pending state
        // is up. m_headers is left as it is, for reuse when the value arrives.
        m_shownGroups.clear();
        reportShowPending(m_stack, this, value, 6,
                          [this, key] { m_container.invalidate(*projectReportTasksProvider(key)); });
        return;
    }
    QList<TlTableSection<ProjectTaskRow>> sections;
    // QPointer turns null when its header is destroyed. A lookup in m_headers therefore gives null
    // both for a group not seen before and for a header that has since been deleted, and both lead
    // to a new one.
    QHash<QString, QPointer<ReportFoldLine>> headers;
    m_shownGroups.clear();
    for (const ProjectTaskGroup& group : value.value()) {
        QList<ProjectTaskRow> tasks;
        for (const ProjectTaskRow& t : group.tasks) {
            if (matches(t.name, m_searchText)) tasks.append(t);
        }
        // A group in which nothing matches disappears together with its header. For the others the
        // number counts the matches: a group of 5 tasks with 2 matching ends in "(2)".
        if (tasks.isEmpty()) continue;
        const bool open = !m_collapsed.contains(group.id);
        const QString text = group.name + QStringLiteral(" (") + QString::number(tasks.size()) + u')';
        // A header that stays keeps its focus.
        ReportFoldLine* header = m_headers.value(group.id);
        if (header) {
            header->setText(text);
            header->setOpen(open);
        } else {
            header = new ReportFoldLine(text, group.color, open);
            // Connected only when the header is made. Connecting a reused header again would
            // toggle the group twice on one click, which would leave it as it was.
            connect(header, &ReportFoldLine::clicked, this, [this, id = group.id] { toggleGroup(id); });
        }
        headers.insert(group.id, header);
        m_shownGroups.append({group.id, int(tasks.size())});
        // A folded group still hands over its rows; the flag is what hides them.
        sections.append({.header = header, .rows = tasks, .collapsed = !open});
    }
    // Replacing the map keeps just the headers used this time, so a group that was filtered out
    // gets a new header when it returns.
    m_headers = headers;
    if (sections.isEmpty()) {
        m_stack->showState(new TlEmptyState(l10n.deskInsNothing(), {.icon = TlIcons::taskAlt, .compact = true}));
        return;
    }
    m_table->setSections(sections);
    m_stack->showMain();
}

// Keeps its own copy of the member, because the tab whose row was clicked is deleted while this
// view is shown. The title is set once from that copy and does not follow later changes.
ProjectMemberTasksView::ProjectMemberTasksView(Container& container, QString projectId, QString projectName,
                                               ProjectMemberStat member, std::function<void()> back,
                                               std::function<void()> close, std::function<void(const QString&)> openTask,
                                               QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_projectName(std::move(projectName)),
      m_member(std::move(member)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_back = new TlIconButton(project_panel_icon::arrowBack, QString(), 32);
    header->addWidget(m_back);
    m_title = projectPanelHeading(tlTextRoles().title);
    m_title->setText(m_member.name);
    m_title->setAccessibleName(m_member.name);
    header->addWidget(m_title, 1);
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    header->addWidget(m_export);
    m_close = new TlIconButton(TlIcons::close, QString(), 32);
    header->addWidget(m_close);
    column->addLayout(header);
    m_search = searchField(this, [this](const QString& text) { setSearch(text); });
    column->addWidget(m_search, 0, Qt::AlignLeft);
    auto* area = new QWidget;
    m_table = new TlDataTable<MemberTaskRow>;
    m_table->setRowHeight(42);
    // The rows here are reached through a pointer, unlike the plain structs in the tables of the
    // two tabs.
    m_table->setRowKey([](const MemberTaskRow& t) { return t->id; });
    m_table->onOpen([openTask = std::move(openTask)](const MemberTaskRow& t) { openTask(t->id); });
    m_stack = new TlStateLayout(area, m_table);
    column->addWidget(area, 1);
    connect(m_back, &TlIconButton::clicked, this, [back = std::move(back)] { back(); });
    connect(m_close, &TlIconButton::clicked, this, [close = std::move(close)] { close(); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

QWidget* ProjectMemberTasksView::stateView() const {
    return m_stack->stateView();
}

void ProjectMemberTasksView::setSearch(const QString& text) {
    const QString key = searchKey(text);
    if (key == m_searchText) return;
    m_searchText = key;
    m_watcher->rebuild();
}

// The buttons show icons only, so the tooltip and the accessible name set here are their only
// texts and must follow the language.
void ProjectMemberTasksView::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_back->setToolTip(l10n.back());
    m_back->setAccessibleName(l10n.back());
    m_close->setToolTip(l10n.deskClose());
    m_close->setAccessibleName(l10n.deskClose());
    m_search->setHint(l10n.deskRpdSearch());
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({DeskChoice{l10n.deskExportExcel(), false, [this] { exportTasks(); }}});
    m_table->setColumns(memberTaskColumns(this));
    m_table->setAccessibleName(m_member.name);

    // The list is limited to one member within this project, so both ids form the key. The retry
    // below captures the same key and so drops just the entry being watched.
    const ProjectMemberTasksKey key{m_member.teamMemberId, m_projectId};
    const AsyncValue<QList<MemberTaskRow>> value = m_watcher->watch(projectMemberTasksProvider(key));
    if (!value.hasValue()) {
        reportShowPending(m_stack, this, value, 6,
                          [this, key] { m_container.invalidate(*projectMemberTasksProvider(key)); });
        return;
    }
    QList<MemberTaskRow> shown;
    for (const MemberTaskRow& t : value.value()) {
        if (matches(t->name, m_searchText)) shown.append(t);
    }
    if (shown.isEmpty()) {
        m_stack->showState(new TlEmptyState(l10n.deskInsNothing(), {.icon = TlIcons::taskAlt, .compact = true}));
        return;
    }
    m_table->setRows(shown);
    m_stack->showMain();
}

// Exports the member's whole list in the project: the search text is not passed on. The request
// works on copies and a shared pointer to the API, so it does not reach back into this view for
// its data.
void ProjectMemberTasksView::exportTasks() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    const bool archived = m_container.read(includeArchivedProvider);
    const std::optional<QString> team = m_container.read(currentUserProvider)->teamName;
    runFor(this, deskExport(this, [api, archived, member = m_member, projectId = m_projectId,
                                   projectName = m_projectName, team] {
               return api->exportProjectMemberTasks(archived, member.name, projectId, projectName, member.teamMemberId,
                                                    team);
           }, QStringLiteral("member-tasks")),
           [] {});
}

// Builds the tabbed face once and keeps it for the panel's lifetime; member and task views are
// added beside it in the root layout and the tabbed face is hidden meanwhile.
DeskProjectReportPanel::DeskProjectReportPanel(Container& container, QString projectId, QString projectName,
                                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_projectName(std::move(projectName)),
      m_onClose(std::move(onClose)) {
    // The panel must be able to take focus itself: closeTask puts the focus here, and
    // keyPressEvent then gets the next Escape.
    setFocusPolicy(Qt::StrongFocus);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    m_tabbed = new QWidget;
    auto* column = new QVBoxLayout(m_tabbed);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TlGlyph(project_panel_icon::business, 18, &TlColors::text3, 0));
    auto* slash = reportText(QStringLiteral("/"), &TlColors::text3);
    slash->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    header->addWidget(slash);
    m_name = projectPanelHeading(tlTextRoles().title);
    m_name->setText(m_projectName);
    m_name->setAccessibleName(m_projectName);
    header->addWidget(m_name, 1);
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    header->addWidget(m_export);
    m_open = new TlIconButton(project_panel_icon::openInNew, QString(), 32);
    header->addWidget(m_open);
    m_close = new TlIconButton(TlIcons::close, QString(), 32);
    header->addWidget(m_close);
    column->addLayout(header);
    // The ids 0, 1 and 2 are the numeric values of Tab, and setTab casts in both directions, so
    // the order of the enum and of these entries must stay the same. The labels come from
    // rebuildHeader.
    m_tabBar = new TlTabBar({{0, QString()}, {1, QString()}, {2, QString()}}, 0);
    m_tabArea = reportTabArea(column, m_tabBar);
    root->addWidget(m_tabbed);

    connect(m_open, &TlIconButton::clicked, this, [this] { openProjectPage(); });
    connect(m_close, &TlIconButton::clicked, this, [this] {
        if (m_onClose) m_onClose();
    });
    connect(m_tabBar, &TlTabBar::changed, this, [this](const QVariant& tab) { setTab(Tab(tab.toInt())); });

    m_watcher = new StateWatcher(container, this, [this] { rebuildHeader(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
    // Needs m_tabArea, so it comes after the tab bar and its area have been made.
    showTabView();
}

DeskProjectReportPanel::~DeskProjectReportPanel() = default;

// Null while a member's or a task's view has taken the place of the tabs, since the tab view is
// dropped then and not just hidden.
QWidget* DeskProjectReportPanel::tabView() const {
    return m_tabView;
}

DeskTaskPanel* DeskProjectReportPanel::taskPanel() const {
    return m_taskPanel;
}

// Null also while a task is open over the member: m_member is still set then, but the view has
// been removed.
ProjectMemberTasksView* DeskProjectReportPanel::memberView() const {
    return m_memberView;
}

void DeskProjectReportPanel::rebuildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watched rather than read once, so m_teamName follows the current user. Both exports of this
    // panel take the name from there.
    m_teamName = m_watcher->watch(currentUserProvider)->teamName;
    m_close->setToolTip(l10n.deskClose());
    m_close->setAccessibleName(l10n.deskClose());
    m_open->setToolTip(l10n.deskTlOpenProject());
    m_open->setAccessibleName(l10n.deskTlOpenProject());
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({
        DeskChoice{l10n.deskRpdExportMembers(), false, [this] { exportMembers(); }},
        DeskChoice{l10n.deskRpdExportTasks(), false, [this] { exportTasks(); }},
    });
    m_tabBar->setTabs({{0, l10n.deskOverview()}, {1, l10n.deskTabMembers()}, {2, l10n.deskInsColTasks()}});
    m_tabBar->setAccessibleName(m_projectName);
}

// Builds the view anew even when the tab is the one already shown, so its search, grouping and
// folding start from the beginning.
void DeskProjectReportPanel::setTab(Tab tab) {
    m_tab = tab;
    m_tabBar->setCurrent(int(tab));
    showTabView();
}

// Replaces the view inside the tab area according to m_tab, which has to be set before the call.
void DeskProjectReportPanel::showTabView() {
    if (m_tabView) m_tabView->deleteLater();
    QWidget* view = nullptr;
    switch (m_tab) {
    case Tab::overview:
        view = new ProjectOverviewTab(m_container, m_projectId);
        break;
    case Tab::members:
        view = new ProjectMembersTab(m_container, m_projectId, [this](const ProjectMemberStat& m) { selectMember(m); });
        break;
    case Tab::tasks:
        view = new ProjectTasksTab(m_container, m_projectId, [this](const QString& id) { openTask(id); });
        break;
    }
    m_tabView = view;
    m_tabArea->layout()->addWidget(view);
}

// Brings the widgets in line with m_task and m_member, so callers change those first and then call
// this. With a member chosen and a task opened from its list, the member view goes and the task
// panel comes; once m_task is reset, m_member still holds and a fresh member view is made.
void DeskProjectReportPanel::showFace() {
    const bool tabbed = !m_task && !m_member;
    m_tabbed->setVisible(tabbed);
    if (m_memberView && (m_task || !m_member)) {
        // Deleted later rather than at once, because the call may come from a button or row inside
        // this very view, whose handler has yet to return.
        m_memberView->deleteLater();
        m_memberView = nullptr;
    }
    if (m_taskPanel && !m_task) {
        m_taskPanel->deleteLater();
        m_taskPanel = nullptr;
    }
    // A panel that exists is left as it is, whatever task it shows. That is why openTask drops the
    // old panel before it calls this for another task.
    if (m_task && !m_taskPanel) {
        auto* panel = reportTaskPanel(
            this, m_container, m_projectId, *m_task, [this] { closeTask(); },
            [this](const QString& taskId) { openTask(taskId); });
        m_taskPanel = panel;
        layout()->addWidget(panel);
        panel->setFocus(Qt::OtherFocusReason);
    } else if (!m_task && m_member && !m_memberView) {
        m_memberView = new ProjectMemberTasksView(
            m_container, m_projectId, m_projectName, *m_member, [this] { clearMember(); },
            [this] {
                if (m_onClose) m_onClose();
            },
            [this](const QString& id) { openTask(id); });
        layout()->addWidget(m_memberView);
        // The control that had the focus is hidden or about to go, so the focus moves to the back
        // button for keyboard use to continue.
        m_memberView->backButton()->setFocus(Qt::OtherFocusReason);
    }
    if (tabbed && !m_tabView) showTabView();
}

// The member is copied before the tab view is dropped, as the reference comes from that view's
// table. The deferred deletion lets the row's callback finish.
void DeskProjectReportPanel::selectMember(const ProjectMemberStat& member) {
    m_member = member;
    if (m_tabView) {
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    showFace();
}

void DeskProjectReportPanel::clearMember() {
    m_member.reset();
    // Set before showFace, which builds the view from it. Leaving a member therefore leads to the
    // overview, not to the members tab it was picked from.
    m_tab = Tab::overview;
    m_tabBar->setCurrent(0);
    showFace();
    m_tabBar->setFocus(Qt::OtherFocusReason);
}

// Only one task id is kept, so opening a second task from the first replaces it. Closing then
// leads back to the member or the tabs, not to the first task.
void DeskProjectReportPanel::openTask(const QString& taskId) {
    const bool replaces = m_task.has_value();
    m_task = taskId;
    if (replaces && m_taskPanel) {
        m_taskPanel->deleteLater();
        m_taskPanel = nullptr;
    }
    if (m_tabView) {
        // The tab's own state starts afresh when the tabs come back, on the tab the task was opened from.
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    showFace();
}

void DeskProjectReportPanel::closeTask() {
    m_task.reset();
    showFace();
    // The task may have been changed in its panel, so loaded lists are dropped and fetched again.
    // Invalidating by family reaches the task lists of all groupings and members, while the
    // overview is dropped for this project alone.
    m_container.invalidateFamily(&projectReportTasksProvider);
    m_container.invalidateFamily(&projectMemberTasksProvider);
    m_container.invalidate(*projectOverviewProvider(m_projectId));
    // Last, because the task panel that held the focus is being deleted. With the focus on this
    // widget, the next Escape arrives in keyPressEvent.
    setFocus(Qt::OtherFocusReason);
}

// Escape goes back one level at a time. With a task open over a member, the first press closes the
// task, the second leaves the member, and the third is handed to the base class, which ignores it
// so that it travels on to the parent.
void DeskProjectReportPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_task) {
        closeTask();
        return event->accept();
    }
    if (event->key() == Qt::Key_Escape && m_member) {
        clearMember();
        return event->accept();
    }
    QWidget::keyPressEvent(event);  // the side panel closes on it
}

void DeskProjectReportPanel::openProjectPage() {
    m_container.read(deskRouterProvider)->go(Routes::project(m_projectId));
}

void DeskProjectReportPanel::exportMembers() {
    // The project's id, name and team are copied into the request, so it does not depend on the
    // panel's fields once it has started.
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    runFor(this, deskExport(this, [api, id = m_projectId, name = m_projectName, team = m_teamName] {
               return api->exportProjectMembers(id, name, team);
           }, QStringLiteral("project-members")),
           [] {});
}

// Covers the tasks of the whole project: neither the search nor the grouping of the tasks tab is
// handed to the API.
void DeskProjectReportPanel::exportTasks() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    runFor(this, deskExport(this, [api, id = m_projectId, name = m_projectName, team = m_teamName] {
               return api->exportProjectTasks(id, name, team);
           }, QStringLiteral("project-tasks")),
           [] {});
}

}  // namespace tallowen

#include "moc_project_panel.cpp"
