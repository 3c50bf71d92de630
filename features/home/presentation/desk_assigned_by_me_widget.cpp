/*
 * Shows the tasks the user has assigned to others as a Home card, either as a wide table with
 * filters and sorting or as a compact side list. Control runs in a circle: rebuild watches the
 * page of the query in force and gives it to m_states, which calls build; a filter or sort makes a
 * changed copy of m_query and passes it to setQuery, which rebuilds. Where it can, build updates
 * the body already on screen, so focus and open menus survive a new page. A new due day is saved
 * through myTasksEditsProvider, after which the cached pages are invalidated and fetched anew.
 */
#include "features/home/presentation/desk_assigned_by_me_widget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/calendar.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/home_task_cells.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

const TlTextStyle kSideName = tlTextRoles().bodyEmphasis;
const TlTextStyle kSideProject = tlTextRoles().caption;
const TlTextStyle kSideDate = tlTextRoles().captionStrong;

// The table's sort key of a query's sort, and back.
QString assignedSortKey(std::optional<MyTasksSort> sort) {
    // These strings must equal the keys of the sortable columns in buildTable. A query without a
    // sort, or with one that has no column here, is shown as sorted by due day.
    if (sort == MyTasksSort::name) return QStringLiteral("name");
    if (sort == MyTasksSort::projectName) return QStringLiteral("project");
    return QStringLiteral("due");
}

MyTasksSort assignedSortOf(const QString& key) {
    if (key == QLatin1String("name")) return MyTasksSort::name;
    if (key == QLatin1String("project")) return MyTasksSort::projectName;
    // Any other key counts as the due column, which mirrors the fallback of assignedSortKey.
    return MyTasksSort::endDate;
}

// "—" without assignees; else their avatars, and the name when there is exactly one.
QWidget* assigneeCell(const HomeTask& task) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (task->assignees.isEmpty()) {
        auto* dash = new TlLabel(QStringLiteral("\u2014"));
        dash->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        row->addWidget(dash);
    } else {
        auto* stack = new TlAvatarStack(24, 3);
        QList<TlPerson> people;
        for (const TaskMember& m : task->assignees) people.append({m->name, m->avatarUrl.value_or(QString())});
        stack->setPeople(people);
        row->addWidget(stack);
        if (task->assignees.size() == 1) {
            auto* name = new TlLabel(task->assignees.first()->name);
            name->setStyleRole(&TlTextTheme::caption, &TlColors::text2);
            // With an ignored width the label asks for no room of its own, so a long name cannot
            // widen the cell.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(name, 1);
        }
    }
    row->addStretch(1);
    // The cell has nothing to click, so the mouse passes through it and a click reaches the
    // table's row underneath.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

// A row of the side list: the project's dot, name over project, and the due day (red once overdue).
class AssignedSideRow : public TlButtonBase {
public:
    AssignedSideRow(const HomeTask& task, const QDate& today, const QLocale& locale) : TlButtonBase(0.99), m_task(task) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setTask(task, today, locale);
    }
    // A new page hands the kept row its task again (a rename, a new due day).
    void setTask(const HomeTask& task, const QDate& today, const QLocale& locale) {
        m_task = task;
        setText(task->name);
        // A kept row may have had a due day that the new task lacks, so the old date and red state
        // are cleared before the new ones are worked out.
        m_date.clear();
        m_late = false;
        if (task->endDate) {
            // The day shown and the overdue test both use local time: a due time of 22:30 UTC on 3
            // May is 4 May for a user at UTC+2. The test gets the start of today, not the current
            // time.
            const QDateTime local = task->endDate->toLocalTime();
            m_date = formatSkeleton(local, "MMMd", locale);
            m_late = isOverdue(local, today.startOfDay(), task->statusCategory->isDone);
        }
        update();
    }
    const HomeTask& task() const { return m_task; }
    bool isLate() const { return m_late; }
    QSize sizeHint() const override { return QSize(240, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const QPainterPath shape = tlRoundedPath(box, 8);
        tlPaintInk(p, this, shape, inkState());
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(m_task->projectColor.value_or(QString()), c.text3));
        p.drawEllipse(QRectF(8, box.center().y() - 5, 10, 10));
        // The date is laid out first from the right, and the name gets what is left. In a row 240
        // px wide, a date measuring 40.2 px is rounded up to 41 and spans 191 to 232; the texts
        // then run from 28 to 181, which is 153 px.
        qreal right = box.width() - 8;
        if (!m_date.isEmpty()) {
            const qreal w = std::ceil(tlTextWidth(kSideDate, m_date));
            tlDrawTextLine(p, QRectF(right - w, 0, w, box.height()), kSideDate, m_date, Qt::AlignRight,
                           m_late ? c.redText : c.text2);
            right -= w + 10;
        }
        const qreal x = 8 + 10 + 10;
        // In a very narrow row the date can reach past the start of the texts; the width then
        // becomes 0 instead of negative.
        const qreal width = qMax<qreal>(0, right - x);
        const qreal nameH = kSideName.lineHeight();
        // Centres the two lines as one block: with line heights of 20 and 16 in a 48 px row, the
        // name starts at 6 and the project at 26.
        const qreal top = (box.height() - nameH - kSideProject.lineHeight()) / 2;
        tlDrawTextLine(p, QRectF(x, top, width, nameH), kSideName, m_task->name, Qt::AlignLeft, c.text);
        tlDrawTextLine(p, QRectF(x, top + nameH, width, kSideProject.lineHeight()), kSideProject, m_task->projectName,
                       Qt::AlignLeft, c.text3);
        // Painted last, so that the dot and the texts cannot cover it.
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    HomeTask m_task;
    // Worked out in setTask and not while painting, so a row turns red after midnight only when it
    // is handed its task again.
    QString m_date;
    bool m_late = false;
};

}  // namespace

DeskAssignedByMeWidget::DeskAssignedByMeWidget(Container& container, HomeColumn column,
                                               DeskAssignedByMeActions actions, DeskWidgetMenuActions menuActions,
                                               QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_column(column),
      m_actions(std::move(actions)),
      m_query(defaultQuery()) {
    // The first callback drops the cached page of the query in force, so that it is loaded again;
    // the second turns a loaded page into the card's body.
    m_states = new DeskHomeStates<HomeTaskPage>(
        [this] { m_container.invalidate(*deskAssignedByMePageProvider(effectiveQuery())); },
        [this](const HomeTaskPage& page, QWidget* shown) { return build(page, shown); });
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskMenuEntry> entries{DeskMenuEntry::item(TlIcons::add, l10n.deskHwAssignNew(), [this] {
        if (m_actions.assignNew) m_actions.assignNew();
    })};
    m_card = new DeskHomeCard(HomeWidgetId::assignedByMe, column, l10n.deskHwAssignedByMe(), std::nullopt, entries,
                              m_states, std::move(menuActions));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Created after m_states and m_card, since its callback runs rebuild, which needs m_states.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Rebuilding on a change of language lets build make the wide body anew, because the captions
    // of its filters and columns are fixed when they are created.
    tlBindTexts(this, [this](const AppLocalizations& t) {
        m_card->titleLabel()->setText(t.deskHwAssignedByMe());
        m_watcher->rebuild();
    });
}

// The watcher goes first, while the other members still exist, so no state change can call rebuild
// on a half destroyed widget. Clearing the pointer makes a late setQuery skip its rebuild.
DeskAssignedByMeWidget::~DeskAssignedByMeWidget() {
    delete m_watcher;
    m_watcher = nullptr;
}

// The starting query: earliest due day first, and only the first page of 50 tasks. The card never
// asks for a second page; the link below it leads to the full list.
MyTasksQuery DeskAssignedByMeWidget::defaultQuery() {
    MyTasksQuery query;
    query.view = MyTasksView::assignedByMe;
    query.sort = MyTasksSort::endDate;
    query.isDescending = false;
    query.page = 1;
    query.size = 50;
    return query;
}

// Counts at least 3 rows, which leaves room for the empty view, and at most 10, after which the
// table scrolls. No tasks give 3 * kRowHeight + 38, and 25 tasks give 10 * kRowHeight + 38.
// Clamping comes before the cast, so a large count cannot overflow the int.
int DeskAssignedByMeWidget::tableHeightFor(qsizetype tasks) {
    return int(std::clamp<qsizetype>(tasks, 3, 10)) * kRowHeight + 36 + 2;
}

// The side list has no filters or sorting to show or undo a choice, so it always uses the default
// query.
MyTasksQuery DeskAssignedByMeWidget::effectiveQuery() const {
    return isWide() ? m_query : defaultQuery();
}

void DeskAssignedByMeWidget::setQuery(const MyTasksQuery& query) {
    // An unchanged query stops here, so choosing the same filter or sort again causes no rebuild.
    if (query == m_query) return;
    m_query = query;
    if (m_watcher) m_watcher->rebuild();
}

void DeskAssignedByMeWidget::rebuild() {
    // Watching, rather than just reading, brings the callback back here when this page loads,
    // fails or is invalidated.
    m_states->setValue(m_watcher->watch(deskAssignedByMePageProvider(effectiveQuery())));
}

// Returns either `shown`, updated in place, or a new body that replaces it. The member pointers
// describe the body built last, and updating in place is allowed only while `shown` is that same
// body.
QWidget* DeskAssignedByMeWidget::build(const HomeTaskPage& page, QWidget* shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const MyTasksQuery query = effectiveQuery();
    // An empty page means two things. Without filters nothing has been assigned, and a message
    // takes the place of the table; with a filter set, the table stays with its empty view,
    // because the user needs the filters to clear them.
    const bool filtersActive = isWide() && (!query.projectIds.isEmpty() || !query.assigneeIds.isEmpty());
    // The wide card is handed a new page in place: the filters (an open menu among them), the table's header and
    // its rows stay, so a filter ticked or a sort chosen keeps the control and the focus.
    const bool wide = isWide() && !(page.tasks.isEmpty() && !filtersActive);
    if (wide && shown && shown == m_wideBody && m_table && m_projects && m_assignees && m_viewAll &&
        m_wideLanguage == l10n.localeName()) {
        showFilterOptions(query);
        m_table->setSort(TlSort{assignedSortKey(query.sort), !query.isDescending});
        m_table->setRows(page.tasks);
        m_table->setFixedHeight(tableHeightFor(page.tasks.size()));
        // The link gives the total from the page's counts, which can be larger than the number of
        // tasks in the page.
        m_viewAll->setText(l10n.deskHwViewAllAssigned(int(page.counts->total)));
        return shown;
    }
    // The side list is handed each new page too: its rows are kept by task, so a focused row stays.
    const bool side = !isWide() && !page.tasks.isEmpty();
    if (side && shown && shown == m_sideBody && m_sideRows && m_viewAll) {
        showSideRows(page);
        m_viewAll->setText(l10n.deskHwViewAllAssigned(int(page.counts->total)));
        return shown;
    }
    // From here on the old body is given up. All pointers into it are cleared together, so that
    // after the message has been shown the next page cannot pass the tests above and write to
    // widgets that are gone.
    m_wideBody = nullptr;
    m_sideBody = nullptr;
    m_sideRows = nullptr;
    m_table = nullptr;
    m_projects = nullptr;
    m_assignees = nullptr;
    m_list = nullptr;
    m_viewAll = nullptr;
    if (page.tasks.isEmpty() && !filtersActive) {
        return new DeskHomeMessage(l10n.deskHwNoAssigned(), std::nullopt,
                                   DeskHomeMessage::Action{l10n.deskHwAssignNew(), [this] {
                                       if (m_actions.assignNew) m_actions.assignNew();
                                   }});
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isWide()) {
        auto* filters = new QWidget;
        auto* wrap = new TlWrapLayout(filters, 8, 8);
        wrap->setContentsMargins(0, 0, 0, 0);
        m_projects = new DeskMultiFilter(l10n.project(), {}, {});
        m_assignees = new DeskMultiFilter(l10n.deskHwColAssignee(), {}, {});
        // Filled before the signals are connected, so nothing the first filling might emit can
        // reach setQuery.
        showFilterOptions(query);
        connect(m_projects, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
            // Starts from a copy of m_query, so the other filter and the sort are kept. A QSet has
            // no fixed order, so the ids go through sortedTextSet before they enter the query,
            // which setQuery compares with the current one.
            MyTasksQuery next = m_query;
            next.projectIds = sortedTextSet(ids);
            setQuery(next);
        });
        connect(m_assignees, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
            MyTasksQuery next = m_query;
            next.assigneeIds = sortedTextSet(ids);
            setQuery(next);
        });
        wrap->addWidget(m_projects);
        wrap->addWidget(m_assignees);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The filters wrap onto more lines when the card is narrow, so their height depends on the
        // width; the layout asks for that height only if the policy says so.
        policy.setHeightForWidth(true);
        filters->setSizePolicy(policy);
        column->addWidget(filters);
        column->addSpacing(8);
        column->addWidget(buildTable(page));
    } else {
        column->addWidget(buildList(page));
    }
    m_viewAll = homeLink(l10n.deskHwViewAllAssigned(int(page.counts->total)), [this] {
        if (m_actions.navigate) m_actions.navigate(QStringLiteral("/home/my-tasks?filter=assigned-by-me"));
    });
    column->addWidget(m_viewAll, 0, Qt::AlignRight);
    if (isWide()) {
        // Recorded only once the body is complete; this is what lets the next call to build
        // recognise it and update it in place.
        m_wideBody = body;
        m_wideLanguage = l10n.localeName();
    } else {
        m_sideBody = body;
    }
    return body;
}

void DeskAssignedByMeWidget::showFilterOptions(const MyTasksQuery& query) {
    // Watched through the same watcher as the page, so options that arrive later cause a rebuild
    // that fills the filters in place. Until then the lists are empty, while the selection still
    // comes from the query.
    const AsyncValue<MyTasksFilterOptions> options = m_watcher->watch(myTasksFilterOptionsProvider(MyTasksView::assignedByMe));
    const MyTasksFilterOptions loaded = options.hasValue() ? options.value() : MyTasksFilterOptions{};
    QList<DeskFilterOption> projects;
    for (const FilterChoice& p : loaded.projects) projects.append({std::nullopt, p.id, p.name});
    QList<DeskFilterOption> assignees;
    for (const FilterChoice& a : loaded.assignees) assignees.append({std::nullopt, a.id, a.name});
    m_projects->setOptions(projects);
    m_projects->setSelected(qSetOf(query.projectIds));
    m_assignees->setOptions(assignees);
    m_assignees->setSelected(qSetOf(query.assigneeIds));
}

QWidget* DeskAssignedByMeWidget::buildTable(const HomeTaskPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    m_table = new TlDataTable<HomeTask>;
    m_table->setRowHeight(kRowHeight);
    // Rows are matched by task id, so a task that appears in the next page too can keep its row.
    m_table->setRowKey([](const HomeTask& t) { return t->id; });
    m_table->setSortEnabled(true);
    // The cells' callbacks run long after this method has returned, so they hold a guarded pointer
    // and do nothing once the card is gone.
    QPointer<DeskAssignedByMeWidget> self = this;
    QList<TlColumn<HomeTask>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .cell = [](const HomeTask& t, QWidget*) -> QWidget* { return new HomeTaskNameCell(t); },
                    .width = 300, .sortable = true});
    // Not sortable, because assignedSortKey and assignedSortOf have no counterpart for this key.
    columns.append({.key = QStringLiteral("assignee"), .label = l10n.deskHwColAssignee(),
                    .cell = [](const HomeTask& t, QWidget*) -> QWidget* { return assigneeCell(t); }, .width = 170});
    columns.append({.key = QStringLiteral("project"), .label = l10n.project(),
                    .cell = [self](const HomeTask& t, QWidget*) -> QWidget* {
                        const QString projectId = t->projectId;
                        return new HomeTaskProjectCell(t, [self, projectId] {
                            if (self && self->m_actions.navigate) self->m_actions.navigate(Routes::project(projectId));
                        });
                    },
                    .width = 180, .sortable = true});
    columns.append({.key = QStringLiteral("due"), .label = l10n.deskHwColDue(),
                    .cell = [self, now](const HomeTask& t, QWidget*) -> QWidget* {
                        // Captures the task by value: `t` is a reference meant for this call,
                        // while the click comes later.
                        return new HomeTaskDueCell(t, now, [self, t] {
                            if (self) self->pickDue(t);
                        });
                    },
                    .width = 120, .sortable = true});
    m_table->setColumns(columns);
    const MyTasksQuery query = effectiveQuery();
    m_table->setSort(TlSort{assignedSortKey(query.sort), !query.isDescending});
    // The table's own sort mark is not touched here. The new query leads to a new page, and build
    // then sets the mark from the query, with ascending as the opposite of isDescending.
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        MyTasksQuery next = m_query;
        next.sort = assignedSortOf(sort.key);
        next.isDescending = !sort.ascending;
        setQuery(next);
    });
    m_table->onOpen([self](const HomeTask& t) {
        if (self && self->m_actions.openTask) self->m_actions.openTask(t->id, t->projectId);
    });
    // Seen only when filters match nothing, because build answers an empty page without filters
    // with a message instead.
    auto* empty = new TlLabel(l10n.deskHwNoTasks());
    empty->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    empty->setAlignment(Qt::AlignCenter);
    m_table->setEmptyView(empty);
    m_table->setRows(page.tasks);
    m_table->setFixedHeight(tableHeightFor(page.tasks.size()));
    // The height holds whole rows only: a sideways bar would cover the last one.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return m_table;
}

QWidget* DeskAssignedByMeWidget::buildList(const HomeTaskPage& page) {
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QPointer<DeskAssignedByMeWidget> self = this;
    m_sideRows = new TlKeyedList<HomeTask>(
        column, [](const HomeTask& task) { return task->id; },
        [this, self](const HomeTask& task) -> QWidget* {
            auto* row = new AssignedSideRow(task, QDate(), tlLocale(this));
            // The click reads the task from the row and not from the creating call, so it opens
            // what the row shows now, even after setTask has replaced the task.
            connect(row, &QAbstractButton::clicked, this, [self, row] {
                if (self && self->m_actions.openTask) self->m_actions.openTask(row->task()->id, row->task()->projectId);
            });
            return row;
        },
        [this](QWidget* row, const HomeTask& task) {
            // The cast holds because every row in this list comes from the creating callback
            // above. Today is read again at each update, so the overdue state follows the
            // calendar.
            static_cast<AssignedSideRow*>(row)->setTask(task, localToday(*m_container.read(clockProvider)),
                                                        tlLocale(this));
        });
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tlSetScrollContent(scroll, rows);
    scroll->setMaximumHeight(kSideListMaxHeight);
    // Has to be set before showSideRows, which reaches the scroll area through m_list.
    m_list = scroll;
    showSideRows(page);
    return scroll;
}

void DeskAssignedByMeWidget::showSideRows(const HomeTaskPage& page) {
    m_sideRows->setValues(page.tasks);
    auto* scroll = static_cast<QScrollArea*>(m_list);
    // The minimum height follows the rows up to kSideListMaxHeight, after which the list scrolls.
    // Three rows need 3 * 48 + 2 * 2 = 148 px, if the limit allows that much.
    scroll->setMinimumHeight(qMin(kSideListMaxHeight, scroll->widget()->sizeHint().height()));
}

void DeskAssignedByMeWidget::pickDue(const HomeTask& task) {
    // Without a picker the due cells do nothing when clicked.
    if (!m_actions.pickDate) return;
    const QDateTime now = m_container.read(clockProvider)->now();
    QPointer<DeskAssignedByMeWidget> self = this;
    runFor(this, m_actions.pickDate(this, task->endDate, now, tlCatalogue(this).fieldDueDate()),
           [self, task](const std::optional<std::optional<QDateTime>>& result) {
               // The two optionals mean different things: an empty outer one ends here without a
               // change, while an empty inner one is passed on to setDueDate as no due day. The
               // card may also have been destroyed while the picker was open.
               if (!self || !result) return;
               runFor(self, self->m_container.read(myTasksEditsProvider)->setDueDate(task, *result),
                      [self] {
                          // Invalidates the pages of all queries and not just the current one,
                          // since a new due day can change the order in any of them.
                          if (self) self->m_container.invalidateFamily(&deskAssignedByMePageProvider);
                      },
                      [self](const AppException& error) {
                          // A failed save is reported in a toast and invalidates nothing here.
                          if (self) showTlToast(self, errorMessage(tlCatalogue(self), error));
                      });
           });
}

}  // namespace tallowen
