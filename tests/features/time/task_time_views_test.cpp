// The log sheet's starting span and its arithmetic, and the task time hero against the estimate.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_progress.h"
#include "features/auth/application/auth_controller.h"
#include "features/time/presentation/task_time_views.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Completes without suspending, so the sheet and the task view get a user with no request for a
// session. The id u1 is also the user_id in the log of the hero test.
class TaskTimeAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"});
    }
};

class TaskTimeViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The reply is put together when the request arrives, so a test may fill logs after SetUp,
        // as long as it does so before the view loads. Left empty, it gives an empty array.
        transport->on("GET", "/api/v1/task-time-log/task/t1", [this](const HttpRequest&) {
            return FakeReply::json(200, "{\"done\": true, \"body\": {\"logs\": [" + logs + "], \"subtasks_total_time_spent\": 0}}");
        });
        // The estimate is 1 hour and 0 minutes, the 60 minutes the hero measures against.
        transport->on("GET", "/api/v1/tasks/info",
                      FakeReply::json(200, R"({"done": true, "body": {"task": {"id": "t1", "name": "Copy",
                                                "project_id": "p1", "total_hours": 1, "total_minutes": 0}}})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<TaskTimeAuth>(); }));
        container = std::make_unique<Container>(std::move(options));
    }
    // Pending work runs while the container still exists; the clock and the transport it uses are
    // members and outlive it.
    void TearDown() override {
        settle();
        container.reset();
    }
    // Several rounds are needed because handling an event can mark providers for a flush, and a
    // flush can post further events.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            if (container) container->flush();
        }
    }

    // Must stay ahead of clock: members are initialised in this order, and the clock turns 10:52
    // local time into UTC, which is 09:52 in Berlin in January.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(10, 52), Qt::LocalTime).toUTC()};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    // JSON objects without the surrounding brackets, separated by commas if there are several.
    QByteArray logs;
    std::unique_ptr<Container> container;
};

// The end is rounded down to a quarter and the start lies one hour before it: 10:52 gives 9:45 to
// 10:45, while 10:45 is already a quarter and stays.
TEST_F(TaskTimeViewsTest, TheSheetProposesTheLastHourToTheCurrentQuarter) {
    const QDate today(2026, 1, 15);
    EXPECT_EQ(logSheetStart(QDateTime(today, QTime(10, 52))), (LogSheetSpan{today, {9, 45}, {10, 45}}));
    EXPECT_EQ(logSheetStart(QDateTime(today, QTime(10, 45))), (LogSheetSpan{today, {9, 45}, {10, 45}}));
    // Past midnight the hour began yesterday.
    EXPECT_EQ(logSheetStart(QDateTime(today, QTime(0, 20))), (LogSheetSpan{today.addDays(-1), {23, 15}, {0, 15}}));

    // With no further value given, the sheet opens on the fake clock's 10:52, hence one hour
    // within the same day.
    LogTimeSheet sheet(*container, {"p1", "t1"}, std::nullopt);
    EXPECT_EQ(sheet.durationText(), "1h");
    EXPECT_FALSE(sheet.endsNextDay());
    sheet.setSpan({today.addDays(-1), {23, 15}, {0, 15}});
    EXPECT_TRUE(sheet.endsNextDay());
    // The span's day is the day of the start, so an end of 0:15 falls on the day after it.
    EXPECT_EQ(sheet.startAndEnd().second, QDateTime(today, QTime(0, 15)));
    // Equal times make a whole day, which can still be saved.
    sheet.setSpan({today, {9, 0}, {9, 0}});
    EXPECT_EQ(sheet.durationText(), "24h");
    EXPECT_TRUE(sheet.endsNextDay());
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    // An end before the start belongs to the next day: 7 hours to midnight and 9 after it make 16.
    sheet.setSpan({today, {17, 0}, {9, 0}});
    EXPECT_EQ(sheet.durationText(), "16h");
    // Steps wrap around midnight and keep minutes off the quarter-hour.
    sheet.setSpan({today, {23, 50}, {10, 52}});
    // 23:50 becomes 0:05 and 10:52 becomes 11:07; the day does not move with the wrapped start.
    sheet.stepFrom(15);
    sheet.stepTo(15);
    EXPECT_EQ(sheet.span().from, (TimeOfDay{0, 5}));
    EXPECT_EQ(sheet.span().to, (TimeOfDay{11, 7}));
    EXPECT_EQ(sheet.span().day, today);
}

// The 40 seconds are cut from the start before the 90 minutes are added, so 14:05:40 shows as
// 14:05 to 15:35 and the length stays exactly 5400 seconds.
TEST_F(TaskTimeViewsTest, EditingShowsTheLogWithoutSeconds) {
    const TimeLog log({.id = "l1", .createdAt = QDateTime(QDate(2026, 1, 14), QTime(14, 5, 40)), .timeSpent = 5400});
    const LogSheetSpan span = logSheetFor(log);
    EXPECT_EQ(span, (LogSheetSpan{QDate(2026, 1, 14), {14, 5}, {15, 35}}));
    const auto [start, end] = TimeMath::span(span.day, span.from, span.to);
    EXPECT_EQ(start.secsTo(end), 5400);
    EXPECT_EQ(start.time(), QTime(14, 5));
}

// 4800 seconds are 80 minutes against 60, so the label reports 20m over while the ring stops at
// 1.0 instead of showing 1.33.
TEST_F(TaskTimeViewsTest, TheHeroTurnsRedOverTheEstimate) {
    logs = R"({"id": "l1", "created_at": "2026-01-15T08:00:00Z", "time_spent": 4800, "user_id": "u1", "user_name": "Ada"})";
    auto window = std::make_unique<TlNoticeHost>(new TaskTimeLog(*container, {"p1", "t1"}));
    window->resize(680, 700);
    window->QWidget::show();
    TlProgressRing* ring = nullptr;
    // The ring is looked up again in each round because it does not exist until the replies are
    // in; the assertion also keeps a null ring from being read below.
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        ring = window->findChild<TlProgressRing*>();
        return ring && ring->isVisible();
    }));
    EXPECT_DOUBLE_EQ(ring->value(), 1.0);
    bool found = false;
    for (TlLabel* label : window->findChildren<TlLabel*>())
        if (label->text() == QString::fromUtf8("of 1h estimate · 20m over")) found = true;
    EXPECT_TRUE(found);
    // The view holds on to the container it was given, so it has to go before TearDown resets
    // that.
    window.reset();
}

}  // namespace
}  // namespace tallowen
