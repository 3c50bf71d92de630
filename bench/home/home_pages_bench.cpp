// The Home area's pages at size, each timed from its making (or the sign-in) to the first frame that shows
// what it was opened for, in a 1280 by 800 window offscreen:
//   MyTasksPage       the my-tasks page over a scripted reply of 100 rows: `open_ms`, to the end of the first
//                     frame the window painted with the rows where they stay, and `frames`, that over a 16 ms
//                     frame (aim: two frames); `seen_ms`, to the end of the first frame in which the first rows
//                     have begun their entrance (which waits for the animation clock's first tick)
//   CalendarMonth     the calendar's month over a scripted reply of 5,000 tasks due in it: `open_ms` and
//                     `frames` (aim: two frames)
//   HomeAfterSignIn   against the stand-in: from the sign-in of its demo owner to the first frame of the Home
//                     page once its seeded cards have their replies, `home_ms` (aim: under 500 ms)
// The page opens are timed by the frames the window paints itself, not by a render of the benchmark's own.
// CI's run is a check of one open each.
// TALLOWEN_BENCH_TRACE and TALLOWEN_BENCH_IDLE_MS (below) help to read where an open spends its time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/pages/my_tasks/desk_my_tasks_page.h"
#include "features/auth/application/auth_controller.h"
#include "tests/render/screen_session.h"
#include "tests/support/async_wait.h"
#include "bench/support/once_size.h"
#include "tests/support/fake_transport.h"
#include "tests/support/leak_check.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

constexpr double kFrameMs = 16.0;
QWidget* g_window = nullptr;

// TALLOWEN_BENCH_TRACE=<ms> prints every event that took at least that long to deliver, nested as they
// ran, with the time since the page was made: a trace of the turns that open a page.
class TracingApplication : public QApplication {
public:
    TracingApplication(int& argc, char** argv) : QApplication(argc, argv) {
        bool ok = false;
        m_threshold = qEnvironmentVariable("TALLOWEN_BENCH_TRACE").toDouble(&ok);
        m_tracing = ok;
    }
    static void restartTrace() {
        if (auto* app = static_cast<TracingApplication*>(qApp); app && app->m_tracing) {
            app->m_epoch.start();
            std::fprintf(stderr, "--- page made\n");
        }
    }
    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_tracing || !m_epoch.isValid()) return QApplication::notify(receiver, event);
        const qint64 start = m_epoch.nsecsElapsed();
        const QEvent::Type type = event->type();
        // The receiver may be gone afterwards (a deferred delete).
        const QByteArray what = QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8();
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = double(m_epoch.nsecsElapsed() - start) / 1e6;
        if (ms >= m_threshold)
            std::fprintf(stderr, "%8.2f %*s%-5.2f %d %s\n", double(start) / 1e6, 2 * m_depth, "", ms, int(type),
                         what.constData());
        return result;
    }

private:
    bool m_tracing = false;
    double m_threshold = 0;
    int m_depth = 0;
    QElapsedTimer m_epoch;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray homeTasksReply(int rows) {
    QByteArray tasks;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < rows; ++i) {
        if (i) tasks += ',';
        tasks += QStringLiteral(
                     R"({"id": "t%1", "name": "Task %1 of the release plan", "project_id": "p%2", "project_name": "Project %2",
            "project_color": "#3b7ad4", "task_key": "TLW-%1", "status_id": "s%3", "status": "Status %3", "status_color": "#a3b4c5",
            "status_category": {"is_todo": true}, "end_date": "%4T17:00:00Z", "priority_name": "High",
            "priority_color": "#ff8800", "sub_tasks_count": 2, "is_overdue": false,
            "project_statuses": [{"id": "s0", "name": "Status 0", "color_code": "#a3b4c5"}],
            "assignees": [{"team_member_id": "m1", "name": "Ada Lovelace"}], "is_pinned": false})")
                     .arg(i)
                     .arg(i % 9)
                     .arg(i % 3)
                     .arg(today.addDays(i % 40 - 10).toString(Qt::ISODate))
                     .toUtf8();
    }
    return QByteArray(R"({"done": true, "body": {"total": )") + QByteArray::number(rows) +
           R"(, "today": 3, "upcoming": 40, "overdue": 10, "no_due_date": 0, "in_progress": 0, "tasks": [)" + tasks + "]}}";
}

// Tasks due on every day of the current month, the same share each day.
QByteArray calendarReply(int rows) {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    QByteArray body = R"({"done": true, "body": [)";
    for (int i = 0; i < rows; ++i) {
        if (i) body += ',';
        body += QStringLiteral(
                    R"({"id": "t%1", "name": "Task %1 of the plan", "project_id": "p%2", "project_name": "Project %2",
            "project_color": "#3b7ad4", "status_id": "s%3", "status_name": "Status %3", "status_color": "#a3b4c5",
            "priority_name": "High", "priority_color": "#ff8800", "end_date": "%4T12:00:00Z", "is_todo": true,
            "is_doing": false, "is_completed": false, "assignees": [{"team_member_id": "m1", "name": "Ada Lovelace"}]})")
                    .arg(i)
                    .arg(i % 9)
                    .arg(i % 3)
                    .arg(first.addDays(i % first.daysInMonth()).toString(Qt::ISODate))
                    .toUtf8();
    }
    return body + "]}";
}

Container::Options scope(const std::shared_ptr<test::FakeTransport>& transport) {
    Container::Options options = test::scriptedScope(transport);
    options.overrides.push_back(currentUserProvider.overrideWithValue(
        AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"), .name = QStringLiteral("Ada"),
                  .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
    return options;
}

// The frames of a page as the window paints them. A frame is the turn of the event loop in which the
// window's backing store repainted part of what the page shows (`content`); the benchmark stops the clock at
// the end of that turn, so neither an extra render of the window nor its own checks are counted.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(std::function<QWidget*()> content) : m_content(std::move(content)) {
        qApp->installEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeEventFilter(this); }
    // Whether the content painted since the last call.
    bool takePainted() { return std::exchange(m_painted, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_painted || !watched->isWidgetType()) return false;
        QWidget* content = m_content();
        auto* widget = static_cast<QWidget*>(watched);
        if (content && (widget == content || content->isAncestorOf(widget))) m_painted = true;
        return false;
    }

private:
    std::function<QWidget*()> m_content;
    bool m_painted = false;
};

// Where everything the content shows is placed: two frames that place it alike show the same page.
std::vector<QRect> placesOf(QWidget* content) {
    std::vector<QRect> places{content->geometry()};
    for (QWidget* w : content->findChildren<QWidget*>())
        if (w->isVisibleTo(content)) places.push_back(QRect(w->mapTo(content, QPoint()), w->size()));
    return places;
}

struct PageOpen {
    double openMs = -1;  // the end of the first frame that shows the rows where they stay
    double seenMs = -1;  // the end of the first such frame in which `seen` holds (the rows' entrance began)
};

// How long a page goes on being watched after its first frame with what it was opened for: a late turn
// that places things again (a scroll bar that shows) moves the open to the frame after it.
constexpr int kSettleMs = 150;

// Makes a page in the window and runs the event loop until it has shown what it was opened for (`shown`)
// for a while; answers the times to the first frame that shows it as it stays, and to the first such
// frame in which `seen` holds.
template <class Make, class Content, class Shown, class Seen>
PageOpen openPage(Make make, Content content, Shown shown, Seen seen) {
    QWidget* made = nullptr;
    FrameWatch frames([&]() -> QWidget* { return made ? content(made) : nullptr; });
    struct Frame {
        double ms;
        std::vector<QRect> places;
        bool seen;
    };
    std::vector<Frame> shownFrames;
    qint64 ownNs = 0;  // the benchmark's own checks, not counted
    // TALLOWEN_BENCH_IDLE_MS=<ms>: the window stays idle that long before each open, as between a person's clicks.
    if (const int idle = qEnvironmentVariableIntValue("TALLOWEN_BENCH_IDLE_MS"); idle > 0) {
        QEventLoop loop;
        QTimer::singleShot(idle, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QElapsedTimer timer;
    timer.start();
    TracingApplication::restartTrace();
    std::unique_ptr<QWidget> page(make());
    made = page.get();
    page->setParent(g_window);
    page->resize(g_window->size());
    page->show();
    // The loop waits for events; these timers wake it when the page has settled, or when it never shows.
    bool settled = false;
    QTimer settle;
    settle.setSingleShot(true);
    settle.setTimerType(Qt::PreciseTimer);
    QObject::connect(&settle, &QTimer::timeout, [&settled] { settled = true; });
    QTimer::singleShot(30000, &settle, [] {});
    while (!settled && timer.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!frames.takePainted()) continue;
        const double ms = double(timer.nsecsElapsed() - ownNs) / 1e6;
        QElapsedTimer own;
        own.start();
        if (shown(made)) {
            if (shownFrames.empty()) settle.start(kSettleMs);
            shownFrames.push_back({ms, placesOf(content(made)), seen(made)});
        }
        ownNs += own.nsecsElapsed();
    }
    PageOpen open;
    if (!shownFrames.empty()) {
        const std::vector<QRect>& last = shownFrames.back().places;
        for (const Frame& frame : shownFrames) {
            if (frame.places != last) continue;
            if (open.openMs < 0) open.openMs = frame.ms;
            if (frame.seen) {
                open.seenMs = frame.ms;
                break;
            }
        }
    }
    made = nullptr;
    page.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return open;
}

void report(benchmark::State& state, const std::vector<double>& opens, const std::vector<double>& seen = {}) {
    const double ms = median(opens);
    state.counters["open_ms"] = ms;
    state.counters["frames"] = ms / kFrameMs;
    if (!seen.empty()) state.counters["seen_ms"] = median(seen);
}

void MyTasksPage(benchmark::State& state) {
    const QByteArray reply = homeTasksReply(100);
    std::vector<double> opens;
    std::vector<double> seen;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/home/tasks"), test::FakeReply::json(200, reply));
        Container container(scope(transport));
        const auto table = [](QWidget* page) { return static_cast<DeskMyTasksPage*>(page)->table(); };
        const PageOpen open = openPage([&] { return new DeskMyTasksPage(container); },
                                       [&](QWidget* page) -> QWidget* { return table(page)->viewport(); },
                                       [&](QWidget* page) {
                                           return table(page)->rowCount() >= 100 && table(page)->rowWidgetCount() > 0;
                                       },
                                       [&](QWidget* page) { return table(page)->arrival() > 0; });
        if (open.openMs < 0 || open.seenMs < 0) {
            state.SkipWithError("the rows never showed");
            return;
        }
        opens.push_back(open.openMs);
        seen.push_back(open.seenMs);
        state.SetIterationTime(open.openMs / 1e3);
    }
    report(state, opens, seen);
}
BENCHMARK(MyTasksPage)->UseManualTime()->Iterations(bench::sized(5, 1))->Unit(benchmark::kMillisecond);

void CalendarMonth(benchmark::State& state) {
    const QByteArray reply = calendarReply(5000);
    std::vector<double> opens;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/home/tasks-by-date-range"), test::FakeReply::json(200, reply));
        Container container(scope(transport));
        const auto body = [](QWidget* page) { return static_cast<DeskCalendarPage*>(page)->body(); };
        const PageOpen open = openPage([&] { return new DeskCalendarPage(container); }, body,
                                       [&](QWidget* page) {
                                           return body(page) && body(page)->findChild<QWidget*>(QStringLiteral("more"));
                                       },
                                       [](QWidget*) { return true; });
        if (open.openMs < 0) {
            state.SkipWithError("the tasks never showed");
            return;
        }
        opens.push_back(open.openMs);
        state.SetIterationTime(open.openMs / 1e3);
    }
    report(state, opens);
}
BENCHMARK(CalendarMonth)->UseManualTime()->Iterations(bench::sized(5, 1))->Unit(benchmark::kMillisecond);

render::OwnStandin* standin = nullptr;

void HomeAfterSignIn(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        if (!render::resetStandin(standin->url())) {
            state.SkipWithError("the stand-in did not reset");
            return;
        }
        render::SessionOptions options;
        options.standin = standin->url();
        options.shownOnScreen = true;
        std::unique_ptr<render::ScreenSession> session;
        try {
            session = render::ScreenSession::start(options);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        Container& container = session->container();
        QElapsedTimer timer;
        timer.start();
        auto login = container.notifier(authControllerProvider)
                         .login(render::ScreenSession::emailOf(QStringLiteral("owner")), QStringLiteral("tallowen-demo"));
        // Signed in, on the Home page, and every request it sent answered: then the frame that shows it.
        bool home = false;
        while (timer.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 2);
            home = container.read(authControllerProvider).hasValue() && session->router().location().startsWith(u"/home") &&
                   session->sentRequests() > 0 && session->pendingRequests() == 0;
            if (home) break;
        }
        (void)session->render();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // A sign-in that failed (the stand-in unreachable on a loaded machine) is this line's error, not the end
        // of the program and of the other lines' figures.
        try {
            test::waitFor(std::move(login));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (!home) {
            state.SkipWithError("the Home page did not load");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["home_ms"] = median(times);
}
BENCHMARK(HomeAfterSignIn)->UseManualTime()->Iterations(bench::sized(3, 1))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TracingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QWidget window;
    new TlTheme(&window);
    window.resize(1280, 800);
    window.show();
    g_window = &window;
    try {
        standin = new render::OwnStandin;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete standin;
    g_window = nullptr;
    return tallowen::test::checkLeaksAndFinish(0);
}
