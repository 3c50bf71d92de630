// The inbox's rules without widgets: rows of each segment, the search, totals, what the right side shows,
// the row times and a chat's day lines across the change to summer time, the composer's texts and the
// start-chat checks.
#include "desktop/pages/inbox/inbox_rules.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <ctime>

#include "l10n/gen/app_localizations.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

const AppLocalizations& inboxEnglish() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

QDateTime inboxAt(int day, int hour) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0), Qt::UTC); }

InboxConversation inboxConversation(const char* id, std::optional<QDateTime> at, int unread = 0,
                                    std::optional<QString> author = std::nullopt,
                                    std::optional<QString> preview = std::nullopt) {
    return InboxConversation({.id = id, .name = QStringLiteral("Project ") + id, .lastAt = at, .authorName = author,
                              .lastPreview = preview, .unreadCount = unread});
}

ClientChat inboxChat(const char* id, std::optional<QDateTime> at, int unread = 0, const char* name = "Client") {
    return ClientChat{id, QStringLiteral("k-") + id, name, std::nullopt, at, unread};
}

QStringList idsOf(const QList<InboxRow>& rows) {
    QStringList ids;
    for (const InboxRow& row : rows) ids << row.id;
    return ids;
}

TEST(InboxRules, SegmentsLatestFirstUntimedLastTiesStable) {
    const QList<InboxConversation> conversations = {inboxConversation("p1", inboxAt(3, 9)),
                                                    inboxConversation("p2", std::nullopt),
                                                    inboxConversation("p3", inboxAt(5, 9))};
    const QList<ClientChat> chats = inboxSortedChats({inboxChat("c1", std::nullopt), inboxChat("c2", inboxAt(4, 9)),
                                                      inboxChat("c3", inboxAt(4, 9)), inboxChat("c4", inboxAt(6, 9))});
    EXPECT_EQ(idsOf(inboxRows(InboxTab::clients, conversations, chats)), QStringList({"c4", "c2", "c3", "c1"}));
    // Projects keep the service's order.
    EXPECT_EQ(idsOf(inboxRows(InboxTab::projects, conversations, chats)), QStringList({"p1", "p2", "p3"}));
    EXPECT_EQ(idsOf(inboxRows(InboxTab::all, conversations, chats)),
              QStringList({"c4", "p3", "c2", "c3", "p1", "p2", "c1"}));
}

TEST(InboxRules, SubtitlesSearchAndTotals) {
    const QList<InboxConversation> conversations = {
        inboxConversation("p1", std::nullopt, 60, QStringLiteral("Ann"), QStringLiteral("Budget  sheet")),
        inboxConversation("p2", std::nullopt, 39, std::nullopt, QStringLiteral("Only preview")),
        inboxConversation("p3", std::nullopt)};
    QList<ClientChat> chats = {inboxChat("c1", std::nullopt, 1, "ÄRZTE Haus")};
    chats[0].lastMessage = QStringLiteral("See you");
    const QList<InboxRow> rows = inboxRows(InboxTab::all, conversations, chats);
    EXPECT_EQ(rows[0].subtitle, "Ann: Budget  sheet");
    EXPECT_EQ(rows[1].subtitle, "Only preview");
    EXPECT_EQ(rows[2].subtitle, "");
    EXPECT_EQ(rows[3].subtitle, "See you");

    const struct {
        const char* search;
        QStringList ids;
    } table[] = {
        {"", {"p1", "p2", "p3", "c1"}},
        {"BUDGET", {"p1"}},
        {"ärzte", {"c1"}},
        {"project p", {"p1", "p2", "p3"}},
        {"  ", {"p1"}},        // only spaces is a search of its own, not trimmed
        {"ann", {}},           // the author is no part of the preview
        {"see y", {"c1"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.search);
        EXPECT_EQ(idsOf(inboxSearch(rows, QString::fromUtf8(row.search))), row.ids);
    }

    const InboxTotals totals = inboxTotals(conversations, chats);
    EXPECT_EQ(totals.projects, 99);
    EXPECT_EQ(totals.clients, 1);
    EXPECT_EQ(totals.all, 100);
    EXPECT_EQ(inboxCountText(99), "99");
    EXPECT_EQ(inboxCountText(100), "99+");
    EXPECT_EQ(inboxCountText(0), "0");
}

TEST(InboxRules, TheRightSideKeepsItsChoiceAndFallsBackToTheFirstRow) {
    const QList<InboxConversation> conversations = {inboxConversation("p1", inboxAt(3, 9))};
    const QList<ClientChat> chats = {inboxChat("c1", inboxAt(5, 9))};
    const QList<InboxRow> all = inboxRows(InboxTab::all, conversations, chats);
    // No choice: the latest conversation of the segment, even when a search hides it.
    ASSERT_TRUE(std::holds_alternative<ClientChat>(inboxShown({}, {}, all, conversations, chats)));
    EXPECT_EQ(std::get<ClientChat>(inboxShown({}, {}, all, conversations, chats)).id, "c1");
    const InboxShown projects = inboxShown({}, {}, inboxRows(InboxTab::projects, conversations, chats), conversations, chats);
    ASSERT_TRUE(std::holds_alternative<InboxProjectRef>(projects));
    EXPECT_EQ(std::get<InboxProjectRef>(projects).name, "Project p1");
    // A chosen project is shown even when it is in no list.
    const InboxProjectRef elsewhere{std::nullopt, "p9", "Elsewhere"};
    EXPECT_EQ(std::get<InboxProjectRef>(inboxShown({}, elsewhere, all, conversations, chats)), elsewhere);
    EXPECT_EQ(std::get<ClientChat>(inboxShown(chats[0], std::nullopt, {}, {}, {})).id, "c1");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(inboxShown({}, {}, {}, conversations, chats)));
}

class InboxTimes : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override {
        if (m_oldTz.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_oldTz);
        tzset();
    }
    QByteArray m_oldTz;
};

TEST_F(InboxTimes, RowTimesAcrossTheChangeToSummerTime) {
    const QLocale locale(QStringLiteral("en_US"));
    // 29 March 2026 has 23 hours in Berlin: now minus 24 hours is still the 28th.
    const QDateTime now(QDate(2026, 3, 30), QTime(0, 30));
    EXPECT_EQ(inboxRowTime(inboxEnglish(), QDateTime(QDate(2026, 3, 30), QTime(0, 5)), now, locale), "00:05");
    EXPECT_EQ(inboxRowTime(inboxEnglish(), QDateTime(QDate(2026, 3, 29), QTime(0, 10)), now, locale), "Yesterday");
    EXPECT_EQ(inboxRowTime(inboxEnglish(), QDateTime(QDate(2026, 3, 28), QTime(23, 50)), now, locale), "Mar 28");
    EXPECT_EQ(inboxRowTime(inboxEnglish(), std::nullopt, now, locale), "");
}

// The computer's zone decides the texts, as it decides "today" on every screen.
TEST_F(InboxTimes, RowAndChatTimesFollowTheComputersTimeZone) {
    const QLocale locale(QStringLiteral("en_US"));
    const QDateTime at(QDate(2026, 3, 30), QTime(9, 30), Qt::UTC);
    const QDateTime now(QDate(2026, 3, 30), QTime(10, 30), Qt::UTC);
    const struct {
        const char* zone;
        const char* row;
        const char* dayLine;
    } table[] = {
        {"Europe/Berlin", "11:30", "Today"},
        {"UTC", "09:30", "Today"},
        {"Pacific/Kiritimati", "Yesterday", "Yesterday"},  // 23:30 on the 30th, now past midnight
        {"America/Los_Angeles", "02:30", "Today"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.zone);
        test::ScopedTimeZone zone(row.zone);
        EXPECT_EQ(inboxRowTime(inboxEnglish(), at, now, locale), row.row);
        const QList<ClientChatMessage> messages = {
            ClientChatMessage{QString(), QString(), true, QStringLiteral("x"), at, std::nullopt}};
        const QList<ChatLine> lines = chatLines(inboxEnglish(), messages, QStringLiteral("Acme"), now, locale);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].label, row.dayLine);
        EXPECT_EQ(lines[1].time, QString::fromLatin1(row.row).contains(u':') ? QString::fromLatin1(row.row)
                                                                             : QStringLiteral("23:30"));
    }
}

TEST_F(InboxTimes, DayLinesAroundUntimedMessagesAndTheClockChange) {
    const QLocale locale(QStringLiteral("en_US"));
    const QDateTime now(QDate(2026, 3, 30), QTime(0, 30));
    auto message = [](std::optional<QDateTime> at, bool client, const char* sender = "") {
        return ClientChatMessage{QString(), QString::fromUtf8(sender), client, QStringLiteral("x"), at, std::nullopt};
    };
    const QList<ClientChatMessage> messages = {
        message(QDateTime(QDate(2026, 3, 28), QTime(10, 0)), true, "Maya"),
        message(QDateTime(QDate(2026, 3, 29), QTime(0, 10)), false),
        message(std::nullopt, true),
        message(QDateTime(QDate(2026, 3, 29), QTime(22, 0)), true),
        message(QDateTime(QDate(2026, 3, 30), QTime(0, 1)), false),
    };
    const QList<ChatLine> lines = chatLines(inboxEnglish(), messages, QStringLiteral("Acme"), now, locale);
    QStringList shape;
    for (const ChatLine& line : lines) shape << (line.dayLine ? line.label : QString::number(line.message));
    // One line for the 29th although an untimed message stands between its two messages.
    EXPECT_EQ(shape, QStringList({"Mar 28, 2026", "0", "Yesterday", "1", "2", "3", "Today", "4"}));
    EXPECT_EQ(lines[1].sender, "Maya");
    EXPECT_EQ(lines[4].sender, "Acme");  // a client message without a sender name
    EXPECT_TRUE(lines[3].mine);
    EXPECT_TRUE(lines[3].sender.isEmpty());
    EXPECT_EQ(lines[4].time, "");
    EXPECT_EQ(lines[3].time, "00:10");
}

TEST(ChatComposerTexts, PlainReplyAndWhatASendLeaves) {
    const QString long600 = QString(600, u'a');
    EXPECT_EQ(chatPlainText(long600), QString(499, u'a') + QChar(0x2026));
    EXPECT_EQ(chatPlainText(QString(500, u'b')).size(), 500);
    EXPECT_EQ(chatPlainText("  \n "), "");
    // The quote goes before the draft.
    EXPECT_EQ(chatReplyText(long600, QStringLiteral("my draft")),
              QStringLiteral("> ") + QString(499, u'a') + QChar(0x2026) + QStringLiteral("\n\nmy draft"));
    EXPECT_EQ(chatReplyText(QStringLiteral(" hi "), QString()), "> hi\n\n");

    const struct {
        const char* current;
        const char* sent;
        const char* left;
    } table[] = {
        {"hello", "hello", ""},
        {"hello and more", "hello", "and more"},
        {"hello\n\nnext line", "hello", "next line"},
        {"", "hello", ""},
        {"rewritten", "hello", "rewritten"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.current);
        EXPECT_EQ(chatAfterSend(QString::fromUtf8(row.current), QString::fromUtf8(row.sent)), QString::fromUtf8(row.left));
    }
}

TEST(StartChatChecks, SubjectAndMessageLengths) {
    const struct {
        QString subject;
        ChatFieldProblem problem;
    } subjects[] = {
        {"", ChatFieldProblem::required},   {"   ", ChatFieldProblem::required},
        {"ab", ChatFieldProblem::tooShort}, {" ab ", ChatFieldProblem::tooShort},
        {"abc", ChatFieldProblem::none},    {QString(100, u'x'), ChatFieldProblem::none},
        {QString(101, u'x'), ChatFieldProblem::tooLong},
    };
    for (const auto& row : subjects) {
        SCOPED_TRACE(row.subject.size());
        EXPECT_EQ(chatSubjectProblem(row.subject), row.problem);
    }
    EXPECT_EQ(chatMessageProblem(" \n"), ChatFieldProblem::required);
    EXPECT_EQ(chatMessageProblem(QString(1000, u'x')), ChatFieldProblem::none);
    EXPECT_EQ(chatMessageProblem(QString(1001, u'x')), ChatFieldProblem::tooLong);
}

}  // namespace
}  // namespace tallowen
