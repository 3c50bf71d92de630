// The Home area's pages at size, each timed from its making (or the sign-in) to the first frame that shows
// what it was opened for, in a 1280 by 800 window offscreen:
//   MyTasksPage       the my-tasks page over a scripted reply of 100 rows: `open_ms`, and `frames`, that
//                     over a 16 ms frame (aim: two frames)
//   CalendarMonth     the calendar's month over a scripted reply of 5,000 tasks due in it: the same
//                     counters (aim: two frames)
//   HomeAfterSignIn   against the stand-in: from the sign-in of its demo owner to the first frame of the Home
//                     page once its seeded cards have their replies, `home_ms` (aim: under 500 ms)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <memory>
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
#include "tests/support/fake_transport.h"
#include "tests/support/leak_check.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

constexpr double kFrameMs = 16.0;
QWidget* g_window = nullptr;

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

// Makes a page in the window and runs the event loop until `shown` holds; answers the milliseconds to the
// frame painted then.
template <class Make, class Shown>
double openPage(Make make, Shown shown) {
    QImage frame(g_window->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> page(make());
    page->setParent(g_window);
    page->resize(g_window->size());
    page->show();
    while (!shown(page.get()) && timer.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    g_window->render(&frame);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!shown(page.get())) return -1;
    page.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

void report(benchmark::State& state, const std::vector<double>& opens) {
    const double ms = median(opens);
    state.counters["open_ms"] = ms;
    state.counters["frames"] = ms / kFrameMs;
}

void MyTasksPage(benchmark::State& state) {
    const QByteArray reply = homeTasksReply(100);
    std::vector<double> opens;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/home/tasks"), test::FakeReply::json(200, reply));
        Container container(scope(transport));
        const double ms = openPage([&] { return new DeskMyTasksPage(container); },
                                   [](QWidget* page) {
                                       auto* table = static_cast<DeskMyTasksPage*>(page)->table();
                                       return table && table->rowCount() >= 100 && table->arrival() > 0;
                                   });
        if (ms < 0) {
            state.SkipWithError("the rows never showed");
            return;
        }
        opens.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    report(state, opens);
}
BENCHMARK(MyTasksPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void CalendarMonth(benchmark::State& state) {
    const QByteArray reply = calendarReply(5000);
    std::vector<double> opens;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/home/tasks-by-date-range"), test::FakeReply::json(200, reply));
        Container container(scope(transport));
        const double ms = openPage([&] { return new DeskCalendarPage(container); },
                                   [](QWidget* page) {
                                       QWidget* body = static_cast<DeskCalendarPage*>(page)->body();
                                       return body && body->findChild<QWidget*>(QStringLiteral("more"));
                                   });
        if (ms < 0) {
            state.SkipWithError("the tasks never showed");
            return;
        }
        opens.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    report(state, opens);
}
BENCHMARK(CalendarMonth)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
        test::waitFor(std::move(login));
        if (!home) {
            state.SkipWithError("the Home page did not load");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["home_ms"] = median(times);
}
BENCHMARK(HomeAfterSignIn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
