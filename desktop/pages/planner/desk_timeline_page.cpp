/*
 * Draws projects as bars on a scrolling day scale, with the tasks of unfolded projects below them,
 * and saves the dates of a bar that is dragged. One rebuild function reads the providers through
 * the watcher, fills the filters, then either puts a loading, error or empty view in place of the
 * chart or writes the row list and hands the chart the matching heights. The chart asks that row
 * list for names, bars and separators by index. User actions change the page's state and rebuild,
 * or save through the planner service and invalidate the providers, which brings the new data back
 * through the same path.
 */
#include "desktop/pages/planner/desk_timeline_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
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
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/widgets/time_chart/timeline_charts.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "desktop/pages/planner/planner_heading.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kNameWidth = 250;
// Row heights leave the same gap above and below the bars made in makeStrip: 9 + 26 + 9 = 44 for a
// project, 7 + 18 + 7 = 32 for a task. Changing a height here means changing the bar's top or
// height there.
constexpr int kProjectRow = 44;
constexpr int kTaskRow = 32;

// Gives midnight in UTC, so that two neighbouring days are exactly 24 hours apart. In local time a
// daylight saving change would make a day of 23 or 25 hours and shift a bar measured in days.
QDateTime timelineUtc(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

}  // namespace

// The chart's rows: projects, their tasks and their note rows, in display order.
class DeskTimelinePage::Rows : public DeskTimeChartSource {
public:
    // One line of the chart. `project` is an index into `projects` for every kind, `task` is
    // filled for task rows only, and `spinner` and `text` for note rows only. The page builds rows
    // by listing the values in this order, so a field moved or inserted here changes what those
    // lists mean.
    struct Row {
        enum Kind { projectRow, taskRow, noteRow } kind = projectRow;
        int project = 0;
        PlannerTask task;
        bool spinner = false;
        QString text;
    };

    explicit Rows(DeskTimelinePage* page) : m_page(page) {}

    // Runs parallel to the heights given to the chart: entry i here is chart row i, and the
    // methods below index it without a range check.
    QList<Row> rows;
    QList<TimelineProject> projects;
    // Set just after the chart is built, because the chart's constructor already needs this
    // source.
    DeskTimeChart* chart = nullptr;
    QDate today;

    QWidget* makeName(int index) override {
        const Row& row = rows.at(index);
        // Moves the keyboard focus relative to this row: a step of 1 from row 4 focuses row 5,
        // whatever kind of row that is.
        const auto moveFocus = [this, index](int step) { chart->focusRow(index + step); };
        switch (row.kind) {
            case Row::projectRow: {
                const TimelineProject& p = projects.at(row.project);
                // Copied because `p` refers into a list that the next rebuild replaces, and
                // toggling starts such a rebuild.
                const QString id = p.id;
                return new TimelineProjectName(p, m_page->m_expanded.contains(id),
                                               [page = m_page, id] { page->toggle(id); }, moveFocus);
            }
            case Row::taskRow: {
                const PlannerTask task = row.task;
                return new TimelineTaskName(task.name, moveFocus, [page = m_page, task] { page->openTask(task); });
            }
            case Row::noteRow: return new TimelineNote(row.spinner, row.text);
        }
        // Each kind returns above; this only covers a value outside the enum.
        return nullptr;
    }

    // Fills the day area of one row. Bars are placed from the chart's current first day and day
    // width, so the scale has to be set before strips are made.
    void makeStrip(int index, QWidget* strip) override {
        const Row& row = rows.at(index);
        const QDate origin = chart->firstDay();
        const qreal w = chart->dayWidth();
        if (row.kind == Row::noteRow) return;
        if (row.kind == Row::taskRow) {
            const PlannerTask& task = row.task;
            const auto start = timelineParse(task.start);
            const auto end = timelineParse(task.end);
            // The optionals are dereferenced below, so both dates must parse. The page's rebuild
            // already leaves out tasks that lack one.
            if (!start || !end) return;
            auto* bar = new DeskDragBar(new TimelineTaskFace(task.projectColor, task.isDone), strip);
            const QString tip = task.name + u'\n' + task.projectName;
            bar->setAccessibleName(task.name);
            // The save outlives the drag and may outlive the page, so onChanged holds a QPointer,
            // which turns null when the page is deleted. The false passed to saveDrag marks the id
            // as a task's.
            bar->setConfig({.startDay = timelineUtc(*start), .endDay = timelineUtc(*end), .origin = timelineUtc(origin),
                            .dayWidth = w, .top = 7, .height = 18, .tooltip = tip,
                            .onChanged = [page = QPointer(m_page), task](QDateTime s, QDateTime e) {
                                return DeskTimelinePage::saveDrag(page, false, task.id, s.date(), e.date());
                            },
                            .onTap = [page = m_page, task] { page->openTask(task); },
                            .menu = {}});
            // A Qt child created under a parent that is already visible stays hidden until it is
            // shown explicitly.
            bar->show();
            return;
        }
        const TimelineProject& p = projects.at(row.project);
        const auto start = timelineParse(p.start);
        const auto end = timelineParse(p.end);
        // The closures below run long after this call, when `p` may refer to a replaced list, so
        // they take this copy.
        const TimelineProject project = p;
        // A project with only one of its two dates is treated like one with none: it gets no bar,
        // but a surface that offers the date dialog or takes two days directly.
        if (!start || !end) {
            // Pixels from the left edge of the strip. With a first day of 3 March, today 10 March
            // and 20 pixels a day this is 7 × 20 = 140; it is negative when today lies before the
            // first day.
            const qreal todayX = qreal(origin.daysTo(today)) * w;
            auto* undated = new TimelineUndated(origin, w, todayX, [page = m_page, project] { page->changeDates(project); },
                                                [page = QPointer(m_page), project](QDate s, QDate e) {
                                                    return DeskTimelinePage::saveDrag(page, true, project.id, s, e);
                                                },
                                                strip);
            undated->setGeometry(strip->rect());
            undated->show();
            return;
        }
        const AppLocalizations& l10n = tlCatalogue(m_page);
        QStringList tip{p.name, p.start.value_or(QString()) + QStringLiteral(" → ") + p.end.value_or(QString())};
        // A project without tasks gets no progress line, so the tooltip never reads 0 of 0.
        if (p.total > 0) tip << l10n.deskRqGroupTasks(p.done, p.total);
        auto* bar = new DeskDragBar(new TimelineProjectFace(p), strip);
        bar->setAccessibleName(p.name);
        bar->setConfig({.startDay = timelineUtc(*start), .endDay = timelineUtc(*end), .origin = timelineUtc(origin),
                        .dayWidth = w, .top = 9, .height = 26, .tooltip = tip.join(u'\n'),
                        .onChanged = [page = QPointer(m_page), project](QDateTime s, QDateTime e) {
                            return DeskTimelinePage::saveDrag(page, true, project.id, s.date(), e.date());
                        },
                        .onTap = {},
                        .menu = {DeskChoice{l10n.deskTlOpenProject(), false, [page = m_page, id = p.id] { page->openProject(id); }},
                                 DeskChoice{l10n.deskSchChangeDates(), false, [page = m_page, project] { page->changeDates(project); }}}});
        bar->show();
    }

    // Draws the separator lines for the exposed area only, from the first row it touches until a
    // row starts below it.
    void paintUnder(QPainter& p, const QRect& exposed) override {
        const TlColors& c = TlContext::tl(chart);
        // Keeps the index at 0 or above, as it is used to read the row list directly.
        const int first = std::max(0, chart->rowAt(exposed.top()));
        for (int i = first; i < chart->rowCount(); ++i) {
            const int top = chart->rowTop(i);
            if (top > exposed.bottom()) break;
            // The last pixel line inside the row: a project row starting at 0 with height 44 gets
            // its line at y = 43. Project rows use the full border colour, the others half its
            // opacity.
            const int bottom = top + chart->rowHeight(i) - 1;
            const bool projectRow = rows.at(i).kind == Row::projectRow;
            p.fillRect(QRect(exposed.left(), bottom, exposed.width(), 1),
                       projectRow ? c.border : tlWithAlpha(c.border, c.border.alphaF() * 0.5));
        }
    }

private:
    DeskTimelinePage* m_page;
};

DeskTimelinePage::DeskTimelinePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_rows(std::make_unique<Rows>(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(0);

    const PlannerHeading heading =
        plannerHeading(column, &TlColors::text3, this, [this] { m_container.invalidate(plannerProjectsProvider); });
    TlLabel* title = heading.title;
    TlLabel* subtitle = heading.subtitle;
    TlIconButton* refresh = heading.refresh;
    column->addSpacing(14);

    m_controls = new QWidget;
    new TlWrapLayout(m_controls, 8, 8);
    column->addWidget(m_controls);
    column->addSpacing(14);
    auto* divider = new TimelineDivider;
    column->addWidget(divider);

    m_content = new QWidget;
    m_chart = new DeskTimeChart(kNameWidth, m_rows.get());
    // Completes the link between the two: the source existed first, and its methods need the chart
    // for the scale and the focus.
    m_rows->chart = m_chart;
    m_state = new TlStateLayout(m_content, m_chart);
    column->addWidget(m_content, 1);

    // Sets all texts that depend on the language. The watcher is created after this binding, so a
    // call made before that finds it null and skips the rebuild.
    tlBindTexts(this, [this, title, subtitle, refresh](const AppLocalizations& l10n) {
        title->setText(l10n.deskTlTitle());
        subtitle->setText(l10n.deskTlSubtitle());
        refresh->setToolTip(l10n.iccRefresh());
        refresh->setAccessibleName(l10n.iccRefresh());
        rebuildHeader();
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskTimelinePage::~DeskTimelinePage() {
    // The watcher goes first, so that no rebuild can run on a page that is being taken apart.
    delete m_watcher;
    m_watcher = nullptr;
    // The chart keeps a plain pointer to the row source. That source is a member and dies before
    // QWidget deletes the child widgets, so the chart has to be deleted here, while its source
    // still exists.
    delete m_chart;
    m_chart = nullptr;
}

// Gives null while a state view covers the chart. isVisibleTo asks whether the chart would be
// visible if the page were, so the answer holds even when the page itself is not on screen.
DeskTimeChart* DeskTimelinePage::chart() const {
    return m_chart && m_chart->isVisibleTo(const_cast<DeskTimelinePage*>(this)) ? m_chart : nullptr;
}

void DeskTimelinePage::setZoom(DeskTimeZoom zoom) {
    m_zoom = zoom;
    // Day offsets have other pixel positions at another zoom, so the next rebuild that shows the
    // chart may scroll once more.
    m_scrolledToToday = false;
    if (m_zoomSwitch) m_zoomSwitch->setSelected(int(zoom));
    if (m_watcher) m_watcher->rebuild();
}

void DeskTimelinePage::setRange(const std::optional<std::pair<QDate, QDate>>& range) {
    m_range = range;
    m_scrolledToToday = false;
    showRange();
    if (m_watcher) m_watcher->rebuild();
}

// Unlike setZoom and setRange this leaves the scroll flag alone, so filtering does not send the
// user back to today.
void DeskTimelinePage::setSelections(const TimelineSelections& selections) {
    m_selections = selections;
    if (m_watcher) m_watcher->rebuild();
}

void DeskTimelinePage::toggle(const QString& projectId) {
    // QSet::remove tells whether the id was there: an open project is closed by the call itself, a
    // closed one is inserted. Tasks are requested only for ids in this set, so the rebuild that
    // follows starts the loading.
    if (!m_expanded.remove(projectId)) m_expanded.insert(projectId);
    if (m_watcher) m_watcher->rebuild();
}

void DeskTimelinePage::openProject(const QString& projectId) {
    // The id becomes part of a route, so one that fails the check is ignored without a message.
    if (!Routes::isSafeId(projectId)) return;
    m_container.read(deskRouterProvider)->go(Routes::project(projectId));
}

void DeskTimelinePage::openTask(const PlannerTask& task) {
    if (!Routes::isSafeId(task.projectId) || !Routes::isSafeId(task.id)) return;
    m_container.read(deskRouterProvider)->go(Routes::task(task.projectId, task.id));
}

// Saves new dates for a project or a task. It is static and takes its arguments by value because a
// coroutine keeps copies of those across a suspension, whereas a reference or `this` could be gone
// when it resumes.
QCoro::Task<void> DeskTimelinePage::saveDrag(QPointer<DeskTimelinePage> page, bool project, QString id, QDate start,
                                             QDate end) {
    if (!page) co_return;
    // The container, messenger and texts are fetched before the first co_await, since afterwards
    // the page may no longer exist to ask.
    Container& container = page->m_container;
    const TlMessenger messenger = TlMessenger::of(page);
    const auto l10n = tlCatalogueHandle(page);
    const std::shared_ptr<PlannerApi> api = container.read(plannerApiProvider);
    try {
        if (project) co_await api->setProjectDates(id, timelineDayText(start), timelineDayText(end));
        else co_await api->setTaskDates(id, timelineDayText(start), timelineDayText(end));
    } catch (const CancelledException&) {
        // A cancelled save is passed on without a message, as nothing went wrong that the user
        // should read about.
        throw;
    } catch (const AppException& error) {
        messenger.error(error);
        // Thrown again after the message, so that the caller awaiting the task also learns that
        // the dates were not saved.
        throw;
    }
    // The page may have been closed during the request. The dates are saved by then; only the
    // reload and the message are dropped.
    if (!page) co_return;
    container.invalidate(plannerProjectsProvider);
    // Task lists are cached per query of window and project, so the whole family is invalidated
    // rather than one entry.
    container.invalidateFamily(&plannerTasksProvider);
    messenger.success(l10n->deskSchDatesSaved());
}

namespace {

// Opens the range picker; `done` gets the two days unless it was cancelled.
void timelinePickRange(QWidget* context, const QString& help, const std::optional<std::pair<QDate, QDate>>& initial,
                       std::function<void(QDate, QDate)> done) {
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1),
                                         initial ? std::optional(initial->first) : std::nullopt,
                                         initial ? std::optional(initial->second) : std::nullopt);
    auto* dialog = new TlDialog(help, {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    QObject::connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& from, const QDate& to) {
        // The range travels through the route's single result value as two ISO day texts, which
        // the closed handler turns back into dates.
        route->close(QStringList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    });
    QObject::connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // Both ways out end here. Cancelling closes the route without a result, which reads as an
    // empty list and fails the test for two days, so `done` is not called. With `context` as the
    // receiver, the connection ends when that widget is deleted.
    QObject::connect(route, &TlOverlayRoute::closed, context, [done = std::move(done)](const QVariant& result) {
        const QStringList days = result.toStringList();
        if (days.size() != 2) return;
        done(QDate::fromString(days.at(0), Qt::ISODate), QDate::fromString(days.at(1), Qt::ISODate));
    });
    picker->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Changes only which period the page shows; nothing is sent to the service, unlike changeDates.
void DeskTimelinePage::pickDates() {
    timelinePickRange(this, tlCatalogue(this).deskTlDateRange(), m_range,
                      [this](QDate first, QDate last) { setRange(std::pair(first, last)); });
}

void DeskTimelinePage::changeDates(const TimelineProject& project) {
    std::optional<std::pair<QDate, QDate>> initial;
    const auto start = timelineParse(project.start);
    const auto end = timelineParse(project.end);
    // The picker opens with a preset range only if both dates parse; otherwise it starts empty.
    if (start && end) initial = std::pair(*start, *end);
    // The picker answers long after this call returns, when the referenced project may have been
    // replaced, so only its id is kept.
    const QString id = project.id;
    timelinePickRange(this, tlCatalogue(this).deskSchDatesTitle(), initial, [this, id](QDate first, QDate last) {
        const TlMessenger messenger = TlMessenger::of(this);
        const auto l10n = tlCatalogueHandle(this);
        runFor(this, m_container.read(plannerApiProvider)->setProjectDates(id, timelineDayText(first), timelineDayText(last)),
               [this, messenger, l10n] {
                   m_container.invalidate(plannerProjectsProvider);
                   messenger.success(l10n->deskSchDatesSaved());
               },
               [messenger](const AppException& error) { messenger.error(error); });
    });
}

// Works from the window and scale of the last rebuild, and does nothing while the chart is hidden.
void DeskTimelinePage::toToday() {
    if (!m_chart || !m_chart->isVisible()) return;
    // With a picked range the start of the range matters more than today, which may lie outside
    // it, so the chart goes to its left edge.
    if (m_range) {
        m_chart->scrollToX(0);
        return;
    }
    const QDate today = localToday(*m_container.read(clockProvider));
    m_chart->scrollToX(timelineTodayOffset(m_window.first.daysTo(today), deskZoomDayWidth(m_zoom), m_chart->maximumScrollX()));
}

QWidget* DeskTimelinePage::stateView() const {
    return m_state->stateView();
}

// Passing null brings the chart back. Passing what is already shown changes nothing.
void DeskTimelinePage::setStateView(QWidget* view) {
    if (m_state->stateView() == view) return;
    if (view) {
        m_state->showState(view);
    } else {
        m_state->showMain();
    }
}

// The controls are made once; a change of language hands them their texts, so the focus and an open menu
// stay where they are.
void DeskTimelinePage::rebuildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* wrap = static_cast<TlWrapLayout*>(m_controls->layout());
    // The zoom switch also serves as the sign that the controls exist: the first call creates them
    // all, later calls only reach the texts below. The order of the addWidget calls is the order
    // on screen.
    if (!m_zoomSwitch) {
        QList<QVariant> zooms;
        for (DeskTimeZoom z : kDeskTimeZooms) zooms.append(int(z));
        m_zoomSwitch = new DeskSegmented(zooms, int(m_zoom), [this](const QVariant& v) {
            return deskTimeZoomLabel(tlCatalogue(this), DeskTimeZoom(v.toInt()));
        });
        connect(m_zoomSwitch, &DeskSegmented::changed, this, [this](const QVariant& v) { setZoom(DeskTimeZoom(v.toInt())); });
        wrap->addWidget(m_zoomSwitch);
        // Builds one filter for the selection set named by a member pointer. A change copies all
        // selections, replaces that one set and goes through setSelections, so choosing a status
        // leaves the chosen clients as they were.
        const auto filter = [this](QSet<QString> TimelineSelections::*field) {
            auto* f = new DeskMultiFilter(QString(), m_selections.*field, {});
            connect(f, &DeskMultiFilter::changed, this, [this, field](const QSet<QString>& keys) {
                TimelineSelections next = m_selections;
                next.*field = keys;
                setSelections(next);
            });
            return f;
        };
        m_projects = filter(&TimelineSelections::projects);
        wrap->addWidget(m_projects);
        m_statuses = filter(&TimelineSelections::statuses);
        wrap->addWidget(m_statuses);
        m_priorities = filter(&TimelineSelections::priorities);
        wrap->addWidget(m_priorities);
        m_categories = filter(&TimelineSelections::categories);
        wrap->addWidget(m_categories);
        m_rangeButton = new TlButton(QString(), TlButtonVariant::outline);
        m_rangeButton->setCompact(true);
        m_rangeButton->setMinimumButtonHeight(32);
        m_rangeButton->setLeadingIcon(kTimelineDateRange);
        connect(m_rangeButton, &TlButton::clicked, this, [this] { pickDates(); });
        wrap->addWidget(m_rangeButton);
        m_clearRange = new TlIconButton(TlIcons::close, QString(), 32);
        m_clearRange->setIconSize(18);
        connect(m_clearRange, &TlIconButton::clicked, this, [this] { setRange(std::nullopt); });
        wrap->addWidget(m_clearRange);
        m_clients = filter(&TimelineSelections::clients);
        wrap->addWidget(m_clients);
    }
    const QList<QAbstractButton*> segments = m_zoomSwitch->segments();
    // Relabels the existing buttons by position, which relies on them having the order of
    // kDeskTimeZooms; the double bound stops at the shorter of the two.
    for (int i = 0; i < segments.size() && i < int(std::size(kDeskTimeZooms)); ++i)
        segments.at(i)->setText(deskTimeZoomLabel(l10n, kDeskTimeZooms[i]));
    m_projects->setTitle(l10n.anFilterProjects());
    m_statuses->setTitle(l10n.status());
    m_priorities->setTitle(l10n.priority());
    m_categories->setTitle(l10n.deskColCategory());
    m_clients->setTitle(l10n.deskColClient());
    m_clearRange->setToolTip(l10n.clear());
    m_clearRange->setAccessibleName(l10n.clear());
    // The range button's text depends on the language too, both as a date range and as a plain
    // title.
    showRange();
}

// The range control changes in place, so the keyboard stays on it when a range is picked or cleared.
void DeskTimelinePage::showRange() {
    // A range can be set before the controls exist; rebuildHeader calls this again once they do.
    if (!m_rangeButton) return;
    if (m_range) {
        const QLocale locale = tlLocale(this);
        // The year stands only after the second date, as in "Mar 3 – Apr 12, 2025" in US English.
        m_rangeButton->setText(formatDateSkeleton(m_range->first, "MMMd", locale) + QStringLiteral(" – ") +
                               formatDateSkeleton(m_range->second, "yMMMd", locale));
        m_rangeButton->setVariant(TlButtonVariant::secondary);
    } else {
        m_rangeButton->setText(tlCatalogue(this).deskTlDateRange());
        m_rangeButton->setVariant(TlButtonVariant::outline);
    }
    const QWidget* focus = QWidget::window()->focusWidget();
    // Qt passes the focus to another widget when the focused one is hidden. Moving it to the range
    // button has to happen before the clear button disappears, or the keyboard would land
    // somewhere else.
    if (!m_range && focus && (focus == m_clearRange || m_clearRange->isAncestorOf(focus)))
        m_rangeButton->setFocus(Qt::OtherFocusReason);
    m_clearRange->setVisible(m_range.has_value());
}

// Runs again when something it watches changes, and directly after a change of zoom, range, filter
// or unfolded project. It ends early in a state view when there is nothing to draw.
void DeskTimelinePage::rebuild() {
    if (!m_zoomSwitch) rebuildHeader();
    // The value is not used; watching it keeps the live updates running for as long as the page
    // watches.
    m_watcher->watch(plannerLiveUpdatesProvider);
    const AsyncValue<QList<TimelineProject>> loaded = m_watcher->watch(plannerProjectsProvider);
    const QList<TimelineProject> all = loaded.hasValue() ? loaded.value() : QList<TimelineProject>();

    // Filter options come from all loaded projects, not from the filtered ones, so choosing one
    // status does not remove the others from the list.
    QList<DeskFilterOption> projectOptions;
    for (const TimelineProject& p : all) projectOptions.append({std::nullopt, p.id, p.name});
    m_projects->setOptions(projectOptions);
    const AppLocalizations& texts = tlCatalogue(this);
    // Fills one filter: `pick` takes the id and name from a project, `shown` turns the name into
    // the text on screen. The id stays the key, so a selection survives a change of language.
    const auto options = [&all](DeskMultiFilter* filter, auto pick, auto shown) {
        QList<DeskFilterOption> out;
        for (const TimelineOption& o : timelineOptions(all, pick)) out.append({std::nullopt, o.id, shown(o.label)});
        filter->setOptions(out);
    };
    const auto asSent = [](const QString& label) { return label; };
    // The service's fixed statuses and priorities read in the interface language.
    options(m_statuses, [](const TimelineProject& p) { return std::pair(p.statusId, p.statusName); },
            [&texts](const QString& label) { return deskProjectStatusText(texts, label); });
    options(m_priorities, [](const TimelineProject& p) { return std::pair(p.priorityId, p.priorityName); },
            [&texts](const QString& label) { return priorityLabel(texts, label); });
    options(m_categories, [](const TimelineProject& p) { return std::pair(p.categoryId, p.categoryName); }, asSent);
    options(m_clients, [](const TimelineProject& p) { return std::pair(p.clientId, p.clientName); }, asSent);

    const AppLocalizations& l10n = tlCatalogue(this);
    // An error replaces the page only if no projects were ever loaded. When a reload fails but an
    // earlier list is still held, the chart stays.
    if (loaded.hasError() && !loaded.hasValue()) {
        // A state view of the right kind is kept, so repeated rebuilds do not replace it and take
        // the focus from its retry button.
        if (!qobject_cast<TlErrorState*>(m_state->stateView())) {
            auto* error = new TlErrorState(loaded.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(plannerProjectsProvider); });
            setStateView(error);
        }
        return;
    }
    if (!loaded.hasValue()) {
        if (!qobject_cast<TlSkeletonList*>(m_state->stateView())) setStateView(new TlSkeletonList(8));
        return;
    }
    m_shown = timelineFiltered(all, m_selections, m_range);
    if (m_shown.isEmpty()) {
        if (!qobject_cast<TlEmptyState*>(m_state->stateView())) {
            setStateView(new TlEmptyState(l10n.deskTlEmptyTitle(),
                                          {.message = l10n.deskTlEmptyBody(), .icon = TlIcons::timeline, .compact = true}));
        }
        return;
    }
    setStateView(nullptr);

    const QDate today = localToday(*m_container.read(clockProvider));
    // The window follows the filtered projects, so a filter can change the first day and with it
    // the position of every bar.
    m_window = timelineWindow(m_shown, m_zoom, today, m_range);
    m_rows->today = today;
    m_rows->projects = m_shown;
    m_rows->rows.clear();
    // Every row appended below needs its height appended too. Two projects, the first unfolded
    // with three tasks, give 44, 32, 32, 32, 44, which is 184 pixels in all.
    QList<int> heights;
    for (int i = 0; i < m_shown.size(); ++i) {
        const TimelineProject& p = m_shown.at(i);
        m_rows->rows.append({Rows::Row::projectRow, i, {}, false, {}});
        heights.append(kProjectRow);
        // Tasks of a folded project are not watched, so they cause neither a request nor a
        // rebuild.
        if (!m_expanded.contains(p.id)) continue;
        // The window is part of the query, so a zoom or range that moves it asks for another task
        // list.
        const PlannerQuery query{timelineDayText(m_window.first), timelineDayText(m_window.last), TextSet{p.id}, {}};
        const AsyncValue<QList<PlannerTask>> tasks = m_watcher->watch(plannerTasksProvider(query));
        QList<PlannerTask> kept;
        if (tasks.hasValue()) {
            for (const PlannerTask& t : tasks.value()) {
                // A bar needs both ends, so tasks without two readable dates are left out. A
                // project whose tasks all lack dates therefore shows the note for no tasks.
                if (timelineParse(t.start) && timelineParse(t.end)) kept.append(t);
            }
        }
        // During a reload that still holds earlier tasks, the spinner row stands above those tasks
        // instead of replacing them.
        if (tasks.isLoading()) {
            m_rows->rows.append({Rows::Row::noteRow, i, {}, true, {}});
            heights.append(kTaskRow);
        } else if (kept.isEmpty()) {
            m_rows->rows.append({Rows::Row::noteRow, i, {}, false, l10n.deskTlNoTasks()});
            heights.append(kTaskRow);
        }
        for (const PlannerTask& t : kept) {
            m_rows->rows.append({Rows::Row::taskRow, i, t, false, {}});
            heights.append(kTaskRow);
        }
    }
    // The row list is complete and the scale is set before the heights are handed over, because
    // the strips read both.
    m_chart->setScale(m_window.first, m_window.days(), m_zoom);
    m_chart->setToday(today);
    m_chart->setRows(heights);
    if (!m_scrolledToToday) {
        // Set before the scroll is queued, so later rebuilds, such as those from live updates,
        // leave the user's scroll position alone.
        m_scrolledToToday = true;
        // A zero timer waits for the event loop, giving the new scale and rows a chance to be laid
        // out before the scroll limit is read. The timer is dropped if the page is deleted first.
        QTimer::singleShot(0, this, [this] { toToday(); });
    }
}

}  // namespace tallowen

#include "moc_desk_timeline_page.cpp"
