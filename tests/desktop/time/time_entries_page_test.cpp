// The time entries page's rules (the page after a deletion, the non-billable tiles) and the entry dialog:
// the start it keeps, the seconds it sends, and the message of a failed save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/time/desk_log_time_page.h"
#include "desktop/pages/time/desk_time_entries_page.h"
#include "desktop/pages/time/time_entry_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

TimeEntryRow entryOf(int seconds, std::optional<QString> createdAt) {
    return TimeEntryRow({.id = "e1", .taskId = "t1", .taskName = "Copy", .projectId = "p1", .projectName = "Website",
                         .userId = "u1", .userName = "Ada", .seconds = seconds, .createdAt = std::move(createdAt)});
}

TEST(TimeEntriesRulesTest, PagesStepBackAndTilesStayAtZero) {
    EXPECT_EQ(timeEntriesPageAfterDelete(3, true), 2);
    EXPECT_EQ(timeEntriesPageAfterDelete(1, true), 1);
    EXPECT_EQ(timeEntriesPageAfterDelete(3, false), 3);
    EXPECT_EQ(timeEntriesNonBillable(3600, 1200), 2400);
    EXPECT_EQ(timeEntriesNonBillable(600, 900), 0);  // the service's figures out of step
}

TEST(TimeEntriesRulesTest, TheDialogKeepsTheStoredStartAndSeconds) {
    EXPECT_EQ(timeEntryStart(entryOf(60, std::nullopt)), std::nullopt);
    EXPECT_EQ(timeEntryStart(entryOf(60, QString("not a time"))), std::nullopt);
    EXPECT_EQ(timeEntryStart(entryOf(60, QString("2026-01-14T13:05:40Z"))),
              QDateTime(QDate(2026, 1, 14), QTime(13, 5, 40), Qt::UTC).toLocalTime());
    const struct {
        int stored;
        const char* hours;
        const char* minutes;
        qint64 sent;
    } cases[] = {
        {5445, "1", "30", 5445},   // unchanged fields keep the stored 15 seconds
        {59, "0", "0", 59},        // under a minute stays what it was (and is then refused)
        {5445, "1", "31", 5460},   // a change counts whole minutes
        {5400, "", "90", 5400},    // an empty field counts 0
        {5400, "2", "-30", 5400},
        {5400, "0", "-5", -300},
        {5400, " 1 ", "x", 3600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeEntrySeconds(entryOf(c.stored, std::nullopt), c.hours, c.minutes), c.sent)
            << c.stored << " " << c.hours << ":" << c.minutes;
}

class DialogAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"});
    }
};

class TimeEntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("PUT", "/api/v1/task-time-log/entries/e1", [this](const HttpRequest& request) {
            bodies.append(request.body.value_or(QByteArray()));
            return refuse ? FakeReply::json(200, R"({"done": false, "message": "The entry is locked"})")
                          : FakeReply::json(200, R"({"done": true, "body": null})");
        });
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<DialogAuth>(); }));
        container = std::make_unique<Container>(std::move(options));
    }
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            container->flush();
        }
    }

    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    QList<QByteArray> bodies;
    bool refuse = false;
    std::unique_ptr<Container> container;
};

TEST_F(TimeEntryDialogTest, ADescriptionEditSendsTheStoredStartAndSeconds) {
    TlNoticeHost window(new TimeEntryDialog(*container, entryOf(5445, QString("2026-01-14T13:05:40Z"))));
    auto* dialog = window.findChild<TimeEntryDialog*>();
    window.QWidget::show();
    dialog->note()->setText(QStringLiteral("  Pairing "));
    dialog->save();
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !bodies.isEmpty(); }));
    const QJsonObject body = QJsonDocument::fromJson(bodies.first()).object();
    EXPECT_EQ(body.value("seconds_spent").toInt(), 5445);
    EXPECT_EQ(body.value("formatted_start").toString().left(19), "2026-01-14T13:05:40");
    EXPECT_EQ(body.value("description").toString(), "Pairing");
    EXPECT_EQ(body.value("id").toString(), "t1");
}

TEST_F(TimeEntryDialogTest, WithoutAStartNothingIsSentAndAFailureShowsItsMessage) {
    TlNoticeHost window(new TimeEntryDialog(*container, entryOf(3600, std::nullopt)));
    auto* dialog = window.findChild<TimeEntryDialog*>();
    window.QWidget::show();
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    dialog->save();
    settle();
    EXPECT_TRUE(bodies.isEmpty());

    dialog->setStart(QDateTime(QDate(2026, 1, 14), QTime(10, 0)));
    dialog->minutes()->setText(QStringLiteral("-61"));
    dialog->hours()->setText(QStringLiteral("1"));
    dialog->save();
    EXPECT_EQ(dialog->error()->text(), "Enter some time");
    EXPECT_TRUE(bodies.isEmpty());

    refuse = true;
    dialog->minutes()->setText(QStringLiteral("0"));
    dialog->save();
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !bodies.isEmpty() && dialog->saveButton()->isEnabled(); }));
    EXPECT_EQ(dialog->error()->text(), "The entry is locked");
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

TEST(LogTimeRulesTest, TheFormCountsClampedAmountsAndRanges) {
    using M = LogInputMode;
    EXPECT_EQ(logTimeMinutes(M::duration, "99", "99", {}, {}), 24 * 60 + 59);
    EXPECT_EQ(logTimeMinutes(M::duration, "0", "0", {}, {}), 0);
    EXPECT_EQ(logTimeMinutes(M::duration, "", "x", {}, {}), 0);
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(22, 0), QTime(23, 30)), 90);
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(9, 0), QTime(8, 30)), 0);
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(9, 0), std::nullopt), 0);
}

TEST(LogTimeRulesTest, ADurationEndsNowTodayAndAtTheEndOfAnEarlierDay) {
    const QDate today(2026, 1, 15);
    const QDateTime now(today, QTime(15, 0, 20));
    // "2h" today at 15:00 starts at 13:00, not in the future.
    EXPECT_EQ(logTimeStart(LogInputMode::duration, today, 120, {}, now), QDateTime(today, QTime(13, 0)));
    EXPECT_EQ(logTimeStart(LogInputMode::duration, today.addDays(-1), 120, {}, now),
              QDateTime(today.addDays(-1), QTime(22, 0)));
    EXPECT_EQ(logTimeStart(LogInputMode::timeRange, today, 90, QTime(9, 15), now), QDateTime(today, QTime(9, 15)));
    // Longer than the day so far: it would begin yesterday (the page refuses it).
    EXPECT_LT(logTimeStart(LogInputMode::duration, today, 16 * 60, {}, now).date(), today);
}

}  // namespace
}  // namespace tallowen
