// Recurring schedules: reading the service's record, the body of a save, and the two requests.
#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/tasks/data/recurring_schedule.h"
#include "features/tasks/data/tasks_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

using namespace tallowen;

namespace {
namespace recurring_cases {

// The parsed document is held in a local so that it outlives the call to fromJson, which reads
// from its root. Errors from parsing or reading pass through to the caller, and the EXPECT_THROW
// checks below depend on that.
RecurringSchedule readSchedule(const char* json) {
    const JsonDocument document = JsonDocument::parse(QByteArray(json));
    return RecurringSchedule::fromJson(document.root());
}

}  // namespace recurring_cases
}  // namespace

// Reading forgives most bad values by falling back to the field's default, but it throws for a
// wrong kind in target_status_id or days_of_week. Both halves matter: a saved record with an odd
// interval must still open.
TEST(RecurringScheduleTest, ReadsLenientlyWithDefaults) {
    using recurring_cases::readSchedule;
    // An object without keys and a null root both give the default schedule, so a caller needs no
    // separate case for a task whose schedule was never filled in.
    EXPECT_EQ(readSchedule("{}"), RecurringSchedule());
    EXPECT_EQ(readSchedule("null"), RecurringSchedule());
    const RecurringSchedule empty = readSchedule("{}");
    // The defaults are also spelled out one by one, because the two comparisons above would still
    // hold if a default changed on both sides.
    EXPECT_EQ(empty->type, RepeatType::daily);
    EXPECT_EQ(empty->mode, RecurringMode::createTask);
    EXPECT_TRUE(empty->daysOfWeek.isEmpty());
    EXPECT_EQ(empty->intervalDays, 1);

    // Numbers may arrive as text or with a fraction. "3" is read as 3 and 2.9 is cut to 2, while
    // "three" and "x" are no numbers and leave the defaults, 1 for the interval and none for the
    // date.
    const RecurringSchedule read = readSchedule(
        R"({"schedule_type": "every_x_days", "recurring_mode": "change_status", "target_status_id": "s9",
            "days_of_week": [1, "2", 3.0, null, 4.7], "interval_days": "3", "interval_weeks": "three",
            "interval_months": 2.9, "date_of_month": "x", "week_of_month": "5", "day_of_month": 2})");
    EXPECT_EQ(read->type, RepeatType::everyXDays);
    EXPECT_EQ(read->mode, RecurringMode::changeStatus);
    EXPECT_EQ(read->targetStatusId, QStringLiteral("s9"));
    // The list is stricter than the single numbers: the text "2" and the null are dropped instead
    // of converted, 3.0 counts as 3 and 4.7 is cut to 4. Five elements therefore leave three.
    EXPECT_EQ(read->daysOfWeek, QList<int>({1, 3, 4}));
    EXPECT_EQ(read->intervalDays, 3);
    EXPECT_EQ(read->intervalWeeks, 1);
    EXPECT_EQ(read->intervalMonths, 2);
    EXPECT_EQ(read->dateOfMonth, std::nullopt);
    EXPECT_EQ(read->weekOfMonth, 5);
    // The weekday travels under the key day_of_month, next to date_of_month, which holds the date.
    // Mixing up the two keys would turn a weekday into a day of the month.
    EXPECT_EQ(read->dayOfWeek, 2);

    // Texts are matched exactly; wrong kinds of the two strict keys fail the reading.
    EXPECT_EQ(readSchedule(R"({"schedule_type": "EVERY_X_DAYS", "recurring_mode": 3})")->type, RepeatType::daily);
    // These two keys have no fallback. A number as the status id or a text in place of the list of
    // days throws, whereas the number given as recurring_mode just above is accepted.
    EXPECT_THROW(readSchedule(R"({"target_status_id": 5})"), JsonError);
    EXPECT_THROW(readSchedule(R"({"days_of_week": "1,2"})"), JsonError);
}

// Bodies are compared as bytes, so the order of the keys, an unwanted extra key and a missing null
// each make a case fail.
TEST(RecurringScheduleTest, BodyCarriesOnlyTheKeysOfItsType) {
    // Every edited case starts from the default schedule, so only the fields named in the edit
    // differ from it.
    const auto with = [](auto edit) { return RecurringSchedule().copyWith(edit); };
    struct Case {
        const char* name;
        RecurringSchedule schedule;
        const char* body;
    };
    // The same four keys open each body, and target_status_id is null unless the mode is
    // change_status. What follows depends on the type alone. A monthly schedule sends its date if
    // it has one, otherwise its week with the weekday (0 if unset), and with neither it sends date
    // 1.
    const Case cases[] = {
        {"daily", RecurringSchedule(),
         R"({"id":"t1","schedule_type":"daily","recurring_mode":"create_task","target_status_id":null})"},
        {"create mode drops the target status", with([](auto& f) { f.targetStatusId = "s1"; f.type = RepeatType::yearly; }),
         R"({"id":"t1","schedule_type":"yearly","recurring_mode":"create_task","target_status_id":null})"},
        {"weekly with its days, nothing else",
         with([](auto& f) { f.type = RepeatType::weekly; f.mode = RecurringMode::changeStatus; f.targetStatusId = "s2";
                            // The interval and the date are set on purpose although a weekly
                            // schedule has no use for them: they must not show up in the body.
                            f.daysOfWeek = {1, 5}; f.intervalDays = 4; f.dateOfMonth = 3; }),
         R"({"id":"t1","schedule_type":"weekly","recurring_mode":"change_status","target_status_id":"s2","days_of_week":[1,5]})"},
        {"monthly on a date wins over a week", with([](auto& f) { f.type = RepeatType::monthly; f.dateOfMonth = 15; f.weekOfMonth = 2; }),
         R"({"id":"t1","schedule_type":"monthly","recurring_mode":"create_task","target_status_id":null,"date_of_month":15})"},
        {"monthly on the last week, no weekday", with([](auto& f) { f.type = RepeatType::monthly; f.weekOfMonth = 5; }),
         R"({"id":"t1","schedule_type":"monthly","recurring_mode":"create_task","target_status_id":null,"week_of_month":5,"day_of_month":0})"},
        {"monthly with neither", with([](auto& f) { f.type = RepeatType::monthly; f.dayOfWeek = 3; }),
         R"({"id":"t1","schedule_type":"monthly","recurring_mode":"create_task","target_status_id":null,"date_of_month":1})"},
        {"every x days", with([](auto& f) { f.type = RepeatType::everyXDays; f.intervalDays = 3; f.intervalWeeks = 9; }),
         R"({"id":"t1","schedule_type":"every_x_days","recurring_mode":"create_task","target_status_id":null,"interval_days":3})"},
        {"every x weeks", with([](auto& f) { f.type = RepeatType::everyXWeeks; f.intervalWeeks = 2; }),
         R"({"id":"t1","schedule_type":"every_x_weeks","recurring_mode":"create_task","target_status_id":null,"interval_weeks":2})"},
        {"every x months", with([](auto& f) { f.type = RepeatType::everyXMonths; f.intervalMonths = 6; }),
         R"({"id":"t1","schedule_type":"every_x_months","recurring_mode":"create_task","target_status_id":null,"interval_months":6})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.schedule.toBody(QStringLiteral("t1")).toBytes(), QByteArray(c.body));
    }
}

// Both requests run through the API object with scripted replies, so the paths, the unwrapping of
// the reply's body and the bytes sent are covered together.
TEST(RecurringScheduleTest, LoadsAndSavesOverRest) {
    auto transport = std::make_shared<test::FakeTransport>();
    Container container(test::scriptedScope(transport));
    const auto api = container.read(tasksApiProvider);
    transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t1"})"));
    transport->on("GET", "/api/v1/task-recurring/r1", test::FakeReply::json(200, R"({"done": true, "body": {}})"));
    // An empty body inside the reply reads as the default schedule and is no error.
    EXPECT_EQ(test::waitFor(api->recurringSchedule(QStringLiteral("r1"))), RecurringSchedule());
    transport->on("GET", "/api/v1/task-recurring/r2",
                  test::FakeReply::json(200, R"({"done": true, "body": {"schedule_type": "weekly"}})"));
    EXPECT_EQ(test::waitFor(api->recurringSchedule(QStringLiteral("r2")))->type, RepeatType::weekly);

    transport->on("PUT", "/api/v1/task-recurring/r2", test::FakeReply::json(200, R"({"done": true, "body": {}})"));
    // Day 0 is a real entry of the list and must reach the body as [0], not be taken for an unset
    // value.
    const RecurringSchedule weekly = RecurringSchedule().copyWith([](auto& f) { f.type = RepeatType::weekly; f.daysOfWeek = {0}; });
    // The schedule's id goes into the path and the task's id into the body. Distinct values, r2
    // and t7, would reveal a swap.
    test::waitFor(api->saveRecurringSchedule(QStringLiteral("r2"), QStringLiteral("t7"), weekly));
    const HttpRequest& sent = transport->requests().last();
    EXPECT_EQ(sent.method, QByteArray("PUT"));
    EXPECT_EQ(sent.pathOnly(), QStringLiteral("/api/v1/task-recurring/r2"));
    EXPECT_EQ(*sent.body,
              QByteArray(R"({"id":"t7","schedule_type":"weekly","recurring_mode":"create_task","target_status_id":null,"days_of_week":[0]})"));
}
