// A portal discussion thread of 2,000 messages, each with reactions (some with a mention, a file or an
// internal note): the read thread's first screen painted (aim: within two 16 ms frames of the read; the
// read itself is measured beside it), and one scroll step of 120 px painted (aim: within one frame). Only the messages in view and
// a little around get widgets; the counter "boxes" says how many are alive.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QScrollBar>

#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/state/state.h"
#include "desktop/pages/client_portal/discussions/thread_messages.h"
#include "features/portal/data/portal_discussions_api.h"

namespace tallowen {
namespace {

QWidget* benchWindow = nullptr;

QByteArray threadReply(int count) {
    QByteArray out = R"({"done": true, "body": {"id": "t1", "project_id": "p1", "ref_no": "T-1",
        "context": {"type": "project", "label": "Launch"}, "messages": [)";
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        const QByteArray n = QByteArray::number(i);
        out += R"({"id": "m)" + n + R"(", "author": "Person )" + QByteArray::number(i % 7) + R"(", "side": ")" +
               (i % 3 == 0 ? "client" : "staff") + R"(", "visibility": ")" + (i % 11 == 0 ? "internal" : "client") +
               R"(", "at": "2026-05-04T10:)" + QByteArray::number(10 + i % 50) + R"(:00Z", "text": "<p>Message )" + n +
               R"( about the <strong>launch</strong> plan, with enough words to wrap over a second line in the pane.</p>",
               "mentions": )" + (i % 5 == 0 ? QByteArray(R"(["Ana Lima"])") : QByteArray("[]")) +
               R"(, "attachments": )" +
               (i % 20 == 0 ? QByteArray(R"([{"id": "a", "name": "brief.pdf", "file_id": "f1", "size": 20480}])")
                            : QByteArray("[]")) +
               R"(, "reactions": [{"emoji": "👍", "count": 2, "has_reacted": true, "users": [{"name": "Ben", "side": "staff"}]},
               {"emoji": "🎉", "count": 1, "has_reacted": false, "users": [{"name": "Cy", "side": "client"}]}]})";
    }
    out += "]}}";
    return out;
}

const QByteArray& reply() {
    static const QByteArray bytes = threadReply(2000);
    return bytes;
}

PortalThread readReply() {
    const JsonDocument doc = JsonDocument::parse(reply());
    return PortalDiscussionsApi::readThread(ApiEnvelope::body(doc.root()));
}

DeskCpThreadMessages* makeList(Container& container) {
    auto* list = new DeskCpThreadMessages(
        container, [](QString, QString) -> QCoro::Task<QList<MessageReaction>> { co_return {}; }, {}, benchWindow);
    list->setGeometry(0, 0, 900, 700);
    list->show();
    return list;
}

// The reply's bytes read into the thread (beside the open, for scale).
void BM_ThreadRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readReply().messages.size());
}
BENCHMARK(BM_ThreadRead)->Unit(benchmark::kMillisecond);

// From the read thread to its painted first screen.
void BM_ThreadOpen(benchmark::State& state) {
    Container container;
    QImage frame(900, 700, QImage::Format_ARGB32_Premultiplied);
    const QList<ThreadMessage> messages = readReply().messages;
    int boxes = 0;
    for (auto _ : state) {
        DeskCpThreadMessages* list = makeList(container);
        list->setMessages(messages);
        list->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        boxes = int(list->liveBoxes().size());
        delete list;
        state.ResumeTiming();
    }
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_ThreadOpen)->Unit(benchmark::kMillisecond);

// One wheel-sized step down the thread (back to the top at the end), painted.
void BM_ThreadScrollStep(benchmark::State& state) {
    Container container;
    DeskCpThreadMessages* list = makeList(container);
    list->setMessages(readReply().messages);
    QImage frame(900, 700, QImage::Format_ARGB32_Premultiplied);
    list->render(&frame);
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        list->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["boxes"] = double(list->liveBoxes().size());
    delete list;
}
BENCHMARK(BM_ThreadScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowen

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1000, 800), tallowen::benchWindow);
}
