// The analytics pages over a scripted service, in the window a person sees them in:
//
//  - TimeReportHeaderSort: the time report with 5,000 member rows; each step clicks the header of the next
//    sortable column (the page sorts its rows and hands them to the table) and paints the window. Aim: three
//    16 ms frames, with widgets only for the rows in view ("row_widgets", counted after the last step).
//  - HubLastReply: the hub with its nine reports of 500 rows each held back; eight are let through, then the
//    step times the last reply from its arrival to the nine cards showing their figures, painted. Aim: one
//    16 ms frame after the reply is read (HubLastReplyRead, the reading alone, is the baseline).
//  - TimeReportRowsSorted: the page's own sort of the 5,000 rows, the baseline of a header click.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <memory>

#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "desktop/pages/reporting/analytics/hub/hub_page.h"
#include "desktop/pages/reporting/analytics/pages/project_pages.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/data/analytics_filters.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

// Parent of the pages and the surface that is painted. The benchmarks use it without a null check,
// so it must be set before they run.
QWidget* g_window = nullptr;

// Scope answers this path with an empty list, so the pages under test have no templates.
const QString kTemplates = QStringLiteral("/api/v1/reporting/analytics/templates");

// Wraps a body as the service does, in the form ApiEnvelope::bodyMap unpacks. The body goes in
// unquoted, so it must already be valid JSON.
QByteArray envelope(const QByteArray& body) {
    return R"({"done": true, "body": )" + body + "}";
}

// Returns the rows joined by commas, without brackets, for the caller to place in an array. Names
// are numbered (i * 7919) % count so that they arrive out of order: with 5,000 rows, row 1 is
// Member 2919 and row 2 is Member 838. As 7919 shares no factor with 5,000, each name still occurs
// once.
QByteArray timeRows(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Forty projects in turn, so row 41 belongs to p1. timeReport lists the same forty.
        const QByteArray p = QByteArray::number(i % 40);
        out += (i ? "," : "") + QByteArray(R"({"team_member_id": "m)") + n + R"(", "member_name": "Member )" +
               QByteArray::number((i * 7919) % count) + R"(", "project_id": "p)" + p +
               R"(", "project_name": "Project )" + p + R"(", "project_color": "#3b82f6", "logged_hours": )" +
               QByteArray::number((i * 37) % 200 + 0.5) + R"(, "estimated_hours": )" +
               QByteArray::number((i * 53) % 180) + R"(, "billable_hours": )" + QByteArray::number((i * 11) % 90) +
               R"(, "nonbillable_hours": )" + QByteArray::number((i * 13) % 70) + "}";
    }
    return out;
}

// The day is one digit after a written 0, so 1 + i % 9 keeps it from 01 to 09; a larger cycle
// would give a malformed date.
QByteArray timeProjects(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += (i ? "," : "") + QByteArray(R"({"project_id": "p)") + n + R"(", "project_name": "Project )" + n +
               R"(", "logged_hours": )" + QByteArray::number(i * 3) + R"(, "estimated_hours": )" +
               QByteArray::number(i * 2) + R"(, "updated_at": "2026-01-0)" + QByteArray::number(1 + i % 9) +
               R"(T10:00:00Z"})";
    }
    return out;
}

// Only the member rows grow with the argument. The project list stays at 40, to match the ids p0
// to p39 that timeRows hands out.
QByteArray timeReport(int rows) {
    return envelope(R"({"kpis": {"logged_hours": 1200, "estimated_hours": 1100, "billable_hours": 800,
        "billable_pct": 66.7, "over_estimate_hours": 100}, "last_updated_at": "2026-01-10T10:00:00Z",
        "projects": [)" + timeProjects(40) + R"(], "rows": [)" + timeRows(rows) + "]}");
}

// A row with the fields of every project report, so one list serves each of them.
QByteArray anyRows(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Days run from 01 to 28 and start again, so the same day is valid in January, February
        // and March below. The padding keeps ISO form: i = 0 gives 01, and i = 28 gives 01 again.
        const QByteArray day = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        out += (i ? "," : "") + QByteArray(R"({"project_id": "p)") + n + R"(", "project_name": "Project )" + n +
               R"(", "team_member_id": "m)" + n + R"(", "member_name": "Member )" + n + R"(", "milestone_id": "ms)" +
               n + R"(", "milestone_name": "Milestone )" + n + R"(", "task_id": "t)" + n + R"(", "task_key": "TLW-)" +
               n + R"(", "task_name": "Task )" + n + R"(", "status_id": "s)" + QByteArray::number(i % 6) +
               R"(", "status_name": "Status )" + QByteArray::number(i % 6) + R"(", "color_code": "#3b82f6",
               "project_color": "#6366f1", "health_tone": "green", "health_name": "On track",
               "health_color": "#22c55e", "planned": )" + QByteArray::number(i % 30) + R"(, "completed": )" +
               QByteArray::number(i % 25) + R"(, "overdue": )" + QByteArray::number(i % 4) +
               R"(, "planned_date": "2026-01-)" + day + R"(", "actual_date": "2026-02-)" + day +
               R"(", "due_date": "2026-03-)" + day + R"(", "variance_days": )" + QByteArray::number(i % 9 - 4) +
               R"(, "capacity_hours": 40, "logged_hours": )" + QByteArray::number(i % 50) +
               R"(, "utilization_pct": )" + QByteArray::number(i % 130) + R"(, "budget": )" +
               QByteArray::number(1000 + i) + R"(, "spent": )" + QByteArray::number(500 + i) +
               R"(, "remaining": 500, "currency": "EUR", "has_budget": true, "budget_used_pct": 50,
               "burn_pct": 40, "progress_pct": 60, "open_tasks": 3, "overdue_tasks": 1, "count": )" +
               QByteArray::number(i % 20) + R"(, "avg_days": 2.5, "median_days": 2, "min_days": 1, "max_days": 9,
               "total_days": 5, "days": 3, "updated_at": "2026-01-05T10:00:00Z"})";
    }
    return out;
}

// The two lists name the same sprints in the same order, and the constant line of 18 agrees with
// avg_velocity. Change them together.
QByteArray velocity(int sprints) {
    QByteArray series, average;
    for (int i = 0; i < sprints; ++i) {
        const QByteArray n = QByteArray::number(i);
        series += (i ? "," : "") + QByteArray(R"({"sprint_id": "sp)") + n + R"(", "sprint_name": "Sprint )" + n +
                  R"(", "committed": )" + QByteArray::number(20 + i % 9) + R"(, "completed": )" +
                  QByteArray::number(15 + i % 11) + R"(, "completed_at": "2026-01-05T10:00:00Z"})";
        average += (i ? "," : "") + QByteArray(R"({"sprint_id": "sp)") + n + R"(", "value": 18})";
    }
    return envelope(R"({"series": [)" + series + R"(], "average_line": [)" + average +
                    R"(], "kpis": {"avg_velocity": 18, "completed_sprint_count": )" + QByteArray::number(sprints) +
                    R"(}, "last_updated_at": "2026-01-10T10:00:00Z"})");
}

// Five statuses with one count for each date; the values list of a status must stay as long as the
// list of dates. Counts wrap at 40, so status 4 on date 15 has (28 + 15) % 40 = 3. With 500 dates
// the list ends on 2026-05-15.
QByteArray flow(int dates) {
    QByteArray days, series, statuses;
    const QDate first(2025, 1, 1);
    for (int d = 0; d < dates; ++d) days += (d ? ",\"" : "\"") + first.addDays(d).toString(Qt::ISODate).toUtf8() + '"';
    for (int s = 0; s < 5; ++s) {
        const QByteArray id = "s" + QByteArray::number(s);
        series += (s ? "," : "") + QByteArray(R"({"status_id": ")") + id + R"(", "values": [)";
        for (int d = 0; d < dates; ++d) series += (d ? "," : "") + QByteArray::number((s * 7 + d) % 40);
        series += "]}";
        statuses += (s ? "," : "") + QByteArray(R"({"id": ")") + id + R"(", "name": "Status )" + id +
                    R"(", "category": "doing", "sort_order": )" + QByteArray::number(s) + "}";
    }
    return envelope(R"({"indicators": {"current_wip": 40, "avg_throughput_per_day": 2.5, "avg_cycle_days": 3.1},
        "dates": [)" + days + R"(], "series": [)" + series + R"(], "statuses": [)" + statuses +
                    R"(], "last_updated_at": "2026-01-10T10:00:00Z"})");
}

// Picks the body whose shape suits the report. The meaning of rows changes with it: sprints for
// velocity, dates for the flow, member rows for the time report, and list entries for the rest.
QByteArray reportOf(AnalyticsReport report, int rows) {
    switch (report) {
    case AnalyticsReport::velocity: return velocity(rows);
    case AnalyticsReport::cumulativeFlow: return flow(rows);
    case AnalyticsReport::timeReport: return timeReport(rows);
    case AnalyticsReport::timeInStatus:
        // The same rows fill both lists, so 500 gives 1,000 entries to read.
        return envelope(R"({"summary": {"avg_cycle_days": 3.2, "issue_count": )" + QByteArray::number(rows) +
                        R"(}, "aggregate": [)" + anyRows(rows) + R"(], "issues": [)" + anyRows(rows) +
                        R"(], "last_updated_at": "2026-01-10T10:00:00Z"})");
    default: break;
    }
    // The remaining reports share one body that carries the list under three keys, so it holds
    // three times the rows asked for.
    const QByteArray list = anyRows(rows);
    return envelope(R"({"kpis": {}, "last_updated_at": "2026-01-10T10:00:00Z", "projects": [)" + list +
                    R"(], "milestones": [)" + list + R"(], "members": [)" + list + "]}");
}

// The scripted service and its scope for one page; the user belongs to team1, so reports load.
struct Scope {
    explicit Scope(std::shared_ptr<test::FakeTransport> t) : transport(std::move(t)) {
        // Uses the member, since the parameter t was moved from and is now empty.
        transport->on("GET", kTemplates, test::FakeReply::json(200, envelope("[]")));
        Container::Options options = test::scriptedScope(transport);
        // The override has to be in the options before the container is built from them.
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                      .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
        container = std::make_unique<Container>(std::move(options));
        // The callback does nothing; the subscription is there to keep a listener on dioProvider
        // for as long as the scope lives.
        client = container->listen(dioProvider, [](const auto*, const auto&) {});
    }
    // Runs before the members are destroyed, so the container still exists when the listening
    // ends.
    ~Scope() { client.cancel(); }

    // Declared first and so destroyed last, after the container that was built over it.
    std::shared_ptr<test::FakeTransport> transport;
    std::unique_ptr<Container> container;
    Subscription client;
};

// Turns the event loop until done() holds, and returns false once ms have passed without it. The
// condition is tested first, so one that already holds returns true without handling an event.
// Each turn takes pending events for up to 5 ms and does not sleep when there are none, so a wait
// ends soon after its condition is met.
template <class Done>
bool turnUntil(Done done, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Sends a press and a release straight to the widget under pos, which is in the coordinates of the
// given widget. Both are handled before the call returns, but work they queue still needs the
// event loop.
void clickAt(QWidget* widget, const QPoint& pos) {
    // Events sent directly are not routed to a child by position, so the child is looked up here
    // and the point mapped into it. Where no child lies, the widget itself is the target.
    QWidget* target = widget->childAt(pos);
    if (!target) target = widget;
    const QPoint local = target->mapFrom(widget, pos);
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The report is loaded once, outside the loop, so a step covers just the click, the wait for the
// new sort and the paint.
void TimeReportHeaderSort(benchmark::State& state) {
    constexpr int kRows = 5000;
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("POST", analyticsSeriesPath(AnalyticsReport::timeReport),
                  test::FakeReply::json(200, timeReport(kRows)));
    Scope scope(transport);
    auto* page = new DeskAnTimeReportPage(*scope.container, std::nullopt, g_window);
    page->resize(g_window->size());
    page->show();
    // The page may have no table until its report arrives, hence the null test before the row
    // count.
    if (!turnUntil([&] { return page->table() && page->table()->table()->rowCount() == kRows; })) {
        state.SkipWithError("the report did not load");
        delete page;
        return;
    }
    TlDataTableBase* table = page->table()->table();
    QImage frame(g_window->size(), QImage::Format_ARGB32_Premultiplied);
    // Paints once before the loop, so the first full paint is not charged to the first step.
    g_window->render(&frame);
    // The x of the middle of each sortable column in the header.
    const QList<double> widths = table->shownWidths();
    QList<int> centres;
    // Columns start after the leading width. With a leading width of 40 and sortable columns 200
    // and 100 wide, the centres are 140 and 290.
    double x = table->leadingWidth();
    for (int c = 0; c < table->columnSpecs().size() && c < widths.size(); ++c) {
        if (table->columnSpecs().at(c).sortable) centres.append(int(x + widths.at(c) / 2));
        // Columns that can't be sorted add no centre but still take up width, so x moves on for
        // them too.
        x += widths.at(c);
    }
    const int y = table->header()->height() / 2;
    int step = 0;
    for (auto _ : state) {
        // Taken before the click, as the wait below recognises the sort by its difference from
        // this value.
        const std::optional<TlSort> before = table->sort();
        // Goes round the sortable columns: with four of them, step 4 clicks the first again.
        clickAt(table->header(), QPoint(centres.at(step++ % centres.size()), y));
        if (!turnUntil([&] { return table->sort() != before; }, 2000)) {
            state.SkipWithError("the header click did not sort");
            break;
        }
        // Lets events queued by the sort run, so that the paint shows their result.
        QApplication::processEvents();
        g_window->render(&frame);
    }
    state.counters["row_widgets"] = table->rowWidgetCount();
    state.counters["rows"] = table->rowCount();
    // The page was built on the container in scope, so it goes first; scope is destroyed when the
    // function returns.
    delete page;
}
BENCHMARK(TimeReportHeaderSort)->Unit(benchmark::kMillisecond);

// The page's sort of the same rows by member name, alone (the part of a click that is not the table's).
void TimeReportRowsSorted(benchmark::State& state) {
    // Parsing and reading stay outside the loop, so sorting alone is timed.
    const JsonDocument doc = JsonDocument::parse(timeReport(5000));
    const AnalyticsTimeReport report = AnalyticsTimeReport::fromJson(ApiEnvelope::bodyMap(doc.root()));
    bool ascending = true;
    for (auto _ : state) {
        // Each step sorts the unchanged report.rows into a new list, so it never starts from the
        // result of the step before. Switching the direction measures both orders.
        const QList<AnalyticsTimeRow> rows = analyticsTimeSorted(report.rows, TlSort{QStringLiteral("member"), ascending});
        ascending = !ascending;
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(TimeReportRowsSorted)->Unit(benchmark::kMillisecond);

// The order matters: HubLastReply holds back the last entry, and HubLastReplyRead reads that
// entry's bytes as AnalyticsStatusTime. Putting another report last means changing the record read
// there.
const QList<AnalyticsReport> kNine = {
    AnalyticsReport::projectHealth, AnalyticsReport::plannedVsActualTasks, AnalyticsReport::plannedVsActualMilestones,
    AnalyticsReport::utilization,   AnalyticsReport::timeReport,           AnalyticsReport::budgetTracking,
    AnalyticsReport::velocity,      AnalyticsReport::cumulativeFlow,       AnalyticsReport::timeInStatus,
};

// Each iteration needs a new service, scope and page, because a reply arrives at a page once.
// Setting up and taking down happen with the timing paused.
void HubLastReply(benchmark::State& state) {
    constexpr int kRows = 500;
    // Built once for all iterations, as making nine bodies of 500 rows is costly and not what is
    // measured.
    QHash<AnalyticsReport, QByteArray> replies;
    for (AnalyticsReport report : kNine) replies.insert(report, reportOf(report, kRows));
    QImage frame(g_window->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto transport = std::make_shared<test::FakeTransport>();
        for (AnalyticsReport report : kNine) {
            transport->on("POST", analyticsSeriesPath(report), test::FakeReply::json(200, replies.value(report)));
            // Every report is held before the page is made, so none can be answered ahead of its
            // release.
            transport->hold("POST", analyticsSeriesPath(report));
        }
        auto scope = std::make_unique<Scope>(transport);
        auto* page = new DeskAnAllReportsPage(*scope->container, g_window);
        page->resize(g_window->size());
        page->show();
        // Waits for the request of the last report to be sent before any reply is let through.
        turnUntil([&] { return transport->count("POST", analyticsSeriesPath(kNine.last())) > 0; });
        // Counts the cards that show a figure; a card whose text is still the dash is not counted.
        const auto shown = [&] {
            return std::count_if(page->cards().begin(), page->cards().end(), [](AnalyticsHubCard* card) {
                return card->metricText() != QStringLiteral("—");
            });
        };
        // Stops one short of the end: of nine reports, indexes 0 to 7 are released and the ninth
        // stays held.
        for (qsizetype i = 0; i + 1 < kNine.size(); ++i) transport->release("POST", analyticsSeriesPath(kNine.at(i)));
        turnUntil([&] { return shown() >= kNine.size() - 1; });
        // Paints the eight finished cards now, so their first paint falls outside the timed step.
        g_window->render(&frame);
        transport->release("POST", analyticsSeriesPath(kNine.last()));
        // From here the clock covers the event turns until the ninth card has its figure, and the
        // paint after them.
        state.ResumeTiming();
        if (!turnUntil([&] { return shown() == kNine.size(); })) {
            state.SkipWithError("the last card did not show its figure");
            delete page;
            break;
        }
        g_window->render(&frame);
        state.PauseTiming();
        // The page goes before the scope whose container it was built on.
        delete page;
        scope.reset();
        // Handles events left by the teardown while the clock is stopped, so they don't run in the
        // next step.
        QApplication::processEvents();
        // Timing must be running again when the iteration ends, as the next one opens with
        // PauseTiming.
        state.ResumeTiming();
    }
}
BENCHMARK(HubLastReply)->Unit(benchmark::kMillisecond);

// The baseline of the step above: reading the last reply's bytes into its record, which the step includes.
void HubLastReplyRead(benchmark::State& state) {
    // The same report and row count as the reply HubLastReply times, so this figure can be set
    // against that one. The 500 must follow kRows there.
    const QByteArray bytes = reportOf(kNine.last(), 500);
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(bytes);
        const AnalyticsStatusTime report = AnalyticsStatusTime::fromJson(ApiEnvelope::bodyMap(doc.root()));
        benchmark::DoNotOptimize(report.tasks.size());
    }
}
BENCHMARK(HubLastReplyRead)->Unit(benchmark::kMillisecond);

}  // namespace

// The pages take the window's size, so these dimensions decide how many rows are in view and how
// much is painted; figures from another size don't compare.
int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1280, 800), g_window);
}
