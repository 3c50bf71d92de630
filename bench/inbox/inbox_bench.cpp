// The inbox's frame costs: with 1,000 project conversations and 1,000 client chats, one search step (the
// rows filtered and handed to the list, the list painted) and one scroll step of the list; and a client
// chat of 2,000 messages laid out and painted at its bottom, then one scroll step of it. A frame is 16 ms;
// opening the long chat may take up to 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include "bench/support/themed_window_main.h"
#include "core/theme/tl_theme.h"
#include "desktop/pages/inbox/desk_client_chat.h"
#include "desktop/pages/inbox/desk_inbox_page.h"
#include "desktop/pages/inbox/inbox_rules.h"
#include "l10n/gen/app_localizations.h"

namespace {

using namespace tallowen;

// Parent of every list the benchmarks create. main hands it to runInThemedWindow and nothing else
// here assigns it, so the benchmark bodies rely on that call.
QWidget* g_window = nullptr;

// Looked up on the first call and kept for the whole run, so the reference stays valid and later
// calls cost no lookup.
const AppLocalizations& english() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

QList<InboxConversation> conversations() {
    static const QList<InboxConversation> list = [] {
        QList<InboxConversation> out;
        const QDateTime base(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
        // Newest first, ten minutes apart: row 0 is at 12:00, row 1 at 11:50, and row 999 lies
        // 599,400 s back, just under seven days. Unread counts cycle through 0 to 4.
        for (int i = 0; i < 1000; ++i)
            out.push_back(InboxConversation({.id = QStringLiteral("p%1").arg(i), .name = QStringLiteral("Project %1").arg(i),
                                             .colorCode = QStringLiteral("#3b7ad4"),
                                             .lastAt = base.addSecs(-i * 600), .authorName = QStringLiteral("Ana Lima"),
                                             .lastPreview = QStringLiteral("Update number %1 about the launch").arg(i),
                                             .unreadCount = i % 5}));
        return out;
    }();
    return list;
}

QList<ClientChat> chats() {
    static const QList<ClientChat> list = [] {
        QList<ClientChat> out;
        // Starting five minutes later and stepping 700 s instead of 600 makes the chats' times
        // interleave with the conversations': 12:05, 11:53:20, 11:41:40 against 12:00, 11:50,
        // 11:40.
        const QDateTime base(QDate(2026, 5, 4), QTime(12, 5), Qt::UTC);
        for (int i = 0; i < 1000; ++i)
            out.push_back(ClientChat{QStringLiteral("c%1").arg(i), QStringLiteral("k%1").arg(i),
                                     QStringLiteral("Client %1").arg(i), QStringLiteral("Message %1 from the client").arg(i),
                                     base.addSecs(-i * 700), i % 3});
        // Sorted inside the static's initializer, so it happens once and no timed step pays for
        // it.
        return inboxSortedChats(out);
    }();
    return list;
}

void InboxSearchStep(benchmark::State& state) {
    auto* list = new InboxList(g_window);
    list->setGeometry(0, 0, 330, 700);
    list->show();
    // Both lists are merged before the loop; a step pays only for filtering, setRows and the
    // paint.
    const QList<InboxRow> all = inboxRows(InboxTab::all, conversations(), chats());
    const QStringList searches = {QStringLiteral("p"), QStringLiteral("pr"), QStringLiteral("pro"), QStringLiteral("proj"),
                                  QStringLiteral("1"), QStringLiteral("12"), QString()};
    // A fixed time, an hour after the newest conversation, keeps the row times independent of the
    // day the benchmark runs.
    const QDateTime now(QDate(2026, 5, 4), QTime(13, 0), Qt::UTC);
    const QLocale locale(QStringLiteral("en_US"));
    int step = 0;
    for (auto _ : state) {
        const QList<InboxRow> rows = inboxSearch(all, searches.at(step++ % searches.size()));
        list->setRows(rows, true, QString(),
                      [&](const std::optional<QDateTime>& at) { return inboxRowTime(english(), at, now, locale); });
        // repaint() paints at once, whereas update() would leave the paint to the event loop,
        // outside the timed step.
        list->viewport()->repaint();
    }
    // Otherwise the list would stay a visible child of the shared window during the benchmarks
    // that follow.
    delete list;
}
BENCHMARK(InboxSearchStep)->Unit(benchmark::kMillisecond);

void InboxScrollStep(benchmark::State& state) {
    auto* list = new InboxList(g_window);
    list->setGeometry(0, 0, 330, 700);
    list->show();
    const QList<InboxRow> rows = inboxRows(InboxTab::all, conversations(), chats());
    const QDateTime now(QDate(2026, 5, 4), QTime(13, 0), Qt::UTC);
    const QLocale locale(QStringLiteral("en_US"));
    list->setRows(rows, true, QString(),
                  [&](const std::optional<QDateTime>& at) { return inboxRowTime(english(), at, now, locale); });
    // Handles what show() and setRows() left in the event queue, so that the first timed step does
    // not pay for it.
    QCoreApplication::processEvents();
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + list->viewport()->height();
        // Wraps to the top instead of letting setValue() clamp: at the maximum the bar would stop
        // moving and each step would repaint the same rows. With a height of 700 and a maximum of
        // 3000, the values run 0, 700, up to 2800, then 0 again.
        if (next > bar->maximum()) next = 0;
        bar->setValue(next);
        list->viewport()->repaint();
    }
    delete list;
}
BENCHMARK(InboxScrollStep)->Unit(benchmark::kMillisecond);

QList<ClientChatMessage> longChat() {
    QList<ClientChatMessage> out;
    const QDateTime base(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < 2000; ++i) {
        // One message in ten is long, 288 characters. Multiples of ten are even, so the long ones
        // all fall on messages without a name.
        const QString text = i % 10 == 0 ? QStringLiteral("A longer message that wraps over several lines. ").repeated(6)
                                         : QStringLiteral("Message %1").arg(i);
        out.push_back(ClientChatMessage{QString::number(i), i % 2 ? QStringLiteral("Maya") : QString(), i % 2 == 1, text,
                                        base.addSecs(-(2000 - i) * 3600), std::nullopt});
    }
    return out;
}

void ChatOpenAtTheBottom(benchmark::State& state) {
    const QList<ClientChatMessage> messages = longChat();
    const QDateTime now(QDate(2026, 5, 4), QTime(13, 0), Qt::UTC);
    const QLocale locale(QStringLiteral("en_US"));
    for (auto _ : state) {
        auto* list = new ChatMessageList(g_window);
        list->setGeometry(0, 0, 700, 700);
        list->show();
        // chatLines() runs inside the timed loop on purpose of the count: opening includes
        // building the lines as well as laying them out.
        list->setLines(messages, chatLines(english(), messages, QStringLiteral("Acme"), now, locale));
        list->scrollToBottomNow();
        list->viewport()->repaint();
        // Destroying the list is no part of opening a chat, yet it must happen in each iteration,
        // or the lists would pile up in the window.
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}
BENCHMARK(ChatOpenAtTheBottom)->Unit(benchmark::kMillisecond);

void ChatScrollStep(benchmark::State& state) {
    const QList<ClientChatMessage> messages = longChat();
    const QDateTime now(QDate(2026, 5, 4), QTime(13, 0), Qt::UTC);
    auto* list = new ChatMessageList(g_window);
    list->setGeometry(0, 0, 700, 700);
    list->show();
    list->setLines(messages, chatLines(english(), messages, QStringLiteral("Acme"), now, QLocale(QStringLiteral("en_US"))));
    list->scrollToBottomNow();
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() - list->viewport()->height();
        // Pages upwards and jumps back to the bottom once a full page no longer fits: from 500
        // with a height of 700, next is -200, so the maximum is used.
        if (next < 0) next = bar->maximum();
        bar->setValue(next);
        list->viewport()->repaint();
    }
    delete list;
}
BENCHMARK(ChatScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1000, 760}, g_window);
}
