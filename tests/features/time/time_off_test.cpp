// Time off: the entry's reader and writer, `covers`, the day texts and TimeOffApi's golden requests.
#include "features/time/data/time_off.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/utils/errors.h"
#include "tests/features/tasks/json_cases.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The document ends with this function, so the entry must hold its own values. A reader's
// exception passes straight through to the caller, where the checks for bad input catch it.
TimeOffEntry readEntry(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return TimeOffEntry::fromJson(doc.root());
}

TEST(TimeOffTest, ReadsTheEntry) {
    // The required fields without their braces, so that each case below can append its own
    // optional fields and close the object itself.
    const char* dates = R"("id": "o1", "team_member_id": "m1", "start_date": "2026-03-03T00:00:00Z",
        "end_date": "2026-03-05T00:00:00Z")";
    const TimeOffEntry plain = readEntry((std::string("{") + dates + "}").c_str());
    EXPECT_TRUE(plain->isFullDay);  // missing: a full day
    EXPECT_EQ(plain->hoursOff, std::nullopt);
    EXPECT_EQ(plain->type, std::nullopt);
    // The absent hours and type must survive writing and reading as absent, not come back as 0 or
    // as some default type.
    EXPECT_EQ(test::roundTrip(plain), plain);

    // Optional fields never make the read fail. Hours may be a number or numeric text, other text
    // gives none, an unknown or numeric type gives none, and a null is_full_day counts as a full
    // day, just like a missing one.
    const struct {
        const char* extra;
        std::optional<double> hours;
        std::optional<TimeOffType> type;
        bool fullDay;
    } cases[] = {
        {R"("hours_off": "3.5", "type": "sick", "is_full_day": false)", 3.5, TimeOffType::sick, false},
        {R"("hours_off": "a few", "type": "holiday", "is_full_day": null)", std::nullopt, std::nullopt, true},
        {R"("hours_off": 2, "type": 1)", 2.0, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const TimeOffEntry entry = readEntry((std::string("{") + dates + ", " + c.extra + "}").c_str());
        EXPECT_EQ(entry->hoursOff, c.hours) << c.extra;
        EXPECT_EQ(entry->type, c.type) << c.extra;
        EXPECT_EQ(entry->isFullDay, c.fullDay) << c.extra;
    }
    // The required fields are strict, unlike the optional ones: a missing team_member_id or a
    // start date in another format is an error, since no default could stand in for them.
    for (const char* bad :
         {R"({"id": "o", "start_date": "2026-03-03", "end_date": "2026-03-05"})",
          R"({"id": "o", "team_member_id": "m", "start_date": "3.3.2026", "end_date": "2026-03-05"})"}) {
        EXPECT_TRUE(test::readError([&] { readEntry(bad); })) << bad;
    }
}

TEST(TimeOffTest, CoversBothEndsWhateverTheTimeOfDay) {
    const auto local = [](int day, int hour) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::LocalTime);
    };
    // The entry starts at 17:00 and ends at 08:00 on purpose. Comparing moments would leave out
    // midnight on the 3rd and 23:00 on the 5th, yet both days are covered, so only the dates may
    // count.
    const TimeOffEntry entry(
        {.id = "o", .teamMemberId = "m", .startDate = local(3, 17), .endDate = local(5, 8)});
    const struct {
        QDateTime day;
        bool covered;
    } cases[] = {
        {local(2, 23), false}, {local(3, 0), true},  {local(4, 12), true},
        {local(5, 23), true},  {local(6, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry.covers(c.day), c.covered) << c.day.toString(Qt::ISODate).toStdString();
}

TEST(TimeOffTest, DayTexts) {
    // Month and day are padded to two digits, so 3 and 5 become 03 and 05.
    EXPECT_EQ(timeOffDay(QDate(2026, 3, 5)), "2026-03-05");
    EXPECT_EQ(timeOffDay(QDate(987, 11, 30)), "987-11-30");  // the year is not padded
}

// Gives each test its own transport and a TimeOffApi that talks to it. The container is built in
// the constructor's body, when the transport declared below already exists.
class TimeOffApiTest : public ::testing::Test {
protected:
    TimeOffApiTest() {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(timeOffApiProvider);
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<TimeOffApi> api;
};

TEST_F(TimeOffApiTest, EveryOperationSendsItsGoldenRequest) {
    // The four hours and the blank reason are there to be dropped: a full day sends hours_off as
    // null whatever the value holds, and a reason of spaces alone is sent as null.
    const TimeOffValues fullDay{QDate(2026, 3, 5),    QDate(2026, 3, 6), true, 4.0, "   ",
                                TimeOffType::vacation};
    // Not a full day, so the 2.5 hours are sent. The reason is trimmed to "Dentist", and the
    // missing type goes out as null instead of being left out.
    const TimeOffValues hours{QDate(2026, 3, 5), QDate(2026, 3, 5), false, 2.5, "  Dentist ", std::nullopt};
    using Call = std::function<QCoro::Task<>()>;
    // The calls are stored as functions, so nothing is sent until the loop has scripted the reply
    // for that row. Discarding the results gives tasks of different types one common signature.
    // Ids are encoded within the path, so o/1 becomes o%2F1 and stays a single segment.
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;
        QByteArray body;
    } table[] = {
        {"list",
         [&] { return test::discard(api->list(QDate(2026, 3, 1), "m 1", QDate(2026, 4, 5))); },
         "GET",
         "/api/v1/schedule-gannt-v2/time-off?teamMemberId=m%201&startDate=2026-03-01&endDate=2026-04-05",
         {}},
        {"create, full days", [&] { return test::discard(api->create("m1", fullDay, QString("Europe/Berlin"))); },
         "POST", "/api/v1/schedule-gannt-v2/time-off",
         R"({"team_member_id":"m1","start_date":"2026-03-05","end_date":"2026-03-06","is_full_day":true,)"
         R"("hours_off":null,"type":"vacation","reason":null,"timezone":"Europe/Berlin"})"},
        {"update, hours", [&] { return test::discard(api->update("o/1", hours, std::nullopt)); }, "PUT",
         "/api/v1/schedule-gannt-v2/time-off/o%2F1",
         R"({"start_date":"2026-03-05","end_date":"2026-03-05","is_full_day":false,"hours_off":2.5,"type":null,)"
         R"("reason":"Dentist","timezone":null})"},
        {"remove",
         [&] { return test::discard(api->remove("o1")); },
         "DELETE",
         "/api/v1/schedule-gannt-v2/time-off/o1",
         {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Replies are registered by path alone, so the query is cut off at the question mark. The
        // whole address, query included, is still compared further down.
        transport->on(row.method, row.path.section(u'?', 0, 0),
                      FakeReply::json(200, R"({"done": true, "body": []})"));
        // Empties the record so that the last request below belongs to this row and not to an
        // earlier one.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        // Stops here if nothing was sent, because last() must not be called on an empty list.
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        // A request without a body counts as an empty one, which is what the list and remove rows
        // expect.
        EXPECT_EQ(sent.body.value_or(QByteArray()), row.body);
    }

    transport->on("POST", "/api/v1/schedule-gannt-v2/time-off",
                  FakeReply::json(200, R"({"done": true, "body": {"id": "o9"}})"));
    // create hands back the body of the reply as compact JSON, so the space after the colon in the
    // scripted text is gone.
    EXPECT_EQ(test::waitFor(api->create("m1", fullDay, std::nullopt)), QByteArray(R"({"id":"o9"})"));
    transport->on("DELETE", "/api/v1/schedule-gannt-v2/time-off/o1",
                  FakeReply::json(200, R"({"done": false})"));
    // Removing has to check done as well: the reply is a 200, and ignoring the flag would report a
    // refused removal as carried out.
    EXPECT_THROW(test::waitFor(api->remove("o1")), RequestException);
    transport->on("GET", "/api/v1/schedule-gannt-v2/time-off",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "o1", "team_member_id": "m1",
                      "start_date": "2026-03-03T00:00:00Z", "end_date": "nope"}]})"));
    // The service accepted the request, but one entry has an unreadable end date. The whole list
    // fails with a JsonError instead of silently losing that entry.
    EXPECT_THROW(test::waitFor(api->list(QDate(2026, 3, 1), "m1", QDate(2026, 3, 9))), JsonError);
}

}  // namespace
}  // namespace tallowen
