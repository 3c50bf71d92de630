/*
 * Shows the report of one member as a panel with four tabs, whose place can be taken by the
 * member's projects or by a task. m_tab, m_projects and m_task say what should be visible, and
 * showFace() makes and removes widgets to match, with a task going before the projects. The period
 * picker only reports through m_onPeriod; setQuery() is what gives the header and the live tab a
 * new period. The views watch providers for their data, and invalidating a provider is how a
 * retry, a closed task or a task event gets fresh answers.
 */
#include "desktop/pages/reporting/panels/member_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/panels/member_panel_lists.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_refresh_on.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace member_panel_icon {
constexpr TlIcon folderOpen{0xe2c8}, assignmentInd{0xe85e}, checkCircleOutline{0xe92d}, timelapse{0xe422},
    arrowBack{0xe5c4};
}  // namespace member_panel_icon

TlLabel* memberPanelHeading(TlTextStyle style) {
    auto* label = new TlLabel;
    label->setFixedStyle(style, &TlColors::text);
    // Ignored lets the layout make the heading narrower than its text, so a long member name
    // cannot force the panel wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tlSetAccessibleRole(label, QAccessible::Heading);
    return label;
}

}  // namespace

MemberOverviewTab::MemberOverviewTab(Container& container, const MemberReportKey& key,
                                     std::function<void()> openProjects, std::function<void(MemberTaskFilter)> showTasks,
                                     std::function<void()> openTimeLogs, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_key(key),
      m_openProjects(std::move(openProjects)),
      m_showTasks(std::move(showTasks)),
      m_openTimeLogs(std::move(openTimeLogs)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget;
    m_content = new QWidget;
    auto* pairs = new QVBoxLayout(m_content);
    pairs->setContentsMargins(0, 0, 4, 8);
    pairs->setSpacing(16);
    // The scroll area round the content is the main widget of the stack, so a waiting or failed
    // view replaces the figures and the scrolling together.
    m_stack = new TlStateLayout(area, reportScroll(m_content));
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The overview may be equal after a language change while its labels are not, so the
        // record of what was built is cleared to get past the early return in rebuild().
        m_built.reset();
        m_watcher->rebuild();
    });
}

// Null until the first answer has been shown, because rebuild() makes the overview widget then.
ReportStatList* MemberOverviewTab::figures() const {
    return m_overview ? m_overview->figures() : nullptr;
}

void MemberOverviewTab::setKey(const MemberReportKey& key) {
    // The same key would watch the same provider again, so nothing needs to be done.
    if (key == m_key) return;
    m_key = key;
    m_watcher->rebuild();
}

void MemberOverviewTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The retry callback can run much later, when m_key may have moved on. The copy makes it
    // invalidate the provider that this pass asked.
    const MemberReportKey key = m_key;
    const MemberOverview* shown = m_answer.take(key, m_watcher->watch(memberOverviewProvider(key)));
    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 4, .asked = reportAsked(l10n, QString(), key.period),
                  .retry = [this, key] { m_container.invalidate(*memberOverviewProvider(key)); }});
    // Stops when there is nothing to show or when the figures are those already built;
    // tlShowAnswer() has by then chosen the view, so only the filling is skipped.
    if (!shown || (m_built && *m_built == *shown)) return;
    m_built = *shown;
    const MemberOverview& o = *m_built;
    // The figures go to the lines they had (a focused one keeps the focus); the doughnuts are made anew.
    if (!m_overview) {
        m_overview = new ReportOverview;
        // The cast holds because the constructor gives m_content a QVBoxLayout.
        auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
        layout->addWidget(m_overview);
        layout->addStretch(1);
    }
    // Makes the click action for a filter. The filter is captured by value since the click comes
    // long after this call has returned. A click on the overdue figure runs m_showTasks(overdue),
    // which the panel answers by storing the filter and switching to the tasks tab.
    const auto tasks = [this](MemberTaskFilter filter) { return [this, filter] { m_showTasks(filter); }; };
    // The entries follow the field order of ReportStat: colour, icon, label, action, value. Label
    // and value are both strings, so swapping them would still compile. Total and assigned both
    // open the unfiltered tasks, and an empty logged time is shown as "0h".
    m_overview->setFigures(
        {
            {&TlColors::amberText, member_panel_icon::folderOpen, l10n.deskProjects(), m_openProjects, QString::number(o->projects)},
            {&TlColors::text3, TlIcons::taskAlt, l10n.deskRtTotal(), tasks(MemberTaskFilter::all), QString::number(o->totalTasks)},
            {&TlColors::violetText, member_panel_icon::assignmentInd, l10n.deskRmdAssigned(), tasks(MemberTaskFilter::all),
             QString::number(o->assigned)},
            {&TlColors::greenText, member_panel_icon::checkCircleOutline, l10n.deskInsCompleted(),
             tasks(MemberTaskFilter::completed), QString::number(o->completed)},
            {&TlColors::primaryText, member_panel_icon::timelapse, l10n.deskRmdOngoing(), tasks(MemberTaskFilter::ongoing),
             QString::number(o->ongoing)},
            {&TlColors::redText, TlIcons::errorOutline, l10n.deskInsOverdueTasks(), tasks(MemberTaskFilter::overdue),
             QString::number(o->overdue)},
            {&TlColors::greenText, TlIcons::schedule, l10n.deskRpdColLogged(), m_openTimeLogs,
             o->logged.isEmpty() ? QStringLiteral("0h") : o->logged},
        },
        {ReportOverview::Donut{l10n.deskRmdByProject(), o->statusTotal, o->byProject},
         ReportOverview::Donut{l10n.deskRpdByStatus(), o->statusTotal, o->byStatus},
         ReportOverview::Donut{l10n.deskRpdByPriority(), o->statusTotal, o->byPriority}});
}

MemberProjectsView::MemberProjectsView(Container& container, const QString& memberId, const QString& memberName,
                                       std::function<void()> back, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_container(container), m_memberId(memberId), m_memberName(memberName) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_back = new TlIconButton(member_panel_icon::arrowBack, QString(), 32);
    header->addWidget(m_back);
    m_title = memberPanelHeading(tlTextRoles().title);
    header->addWidget(m_title, 1);
    m_close = new TlIconButton(TlIcons::close, QString(), 32);
    header->addWidget(m_close);
    column->addLayout(header);
    auto* area = new QWidget;
    m_table = new TlDataTable<ProjectsReportRow>;
    m_table->setRowHeight(42);
    // Rows are identified by project id, so two projects with the same name stay distinct.
    m_table->setRowKey([](const ProjectsReportRow& r) { return r->id; });
    // Opening a row leaves the report: the router goes to the page of that project.
    m_table->onOpen([this](const ProjectsReportRow& r) { m_container.read(deskRouterProvider)->go(Routes::project(r->id)); });
    m_stack = new TlStateLayout(area, m_table);
    column->addWidget(area, 1);
    // Both callbacks are called without a check for empty, so a caller must pass real functions.
    // DeskMemberReportPanel passes lambdas, and its close lambda does the test of m_onClose
    // itself.
    connect(m_back, &TlIconButton::clicked, this, [back = std::move(back)] { back(); });
    connect(m_close, &TlIconButton::clicked, this, [close = std::move(close)] { close(); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // This view keeps no record of what it has drawn, so a language change simply runs the whole
    // rebuild, with new columns and texts.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

void MemberProjectsView::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskRmdProjectsOf(m_memberName));
    m_title->setAccessibleName(m_title->text());
    m_back->setToolTip(l10n.back());
    m_back->setAccessibleName(l10n.back());
    m_close->setToolTip(l10n.deskClose());
    m_close->setAccessibleName(l10n.deskClose());
    // Taken anew in each pass, so the dates follow the current locale, and copied into the two
    // date columns, which outlive this call.
    const ReportDayFormat day = reportDayFormat(this);
    QList<TlColumn<ProjectsReportRow>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .cell = [](const ProjectsReportRow& r, QWidget*) { return reportDot(r->name, r->color); },
                    .width = 200, .resizable = true});
    columns.append({.key = QStringLiteral("start"), .label = l10n.deskColStartDate(),
                    .text = [day](const ProjectsReportRow& r) { return day(r->start); }, .width = 120, .resizable = true});
    columns.append({.key = QStringLiteral("end"), .label = l10n.deskSpEndDate(),
                    .text = [day](const ProjectsReportRow& r) { return day(r->end); }, .width = 120, .resizable = true});
    columns.append({.key = QStringLiteral("left"), .label = l10n.deskRoColDaysLeft(),
                    .cell = [l10n = tlCatalogueHandle(this)](const ProjectsReportRow& r, QWidget*) -> QWidget* {
                        // No day count gives the no-value text. A negative count, or the overdue
                        // flag alone, gives a red text with the count made positive: -3 reads as 3
                        // days overdue. A count of 0 without the flag still reads as 0 days left.
                        if (!r->daysLeft) return reportText(kReportNoValue, &TlColors::text3);
                        if (r->isOverdue || *r->daysLeft < 0)
                            return reportText(l10n->deskRoDaysOverdue(std::abs(*r->daysLeft)), &TlColors::redText);
                        return reportText(l10n->deskRoDaysLeft(*r->daysLeft));
                    },
                    .width = 130, .resizable = true});
    const auto orDashes = [](const std::optional<QString>& text) { return text.value_or(kReportNoValue); };
    columns.append({.key = QStringLiteral("estimated"), .label = l10n.deskTrEstimatedDays(),
                    .text = [orDashes](const ProjectsReportRow& r) { return orDashes(r->estimated); }, .width = 100,
                    .resizable = true});
    columns.append({.key = QStringLiteral("actual"), .label = l10n.deskTrActualDays(),
                    .text = [orDashes](const ProjectsReportRow& r) { return orDashes(r->actual); }, .width = 100,
                    .resizable = true});
    columns.append({.key = QStringLiteral("status"), .label = l10n.deskColStatus(),
                    .cell = [](const ProjectsReportRow& r, QWidget*) { return reportDot(r->statusName, r->statusColor); },
                    .width = 130, .resizable = true});
    columns.append({.key = QStringLiteral("health"), .label = l10n.health(),
                    .cell = [](const ProjectsReportRow& r, QWidget*) { return reportDot(r->healthName, r->healthColor); },
                    .width = 130, .resizable = true});
    columns.append({.key = QStringLiteral("category"), .label = l10n.deskColCategory(),
                    .text = [orDashes](const ProjectsReportRow& r) { return orDashes(r->categoryName); }, .width = 120,
                    .resizable = true});
    // The manager is optional, so it is tested before its name is read.
    columns.append({.key = QStringLiteral("manager"), .label = l10n.deskRqColManager(),
                    .text = [](const ProjectsReportRow& r) { return r->manager ? (*r->manager)->name : kReportNoValue; },
                    .width = 140, .resizable = true});
    // The columns are set before the answer is looked at, so the headings follow a language change
    // even while the projects are still loading.
    m_table->setColumns(columns);
    m_table->setAccessibleName(m_title->text());

    const AsyncValue<QList<ProjectsReportRow>> projects = m_watcher->watch(memberProjectsProvider(m_memberId));
    // Covers both waiting and failure. The callback invalidates this member's provider, so the
    // projects are asked for again.
    if (!projects.hasValue()) {
        reportShowPending(m_stack, this, projects, 5,
                          [this] { m_container.invalidate(*memberProjectsProvider(m_memberId)); });
        return;
    }
    // An empty list is an answer with a value, so it gets here and the table shows this view. It
    // is made anew in each pass to carry the current language.
    m_table->setEmptyView(new TlEmptyState(l10n.deskInsNothing(), {.icon = member_panel_icon::folderOpen, .compact = true}));
    m_table->setRows(projects.value());
    m_stack->showMain();
}

DeskMemberReportPanel::DeskMemberReportPanel(Container& container, QString memberId, QString memberName,
                                             MembersReportQuery query, MemberPeriodChanged onPeriod,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_memberId(std::move(memberId)),
      m_memberName(std::move(memberName)),
      m_query(std::move(query)),
      m_onPeriod(std::move(onPeriod)),
      m_onClose(std::move(onClose)) {
    // The panel itself must be able to take the focus: closeTask() hands it over, and Escape
    // reaches keyPressEvent() from there.
    setFocusPolicy(Qt::StrongFocus);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    // Header and tabs share one widget, so showFace() can hide or show them with a single call.
    m_tabbed = new QWidget;
    auto* column = new QVBoxLayout(m_tabbed);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_name = memberPanelHeading(tlTextRoles().title);
    m_name->setText(m_memberName);
    m_name->setAccessibleName(m_memberName);
    header->addWidget(m_name, 1);
    m_period = new DeskReportDuration(m_query->duration, m_query->from, m_query->to);
    header->addWidget(m_period);
    // Labels, menu entries and tab titles start empty here and are filled by rebuildHeader(),
    // which runs again when the language changes.
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    header->addWidget(m_export);
    m_close = new TlIconButton(TlIcons::close, QString(), 32);
    header->addWidget(m_close);
    column->addLayout(header);
    m_tabBar = new TlTabBar({{0, QString()}, {1, QString()}, {2, QString()}, {3, QString()}}, 0);
    m_tabArea = reportTabArea(column, m_tabBar);
    root->addWidget(m_tabbed);

    connect(m_period, &DeskReportDuration::changed, this,
            [this](ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to) {
                // m_query is left alone here. It changes in setQuery(), so the header and the tabs
                // cannot move to a period that the caller has not set.
                if (m_onPeriod) m_onPeriod(duration, from, to);
            });
    connect(m_close, &TlIconButton::clicked, this, [this] {
        if (m_onClose) m_onClose();
    });
    // The ids given to the tab bar are the integer values of Tab: they are cast to Tab here and
    // back to int in setTab(). A new tab has to keep both in step.
    connect(m_tabBar, &TlTabBar::changed, this, [this](const QVariant& tab) { setTab(Tab(tab.toInt())); });

    // Changes to the member's tasks elsewhere reload the figures and the tasks; registered once for the
    // panel's life, however often its views are made.
    deskRefreshOn(this, container,
                  {SocketEvent::taskStatusChange, SocketEvent::taskPriorityChange, SocketEvent::taskStartDateChange,
                   SocketEvent::taskEndDateChange},
                  [this] {
                      // Invalidating the family rather than one key also drops the answers for
                      // other periods, so switching back to one does not show old figures.
                      m_container.invalidateFamily(&memberPeriodTasksProvider);
                      m_container.invalidateFamily(&memberOverviewProvider);
                  });

    m_watcher = new StateWatcher(container, this, [this] { rebuildHeader(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
    // Comes last because the tab view needs m_tabArea, and its callbacks reach into the rest of
    // the panel.
    showTabView();
}

DeskMemberReportPanel::~DeskMemberReportPanel() = default;

QWidget* DeskMemberReportPanel::tabView() const {
    return m_tabView;
}

DeskTaskPanel* DeskMemberReportPanel::taskPanel() const {
    return m_taskPanel;
}

MemberProjectsView* DeskMemberReportPanel::projectsView() const {
    return m_projectsView;
}

MemberReportKey DeskMemberReportPanel::key() const {
    // Put together on each call from the member, the current user's team and the present query.
    // Nothing is stored, so there is no old key to update when the query changes.
    return MemberReportKey::of(m_memberId, m_container.read(currentUserProvider)->teamId, m_query);
}

void DeskMemberReportPanel::rebuildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watched so that a new team name reaches the exports, which read m_teamName at the moment of
    // the click.
    m_teamName = m_watcher->watch(currentUserProvider)->teamName;
    m_close->setToolTip(l10n.deskClose());
    m_close->setAccessibleName(l10n.deskClose());
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({
        DeskChoice{l10n.deskRmdExportTimeLogs(), false, [this] { exportTimeLogs(); }},
        DeskChoice{l10n.deskRmdExportActivity(), false, [this] { exportActivity(); }},
        DeskChoice{l10n.deskRpdExportTasks(), false, [this] { exportTasks(); }},
    });
    m_tabBar->setTabs({{0, l10n.deskOverview()}, {1, l10n.deskTgTitle()}, {2, l10n.deskRmdActivity()},
                       {3, l10n.deskInsSegTasks()}});
    m_tabBar->setAccessibleName(m_memberName);
}

void DeskMemberReportPanel::setQuery(const MembersReportQuery& query) {
    // Must come before key(), which reads m_query; otherwise the tab would be given the old
    // period.
    m_query = query;
    m_period->setValue(query->duration, query->from, query->to);
    const MemberReportKey k = key();
    // At most one of these four casts succeeds, as there is a single live tab view. With none,
    // while a task or the projects are shown, all give null, and showTabView() takes the new key
    // when the tabs come back.
    if (auto* overview = qobject_cast<MemberOverviewTab*>(m_tabView)) overview->setKey(k);
    if (auto* logs = qobject_cast<MemberTimeLogsTab*>(m_tabView)) logs->setKey(k);
    if (auto* activity = qobject_cast<MemberActivityTab*>(m_tabView)) activity->setKey(k);
    if (auto* tasks = qobject_cast<MemberTasksTab*>(m_tabView)) tasks->setKey(k);
}

void DeskMemberReportPanel::setTab(Tab tab) {
    m_tab = tab;
    // The tab can also be changed from code, for example by a click on a figure in the overview,
    // so the bar is told which one is current.
    m_tabBar->setCurrent(int(tab));
    showTabView();
}

void DeskMemberReportPanel::showTabView() {
    // The call can come from the old view itself: a click on its logged time runs setTab().
    // Deleting it at once would destroy an object whose handler is still running, so that waits
    // for the event loop.
    if (m_tabView) m_tabView->deleteLater();
    const MemberReportKey k = key();
    // One action for the three tabs that can open a task; it ends in openTask(), which drops the
    // tab view.
    const auto open = [this](const QString& projectId, const QString& taskId) { openTask(projectId, taskId); };
    QWidget* view = nullptr;
    switch (m_tab) {
    case Tab::overview:
        view = new MemberOverviewTab(
            m_container, k, [this] { openProjects(); }, [this](MemberTaskFilter f) { showTasks(f); },
            [this] { setTab(Tab::timeLogs); });
        break;
    case Tab::timeLogs:
        view = new MemberTimeLogsTab(m_container, k, open);
        break;
    case Tab::activity:
        view = new MemberActivityTab(m_container, k, open);
        break;
    case Tab::tasks:
        // The filter is kept in the panel, not just in the tab, so a tasks tab made again after a
        // task was closed starts with the last choice.
        view = new MemberTasksTab(
            m_container, k, m_filter,
            [this](MemberTaskFilter f) {
                m_filter = f;
                // A new filter goes to the live tab without making a new one. The cast guards
                // against the view being another tab or gone.
                if (auto* tasks = qobject_cast<MemberTasksTab*>(m_tabView)) tasks->setFilter(f);
            },
            open);
        break;
    }
    m_tabView = view;
    m_tabArea->layout()->addWidget(view);
}

// Brings the widgets in line with m_task and m_projects: a task shows the task panel, projects
// without a task show the list, and neither shows the tabs. With both set, the list is removed but
// m_projects stays true, so closing the task makes the list again. Callers change the state first
// and then call this; a second call with the same state makes nothing new.
void DeskMemberReportPanel::showFace() {
    const bool tabbed = !m_task && !m_projects;
    m_tabbed->setVisible(tabbed);
    if (m_projectsView && (m_task || !m_projects)) {
        m_projectsView->deleteLater();
        m_projectsView = nullptr;
    }
    if (m_taskPanel && !m_task) {
        m_taskPanel->deleteLater();
        m_taskPanel = nullptr;
    }
    // A panel that exists is kept, so a change to another task has to clear m_taskPanel first, as
    // openTask() does.
    if (m_task && !m_taskPanel) {
        // The pair holds the task id first and the project id second. The callback below keeps its
        // own copy of the project id, as m_task may change while the panel is open.
        const QString projectId = m_task->second;
        auto* panel = reportTaskPanel(
            this, m_container, projectId, m_task->first, [this] { closeTask(); },
            [this, projectId](const QString& taskId) { openTask(projectId, taskId); });
        m_taskPanel = panel;
        layout()->addWidget(panel);
        // The widget that had the focus is hidden or on its way out. With the focus inside the new
        // panel, a key it does not use, such as Escape, still travels up to keyPressEvent().
        panel->setFocus(Qt::OtherFocusReason);
    } else if (!m_task && m_projects && !m_projectsView) {
        m_projectsView = new MemberProjectsView(
            m_container, m_memberId, m_memberName, [this] { closeProjects(); },
            [this] {
                if (m_onClose) m_onClose();
            });
        layout()->addWidget(m_projectsView);
        m_projectsView->backButton()->setFocus(Qt::OtherFocusReason);
    }
    // openTask() and openProjects() drop the tab view, so it is made again here for the tab that
    // was last current.
    if (tabbed && !m_tabView) showTabView();
}

void DeskMemberReportPanel::openTask(const QString& projectId, const QString& taskId) {
    const bool replaces = m_task.has_value();
    // The arguments come project first, but the pair is stored task first, which is the order
    // showFace() reads.
    m_task = std::pair(taskId, projectId);
    // Going from one task to another needs a new panel, and showFace() makes one only when there
    // is none. The call can come from the old panel's own callback, hence deleteLater().
    if (replaces && m_taskPanel) {
        m_taskPanel->deleteLater();
        m_taskPanel = nullptr;
    }
    if (m_tabView && !m_projects) {
        // The tab's own state starts afresh when the tabs come back.
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    showFace();
}

// The task is cleared before showFace(), which then brings back the tabs or the projects. The
// three families are invalidated afterwards because the task may have been changed while it was
// open, and a restored view should not keep the old figures.
void DeskMemberReportPanel::closeTask() {
    m_task.reset();
    showFace();
    m_container.invalidateFamily(&memberOverviewProvider);
    m_container.invalidateFamily(&memberPeriodTasksProvider);
    m_container.invalidateFamily(&memberActivitiesProvider);
    // The task panel that may have held the focus is being deleted; taking it here keeps Escape
    // working.
    setFocus(Qt::OtherFocusReason);
}

void DeskMemberReportPanel::showTasks(MemberTaskFilter filter) {
    // Stored before setTab(), which makes the tasks tab at once and passes m_filter to its
    // constructor.
    m_filter = filter;
    setTab(Tab::tasks);
}

void DeskMemberReportPanel::openProjects() {
    m_projects = true;
    if (m_tabView) {
        // This runs from a click on the projects figure inside the overview tab, so that tab must
        // live until its handler has returned.
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    showFace();
}

void DeskMemberReportPanel::closeProjects() {
    m_projects = false;
    showFace();
    // The back button goes away with the projects view, so the focus moves to the tab bar, which
    // is visible again.
    m_tabBar->setFocus(Qt::OtherFocusReason);
}

// Escape takes off one layer at a time. With a task open while m_projects is set, the first press
// returns to the projects and the second to the tabs; a third goes to the base class, which leaves
// it to the parent. Accepting the event in the first two cases stops the parent from closing
// everything at once.
void DeskMemberReportPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_task) {
        closeTask();
        return event->accept();
    }
    if (event->key() == Qt::Key_Escape && m_projects) {
        closeProjects();
        return event->accept();
    }
    QWidget::keyPressEvent(event);  // the side panel closes on it
}

void DeskMemberReportPanel::exportTimeLogs() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    // Key, name and team are copied at the click, so the export covers the period shown then, even
    // if the query changes while it runs. The inner lambda captures these copies and the shared
    // service pointer instead of the panel.
    const MemberReportKey k = key();
    const QString name = m_memberName;
    const std::optional<QString> team = m_teamName;
    runFor(this, deskExport(this, [api, k, name, team] {
               return api->exportMemberTimeLogs(k.teamMemberId, name, k.period, k.teamId, team);
           }, QStringLiteral("member-time-logs")),
           [] {});
}

void DeskMemberReportPanel::exportActivity() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    const MemberReportKey k = key();
    const QString name = m_memberName;
    const std::optional<QString> team = m_teamName;
    // Follows the same steps as the time logs, with another service call and file name. runFor()
    // ties the work to the panel, and there is nothing further to do on success.
    runFor(this, deskExport(this, [api, k, name, team] {
               return api->exportMemberActivityLogs(k.teamMemberId, name, k.period, k.teamId, team);
           }, QStringLiteral("member-activity-logs")),
           [] {});
}

void DeskMemberReportPanel::exportTasks() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    const MemberReportKey k = key();
    const QString name = m_memberName;
    const std::optional<QString> team = m_teamName;
    runFor(this, deskExport(this, [api, k, name, team] {
               // Unlike the other two exports, this call takes the team's name but no team id.
               return api->exportMemberTasks(k.teamMemberId, name, k.period, team);
           }, QStringLiteral("member-tasks")),
           [] {});
}

}  // namespace tallowen

#include "moc_member_panel.cpp"
