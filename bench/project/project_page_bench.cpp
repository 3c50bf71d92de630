// Opening a project of 10,000 tasks in the task list offscreen, against a recorded list reply: the time from
// building the list to its first painted frame and the memory it adds, next to the bare reading of the same
// reply into records in the same run (the baseline, run first). Scrolling the list to its end must keep the
// number of row widgets as it was.
// Lines after the baseline report "x_read", their time over the baseline's; "peak_mib" is the growth of the
// peak resident size over the empty window.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bench/support/task_list_reply.h"
#include "core/json/json_reader.h"
#include "core/json/shared_texts.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "desktop/pages/project/desk_task_list.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/data/task_item.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;

constexpr int kTasks = 10000;
const QString kProject = QStringLiteral("p-bench");
double readSeconds = 0;

const QByteArray& reply() {
    static const QByteArray bytes = bench::taskListReply(kTasks, 4);
    return bytes;
}

double peakMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ReadReply(benchmark::State& state) {
    reply();
    const double before = peakMib();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const JsonDocument doc = JsonDocument::parse(reply());
        const SharedTextScope shared;
        QList<TaskGroup> groups;
        for (const JsonValue group : doc.root()["body"]["groups"].items()) groups.push_back(TaskGroup::fromJson(group));
        benchmark::DoNotOptimize(groups);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        readSeconds = seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["peak_mib"] = peakMib() - before;
}

void BM_OpenTaskList(benchmark::State& state) {
    QWidget window;
    new TlTheme(&window);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    QTemporaryDir dir;
    auto preferences = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
    const double before = peakMib();
    int widgetsAtTop = 0, widgetsAtEnd = 0;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/") + kProject, test::FakeReply::json(200, reply()));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                      .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
        Container container(std::move(options));
        Subscription client = container.listen(dioProvider, [](const auto*, const auto&) {});
        QElapsedTimer timer;
        timer.start();
        auto* list = new DeskTaskList(container, kProject, {}, false, &window);
        list->resize(window.size());
        list->show();
        while (list->table()->rowCount() == 0 && timer.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&frame);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        if (list->table()->rowCount() == 0) state.SkipWithError("the list never loaded");

        widgetsAtTop = list->table()->rowWidgetCount();
        QScrollBar* bar = list->table()->verticalScrollBar();
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
            bar->setValue(y);
            QApplication::processEvents();
        }
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        widgetsAtEnd = list->table()->rowWidgetCount();
        delete list;
        client.cancel();
    }
    state.counters["rows"] = kTasks;
    state.counters["peak_mib"] = peakMib() - before;
    state.counters["row_widgets_top"] = widgetsAtTop;
    state.counters["row_widgets_end"] = widgetsAtEnd;
    if (readSeconds > 0 && runs > 0) state.counters["x_read"] = total / runs / readSeconds;
    if (widgetsAtEnd > widgetsAtTop + 2) state.SkipWithError("scrolling made row widgets");
}

}  // namespace

BENCHMARK(BM_ReadReply)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTaskList)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
