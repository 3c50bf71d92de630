// Opening a project of 10,000 tasks in the task list and on the board offscreen, against a recorded list
// reply, next to the bare reading of the same reply into records in the same run (the baseline, run first).
//
//  - Cold: the first open in a fresh process (this program started again with "--probe=page"), median of
//    several processes. Warm: a later open in this process, median of several.
//  - Each open is timed from building the list to the first frame whose rows can be seen: the rows are
//    laid out and the first of them has begun to arrive (its opacity is above 0). The interface thread waits
//    for events as the program's does (asleep until one comes), and every window, the probes' too, has
//    drawn text once before, as the program has by the time it opens a project.
//  - "x_read" is an open's median over the read's median of this run.
//  - "rss_mib_over_window": the resident memory of a fresh process with the page open, once the storage its
//    reply's parse keeps for a next large reply has been given back, minus that of a fresh process showing only
//    a minimal window ("--probe=window"), medians of both; "rss_mib_at_frame" the same at the first frame, with
//    that storage still kept (the program keeps it for 3 s; the probe for 0.3 s); "heap_mib_over_window" the
//    heap in use of the same two (the rest of the resident memory is code and data pages, the allocator's
//    free pages and the threads' stacks).
//  - Scrolling the list to its end must keep the number of row widgets as it was.
//  - The board: its cold open beside the list's ("x_list", in the same run; aim: at most 1.5) with its memory; warm opens;
//    scrolling a column of 2,500 cards to its end keeps the number of card widgets (what fits in view); one pointer step of a
//    card dragged over that column ("pointer_step_us", median), which should stay under a tenth of a frame.
//    "max_frame_ms": the longest the interface thread was busy at a stretch while the board opened, from its
//    making to 1.5 s after its first frame (the longest stretch between two waits for events; aim: under 50 ms); the
//    list's warm open gives its own beside it (the reading of the reply is one such stretch for both).
//  - Every open stores its reply in a response cache on disk, as the application does.
//
// "--runs=N" sets the number of reads, fresh processes and warm opens (5 each by default; CI runs one).
// CI's run is a check at 400 tasks (100 cards a column, still far more than a view holds).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/busy_stretches.h"
#include "bench/support/once_size.h"
#include "bench/support/task_list_reply.h"
#include "core/json/json_memory.h"
#include "core/json/json_reader.h"
#include "core/json/shared_texts.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/storage_providers.h"
#include "core/utils/allocator_policy.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "features/tasks/application/project_updates.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/data/task_item.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;

const int kTasks = bench::sized(10000, 400);
const QString kProject = QStringLiteral("p-bench");
int runs = 5;
double readMedian = 0;  // seconds
double listColdMedian = 0;  // seconds

const QByteArray& reply() {
    static const QByteArray bytes = bench::taskListReply(kTasks, 4);
    return bytes;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The resident memory of this process now, in MiB.
double residentMib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The one frame every window of this process is painted into.
QImage& windowFrame(const QWidget& window) {
    static QImage frame;
    if (frame.size() != window.size()) {
        frame = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
    }
    return frame;
}

// The window every open happens in: the minimal window of the memory baseline, with the theme and a line of
// text painted once, as the program has drawn text (its splash, its shell) before any project opens.
// Opens paint the window into the one frame of `windowFrame`, as the program paints into its window's
// backing store, made when the window was first shown.
std::unique_ptr<QWidget> makeWindow() {
    auto window = std::make_unique<QWidget>();
    new TlTheme(window.get());
    window->resize(1280, 800);
    auto* line = new TlLabel(QStringLiteral("Tallowen"), window.get());
    line->move(16, 16);
    window->show();
    QApplication::processEvents();
    window->render(&windowFrame(*window));
    delete line;
    return window;
}

// The scope's stores, with a response cache that writes its files into `dir`, as the application's does.
test::ScopeStores storingScope(const QTemporaryDir& dir) {
    return {.cache = ResponseCache::create(dir.path(), 400)};
}

// One open of the page: the scripted service, its scope and the list, torn down in that order's reverse.
class OpenPage {
public:
    OpenPage(QWidget& window, QImage& frame, const std::shared_ptr<Preferences>& preferences) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/") + kProject, test::FakeReply::json(200, reply()));
        Container::Options options = test::scriptedScope(transport, storingScope(m_cacheDir));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                      .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
        m_container = std::make_unique<Container>(std::move(options));
        m_client = m_container->listen(dioProvider, [](const auto*, const auto&) {});

        QElapsedTimer timer;
        timer.start();
        bench::BusyStretches busy;
        m_list = new DeskTaskList(*m_container, kProject, {}, false, &window);
        m_list->resize(window.size());
        m_list->show();
        TlDataTableBase* table = m_list->table();
        busy.runUntil([table] { return table->rowCount() > 0; }, timer, 60000);
        m_laidOut = double(timer.nsecsElapsed()) / 1e9;
        busy.runUntil([table] { return table->arrival() > 0; }, timer, 60000);
        busy.measure([&] { window.render(&frame); });
        m_seconds = double(timer.nsecsElapsed()) / 1e9;
        m_longest = busy.longest();
        m_shown = table->rowCount() > 0 && table->arrival() > 0;
    }
    ~OpenPage() {
        delete m_list;
        m_client.cancel();
    }
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

    DeskTaskList* list() const { return m_list; }
    double seconds() const { return m_seconds; }
    // Until the rows were laid out, still unseen.
    double laidOut() const { return m_laidOut; }
    bool shown() const { return m_shown; }
    // The longest stretch of the open without a return to the event loop (the reply's reading among them).
    double longestFrameMs() const { return double(m_longest) / 1e6; }

private:
    QTemporaryDir m_cacheDir;
    std::unique_ptr<Container> m_container;
    Subscription m_client;
    DeskTaskList* m_list = nullptr;
    double m_seconds = 0;
    double m_laidOut = 0;
    bool m_shown = false;
    qint64 m_longest = 0;
};

// One open of the board, as OpenPage does for the list; the user may edit, so cards can be dragged.
class OpenBoard {
public:
    OpenBoard(QWidget& window, QImage& frame, const std::shared_ptr<Preferences>& preferences) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/") + kProject, test::FakeReply::json(200, reply()));
        Container::Options options = test::scriptedScope(transport, storingScope(m_cacheDir));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                      .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
        options.overrides.push_back(projectPermissionsProvider.overrideWith([](Ref, QString) {
            return ProjectPermissions(ProjectPermissionsFields{.canCreateTasks = true, .canEditTasks = true});
        }));
        m_container = std::make_unique<Container>(std::move(options));
        m_client = m_container->listen(dioProvider, [](const auto*, const auto&) {});

        QElapsedTimer timer;
        timer.start();
        bench::BusyStretches busy;
        m_board = new DeskBoard(*m_container, kProject, {}, &window);
        m_board->resize(window.size());
        m_board->show();
        busy.runUntil([this] { return m_board->cardWidgetCount() > 0; }, timer, 60000);
        busy.measure([&] { window.render(&frame); });
        m_seconds = double(timer.nsecsElapsed()) / 1e9;
        m_shown = m_board->cardWidgetCount() > 0;
        // What the open leaves for later turns counts as part of it.
        QElapsedTimer after;
        after.start();
        busy.runUntil([] { return false; }, after, 1500);
        m_longest = busy.longest();
    }
    ~OpenBoard() {
        delete m_board;
        m_client.cancel();
    }
    OpenBoard(const OpenBoard&) = delete;
    OpenBoard& operator=(const OpenBoard&) = delete;

    DeskBoard* board() const { return m_board; }
    double seconds() const { return m_seconds; }
    bool shown() const { return m_shown; }
    // The longest stretch of the open without a return to the event loop.
    double longestFrameMs() const { return double(m_longest) / 1e6; }

private:
    QTemporaryDir m_cacheDir;
    std::unique_ptr<Container> m_container;
    Subscription m_client;
    DeskBoard* m_board = nullptr;
    double m_seconds = 0;
    bool m_shown = false;
    qint64 m_longest = 0;
};

std::shared_ptr<Preferences> benchPreferences(const QTemporaryDir& dir) {
    return Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
}

// The heap in use (MiB) the last probe reported.
double lastProbeHeapMib = 0;

// The heap in use in this process, in MiB: the small blocks and the large ones the allocator maps on their own.
double heapInUseMib() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The resident memory (MiB) at the first frame the last probe reported.
double lastProbeAtFrameMib = 0;

// This program started again as a probe; its one output line is "<resident MiB> <open seconds> <longest
// frame ms> <heap MiB in use> <resident MiB at the first frame>".
bool runProbe(const char* what, double& mib, double& seconds, double* longestMs = nullptr) {
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe=") + QLatin1String(what)});
    if (!probe.waitForFinished(240000) || probe.exitCode() != 0) return false;
    const QList<QByteArray> parts = probe.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 5) return false;
    lastProbeHeapMib = parts[3].toDouble();
    lastProbeAtFrameMib = parts[4].toDouble();
    mib = parts[0].toDouble();
    seconds = parts[1].toDouble();
    if (longestMs) *longestMs = parts[2].toDouble();
    return true;
}

// The memory of the open page: the resident memory and the heap in use once the storage the reply's parse
// keeps for a next large reply has been given back (the few seconds it is kept are shortened here).
void pageMemory(double& mib, double& heapMib) {
    QElapsedTimer waited;
    waited.start();
    while (jsonLargeKeptCapacity() > 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    mib = residentMib();
    heapMib = heapInUseMib();
}

// The probe's side: a minimal window, or the page opened in it once.
int probeMain(const char* what) {
    setJsonLargeKeepGrace(std::chrono::milliseconds(300));
    const auto window = makeWindow();
    double seconds = 0;
    double mib = 0;
    double longest = 0;
    double heapMib = 0;
    double atFrameMib = 0;
    if (std::strcmp(what, "page") == 0) {
        QTemporaryDir dir;
        const OpenPage page(*window, windowFrame(*window), benchPreferences(dir));
        if (!page.shown()) return 2;
        seconds = page.seconds();
        atFrameMib = residentMib();
        pageMemory(mib, heapMib);
    } else if (std::strcmp(what, "board") == 0) {
        QTemporaryDir dir;
        const OpenBoard board(*window, windowFrame(*window), benchPreferences(dir));
        if (!board.shown()) return 2;
        seconds = board.seconds();
        longest = board.longestFrameMs();
        atFrameMib = residentMib();
        pageMemory(mib, heapMib);
    } else {
        window->render(&windowFrame(*window));
        mib = atFrameMib = residentMib();
        heapMib = heapInUseMib();
    }
    std::printf("%.3f %.6f %.3f %.3f %.3f\n", mib, seconds, longest, heapMib, atFrameMib);
    return 0;
}

void BM_ReadReply(benchmark::State& state) {
    reply();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const JsonDocument doc = JsonDocument::parse(reply());
        const SharedTextScope shared;
        QList<TaskGroup> groups;
        for (const JsonValue group : doc.root()["body"]["groups"].items()) groups.push_back(TaskGroup::fromJson(group));
        benchmark::DoNotOptimize(groups);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    readMedian = median(samples);
    state.counters["median_ms"] = readMedian * 1e3;
}

// The first open in fresh processes, and the memory the open page holds there over a minimal window.
void BM_OpenTaskListCold(benchmark::State& state) {
    std::vector<double> opens, pageMib, windowMib, pageHeap, windowHeap, pageAtFrame;
    for (auto _ : state) {
        double mib = 0, seconds = 0;
        if (!runProbe("page", mib, seconds)) {
            state.SkipWithError("the page probe failed");
            return;
        }
        state.SetIterationTime(seconds);
        opens.push_back(seconds);
        pageMib.push_back(mib);
        pageHeap.push_back(lastProbeHeapMib);
        pageAtFrame.push_back(lastProbeAtFrameMib);
        state.PauseTiming();
        if (!runProbe("window", mib, seconds)) {
            state.SkipWithError("the window probe failed");
            return;
        }
        windowMib.push_back(mib);
        windowHeap.push_back(lastProbeHeapMib);
        state.ResumeTiming();
    }
    // Of the resident memory, the heap in use (rows, widgets, caches; the benchmark's own copy of the reply is
    // part of it); the rest is code and data pages touched, the allocator's free pages and the threads' stacks.
    state.counters["heap_mib_over_window"] = median(pageHeap) - median(windowHeap);
    listColdMedian = median(opens);
    state.counters["median_ms"] = median(opens) * 1e3;
    if (readMedian > 0) state.counters["x_read"] = median(opens) / readMedian;
    state.counters["rss_mib_over_window"] = median(pageMib) - median(windowMib);
    state.counters["rss_mib_at_frame"] = median(pageAtFrame) - median(windowMib);
}

// The board's first open in fresh processes, beside the list's of this run, and its memory.
void BM_OpenBoardCold(benchmark::State& state) {
    std::vector<double> opens, boardMib, windowMib, frames, boardHeap, windowHeap, boardAtFrame;
    for (auto _ : state) {
        double mib = 0, seconds = 0, longest = 0;
        if (!runProbe("board", mib, seconds, &longest)) {
            state.SkipWithError("the board probe failed");
            return;
        }
        state.SetIterationTime(seconds);
        opens.push_back(seconds);
        boardMib.push_back(mib);
        boardHeap.push_back(lastProbeHeapMib);
        boardAtFrame.push_back(lastProbeAtFrameMib);
        frames.push_back(longest);
        state.PauseTiming();
        if (!runProbe("window", mib, seconds)) {
            state.SkipWithError("the window probe failed");
            return;
        }
        windowMib.push_back(mib);
        windowHeap.push_back(lastProbeHeapMib);
        state.ResumeTiming();
    }
    state.counters["heap_mib_over_window"] = median(boardHeap) - median(windowHeap);
    state.counters["median_ms"] = median(opens) * 1e3;
    if (listColdMedian > 0) state.counters["x_list"] = median(opens) / listColdMedian;
    state.counters["rss_mib_over_window"] = median(boardMib) - median(windowMib);
    state.counters["rss_mib_at_frame"] = median(boardAtFrame) - median(windowMib);
    state.counters["max_frame_ms"] = *std::max_element(frames.begin(), frames.end());
}

// The largest column of a board.
BoardColumnView* largestColumn(DeskBoard* board) {
    BoardColumnView* largest = nullptr;
    for (const TaskGroup& g : board->groups()) {
        BoardColumnView* view = board->column(g->id);
        if (view && (!largest || g->tasks.size() > largest->inputs().group->tasks.size())) largest = view;
    }
    return largest;
}

// Warm opens of the board; then its largest column scrolled to the end (the card widgets stay as many), and
// the pointer steps of a card dragged over that column.
void BM_OpenBoardWarm(benchmark::State& state) {
    const auto window = makeWindow();
    QTemporaryDir dir;
    const auto preferences = benchPreferences(dir);
    { const OpenBoard first(*window, windowFrame(*window), preferences); }
    std::vector<double> opens, steps;
    double longest = 0;
    int cardsAtTop = 0, cardsAtEnd = 0, columnCards = 0;
    for (auto _ : state) {
        const OpenBoard open(*window, windowFrame(*window), preferences);
        state.SetIterationTime(open.seconds());
        opens.push_back(open.seconds());
        longest = std::max(longest, open.longestFrameMs());
        if (!open.shown()) state.SkipWithError("the board never showed its cards");
        if (int(opens.size()) < runs) continue;

        state.PauseTiming();
        DeskBoard* board = open.board();
        BoardColumnView* column = largestColumn(board);
        if (!column) {
            state.SkipWithError("no column");
            break;
        }
        columnCards = int(column->inputs().group->tasks.size());
        cardsAtTop = board->cardWidgetCount();
        QScrollBar* bar = column->scrollArea()->verticalScrollBar();
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
            bar->setValue(y);
            QApplication::processEvents();
        }
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        cardsAtEnd = board->cardWidgetCount();
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();

        // A card of the column pressed and pulled past the drag distance, then moved over the column.
        BoardCard* card = column->list()->cards().value(0);
        for (BoardCard* c : column->list()->cards())
            if (c->isVisible()) card = c;
        if (card) {
            const QPointF at(40, 20);
            QMouseEvent press(QEvent::MouseButtonPress, at, card->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(card, &press);
            const QPointF far(40, 60);
            QMouseEvent pull(QEvent::MouseMove, far, card->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(card, &pull);
        }
        if (!board->isDragging()) {
            state.SkipWithError("the drag did not start");
            break;
        }
        const QWidget* viewport = column->scrollArea()->viewport();
        for (int i = 0; i < 400; ++i) {
            const QPoint global = viewport->mapToGlobal(QPoint(140, 10 + (i * 37) % qMax(1, viewport->height() - 20)));
            QElapsedTimer step;
            step.start();
            board->dragMoved(global);
            steps.push_back(double(step.nsecsElapsed()) / 1e3);
            if (i % 20 == 0) QApplication::processEvents();
        }
        board->dragCancelled();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["tasks"] = kTasks;
    state.counters["median_ms"] = median(opens) * 1e3;
    state.counters["column_cards"] = columnCards;
    state.counters["card_widgets_top"] = cardsAtTop;
    state.counters["card_widgets_end"] = cardsAtEnd;
    state.counters["pointer_step_us"] = median(steps);
    state.counters["max_frame_ms"] = longest;
    // Cards differ in height, so the count in view varies a little; it must not grow with the column.
    if (cardsAtEnd > cardsAtTop * 3 / 2 + 2) state.SkipWithError("scrolling made card widgets");
}

// Later opens in this process (one untimed open first), and the row widgets before and after a scroll
// (of the last open).
void BM_OpenTaskListWarm(benchmark::State& state) {
    const auto window = makeWindow();
    QTemporaryDir dir;
    const auto preferences = benchPreferences(dir);
    { const OpenPage first(*window, windowFrame(*window), preferences); }
    std::vector<double> opens, laidOut;
    double longest = 0;
    int widgetsAtTop = 0, widgetsAtEnd = 0;
    for (auto _ : state) {
        const OpenPage page(*window, windowFrame(*window), preferences);
        state.SetIterationTime(page.seconds());
        opens.push_back(page.seconds());
        laidOut.push_back(page.laidOut());
        longest = std::max(longest, page.longestFrameMs());
        if (!page.shown()) state.SkipWithError("the list never showed its rows");
        if (int(opens.size()) < runs) continue;

        state.PauseTiming();
        TlDataTableBase* table = page.list()->table();
        widgetsAtTop = table->rowWidgetCount();
        QScrollBar* bar = table->verticalScrollBar();
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
            bar->setValue(y);
            QApplication::processEvents();
        }
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        widgetsAtEnd = table->rowWidgetCount();
        state.ResumeTiming();
    }
    state.counters["rows"] = kTasks;
    state.counters["median_ms"] = median(opens) * 1e3;
    state.counters["laid_out_ms"] = median(laidOut) * 1e3;
    if (readMedian > 0) state.counters["x_read"] = median(opens) / readMedian;
    state.counters["row_widgets_top"] = widgetsAtTop;
    state.counters["row_widgets_end"] = widgetsAtEnd;
    state.counters["max_frame_ms"] = longest;
    if (widgetsAtEnd > widgetsAtTop + 2) state.SkipWithError("scrolling made row widgets");
}

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the application sets it at its start.
    tallowen::useReturningAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* probe = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--probe=", 8) == 0) {
            probe = argv[i] + 8;
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    QApplication app(argc, argv);
    if (probe) return tallowen::test::checkLeaksAndFinish(probeMain(probe));

    // Registration order is run order: the baseline first.
    benchmark::RegisterBenchmark("BM_ReadReply", BM_ReadReply)->UseManualTime()->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenTaskListCold", BM_OpenTaskListCold)
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenTaskListWarm", BM_OpenTaskListWarm)
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenBoardCold", BM_OpenBoardCold)
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenBoardWarm", BM_OpenBoardWarm)
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
