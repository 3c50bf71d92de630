/*
 * Builds the desktop page of one project: a header, a row of tabs, the body of the current tab and
 * a task panel shown for an open task. What is shown follows from m_nav, which setRoute() fills
 * from the matched route, and from the providers read through the watcher. rebuild() is the single
 * path that brings the widgets in line with both, in a fixed order: header, tabs, body, panel,
 * then the Tab order. Each step compares a remembered key or tab with the wanted one and keeps its
 * widgets when nothing changed, so focus and half-done input survive a rebuild. Clicks do not
 * alter the page directly: they ask m_nav for a location and send it to the router.
 */
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/desk_project_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_scroll_row.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/docs/desk_docs.h"
#include "desktop/pages/project/backlog/desk_backlog.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/roadmap/desk_roadmap.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "desktop/pages/project/task_list/desk_estimate_dialog.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "desktop/pages/project/insights/desk_project_insights.h"
#include "desktop/pages/project/workload/desk_project_workload.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "desktop/widgets/updates/desk_updates_thread.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "desktop/utils/desk_task_side.h"
#include "desktop/utils/desk_texts.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/project_detail.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// One entry of the tab bar: the label with the primary underline while it is the current tab.
class ProjectTabButton : public QAbstractButton, public TlAccessibleControl {
public:
    ProjectTabButton(const QString& label, bool current, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_current(current) {
        tlEnsureAccessibility();
        setText(label);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(42);
    }
    // The 24 matches the 12 pixels paintEvent() leaves free on either side. The extra 1 makes up
    // for the fraction cut off by int(): a text 50.6 wide gives 50 + 24 + 1 = 75, which leaves 51
    // for the text.
    QSize sizeHint() const override {
        return QSize(int(tlTextWidth(style(), text())) + 24 + 1, 42);
    }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current) {
        if (current == m_current) return;
        m_current = current;
        update();
    }
    // Assistive technology meets the button as a page tab, so being current is reported as
    // "selected" and not as a pressed or checked button.
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
    void accessibleState(QAccessible::State& state) const override {
        state.selectable = true;
        state.selected = m_current;
    }

protected:
    // Hides QWidget::style() inside this class: here style() is the text style. Both sizeHint()
    // and paintEvent() take it, so the measured width and the drawn text agree.
    static TlTextStyle style() { return tlTextRoles().bodyStrong; }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        tlDrawTextLine(p, r.adjusted(12, 0, -12, -2), style(), text(), Qt::AlignHCenter, m_current ? c.text : c.text3);
        if (m_current) p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 2), c.primary);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(2, 4, -2, -4), 6));
    }
    // Return clicks at once on key press. Other keys, the keypad's Enter among them, go to
    // QAbstractButton and its own handling.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    bool m_current;
};

// What a tab still to be built shows: its label, and that it is coming.
// The updates thread in a centred column at most 860 wide.
QWidget* deskUpdatesColumn(QWidget* thread) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    thread->setMaximumWidth(860);
    row->addWidget(thread, 100);
    row->addStretch(1);
    return holder;
}

// The last branch of buildBody(), for a tab that has no widget of its own there. The blank message
// is a placeholder that the bound text replaces, so the wording comes from the catalogue.
QWidget* comingSoonBody(const QString& label) {
    // The kit's empty view: the tab's label, and that it is coming.
    auto* view = new TlEmptyState(label, {.message = QStringLiteral(" "), .icon = TlIcons::hourglassEmpty,
                                          .iconTile = true});
    tlBindTexts(view, [view](const AppLocalizations& l10n) { view->setMessage(l10n.deskSiComingSoon()); });
    return view;
}

// The project's name with its status pill, and the client and due date under them; handed their texts.
QWidget* projectHeaderTexts() {
    // Only the structure is made here. buildHeader() fills it on each change, so the labels stay
    // the same objects while their contents are replaced.
    auto* box = new QWidget;
    auto* texts = new QVBoxLayout(box);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new TlLabel;
    // buildHeader() finds the name, the pill and the subtitle by these object names and uses the
    // result without a null check, so a name changed here must be changed there too.
    name->setObjectName(QStringLiteral("projectName"));
    name->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(name, QAccessible::Heading);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    nameRow->addWidget(name, 0);
    auto* pill = new TlPill(QString(), TlTone::blue);
    pill->setObjectName(QStringLiteral("projectStatus"));
    nameRow->addWidget(pill);
    // Takes up the spare width, so the pill stands right after the name instead of at the far end
    // of the row.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* subtitle = new TlLabel;
    subtitle->setObjectName(QStringLiteral("projectSubtitle"));
    subtitle->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    texts->addWidget(subtitle);
    return box;
}

}  // namespace

// Lists the tasks the panel can step through, as pairs of project and task id in the order of the
// groups. Sub-tasks are left out: a group holding A, B with parent A, and C gives A and C. Tabs
// other than task list, board and backlog give an empty list, whatever the groups hold.
QList<std::pair<QString, QString>> deskPanelTasks(DeskProjectTab tab, const QString& projectId,
                                                  const QList<TaskGroup>& groups) {
    QList<std::pair<QString, QString>> tasks;
    if (tab != DeskProjectTab::taskList && tab != DeskProjectTab::board && tab != DeskProjectTab::backlog) return tasks;
    for (const TaskGroup& group : groups)
        for (const TaskItem& task : group->tasks)
            if (!task->parentTaskId) tasks.append({projectId, task->id});
    return tasks;
}

// Reads both forms of the project's location. A task id in the path wins, and the query's tab,
// task and doc are then not read; without one, all three come from the query. The comment is read
// before the split because both forms can carry it.
DeskProjectInputs deskProjectInputs(const DeskRouteMatch& match) {
    DeskProjectInputs inputs;
    inputs.projectId = match.param(QStringLiteral("projectId"));
    inputs.commentId = match.queryParam(QStringLiteral("comment"));
    const QString taskId = match.param(QStringLiteral("taskId"));
    if (!taskId.isEmpty()) {
        inputs.taskId = taskId;  // the task location: no tab and no document
        return inputs;
    }
    inputs.tab = match.queryParam(QStringLiteral("tab"));
    inputs.taskId = match.queryParam(QStringLiteral("task"));
    inputs.docId = match.queryParam(QStringLiteral("doc"));
    return inputs;
}

DeskProjectPage::DeskProjectPage(Container& container, DeskProjectInputs inputs, QWidget* parent)
    : QWidget(parent), m_container(container) {
    m_nav.inputs = std::move(inputs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Header, tabs, line and body live in m_frame, while the error view is its sibling in
    // m_column. rebuild() can therefore swap the two by hiding the frame, without taking the page
    // apart.
    m_frame = new QWidget;
    auto* frame = new QVBoxLayout(m_frame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("projectHeader"));
    m_headerRow = new QHBoxLayout(m_header);
    m_headerRow->setContentsMargins(20, 14, 20, 10);
    m_headerRow->setSpacing(12);
    m_headerParts = new TlKeyedChildren(m_headerRow);
    // At least 66 high (42 inside the margins), also before its parts are there. It keeps the height it asks for
    // whatever the tab below wants: a tab whose content needs more than the window has (the finance tab's
    // figures and table at 800 px) gives way itself, so the header and the tabs stand at one place on every tab.
    m_headerRow->addStrut(42);
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The header's own resize decides whether its actions fit, so eventFilter() listens on this
    // widget and not on the page.
    m_header->installEventFilter(this);
    frame->addWidget(m_header);
    // The tabs scroll sideways when they do not fit (a narrow window, a long language): the current one is kept
    // in view with its underline, chevrons lead to the rest.
    m_tabScroll = new TlScrollRow;
    m_tabScroll->setFixedHeight(43);
    m_tabRow = m_tabScroll->content();
    auto* tabs = new QHBoxLayout(m_tabRow);
    tabs->setContentsMargins(20, 0, 20, 0);
    tabs->setSpacing(0);
    tabs->addStretch(1);
    m_tabs = new TlKeyedChildren(tabs);
    frame->addWidget(m_tabScroll);
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("projectTabsLine"));
    line->setFixedHeight(1);
    frame->addWidget(line);
    // Holds the header and the tabs at the top while there is no body. buildBody() relies on this
    // being the last item of the frame: it inserts the body before it and takes its stretch away.
    frame->addStretch(1);
    m_column->addWidget(m_frame, 1);

    // Must exist before the texts are bound below, as that callback calls m_watcher->rebuild().
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // A change of language has to get past the early returns of buildHeader() and buildTabs(). The
    // list of tabs is the same in every language, so without clearing m_shownTabs the old labels
    // would stay.
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_headerKey.clear();
        m_shownTabs.clear();
        m_watcher->rebuild();
    });
}

DeskProjectPage::~DeskProjectPage() = default;

// Replaces all inputs at once: a task, comment or document missing from the new location is
// thereby closed. The rebuild then works out which widgets can stay.
void DeskProjectPage::setRoute(const DeskRouteMatch& match) {
    m_nav.inputs = deskProjectInputs(match);
    m_watcher->rebuild();
}

// The cast holds because buildTabs() puts nothing but ProjectTabButton into m_tabs. buildTabs()
// also counts on the order here being that of m_shownTabs.
QList<QAbstractButton*> DeskProjectPage::tabButtons() const {
    QList<QAbstractButton*> shown;
    for (QWidget* tab : m_tabs->widgets()) shown.append(static_cast<QAbstractButton*>(tab));
    return shown;
}

// Changes the location only. The page's own state follows when setRoute() is called with the new
// match, so m_nav.inputs still describes the old location right after this returns.
void DeskProjectPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

void DeskProjectPage::selectTab(DeskProjectTab tab) {
    go(m_nav.selectTab(tab));
}

void DeskProjectPage::openTask(const QString& taskId) {
    go(m_nav.openTask(taskId));
}

void DeskProjectPage::closeTask() {
    go(m_nav.closeTask());
}

void DeskProjectPage::openDocument(const QString& docId) {
    go(m_nav.openDocument(docId));
}

void DeskProjectPage::rebuild() {
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_nav.inputs.projectId));
    // An error counts only when there is no value. If a reload fails while an earlier detail is
    // still held, the page goes on showing that detail.
    if (!detail.hasValue() && detail.hasError()) {
        // Nothing to show: the whole page is the error, with a retry that loads the detail again.
        if (!m_error) {
            auto* error = new TlErrorState(detail.error(), true);
            // The project id is read when the retry happens, so it is the one in m_nav at that
            // moment, not the one that first failed.
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*projectDetailProvider(m_nav.inputs.projectId)); });
            m_error = error;
            m_column->addWidget(error, 1);
        }
        // The frame is hidden, not destroyed: the header, the tabs and the body are still there
        // when the detail arrives after a retry.
        m_frame->hide();
        // A task opened while the detail loaded goes with the page: a project the person may not open shows
        // none of its tasks.
        dropPanel();
        return;
    }
    if (m_error) {
        // deleteLater() leaves the view alive until control is back in the event loop, so a
        // rebuild reached from its own retry signal does not destroy the sender in the middle of
        // the call.
        m_error->deleteLater();
        m_error = nullptr;
    }
    m_frame->show();
    // Set before the build steps, since the tab list and the tab labels depend on it. It is false
    // while the detail loads, so a software project gets its own set of tabs once the value is
    // there.
    m_nav.isSoftware = detail.hasValue() && detail.value().isSoftware();
    buildHeader();
    buildTabs();
    buildBody();
    buildPanel();
    orderTabStops();
}

// The header and the tabs are made again when the project's detail, its rights or the tab change, after the
// body: their controls would come last in the Tab order. They are put back ahead of everything else on the page,
// in the order they show: the header's, then the tabs.
void DeskProjectPage::orderTabStops() {
    // After the last control that comes before the page (the chain starts at the window: a page first in its
    // window is left alone).
    QWidget* previous = nullptr;
    // Walks the focus chain backwards from the page to the nearest control outside it that takes
    // Tab. Controls inside the page, containers around it and widgets that pass focus to a proxy
    // are skipped. With a chain of window, menu button, page, the menu button is found. Reaching
    // the window, or the page again after a full circle, ends the search with nothing found.
    for (QWidget* w = previousInFocusChain(); w && w != this && w != window(); w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !isAncestorOf(w) && !w->isAncestorOf(this) && !w->focusProxy()) {
            previous = w;
            break;
        }
    }
    if (previous) tlChainTabStops(previous, {m_header, m_tabRow});
}

// Fills the header from the detail, the person's rights and the team's statuses. The three are
// watched before the key is compared, so that happens even in a rebuild that changes nothing here.
void DeskProjectPage::buildHeader() {
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_nav.inputs.projectId));
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_nav.inputs.projectId));
    // The status pill takes its status's own colour from the team's project statuses (matched by name).
    const AsyncValue<QList<ProjectStatus>> statuses = m_watcher->watch(projectStatusesProvider);
    std::optional<QColor> statusColor;
    if (detail.hasValue() && detail.value()->status && statuses.hasValue()) {
        // The loop does not stop at a match: if two statuses share the name, the last one with a
        // colour decides. With no match the colour stays unset, and the pill is handed that as
        // well.
        for (const ProjectStatus& status : statuses.value())
            if (status->name == *detail.value()->status && status->colorCode) statusColor = colorFromHex(*status->colorCode);
    }
    // The key joins all that the header shows. If only the right to manage settings is gained, the
    // part "0" becomes "1", the key differs and the settings button is added. A change that is not
    // in the key would not reach the header.
    const QString key = detail.hasValue() ? detail.value().toString() + (permissions->canManageSettings ? u'1' : u'0') +
                                                (statusColor ? statusColor->name() : QString()) + tlLocale(this).name()
                                          : QString();
    // On the first load both keys are empty, so this returns before any part is made.
    if (key == m_headerKey) return;
    m_headerKey = key;
    // The header's parts are kept and handed the new detail: the settings button (while the rights show it)
    // and the actions keep the focus and what they hold across a change of the project.
    if (!detail.hasValue()) {  // an empty strip while the detail loads
        m_headerParts->clear();
        m_settings = nullptr;
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const ProjectDetail& project = detail.value();
    const QColor color = colorFromHex(project->colorCode.value_or(QString()));
    // Only the parts that exist are joined, so a project with just a due date shows no separator,
    // and one with neither has its subtitle hidden further down.
    QStringList parts;
    if (project->clientName && !project->clientName->isEmpty()) parts.append(*project->clientName);
    if (project->endDate && project->endDate->isValid())
        parts.append(l10n.dueOnDate(formatSkeleton(project->endDate->toLocalTime(), "yMMMd", tlLocale(this))));
    const QString subtitle = parts.join(QStringLiteral(" · "));
    const QString status = deskProjectStatusText(l10n, project->status.value_or(QString()));
    const QString projectId = m_nav.inputs.projectId;
    // Each part has a key, a function that makes the widget and, for most, one that updates it.
    // The lambdas with [&] refer to locals of this call, so they must not be kept and run after it
    // returns.
    QList<TlKeyedPart> header{
        {QStringLiteral("icon"), [&] { return new TlProjectIcon(project->name, color, 34); },
         [&](QWidget* icon) {
             static_cast<TlProjectIcon*>(icon)->setName(project->name);
             static_cast<TlProjectIcon*>(icon)->setColor(color);
         }},
        {QStringLiteral("texts"), [] { return projectHeaderTexts(); },
         [&](QWidget* box) {
             // QBoxLayout sets a stretch factor only for a widget it already holds, so this
             // belongs in the update and not in projectHeaderTexts(). It gives the texts the spare
             // width, which pushes the actions to the right edge.
             m_headerRow->setStretchFactor(box, 1);
             box->findChild<TlLabel*>(QStringLiteral("projectName"))->setText(project->name);
             auto* pill = box->findChild<TlPill*>(QStringLiteral("projectStatus"));
             pill->setLabel(status);
             pill->setColor(statusColor);
             pill->setVisible(!status.isEmpty());
             auto* line = box->findChild<TlLabel*>(QStringLiteral("projectSubtitle"));
             line->setText(subtitle);
             line->setVisible(!subtitle.isEmpty());
         }},
        {QStringLiteral("actions:") + projectId, [this, projectId]() -> QWidget* {
             m_actions = new DeskProjectHeaderActions(m_container, projectId,
                                                      [this](const QString& taskId) { openTask(taskId); });
             return m_actions;
         }}};
    if (permissions->canManageSettings)
        header.append({QStringLiteral("settings"), [this] {
                           auto* settings = new TlButton(QString(), TlButtonVariant::secondary);
                           settings->setCompact(true);
                           settings->setMinimumButtonHeight(32);
                           settings->setLeadingIcon(TlIcons::settings);
                           connect(settings, &TlButton::clicked, this,
                                   [this] { go(Routes::projectSettings(m_nav.inputs.projectId)); });
                           return settings;
                       },
                       [&](QWidget* settings) { static_cast<TlButton*>(settings)->setText(l10n.deskSettings()); }});
    m_headerParts->setParts(header);
    // Null when the rights leave the settings button out. It has to be looked up after setParts()
    // and before fitHeader(), which reserves room for the button if there is one.
    m_settings = qobject_cast<TlButton*>(m_headerParts->child(QStringLiteral("settings")));
    fitHeader();
}

// Only looks on: the base result is returned, so the header still handles its own resize.
bool DeskProjectPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::Resize) fitHeader();
    return QWidget::eventFilter(watched, event);
}

// Chooses between the full and the compact actions by the room left over. With margins of 20 and a
// spacing of 12 the fixed part is 34 + 260 + 40 + 36 = 370. A settings button 100 wide adds 112,
// making 482, so a header of 1000 leaves 518: actions whose full width is more than that become
// compact.
void DeskProjectPage::fitHeader() {
    if (!m_actions) return;
    constexpr int kIcon = 34;
    constexpr int kTitleRoom = 260;  // the name and its status keep this much
    const QMargins margins = m_headerRow->contentsMargins();
    int others = kIcon + kTitleRoom + margins.left() + margins.right() + 3 * m_headerRow->spacing();
    if (m_settings) others += m_settings->sizeHint().width() + m_headerRow->spacing();
    m_actions->setCompact(m_header->width() - others < m_actions->fullWidth());
}

void DeskProjectPage::buildTabs() {
    const QList<DeskProjectTab> tabs = deskProjectTabsFor(m_nav.isSoftware);
    const DeskProjectTab current = m_nav.tab();
    const QList<QAbstractButton*> existing = tabButtons();
    // The lists are compared first, and the loop runs only if they are equal. That keeps
    // tabs.at(i) within range, also right after m_shownTabs was cleared while the old buttons are
    // still there.
    bool same = tabs == m_shownTabs;
    for (int i = 0; same && i < existing.size(); ++i)
        same = static_cast<ProjectTabButton*>(existing.at(i))->isCurrent() == (tabs.at(i) == current);
    if (same) return;
    // The tabs are kept by what they open: a choice hands them which one is current, so the tab just chosen
    // keeps the focus.
    m_shownTabs = tabs;
    const AppLocalizations& l10n = tlCatalogue(this);
    QStringList keys;
    // The key is the tab's enum value, not its position, so a tab found in both the software and
    // the other set can keep its button when the set changes.
    for (const DeskProjectTab tab : tabs) keys.append(QString::number(int(tab)));
    m_tabs->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            // The click captures the tab itself, since an index would point elsewhere once the set
            // of tabs changes. Label and current mark are left to the update below, which serves
            // new and kept buttons alike.
            const DeskProjectTab tab = tabs.at(i);
            auto* button = new ProjectTabButton(QString(), false);
            connect(button, &QAbstractButton::clicked, this, [this, tab] { selectTab(tab); });
            return button;
        },
        [&](QWidget* child, qsizetype i) {
            auto* button = static_cast<ProjectTabButton*>(child);
            button->setText(deskProjectTabLabel(l10n, tabs.at(i), m_nav.isSoftware));
            button->setCurrent(tabs.at(i) == current);
        });
    // Comes after the sync, when the button exists and has its label. A current tab that is not in
    // the list has no button, and the row then stays where it is.
    if (QWidget* shown = m_tabs->child(QString::number(int(current)))) m_tabScroll->reveal(shown);
}

void DeskProjectPage::buildBody() {
    const DeskProjectTab tab = m_nav.tab();
    // The document can change while the tab stays, so it is passed on before the early return
    // below. Otherwise choosing another document would change the location but not the view.
    if (auto* docs = qobject_cast<DeskDocs*>(m_body.data()); docs && m_bodyTab == tab) docs->setDoc(m_nav.inputs.docId);
    // The same tab keeps its body, so opening or closing a task beside it does not build the list
    // or board again.
    if (m_body && m_bodyTab == tab) return;
    if (m_body) m_body->deleteLater();
    m_bodyTab = tab;
    const QString projectId = m_nav.inputs.projectId;
    QWidget* body = nullptr;
    if (tab == DeskProjectTab::taskList) {
        body = new DeskTaskList(m_container, projectId, [this](const TaskItem& row) { openTask(row->id); });
    } else if (tab == DeskProjectTab::backlog) {
        body = new DeskBacklog(m_container, projectId, [this](const TaskItem& row) { openTask(row->id); });
    } else if (tab == DeskProjectTab::board) {
        body = new DeskBoard(m_container, projectId, [this](const TaskItem& row) { openTask(row->id); });
    } else if (tab == DeskProjectTab::members) {
        body = new DeskProjectMembers(m_container, projectId);
    } else if (tab == DeskProjectTab::files) {
        body = new DeskFilesPage(m_container, projectId);
    } else if (tab == DeskProjectTab::releases) {
        body = new DeskReleases(m_container, projectId, [this](const QString& id) { openTask(id); });
    } else if (tab == DeskProjectTab::reports) {
        body = new DeskProjectReports(m_container, projectId);
    } else if (tab == DeskProjectTab::insights) {
        body = new DeskProjectInsights(m_container, projectId);
    } else if (tab == DeskProjectTab::workload) {
        body = new DeskProjectWorkload(m_container, projectId, [this](const QString& id) { openTask(id); });
    } else if (tab == DeskProjectTab::updates) {
        body = deskUpdatesColumn(new DeskUpdatesThread(m_container, projectId, [this](const QString& id) { openTask(id); }));
    } else if (tab == DeskProjectTab::docs) {
        body = new DeskDocs(
            m_container, projectId, m_nav.inputs.docId,
            [this](const std::optional<QString>& id) {
                // Only a chosen document leads to a new location; an empty choice leaves the
                // location as it is.
                if (id) openDocument(*id);
            },
            [this](const QString&, const QString& taskId) { openTask(taskId); });
    } else if (tab == DeskProjectTab::roadmap) {
        body = new DeskRoadmap(m_container, projectId, [this](const QString& id) { openTask(id); });
    } else if (tab == DeskProjectTab::finance) {
        body = new DeskProjectFinance(m_container, projectId, [this](const QString& id) { openTask(id); });
    } else {
        body = comingSoonBody(deskProjectTabLabel(tlCatalogue(this), tab, m_nav.isSoftware));
    }
    m_body = body;
    auto* frame = static_cast<QVBoxLayout*>(m_frame->layout());
    // Before this the frame holds header, tabs, line and stretch, so the body goes in at index 3
    // and the stretch moves to 4. With its stretch then set to 0, the body gets all the free
    // height. An old body awaiting deletion only shifts both indexes by one, as they are taken
    // from count().
    frame->insertWidget(frame->count() - 1, body, 1);
    frame->setStretch(frame->count() - 1, 0);
    new TlEntrance(body, QPointF(0, 8), 0, 220);
}

// The key is reset along with the pointers, so opening the same task afterwards makes a new panel.
void DeskProjectPage::dropPanel() {
    if (m_panel) m_panel->deleteLater();
    m_panel = nullptr;
    m_taskPanel = nullptr;
    m_panelKey.reset();
}

void DeskProjectPage::buildPanel() {
    const DeskProjectTab tab = m_nav.tab();
    const bool listed = tab == DeskProjectTab::taskList || tab == DeskProjectTab::board || tab == DeskProjectTab::backlog;
    if (m_nav.inputs.taskId && listed) {
        // The task list is watched only while a task is open on a tab that lists tasks. Until it
        // has loaded there is nothing to step through; a later rebuild hands the panel its steps.
        const auto list = m_watcher->watch(taskListProvider(m_nav.inputs.projectId));
        m_panelTasks = deskPanelTasks(tab, m_nav.inputs.projectId, list.hasValue() ? list.value() : QList<TaskGroup>());
    } else {
        m_panelTasks.clear();
    }
    if (!m_nav.inputs.taskId) {
        dropPanel();
        return;
    }
    QList<TaskKey> stepping;
    for (const auto& [projectId, taskId] : m_panelTasks) stepping.append(TaskKey{projectId, taskId});
    // A missing comment counts as an empty one. Going from task t7 to t7 with comment c3 changes
    // the key from (t7, "") to (t7, c3) and so builds a new panel.
    const std::pair<QString, QString> key{*m_nav.inputs.taskId, m_nav.inputs.commentId.value_or(QString())};
    // The key alone is not enough, as the panel itself may be gone. When both hold, the panel
    // stays and just gets the current steps, which may have changed with the list.
    if (m_panel && m_panelKey == key) {
        if (m_taskPanel) m_taskPanel->setVisibleTasks(stepping);
        return;
    }
    if (m_panel) m_panel->deleteLater();
    m_panelKey = key;
    // A new task, or a new comment to reveal, makes a new panel: it starts again on its first tab. Steps and
    // sub-tasks open through the project's own location.
    const DeskTaskSide side = showDeskTaskSide(this, m_container,
                                               {.task = {m_nav.inputs.projectId, *m_nav.inputs.taskId},
                                                .steps = stepping,
                                                .commentId = m_nav.inputs.commentId,
                                                .open = [this](const TaskKey& key) { openTask(key.taskId); },
                                                .close = [this] { closeTask(); },
                                                .navigate = [this](const QString& location) { go(location); }});
    TaskFieldHooks hooks;
    hooks.showEstimateDialog = [](QWidget* context, std::chrono::minutes current) {
        return showEstimateDialog(context, current);
    };
    // Captures the container itself and not the page, so the hook does not reach through this when
    // it runs. The container must outlive the panel.
    hooks.addCustomColumn = [&container = m_container](QWidget* context, QString projectId) {
        return addCustomColumn(context, container, std::move(projectId));
    };
    side.panel->setFieldHooks(std::move(hooks));
    // Kept apart from m_panel: this is the panel that takes new steps, while m_panel is the side
    // widget that dropPanel() and the next build delete.
    m_taskPanel = side.panel;
    m_panel = side.side;
}

}  // namespace tallowen

#include "moc_desk_project_page.cpp"
