// The member panel's time-logs tab with 5,000 entries over 60 days: from the reply's bytes to the painted
// view (read, grouped by day, the cards near the view made and laid out, painted), and one scroll step.
// The aim is two 16 ms frames for the first and one for a step; the cards below the view are not made.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <cstdlib>
#include <string>

#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "desktop/pages/reporting/panels/member_panel_lists.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;

const QByteArray& reply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"done": true, "body": [)";
        int n = 0;
        for (int day = 0; day < 60; ++day) {
            if (day) out += ',';
            out += R"({"log_day": ")" + QDate(2026, 1, 1).addDays(day).toString(Qt::ISODate).toUtf8() +
                   R"(T00:00:00.000Z", "logs": [)";
            const int count = day < 20 ? 84 : 83;  // 5,000 in all
            for (int i = 0; i < count; ++i, ++n) {
                if (i) out += ',';
                out += R"({"task_id": "t)" + QByteArray::number(n) + R"(", "task_name": "Task number )" +
                       QByteArray::number(n) + R"(", "task_key": "TLW-)" + QByteArray::number(n) +
                       R"(", "project_id": "p1", "project_name": "Tallowen Launch", "time_spent_string": "1h 15m"})";
            }
            out += "]}";
        }
        return out + "]}";
    }();
    return bytes;
}

// The tab's list with the reply read into it, laid out.
ReportDayList* shownList() {
    auto* list = new ReportDayList(g_window);
    list->setGeometry(0, 0, 820, 700);
    list->show();
    const JsonDocument doc = JsonDocument::parse(reply());
    const QList<MemberTimeLogDay> days = memberTimeLogDays(ApiEnvelope::bodyList(doc.root()));
    list->setCards(int(days.size()), [list, days](int index) {
        return memberTimeLogCard(list, days[index], [](const QString&, const QString&) {});
    });
    list->widget()->layout()->activate();
    // The scroll area takes its content's new height from the layout's request, which the event loop hands it.
    QCoreApplication::processEvents();
    return list;
}

// A counter of the viewport's paints, so that a step is known to have painted.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void TimeLogsFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        ReportDayList* list = shownList();
        list->viewport()->repaint();
        state.counters["cards"] = list->madeCount();
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}
BENCHMARK(TimeLogsFirstPaint)->Unit(benchmark::kMillisecond);

void TimeLogsScrollStep(benchmark::State& state) {
    ReportDayList* list = shownList();
    QScrollBar* bar = list->verticalScrollBar();
    PaintCounter counter;
    list->viewport()->installEventFilter(&counter);
    long long moved = 0;
    for (auto _ : state) {
        int next = bar->value() + list->viewport()->height() / 2;
        if (next > bar->maximum()) next = 0;
        const int before = bar->value();
        bar->setValue(next);
        moved += std::abs(bar->value() - before);
        list->widget()->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        list->viewport()->repaint();
    }
    state.counters["cards_made"] = list->madeCount();
    state.counters["px_per_step"] = state.iterations() ? double(moved) / double(state.iterations()) : 0;
    // Each step must move the view and paint it; a bar that never moves measures nothing.
    if (bar->maximum() <= 0 || moved == 0 || counter.paints < state.iterations()) {
        const std::string why = "the time logs did not scroll or paint (range " + std::to_string(bar->maximum()) +
                                ", moved " + std::to_string(moved) + " px, " + std::to_string(counter.paints) + " paints)";
        state.SkipWithError(why.c_str());
    }
    delete list;
}
BENCHMARK(TimeLogsScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {900, 760}, g_window);
}
