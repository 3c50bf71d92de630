// The task panel's content at size, over scripted replies (no network): a thread of 1,000 comments with
// mentions, reactions and files, and a description of about 100 KB.
//   CommentsTabFirstPaint   the comments section built from the loaded thread inside a 560 by 800 scroll
//                           view, laid out and painted once (the time to the painted comments tab)
//   CommentsScrollFrame     one page step scrolled and the viewport repainted as the window does (a frame while
//                           scrolling; max_ms is the longest, max_cpu_ms the longest in this thread's
//                           processor time)
//   CommentsScrollRender    the same step rendered into an image (which walks every widget of the thread)
//   CommentsKeyRepeatFrame  page steps 33 ms apart, as a held Page Down key repeats them: what the window
//                           does while idle between two frames runs between them, untimed (max_ms the
//                           longest frame)
//   DescriptionFirstPaint   the 100 KB description read from HTML, laid out and painted collapsed
// Aims: under 200 ms to the painted tab, under 16 ms a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "bench/support/reply_pieces.h"
#include "bench/support/themed_window_main.h"
#include "core/theme/tl_theme.h"
#include "features/auth/application/auth_controller.h"
#include "features/docs/presentation/description_view.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/description_html.h"
#include "features/tasks/presentation/panel/comments_section.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {
using namespace tallowen;

QWidget* g_window = nullptr;
const TaskKey kBenchKey{"p1", "t1"};

QByteArray thousandComments() {
    QByteArray body = R"({"done": true, "body": [)";
    for (int i = 0; i < 1000; ++i) {
        if (i) body += ',';
        body += QStringLiteral(R"({"id": "c%1", "rawContent": "<p>Comment %1 for @Ben Okafor about the release, with a few more words to wrap.</p>",
            "user_id": "u%2", "member_name": "Member %2", "created_at": "2026-03-0%3T10:00:00Z", "is_edited": %4,
            "reactions": {"like": {"count": 2, "reacted_member_ids": ["m1", "m2"], "reacted_members": ["Ada", "Ben"]}},
            "attachments": %5})")
                    .arg(i)
                    .arg(i % 7)
                    .arg(1 + i % 9)
                    .arg(i % 5 == 0 ? "true" : "false")
                    .arg(i % 10 == 0 ? R"([{"id": "f1", "name": "notes.pdf", "size": "2 KB"}])" : "[]")
                    .toUtf8();
    }
    return body + "]}";
}

Container& benchScope() {
    static Container* container = [] {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", "/api/v1/task-comments/t1", test::FakeReply::json(200, thousandComments()));
        transport->on("GET", "/api/v1/team-members/all", test::FakeReply::json(200, R"({"done": true, "body": [
            {"id": "m1", "name": "Ada"}, {"id": "m2", "name": "Ben Okafor"}]})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"})));
        auto* made = new Container(std::move(options));
        static std::vector<Subscription> keep;
        keep.push_back(made->listen(commentsProvider(kBenchKey), [](const auto*, const auto&) {}));
        keep.push_back(made->listen(projectMembersProvider(QStringLiteral("p1")), [](const auto*, const auto&) {}));
        test::waitFor(made->future(commentsProvider(kBenchKey)));
        test::waitFor(made->future(projectMembersProvider(QStringLiteral("p1"))));
        return made;
    }();
    return *container;
}

void paint(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

QScrollArea* commentsTab(Container& scope) {
    auto* scroll = new QScrollArea(g_window);
    scroll->setGeometry(0, 0, 560, 800);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new CommentsSection(scope, kBenchKey, std::nullopt));
    scroll->show();
    QCoreApplication::processEvents();
    paint(scroll->viewport());
    return scroll;
}

void CommentsTabFirstPaint(benchmark::State& state) {
    Container& scope = benchScope();
    for (auto _ : state) {
        QScrollArea* tab = commentsTab(scope);
        state.PauseTiming();
        delete tab;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(CommentsTabFirstPaint)->Unit(benchmark::kMillisecond);

// A frame as the window shows it: the viewport repainted through the window's backing store, which paints
// the widgets in view.
void repaintOnScreen(QWidget* widget) {
    widget->repaint();
}

// Page steps through the thread, each frame painted by `frame`; with `periodMs`, a step starts that long
// after the one before, and the window handles the events that come after a frame until then (untimed).
template <class Frame>
void scrollFrames(benchmark::State& state, Frame paintFrame, int periodMs = 0) {
    QScrollArea* tab = commentsTab(benchScope());
    QScrollBar* bar = tab->verticalScrollBar();
    // Settled first: the bubbles still being made after the first paint, and the layout they leave
    // pending, are not scrolling frames.
    for (int i = 0; i < 80; ++i) {
        QCoreApplication::processEvents();
        paintFrame(tab->viewport());
    }
    qint64 longest = 0;
    double longestCpu = 0;
    int moved = 0;
    for (auto _ : state) {
        QElapsedTimer frame;
        frame.start();
        const double cpuStart = tallowen::bench::threadCpuNs();
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum()) next = 0;
        if (next != bar->value()) ++moved;
        bar->setValue(next);
        QCoreApplication::processEvents();
        paintFrame(tab->viewport());
        longest = std::max(longest, frame.nsecsElapsed());
        longestCpu = std::max(longestCpu, tallowen::bench::threadCpuNs() - cpuStart);
        if (periodMs > 0) {
            state.PauseTiming();
            while (frame.elapsed() < periodMs) QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["max_ms"] = double(longest) / 1e6;
    // The same frame in this thread's processor time: on a loaded machine the clock on the wall also counts
    // the time other programs had the processor.
    state.counters["max_cpu_ms"] = longestCpu / 1e6;
    if (moved == 0) state.SkipWithError("the comments never scrolled");
    delete tab;
}

void CommentsScrollFrame(benchmark::State& state) {
    scrollFrames(state, repaintOnScreen);
}
BENCHMARK(CommentsScrollFrame)->Unit(benchmark::kMillisecond);

// The same frames rendered into an image, which visits every widget of the thread on each frame.
void CommentsScrollRender(benchmark::State& state) {
    scrollFrames(state, paint);
}
BENCHMARK(CommentsScrollRender)->Unit(benchmark::kMillisecond);

// A held Page Down key: about 30 steps a second.
void CommentsKeyRepeatFrame(benchmark::State& state) {
    scrollFrames(state, repaintOnScreen, 33);
}
BENCHMARK(CommentsKeyRepeatFrame)->Unit(benchmark::kMillisecond);

void DescriptionFirstPaint(benchmark::State& state) {
    QString html;
    int i = 0;
    while (html.size() < 100 * 1024) {
        html += QStringLiteral("<h2>Section %1</h2><p>Some <strong>bold</strong> and <a href=\"https://example.com/%1\">linked"
                               "</a> text that runs on for a while so that it wraps in the panel.</p><ol><li data-list=\"ordered\">"
                               "Step one</li><li data-list=\"bullet\" class=\"ql-indent-1\">nested</li></ol>")
                    .arg(i++);
    }
    for (auto _ : state) {
        auto* view = new DescriptionView(DescriptionHtml::toLines(html), 120);
        view->setParent(g_window);
        view->resize(540, view->heightForWidth(540));
        view->show();
        QCoreApplication::processEvents();
        paint(view);
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
}
BENCHMARK(DescriptionFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {600, 900}, g_window);
}
