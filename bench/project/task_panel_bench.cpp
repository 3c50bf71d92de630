// Stepping through tasks in the task panel: 20 steps down a list of 10,000 tasks, every reply already read
// (warm), each step timed from making the panel for the next task to its first painted frame with the task
// shown. The baseline, run first, is reading one task's detail reply into its record; the aim is a step
// within one 16 ms frame of that read.
//
// "--runs=N" sets the number of reads and of 20-step walks (5 by default; CI runs one).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/json/json_reader.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "tests/support/fake_transport.h"
#include "tests/support/leak_check.h"
#include "tests/support/service_scope.h"
#include "l10n/localization_scope.h"

namespace {

using namespace tallowen;

// Length of the key list given to each panel. The walk itself starts at task 5000, so the panels
// open in the middle of the list and not at an end of it.
constexpr int kListed = 10000;
constexpr int kSteps = 20;
const QString kPanelProject = QStringLiteral("p-bench");
int runs = 5;
// Set by BM_ReadDetail and read by BM_StepPanel. It stays 0 when the baseline has not run, for
// example when a filter leaves it out, and "over_read_ms" is then not reported.
double readMedian = 0;  // seconds

QString taskIdOf(int n) {
    return QStringLiteral("t-%1").arg(n);
}

// One arg() call fills every "%1", so the name, key and description differ from task to task along
// with the id: "t-5000" gives the key "BN-t-5000". The id goes in unescaped and must therefore
// hold nothing that JSON would need escaped.
QByteArray detailBody(const QString& id) {
    return QStringLiteral(R"({"id": "%1", "name": "Task %1 of the bench project", "project_id": "p-bench",
        "task_key": "BN-%1", "description": "<p>What %1 is about.</p>", "status_id": "s1", "status_color": "#3b82f6",
        "priority_id": "pr2", "phase_id": null, "parent_task_id": null, "start_date": "2026-01-05T00:00:00.000Z",
        "end_date": "2026-01-20T00:00:00.000Z", "created_at": "2025-12-01T09:00:00.000Z", "reporter": "Ada",
        "assignees": ["m1", "m2"], "labels": [{"id": "l1", "name": "Backend", "color_code": "#7c3aed"}],
        "sub_tasks_count": 0, "complete_ratio": 40, "total_hours": 6, "total_minutes": 30,
        "custom_column_values": {}})")
        .arg(id)
        .toUtf8();
}

// Works on its own copy, so sorting leaves the caller's samples in the order they were taken. No
// samples give 0, and an even count gives the mean of the middle two: {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ReadDetail(benchmark::State& state) {
    // Built once outside the loop, so that only the parse and the filling of the record are timed.
    const QByteArray body = detailBody(taskIdOf(5000));
    std::vector<double> reads;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const JsonDocument document = JsonDocument::parse(body);
        const TaskDetail detail = TaskDetail::fromJson(document.root());
        benchmark::DoNotOptimize(detail);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        reads.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    readMedian = median(reads);
    state.counters["median_ms"] = readMedian * 1e3;
}

// The scripted service: every task's detail, the project's statuses and priorities; the rest is not found.
std::unique_ptr<Container> benchScope() {
    auto transport = std::make_shared<test::FakeTransport>();
    // One handler answers for every task, building the reply from the "task_id" of the request's
    // query.
    transport->on("GET", QStringLiteral("/api/v1/tasks/info"), [](const HttpRequest& request) {
        QString id;
        for (const auto& [key, value] : request.query)
            if (key == QStringLiteral("task_id")) id = value;
        // The service wraps the task in an envelope, whereas BM_ReadDetail parses the bare task.
        return test::FakeReply::json(200, "{\"done\": true, \"body\": {\"task\": " + detailBody(id) + "}}");
    });
    transport->on("GET", QStringLiteral("/api/v1/statuses"), test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "s1", "name": "To do", "color_code": "#94a3b8", "category_name": "To do"},
        {"id": "s2", "name": "Doing", "color_code": "#3b82f6", "category_name": "Doing"},
        {"id": "s3", "name": "Done", "color_code": "#22c55e", "category_name": "Done"}]})"));
    transport->on("GET", QStringLiteral("/api/v1/task-priorities"), test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "pr1", "name": "Low", "value": 0}, {"id": "pr2", "name": "Medium", "value": 1},
        {"id": "pr3", "name": "High", "value": 2}]})"));
    Container::Options options = test::scriptedScope(transport);
    // The panel's pieces keep small choices (drafts, folds) in the preferences: a file of the bench's own.
    static QTemporaryDir preferencesDir;
    // The directory is static because the preferences file is used through the returned container,
    // after this function has ended.
    options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(
        Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")))));
    options.overrides.push_back(currentUserProvider.overrideWithValue(
        AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                  .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
    return std::make_unique<Container>(std::move(options));
}

// Walks the same 20 tasks, t-5000 to t-5019, in each iteration. Every step makes a new panel in
// one shared window, waits until it shows its task, paints the window and deletes the panel.
void BM_StepPanel(benchmark::State& state) {
    QWidget window;
    new TlTheme(&window);
    new LocalizationScope(QLocale(QStringLiteral("en_US")), &window);
    window.resize(600, 800);
    // Shown before any timer starts, so that the window's own first showing is not charged to the
    // first step.
    window.show();
    std::unique_ptr<Container> scope = benchScope();
    Subscription client = scope->listen(dioProvider, [](const auto*, const auto&) {});
    QList<TaskKey> listed;
    listed.reserve(kListed);
    for (int i = 0; i < kListed; ++i) listed.append(TaskKey{kPanelProject, taskIdOf(i)});

    // Warm: the details of the tasks stepped through are read and kept before anything is timed.
    std::vector<Subscription> kept;
    // The bound is inclusive: 21 details are read, up to t-5020, so the task after the last one
    // opened is warm as well.
    for (int i = 0; i <= kSteps; ++i) {
        const TaskDetailKey key{kPanelProject, taskIdOf(5000 + i)};
        // The subscriptions are held through the whole walk, so each detail still has a listener
        // between steps, when no panel exists.
        kept.push_back(scope->listen(taskDetailProvider(key), [](const auto*, const auto&) {}));
        QElapsedTimer wait;
        wait.start();
        // The reply arrives through the event loop, so events must be processed while waiting. The
        // wait ends after 10 s even without a value.
        while (!scope->read(taskDetailProvider(key)).hasValue() && wait.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::vector<double> steps;
    bool shown = true;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const QString id = taskIdOf(5000 + step);
            QElapsedTimer timer;
            timer.start();
            auto* panel = new DeskTaskPanel(*scope, kPanelProject, id, listed, {}, std::nullopt, [] {}, [](const QString&) {},
                                            &window);
            panel->resize(window.size());
            panel->show();
            // The panel counts as ready when its form is "data" and its header exists. The 10 s
            // limit keeps a panel that never gets there from hanging the run; the check of its
            // form below then records the failure.
            while ((panel->form() != QStringLiteral("data") || !panel->header()) && timer.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            // Made within the timed span, so allocating the image is part of the step's cost.
            QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
            window.render(&frame);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            // One failed step keeps this false for the rest of the run, which is then reported as
            // an error after the loop.
            shown = shown && panel->form() == QStringLiteral("data");
            steps.push_back(seconds);
            // Deleted after the time is taken, so teardown is not counted and the next frame holds
            // only the next panel.
            delete panel;
        }
        // Reports the median of this iteration's 20 steps times 20, so one outlier does not skew
        // it: 19 steps of 5 ms and one of 60 ms give 100 ms, not their sum of 155 ms.
        state.SetIterationTime(median(std::vector<double>(steps.end() - kSteps, steps.end())) * kSteps);
    }
    state.counters["steps"] = double(steps.size());
    state.counters["median_step_ms"] = median(steps) * 1e3;
    // A difference and not a ratio, since the aim is set in milliseconds: a 9 ms step over a 0.2
    // ms read gives 8.8.
    if (readMedian > 0) state.counters["over_read_ms"] = (median(steps) - readMedian) * 1e3;
    if (!shown) state.SkipWithError("a step never showed its task");
    // The details are let go before the client, both while the container still exists.
    kept.clear();
    client.cancel();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication is made, because Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            // A value of 0, or one that is not a number, becomes 1, so there is at least one
            // iteration.
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            // Moves the other arguments down over the removed one, leaving them for Qt and the
            // benchmark library.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    QApplication app(argc, argv);
    // Registration order is run order: the baseline first.
    benchmark::RegisterBenchmark("BM_ReadDetail", BM_ReadDetail)->UseManualTime()->Iterations(runs * 20)->Unit(benchmark::kMicrosecond);
    // The iteration count is fixed at registration, so "--runs" has to be parsed by now. The
    // baseline's runs * 20 reads equal the number of steps taken here, 100 of each by default.
    benchmark::RegisterBenchmark("BM_StepPanel", BM_StepPanel)->UseManualTime()->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
