/*
 * Shows the team's projects in one table, as a flat page or as collapsible groups, with filters, a
 * column choice, sorting, paging and row actions. The query behind projectListQueryProvider drives
 * the page: the controls write to it through its notifier, and rebuild() watches it and brings the
 * controls, columns and rows in line with it. Which groups are open is kept in the page itself, so
 * toggling a group has to ask the watcher for a rebuild. The cells come from small free functions
 * and widget classes that are given a project and hold no link to the query. Archiving and
 * favourite changes go through projectListActionsProvider, archiving after a confirmation.
 */
#include "desktop/pages/projects/desk_projects_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/task_cells.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/utils/desk_texts.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "desktop/widgets/desk_table_frame.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/projects/application/project_list_state.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kViewColumn{0xe8ec};
constexpr TlIcon kStarOutline{0xe83a};
constexpr TlIcon kArchive{0xe149};
constexpr TlIcon kUnarchive{0xe169};
const QString kDash = QStringLiteral("—");

// Gives an empty list while there is no value, so a filter can be built before its options have
// loaded. As the callers watch the provider, the rebuild that follows its arrival fills the
// options in.
template <class T>
QList<T> projectsLoaded(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

// Used for the entries of the columns menu. The favourite column has a label here although its
// table header has none, since a menu entry needs words. The switch has no default, so a compiler
// that warns about unhandled enum values can point at a newly added column.
QString columnLabel(const AppLocalizations& l10n, ProjectListColumn column) {
    switch (column) {
        case ProjectListColumn::favorite: return l10n.deskColFavorite();
        case ProjectListColumn::client: return l10n.deskColClient();
        case ProjectListColumn::priority: return l10n.deskProjectsColPriority();
        case ProjectListColumn::status: return l10n.deskColStatus();
        case ProjectListColumn::progress: return l10n.deskColTasksProgress();
        case ProjectListColumn::category: return l10n.deskColCategory();
        case ProjectListColumn::updatedAt: return l10n.deskColLastUpdated();
        case ProjectListColumn::endDate: return l10n.deskProjectsColEndDate();
    }
    return {};
}

// Uses the same texts as the matching column headers, so a grouping and its column read alike.
QString groupByLabel(const AppLocalizations& l10n, ProjectGroupBy groupBy) {
    switch (groupBy) {
        case ProjectGroupBy::priority: return l10n.deskProjectsColPriority();
        case ProjectGroupBy::category: return l10n.deskColCategory();
        case ProjectGroupBy::client: return l10n.deskColClient();
    }
    return {};
}

// A text in the table's cell style; "—" and other placeholders in the third text colour.
TlLabel* cellText(const QString& text, TlColorRole role, int weight = 400) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(tlTextRoles().body.withWeight(weight), role);
    // With the Ignored policy the text's own width makes no claim on the layout: a long name takes
    // the width its cell has instead of pushing it wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicks and hovering pass through to what lies beneath, so the label does not get in the way
    // of opening a row or its context menu. It also means that a tooltip set on the label stays
    // silent unless this is switched off again, as updatedCell does.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A tag (a category) or the kit's pill (a status, a priority) in an explicit colour, or "—" when the name is
// missing.
QWidget* tagCell(const std::optional<QString>& name, const std::optional<QString>& color, bool pill = false) {
    // An empty name counts as missing, just like no name at all; without this check the cell would
    // hold a tag with nothing in it.
    if (!name || name->isEmpty()) return cellText(kDash, &TlColors::text3);
    // The two branches make different classes, so the pill is cast to the shared base to give the
    // conditional one type.
    TlBadgeLabel* tag = pill ? static_cast<TlBadgeLabel*>(new TlPill(*name)) : new TlTag(*name, TlTone::gray);
    tag->setColor(colorFromHex(color.value_or(QString())));
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    return deskStartCell(tag);
}

// The round dot in the project's colour before its name.
class ProjectNameCell : public QWidget {
public:
    // The colour is worked out once here and not on each paint. The cell does not follow later
    // changes of the project; a rebuild makes new cells for that.
    ProjectNameCell(const Project& project) : m_color(colorFromHex(project->colorCode.value_or(QString()))) {
        auto* row = new QHBoxLayout(this);
        // The left margin keeps the text clear of the dot: paintEvent draws it from x = 2 to x =
        // 12, which leaves a gap of 6 before the name at 18.
        row->setContentsMargins(18, 0, 0, 0);
        row->addWidget(cellText(project->name, &TlColors::text, 600), 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // Centred vertically on the current height: in a cell 40 high the circle, 10 across, runs
        // from y = 15 to y = 25. Dividing by 2.0 keeps the half pixel of an odd height.
        p.drawEllipse(QRectF(2, height() / 2.0 - 5, 10, 10));
    }

private:
    QColor m_color;
};

// The share of done tasks as a bar (green once all are done) and its percentage.
QWidget* progressCell(const Project& project, const QWidget* context) {
    // The context is the page, which supplies the theme and the catalogue; the holder made here
    // has no parent yet and so no place in the widget tree to find them from.
    const double ratio = projectProgress(project);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* bar = new TlProgressBar(ratio, 6);
    // Tests the exact ratio, not the rounded figure beside it: 299 of 300 done reads as 100% while
    // the bar keeps its normal colour until the last task is finished.
    if (ratio >= 1) bar->setColor(TlContext::tl(context).green);
    row->addWidget(bar, 1);
    auto* percent = new TlLabel(QString::number(qRound(ratio * 100)) + QStringLiteral("%"));
    percent->setFixedStyle(tlTextRoles().caption.withTabular(), &TlColors::text3);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the longest figure is set aside in every row, so that "5%" and "100%" leave the bar
    // the same width and the bars line up down the column.
    percent->setWidestText(QStringLiteral("100%"));
    percent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(percent);
    holder->setToolTip(projectProgressTooltip(tlCatalogue(context), project));
    return holder;
}

// How long ago the project changed, the day and time on hover.
QWidget* updatedCell(const AppLocalizations& l10n, const Project& project, const QDateTime& now, const QLocale& locale) {
    // A project with no update time gets a blank cell, not the dash that other columns use for a
    // missing value.
    if (!project->updatedAt) return cellText(QString(), &TlColors::text2);
    TlLabel* label = cellText(relativeTime(l10n, *project->updatedAt, now, locale), &TlColors::text2);
    // cellText lets mouse events through, and a widget that does so gets no tooltip. This switches
    // them back on for the exact day and time below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    label->setToolTip(formatSkeleton(*project->updatedAt, "yMMMd", locale) + QLatin1Char(' ') +
                      formatSkeleton(*project->updatedAt, "jm", locale));
    return label;
}

// A group's section header: the whole row is one button that expands or collapses the group.
class ProjectGroupHeader : public QWidget, public TlAccessibleControl {
public:
    // The expanded state is fixed for the header's lifetime. A toggle does not change it here; it
    // calls back to the page, whose rebuild makes new headers in the new state.
    ProjectGroupHeader(QString name, std::optional<QString> color, int count, bool expanded, std::function<void()> toggle)
        : m_name(std::move(name)), m_color(std::move(color)), m_expanded(expanded), m_toggle(std::move(toggle)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(40);
        auto* row = new QHBoxLayout(this);
        // These figures mirror paintEvent: 8 to the arrow, 18 for the arrow and 6 after it put the
        // title at 32. With a colour, the 9 wide square and a gap of 8 move it to 49. Change both
        // places together.
        row->setContentsMargins(8 + 18 + 6 + (m_color ? 9 + 8 : 0), 4, 12, 4);
        row->setSpacing(8);
        auto* title = new TlLabel(m_name);
        title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        // The title and the count let the mouse through, so a click on either reaches the header,
        // which handles the release.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title);
        auto* number = new TlLabel(QString::number(count));
        number->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(number);
        row->addStretch(1);
        tlSetAccessibleRole(this, QAccessible::Button);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    // The name says what pressing will do, so an open group is announced with the collapse text
    // and a closed one with the expand text.
    QString accessibleNameText() const override {
        const AppLocalizations& l10n = tlCatalogue(this);
        return m_expanded ? l10n.deskCollapseGroup(m_name) : l10n.deskExpandGroup(m_name);
    }
    // Sets expanded and collapsed as opposites and marks the control as expandable, so assistive
    // tools can report the state apart from the name.
    void accessibleState(QAccessible::State& state) const override {
        state.expandable = true;
        state.expanded = m_expanded;
        state.collapsed = !m_expanded;
    }
    QStringList accessibleActions() const override { return {QAccessibleActionInterface::pressAction()}; }
    // Other action names are ignored, in line with the single action that accessibleActions
    // offers.
    void doAccessibleAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction()) m_toggle();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        (m_expanded ? TlIcons::expandMore : TlIcons::chevronRight).paint(p, QRectF(8, r.center().y() - 9, 18, 18), 18, c.text3);
        // Drawn when the group has a colour, in the space the constructor's margin left for it: x
        // from 32 to 41, centred on the row's height.
        if (m_color) p.fillPath(tlRoundedPath(QRectF(8 + 18 + 6, r.center().y() - 4.5, 9, 9), 3), colorFromHex(*m_color));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(1, 1, -1, -1), 6));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and just inside the header, so dragging off before letting go cancels
        // the click as on an ordinary button. The toggle comes last because it sets off a rebuild
        // that replaces the headers; no member should be read after it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_toggle();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
            m_toggle();
            return;
        }
        // Keys that do not toggle go to the base class, which leaves them unhandled so that they
        // can travel on to the parent widgets.
        QWidget::keyPressEvent(event);
    }

private:
    QString m_name;
    // Empty for a group without a colour; then no square is painted and the title moves left by
    // 17.
    std::optional<QString> m_color;
    bool m_expanded;
    std::function<void()> m_toggle;
};

}  // namespace

// The group of projects without a value has no key, so it gets the empty string. That lets it be
// opened, closed and remembered in the same set as the others.
QString projectGroupKey(const ProjectGroup& group) {
    return group->groupKey.value_or(QString());
}

// A missing set and an empty one mean different things. With groups A and B and nothing stored, A
// is open. Once the user closes A the stored set is empty, and it is returned as it is, so A does
// not spring open again at the next rebuild.
QSet<QString> projectExpandedGroups(const std::optional<QSet<QString>>& stored, const QList<ProjectGroup>& groups) {
    if (stored) return *stored;
    if (groups.isEmpty()) return {};
    return {projectGroupKey(groups.first())};
}

double projectProgress(const Project& project) {
    // Guards the division: a project without tasks counts as 0, not as finished.
    if (project->allTasksCount <= 0) return 0;
    // Both counts become doubles first, since integer division would turn 3 of 4 into 0 instead of
    // 0.75. The result is not capped, which is why progressCell tests for 1 or more.
    return double(project->completedTasksCount) / double(project->allTasksCount);
}

// Checks for no tasks first, because 0 of 0 would otherwise fall through to the text for all done.
// 3 of 4 gives the counted text and 4 of 4 the finished one.
QString projectProgressTooltip(const AppLocalizations& l10n, const Project& project) {
    if (project->allTasksCount <= 0) return l10n.deskProjectNoTasks();
    if (project->completedTasksCount < project->allTasksCount)
        return l10n.deskProjectTasksDone(project->completedTasksCount, project->allTasksCount);
    return l10n.deskProjectAllDone();
}

QString projectGroupName(const AppLocalizations& l10n, const ProjectGroup& group, ProjectGroupBy groupBy) {
    // Both a key and a non-empty name are needed; a group that lacks either is shown under the "no
    // client", "no category" or "no priority" text below. Priority names go through priorityLabel,
    // the same as in the priority column, while client and category names are shown as they are
    // stored.
    if (group->groupKey && group->groupName && !group->groupName->isEmpty())
        return groupBy == ProjectGroupBy::priority ? priorityLabel(l10n, *group->groupName) : *group->groupName;
    switch (groupBy) {
        case ProjectGroupBy::client: return l10n.deskNoClient();
        case ProjectGroupBy::category: return l10n.deskNoCategory();
        case ProjectGroupBy::priority: return l10n.deskProjectsNoPriority();
    }
    return {};
}

// The order of the steps matters: the frame must exist before makeSegments hands it the filter
// row, and the watcher before tlBindTexts, whose callback uses it. The controls start with empty
// titles and options, which rebuildFilters fills in.
DeskProjectsPage::DeskProjectsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const ProjectListQuery query = container.read(projectListQueryProvider);
    m_search = new DeskSearchField(QString(), query->search, 220);
    m_statuses = new DeskMultiFilter(QString(), {}, {});
    m_categories = new DeskMultiFilter(QString(), {}, {});
    m_priorities = new DeskMultiFilter(QString(), {}, {});
    m_clients = new DeskMultiFilter(QString(), {}, {});
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    m_clear->setMinimumButtonHeight(32);
    m_clear->setLeadingIcon(TlIcons::close);
    m_columns = new DeskMenuChip(QString(), kViewColumn, false, {});
    m_groupBy = new DeskMenuChip(QString(), TlIcons::accountTree, false, {});

    m_table = new TlDataTable<Project>;
    m_table->setRowKey([](const Project& p) { return p->id; });
    m_table->onOpen([this](const Project& p) { open(p); });
    m_table->onContextMenu([this](const Project& p, const QPoint& at) { openMenu(p, at); });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        // The column's key comes back here as the sort key. One that projectSortForKey does not
        // know leaves the query untouched.
        const std::optional<ProjectSort> picked = projectSortForKey(sort.key);
        if (!picked) return;
        update([&](const ProjectListQuery& q) {
            return q.copyWith([&](ProjectListQueryFields& f) {
                f.sort = *picked;
                // The table speaks of ascending and the query of descending, so the flag is turned
                // round here and turned back in rebuild. Both ends have to agree, or the arrow in
                // the header would point the wrong way.
                f.isDescending = !sort.ascending;
            });
        });
    });
    // The page, size and total are starting values; showList and showGroups pass the real ones
    // through showTable. The last list holds the page sizes on offer.
    m_pager = new DeskPager(1, 20, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this,
            [this](int page) { m_container.notifier(projectListQueryProvider).setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this,
            [this](int size) { m_container.notifier(projectListQueryProvider).setSize(size); });
    m_frame = new DeskTableFrame(m_table, m_pager);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_frame->action(), &TlButton::clicked, this, [this] { showNewProjectDialog(this, m_container); });
    makeSegments();

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        update([&](const ProjectListQuery& q) { return q.copyWith([&](ProjectListQueryFields& f) { f.search = text; }); });
    });
    // One handler serves the four id filters, with a pointer to member saying which set of the
    // query to replace. It is captured by value because the connection outlives this lambda's
    // call.
    const auto idFilter = [this](DeskMultiFilter* filter, TextSet ProjectListQueryFields::*field) {
        connect(filter, &DeskMultiFilter::changed, this, [this, field](const QSet<QString>& ids) {
            update([&](const ProjectListQuery& q) {
                return q.copyWith([&](ProjectListQueryFields& f) { f.*field = sortedTextSet(ids); });
            });
        });
    };
    idFilter(m_statuses, &ProjectListQueryFields::statusIds);
    idFilter(m_categories, &ProjectListQueryFields::categoryIds);
    idFilter(m_priorities, &ProjectListQueryFields::priorityIds);
    idFilter(m_clients, &ProjectListQueryFields::clientIds);
    // Empties the four id sets and leaves the search text, the tab, the sorting and the view as
    // they are.
    connect(m_clear, &TlButton::clicked, this, [this] {
        update([](const ProjectListQuery& q) {
            return q.copyWith([](ProjectListQueryFields& f) {
                f.statusIds = {};
                f.categoryIds = {};
                f.priorityIds = {};
                f.clientIds = {};
            });
        });
    });

    // From here on the page follows its providers: whatever rebuild() watches, directly or in the
    // methods it calls, brings it back here when it changes.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        makeSegments();
        m_watcher->rebuild();
    });
}

DeskProjectsPage::~DeskProjectsPage() = default;

TlButton* DeskProjectsPage::createButton() const {
    return m_frame->action();
}

TlLabel* DeskProjectsPage::countLabel() const {
    return m_frame->figures();
}

TlMenu* DeskProjectsPage::rowMenu() const {
    return m_menu.data();
}

void DeskProjectsPage::makeSegments() {
    // The segments carry their labels from the moment they are made: a change of language makes them anew.
    const ProjectListQuery query = m_container.read(projectListQueryProvider);
    // On the first call both pointers have to be null, which delete accepts. Later calls destroy
    // the old controls along with their connections, so the signals are connected anew and the
    // frame is given the complete filter row again at the end.
    delete m_filter;
    delete m_view;
    // The choices travel as the integers of the enum inside a QVariant. The label callback and the
    // changed handler cast them back, so all three must use the same enum.
    m_filter = new DeskSegmented({int(ProjectFilter::all), int(ProjectFilter::favorites), int(ProjectFilter::archived)},
                                 int(query->filter), [this](const QVariant& v) {
                                     const AppLocalizations& l10n = tlCatalogue(this);
                                     switch (ProjectFilter(v.toInt())) {
                                         case ProjectFilter::all: return l10n.all();
                                         case ProjectFilter::favorites: return l10n.favorites();
                                         case ProjectFilter::archived: return l10n.archived();
                                     }
                                     return QString();
                                 });
    m_view = new DeskSegmented({int(ProjectListView::list), int(ProjectListView::group)}, int(query->view),
                               [this](const QVariant& v) {
                                   const AppLocalizations& l10n = tlCatalogue(this);
                                   return ProjectListView(v.toInt()) == ProjectListView::list ? l10n.deskProjectsListView()
                                                                                              : l10n.deskViewGroup();
                               });
    connect(m_filter, &DeskSegmented::changed, this, [this](const QVariant& v) {
        m_container.notifier(projectListQueryProvider).setFilter(ProjectFilter(v.toInt()));
    });
    connect(m_view, &DeskSegmented::changed, this, [this](const QVariant& v) {
        m_container.notifier(projectListQueryProvider).setView(ProjectListView(v.toInt()));
    });
    // Left: tabs, search, the four filters and Clear; right: columns, grouping and view.
    m_frame->setFilters({m_filter, m_search, m_statuses, m_categories, m_priorities, m_clients, m_clear},
                        {m_columns, m_groupBy, m_view});
}

// Reads the user once without subscribing, which suits a menu built on demand. rebuild() applies
// the same rule to a watched user, so that a change of role refreshes the page; keep the two
// conditions alike.
bool DeskProjectsPage::isManager() const {
    const AuthUser user = m_container.read(currentUserProvider);
    return user->owner || user->isAdmin;
}

// The callers' lambdas capture local variables by reference, such as the picked sort or the search
// text, so the change has to run before this call returns and must not be stored for later.
void DeskProjectsPage::update(const std::function<ProjectListQuery(const ProjectListQuery&)>& change) {
    m_container.notifier(projectListQueryProvider).update(change);
}

// Pushes the query into the controls, so a change made elsewhere shows here too. The watches on
// the option lists count towards the rebuild that calls this, and a list arriving late refreshes
// its filter.
void DeskProjectsPage::rebuildFilters(const ProjectListQuery& query) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_search->setHint(l10n.searchProjectsHint());
    DeskTableFrame::showSearch(m_search, query->search);
    m_filter->setSelected(int(query->filter));
    m_view->setSelected(int(query->view));

    QList<DeskFilterOption> options;
    // Statuses get no "none" entry, unlike the categories, priorities and clients below.
    for (const ProjectStatus& s : projectsLoaded(m_watcher->watch(projectStatusesProvider)))
        options.append({colorFromHex(s->colorCode.value_or(QString())), s->id, deskProjectStatusText(l10n, s->name)});
    m_statuses->setTitle(l10n.deskColStatus());
    m_statuses->setOptions(options);
    m_statuses->setSelected(qSetOf(query->statusIds));

    // The id "none" stands for projects without a category. It goes into the query's id set like a
    // real id, so whatever reads the query must know it.
    options = {{std::nullopt, QStringLiteral("none"), l10n.deskNoCategory()}};
    for (const ProjectLookup& c : projectsLoaded(m_watcher->watch(projectCategoriesProvider)))
        options.append({colorFromHex(c->colorCode.value_or(QString())), c->id, c->name});
    m_categories->setTitle(l10n.deskColCategory());
    m_categories->setOptions(options);
    m_categories->setSelected(qSetOf(query->categoryIds));

    options = {{std::nullopt, QStringLiteral("none"), l10n.deskProjectsNoPriority()}};
    const QList<ProjectLookup> priorities = projectsLoaded(m_watcher->watch(projectPrioritiesProvider));
    // Walks the list backwards: priorities that arrive as A, B, C are offered as C, B, A, after
    // the "none" entry.
    for (auto it = priorities.crbegin(); it != priorities.crend(); ++it)
        options.append({colorFromHex((*it)->colorCode.value_or(QString())), (*it)->id, priorityLabel(l10n, (*it)->name)});
    m_priorities->setTitle(l10n.deskProjectsColPriority());
    m_priorities->setOptions(options);
    m_priorities->setSelected(qSetOf(query->priorityIds));

    options = {{std::nullopt, QStringLiteral("none"), l10n.deskNoClient()}};
    for (const ClientLookup& c : projectsLoaded(m_watcher->watch(calendarClientsProvider)))
        options.append({std::nullopt, c.id, c.name});
    m_clients->setTitle(l10n.deskColClient());
    m_clients->setOptions(options);
    m_clients->setSelected(qSetOf(query->clientIds));

    m_clear->setText(l10n.deskClearProjectFilters());
    // Shown while the query counts at least one filter, so there is no button to clear nothing.
    m_clear->setVisible(query.filterCount() > 0);

    const ProjectListColumns shown = m_watcher->watch(projectListColumnsProvider);
    QList<DeskChoice> entries;
    // The name and the actions are not offered, because columns() adds them whatever is chosen
    // here.
    for (const ProjectListColumn c : {ProjectListColumn::favorite, ProjectListColumn::client, ProjectListColumn::priority,
                                      ProjectListColumn::status, ProjectListColumn::progress, ProjectListColumn::category,
                                      ProjectListColumn::updatedAt, ProjectListColumn::endDate})
        entries.append(DeskChoice{columnLabel(l10n, c), shown.contains(c),
                                  [this, c] { m_container.notifier(projectListColumnsProvider).toggle(c); }, true});
    m_columns->setLabel(l10n.deskColumns());
    m_columns->setChildren(entries);
    // A menu that is open at this moment gets the new entries too; otherwise its ticks would still
    // show the choice from before the toggle.
    if (TlMenu* open = m_columns->menu()) open->setEntries(entries);

    // The grouping has no effect on the flat list, so its chip is hidden there. The query keeps
    // the value for the next time groups are shown.
    m_groupBy->setVisible(query->view == ProjectListView::group);
    m_groupBy->setLabel(l10n.groupByValue(groupByLabel(l10n, query->groupBy)));
    QList<DeskChoice> groupings;
    for (const ProjectGroupBy g : {ProjectGroupBy::priority, ProjectGroupBy::category, ProjectGroupBy::client})
        groupings.append(DeskChoice{groupByLabel(l10n, g), query->groupBy == g,
                                    [this, g] { m_container.notifier(projectListQueryProvider).setGroupBy(g); }});
    m_groupBy->setChildren(groupings);
}

// The columns and the sort mark are set before the rows, so that the cells are made with the
// current role, theme, language and favourites.
void DeskProjectsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ProjectListQuery query = m_watcher->watch(projectListQueryProvider);
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const bool manager = user->owner || user->isAdmin;
    m_frame->title()->setText(l10n.deskProjects());
    m_frame->action()->setText(l10n.deskCreateProject());
    m_frame->action()->setVisible(manager);
    rebuildFilters(query);
    m_table->setColumns(columns(manager));
    // Without a sort in the query no header is marked. The direction is turned round, the reverse
    // of the sortRequested handler: descending in the query becomes not ascending in the table.
    m_table->setSort(query->sort ? std::optional<TlSort>(TlSort{sortKey(*query->sort), !query->isDescending})
                                 : std::nullopt);
    // Watches the provider of the chosen view and leaves the other alone, so changes to the page
    // that is not shown cause no rebuild through this watcher.
    if (query->view == ProjectListView::group) showGroups(query);
    else showList(query);
}

QList<TlColumn<Project>> DeskProjectsPage::columns(bool manager) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watched, so that a change of an override rebuilds the columns with the new stars. The cell
    // callback keeps its own copy of the map.
    const QHash<QString, bool> overrides = m_watcher->watch(projectFavoriteOverridesProvider);
    const ProjectListColumns shown = m_watcher->watch(projectListColumnsProvider);
    const bool dark = TlContext::isDark(this);
    const QLocale locale = tlLocale(this);
    // Taken once for the whole table, so all rows measure "how long ago" from the same moment. The
    // texts do not tick on their own; they move on at the next rebuild.
    const QDateTime now = m_container.read(clockProvider)->now();

    // Left to right; the optional ones only when chosen. Where the table is narrower than its columns, the
    // pills, the category and the days give up the room their cells leave and the names give way, cut with
    // their tooltip.
    QList<TlColumn<Project>> columns;
    // Appends in the order of the calls below, so the layout stays the same whatever order the
    // user picked the columns in.
    const auto optional = [&](ProjectListColumn c, TlColumn<Project> column) {
        if (shown.contains(c)) columns.append(std::move(column));
    };
    optional(ProjectListColumn::favorite,
             {.key = QStringLiteral("favorite"),
              .cell = [this, overrides](const Project& p, QWidget*) -> QWidget* { return favoriteCell(p, overrides); },
              .width = 44});
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskProjectsColName(),
                    .cell = [](const Project& p, QWidget*) -> QWidget* { return new ProjectNameCell(p); },
                    .width = 280, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    // The key is more than a name: on a header click it is looked up by projectSortForKey, so a
    // sortable column needs a key that function knows.
    optional(ProjectListColumn::client,
             {.key = QStringLiteral("client_name"), .label = l10n.deskColClient(),
              .cell = [](const Project& p, QWidget*) -> QWidget* {
                  const bool has = p->clientName && !p->clientName->isEmpty();
                  return cellText(has ? *p->clientName : kDash, has ? &TlColors::text : &TlColors::text3);
              },
              .width = 160, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    // The callback holds a catalogue handle instead of the local reference, since cells are made
    // after this method has returned. The same goes for the status column.
    optional(ProjectListColumn::priority,
             {.key = QStringLiteral("priority"), .label = l10n.deskProjectsColPriority(),
              .cell = [dark, l10n = tlCatalogueHandle(this)](const Project& p, QWidget*) -> QWidget* {
                  // The fixed priorities and statuses read in the interface language; a team's own name as it is.
                  const std::optional<QString> name =
                      p->priorityName ? std::optional(priorityLabel(*l10n, *p->priorityName)) : std::nullopt;
                  // Reads as (dark and a dark colour is given) ? dark colour : normal colour. In
                  // the dark theme a priority without a dark colour thus falls back to its normal
                  // one.
                  return tagCell(name, dark && p->priorityColorDark ? p->priorityColorDark : p->priorityColor, true);
              },
              .width = 120, .sortable = true, .resizable = true, .snug = true});
    optional(ProjectListColumn::status,
             {.key = QStringLiteral("status"), .label = l10n.deskColStatus(),
              .cell = [l10n = tlCatalogueHandle(this)](const Project& p, QWidget*) -> QWidget* {
                  const std::optional<QString> name =
                      p->status ? std::optional(deskProjectStatusText(*l10n, *p->status)) : std::nullopt;
                  return tagCell(name, p->statusColor, true);
              },
              .width = 140, .sortable = true, .resizable = true, .snug = true});
    // Not marked as sortable, unlike the other data columns, so it offers no sorting by progress.
    optional(ProjectListColumn::progress,
             {.key = QStringLiteral("progress"), .label = l10n.deskColTasksProgress(),
              .cell = [this](const Project& p, QWidget*) -> QWidget* { return progressCell(p, this); },
              // The bar narrows with the names, to a bar still read beside its figure under its whole header.
              .width = 170, .minWidth = tlColumnWidthWithHeader(120, l10n.deskColTasksProgress(), false),
              .resizable = true, .fit = TlColumnFit::narrow});
    optional(ProjectListColumn::category,
             {.key = QStringLiteral("category"), .label = l10n.deskColCategory(),
              .cell = [](const Project& p, QWidget*) -> QWidget* { return tagCell(p->categoryName, p->categoryColor); },
              .width = 140, .sortable = true, .resizable = true, .snug = true});
    optional(ProjectListColumn::updatedAt,
             {.key = QStringLiteral("updated_at"), .label = l10n.deskColLastUpdated(),
              .cell = [this, now, locale](const Project& p, QWidget*) -> QWidget* {
                  return updatedCell(tlCatalogue(this), p, now, locale);
              },
              .width = tlColumnWidthWithHeader(130, l10n.deskColLastUpdated(), true), .sortable = true,
              .resizable = true, .snug = true});
    optional(ProjectListColumn::endDate,
             {.key = QStringLiteral("end_date"), .label = l10n.deskProjectsColEndDate(),
              .cell = [locale](const Project& p, QWidget*) -> QWidget* {
                  if (!p->endDate) return cellText(kDash, &TlColors::text3);
                  return cellText(formatSkeleton(*p->endDate, "yMMMd", locale), &TlColors::text);
              },
              .width = tlDayColumnWidth(130, locale, tlTextRoles().body), .sortable = true, .resizable = true,
              .snug = true});
    // Added last so that the buttons stay at the right end. The role is copied into the callback;
    // a change of role takes effect because rebuild() makes the columns anew.
    columns.append({.key = QStringLiteral("actions"),
                    .cell = [this, manager](const Project& p, QWidget*) -> QWidget* { return actionsCell(p, manager); },
                    .width = 84});
    return columns;
}

QWidget* DeskProjectsPage::favoriteCell(const Project& project, const QHash<QString, bool>& overrides) {
    const AppLocalizations& t = tlCatalogue(this);
    // Takes the overrides into account as well as the project itself, and openMenu asks the same
    // function, so the star and the menu entry agree.
    const bool on = shownFavorite(project, overrides);
    auto* star = new TlIconButton(on ? TlIcons::star : kStarOutline, on ? t.favoriteRemove() : t.favoriteAdd(), 28);
    star->setIconSize(18);
    star->setIconColorRole(on ? &TlColors::amber : &TlColors::text3);
    // The project is captured by value, because the click comes long after the reference passed to
    // this method has ended.
    connect(star, &TlIconButton::clicked, this, [this, project] { toggleFavorite(project); });
    return star;
}

QWidget* DeskProjectsPage::actionsCell(const Project& project, bool manager) {
    const AppLocalizations& t = tlCatalogue(this);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(2);
    row->addStretch(1);
    // A guest's button stays visible but disabled, with a tooltip that gives the reason. openMenu
    // handles the same case differently and leaves the entry out.
    auto* settings =
        new TlIconButton(TlIcons::settings, project->isGuest ? t.deskProjectSettingsGuest() : t.deskProjectSettings(), 28);
    settings->setIconSize(17);
    settings->setIconColorRole(&TlColors::text3);
    settings->setEnabled(!project->isGuest);
    connect(settings, &TlIconButton::clicked, this, [this, project] { openSettings(project); });
    // The missing right is tested first, so someone who is not a manager reads the reason and not
    // an action that is out of reach. The icon still follows the archived state.
    auto* archive = new TlIconButton(project->archived ? kUnarchive : kArchive,
                                     !manager            ? t.deskArchiveAdminsOnly()
                                     : project->archived ? t.deskUnarchive()
                                                         : t.deskArchive(),
                                     28);
    archive->setIconSize(17);
    archive->setIconColorRole(&TlColors::text3);
    archive->setEnabled(manager);
    connect(archive, &TlIconButton::clicked, this, [this, project] { toggleArchive(project); });
    row->addWidget(settings);
    row->addWidget(archive);
    return holder;
}

void DeskProjectsPage::showList(const ProjectListQuery& query) {
    const AsyncValue<ProjectPage> page = m_watcher->watch(projectListPageProvider);
    // Null means there is no page to put in the table, and the frame has been given the state to
    // show instead. The callback invalidates the provider, so that the page is loaded again.
    const ProjectPage* data = m_frame->show(page, [this] { m_container.invalidate(projectListPageProvider); });
    if (!data) return;
    m_frame->figures()->setText(tlCatalogue(this).deskProjectsCount((*data)->total));
    // Set before the rows, so the right view is in place if the list turns out to be empty.
    m_table->setEmptyView(emptyView(query));
    m_table->setRows((*data)->items);
    // The pager is shared with the group view, which gives it a wording of its own; an empty
    // function takes that back, or the list's range would still speak of priorities or clients.
    m_pager->setRangeText({});
    m_frame->showTable(query->page, query->size, (*data)->total);
}

void DeskProjectsPage::showGroups(const ProjectListQuery& query) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<ProjectGroupPage> page = m_watcher->watch(projectGroupPageProvider);
    const ProjectGroupPage* data = m_frame->show(page, [this] { m_container.invalidate(projectGroupPageProvider); });
    if (!data) return;
    // Two different totals are in play: 45 projects in 3 groups show 45 in the figure here, while
    // the pager below counts the 3 groups.
    m_frame->figures()->setText(l10n.deskProjectsCount((*data)->totalProjects));
    // With no groups there are no sections to hang an empty view in, so the frame shows it in
    // place of the table.
    if ((*data)->groups.isEmpty()) {
        m_frame->showState(emptyView(query));
        return;
    }
    const QSet<QString> expanded = projectExpandedGroups(m_expanded, (*data)->groups);
    QList<TlTableSection<Project>> sections;
    for (const ProjectGroup& group : (*data)->groups) {
        const QString key = projectGroupKey(group);
        const bool open = expanded.contains(key);
        auto* header = new ProjectGroupHeader(projectGroupName(l10n, group, query->groupBy), group->groupColor,
                                              group->projectCount, open, [this, key] { toggleGroup(key); });
        // A closed group still hands over its projects and is just flagged as collapsed; its count
        // comes from the header's own figure.
        sections.append(TlTableSection<Project>{header, group->projects, nullptr, !open});
    }
    // The empty case has returned above, so the view that showList may have left behind is
    // removed.
    m_table->setEmptyView(nullptr);
    m_table->setSections(sections);
    // Copied out because the pager calls the text function later, when the query reference is no
    // longer valid.
    const ProjectGroupBy groupBy = query->groupBy;
    m_pager->setRangeText([this, groupBy](qint64 first, qint64 last, qint64 total) {
        const AppLocalizations& t = tlCatalogue(this);
        switch (groupBy) {
            case ProjectGroupBy::priority: return t.deskGroupsPriorities(int(first), int(last), int(total));
            case ProjectGroupBy::category: return t.deskGroupsCategories(int(first), int(last), int(total));
            case ProjectGroupBy::client: return t.deskGroupsClients(int(first), int(last), int(total));
        }
        return QString();
    });
    m_frame->showTable(query->page, query->size, (*data)->totalGroups);
}

void DeskProjectsPage::toggleGroup(const QString& key) {
    const AsyncValue<ProjectGroupPage> page = m_container.read(projectGroupPageProvider);
    // Starts from the groups shown as open, not from the stored set, which is missing until the
    // first toggle. With A open by default, a click on B gives A and B; starting from nothing
    // would close A. Without a loaded page the start is the empty set.
    QSet<QString> next = projectExpandedGroups(m_expanded, page.hasValue() ? page.value()->groups : QList<ProjectGroup>());
    if (next.contains(key)) next.remove(key);
    else next.insert(key);
    m_expanded = next;
    // The set of open groups is a plain member that no provider knows of, so nothing would refresh
    // the table without this call.
    m_watcher->rebuild();
}

// Makes a new view on each call and passes it to the table or the frame, which take it from there.
QWidget* DeskProjectsPage::emptyView(const ProjectListQuery& query) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto make = [](const QString& title, const QString& body) {
        return new TlEmptyState(title, {.message = body, .icon = TlIcons::folder});
    };
    // Comes before the tabs: favourites narrowed by a search report no match, not that there are
    // no favourites. A search of nothing but spaces does not count as one.
    if (!query->search.trimmed().isEmpty() || query.filterCount() > 0)
        return make(l10n.deskNoMatchingProjects(), l10n.emptyFilteredBody());
    switch (query->filter) {
        case ProjectFilter::favorites: return make(l10n.emptyFavoritesTitle(), l10n.deskNoFavoritesBody());
        case ProjectFilter::archived: return make(l10n.emptyArchivedTitle(), l10n.emptyArchivedBody());
        case ProjectFilter::all: break;
    }
    return make(l10n.emptyProjectsTitle(), l10n.deskNoProjectsBody());
}

void DeskProjectsPage::open(const Project& project) {
    m_container.read(deskRouterProvider)->go(Routes::project(project->id));
}

void DeskProjectsPage::openSettings(const Project& project) {
    // The router keeps the list in the history, so going back returns to it.
    m_container.read(deskRouterProvider)->go(Routes::projectSettings(project->id));
}

void DeskProjectsPage::openMenu(const Project& project, const QPoint& globalPos) {
    QWidget* area = m_frame->area();
    m_menuTarget = project;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Read and not watched, as the menu is a snapshot: an open menu keeps the entries it was made
    // with.
    const QHash<QString, bool> overrides = m_container.read(projectFavoriteOverridesProvider);
    const bool favorite = shownFavorite(project, overrides);
    QList<DeskChoice> entries;
    entries.append(DeskChoice{l10n.deskProjectsOpen(), false, [this, project] { open(project); }});
    entries.append(DeskChoice{favorite ? l10n.favoriteRemove() : l10n.favoriteAdd(), false,
                              [this, project] { toggleFavorite(project); }});
    // Entries that do not apply are left out instead of disabled: guests get no settings, and
    // those who are not managers no archiving.
    if (!project->isGuest)
        entries.append(DeskChoice{l10n.deskProjectSettings(), false, [this, project] { openSettings(project); }});
    if (isManager())
        entries.append(DeskChoice{project->archived ? l10n.deskUnarchive() : l10n.deskArchive(), false,
                                  [this, project] { toggleArchive(project); }});
    // m_menu holds one menu at a time, so an earlier one is closed before its pointer is replaced.
    if (m_menu) m_menu->close();
    // The menu hangs from a point of the table area at the pointer, so it is as wide as its entries.
    if (!m_menuAnchor) {
        // Made on first use as a child of the table area and then moved for each menu. It stays
        // hidden, since it serves as a position and not as something to see.
        m_menuAnchor = new QWidget(area);
        m_menuAnchor->setFixedSize(1, 1);
        m_menuAnchor->hide();
    }
    // The pointer comes in screen coordinates, while a child widget is placed in its parent's.
    m_menuAnchor->move(area->mapFromGlobal(globalPos));
    m_menu = openTaskMenu(entries, m_menuAnchor, globalPos);
}

void DeskProjectsPage::toggleArchive(const Project& project) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Fixes the direction before the dialog opens, so the title, question and hint all describe
    // the same action.
    const bool archived = project->archived;
    auto ask = showTlConfirm(this, archived ? l10n.deskUnarchive() : l10n.deskArchive(),
                             archived ? l10n.deskUnarchiveProjectTitle(project->name)
                                      : l10n.deskArchiveProjectTitle(project->name),
                             {.message = archived ? l10n.restoreProjectHint() : l10n.archiveProjectHint(), .icon = kArchive});
    // The answer arrives after this method has returned, hence the copy of the project in the
    // callback. Nothing is written unless the user confirms.
    runFor(this, std::move(ask), [this, project](bool confirmed) {
        if (!confirmed) return;
        const auto actions = m_container.read(projectListActionsProvider);
        runWrite(this, actions->toggleArchive(project));
    });
}

// Runs at once without asking, unlike archiving: a second click on the star takes it back.
void DeskProjectsPage::toggleFavorite(const Project& project) {
    const auto actions = m_container.read(projectListActionsProvider);
    runWrite(this, actions->toggleFavorite(project));
}

QWidget* DeskProjectsPage::stateView() const {
    return m_frame->stateView();
}

}  // namespace tallowen

#include "moc_desk_projects_page.cpp"
