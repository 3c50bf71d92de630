// The digest schedule: how the service's values read, what a save sends and what it takes back.
#include "features/settings/data/digest_api.h"

#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Checks the digest preferences from both sides: how JSON becomes settings, and what the client
// sends and returns. The parsing table goes through this helper without a service, while the other
// tests script a reply on the shared transport and then call the client read from the container.
// Settings are compared field by field through the dereferenced value, so a field not named in an
// expectation must have its default.
DigestPrefs digestFrom(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return DigestPrefs::fromJson(doc.root());
}

TEST(DigestPrefsTest, ReadsFlagsAndTimesLeniently) {
    // An empty expectation stands for all the defaults. Hours may have one digit, so "7:30"
    // becomes "07:30", but minutes need two, so "7:5" is refused. A refused time falls back to the
    // default for its own field and leaves the others as they were read.
    const struct {
        const char* name;
        QByteArray json;
        DigestPrefsFields expected;
    } cases[] = {
        {"seconds dropped, missing flag off", R"({"daily_enabled": true, "daily_send_time": "09:30:00",
            "weekly_start_send_time": "7:30", "weekly_end_enabled": true})",
         {.dailyEnabled = true, .dailyTime = "09:30", .weeklyStartTime = "07:30", .weeklyEndEnabled = true}},
        {"flags only for true", R"({"daily_enabled": "true", "weekly_start_enabled": 1, "weekly_end_enabled": null})",
         {}},
        {"times out of the day or not times", R"({"daily_send_time": "25:99", "weekly_start_send_time": "08:60",
            "weekly_end_send_time": "ab:cd"})",
         {}},
        {"odd shapes", R"({"daily_send_time": 930, "weekly_start_send_time": "123:00", "weekly_end_send_time": "7:5"})",
         {}},
        {"late and early", R"({"daily_send_time": "23:59", "weekly_start_send_time": "0:00",
            "weekly_end_send_time": "16:45:59"})",
         {.dailyTime = "23:59", .weeklyStartTime = "00:00", .weeklyEndTime = "16:45"}},
        {"not a map", R"([1, 2])", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*digestFrom(c.json), c.expected);
    }
}

class DigestApiTest : public ::testing::Test {
protected:
    // The container is built from the transport in the initialiser list, so the transport has to
    // stay declared above it.
    DigestApiTest() : container(test::scriptedScope(transport)) {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    // Gives empty bytes when no save was sent or it had no body, so a comparison fails normally
    // instead of reading a missing request.
    QByteArray sentBody() const {
        const QList<HttpRequest> puts = transport->requestsTo("PUT", "/api/v1/digest/preferences");
        return puts.isEmpty() || !puts.last().body ? QByteArray() : *puts.last().body;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    Container container;
    // The weekly start time is left unset here, to show that a save writes its default, "08:00".
    const DigestPrefs prefs{{.dailyEnabled = true, .dailyTime = "07:05", .weeklyEndTime = "17:00"}};
};

TEST_F(DigestApiTest, SaveSendsAllSixKeysAndTakesTheStoredValues) {
    transport->on("PUT", "/api/v1/digest/preferences",
                  FakeReply::json(200, R"({"done": true, "body": {"daily_enabled": true, "daily_send_time": "07:05:00"}})"));
    const DigestPrefs saved = test::waitFor(container.read(digestApiProvider)->save(prefs));
    EXPECT_EQ(sentBody(), QByteArray(R"({"daily_enabled":true,"daily_send_time":"07:05","weekly_start_enabled":false,)"
                                     R"("weekly_start_send_time":"08:00","weekly_end_enabled":false,)"
                                     R"("weekly_end_send_time":"17:00"})"));
    // What the service stored wins, with its own defaults for what it left out.
    EXPECT_EQ(*saved, (DigestPrefsFields{.dailyEnabled = true, .dailyTime = "07:05"}));
}

TEST_F(DigestApiTest, ReplyWithoutABodyMapCountsTheSentValues) {
    // A null body, an absent body and a wholly empty reply all count as a save that stored what
    // was sent.
    for (const QByteArray& reply : {QByteArray(R"({"done": true, "body": null})"), QByteArray(R"({"done": true})"),
                                   QByteArray()}) {
        SCOPED_TRACE(reply.constData());
        transport->on("PUT", "/api/v1/digest/preferences", FakeReply::json(200, reply));
        EXPECT_EQ(test::waitFor(container.read(digestApiProvider)->save(prefs)), prefs);
    }
}

TEST_F(DigestApiTest, ARefusedSaveFails) {
    transport->on("PUT", "/api/v1/digest/preferences",
                  FakeReply::json(200, R"({"done": false, "message": "Not allowed"})"));
    // The status is 200, so it is the envelope's "done": false that makes the save fail.
    EXPECT_THROW(test::waitFor(container.read(digestApiProvider)->save(prefs)), RequestException);
}

TEST_F(DigestApiTest, PreferencesReadTheEnvelopesBody) {
    transport->on("GET", "/api/v1/digest/preferences",
                  FakeReply::json(200, R"({"done": true, "body": {"weekly_start_enabled": true}})"));
    EXPECT_EQ(*test::waitFor(container.read(digestApiProvider)->preferences()),
              (DigestPrefsFields{.weeklyStartEnabled = true}));
}

}  // namespace
}  // namespace tallowen
