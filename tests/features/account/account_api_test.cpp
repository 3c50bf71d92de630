// The account REST client: one golden request per operation, the envelope's refusals, the time-zone list,
// and the interface languages with their codes.
#include "features/account/data/account_api.h"

#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/account/application/app_version.h"
#include "features/account/data/app_language.h"
#include "tests/features/account/account_test_env.h"
#include "tests/support/async_wait.h"
#include "tests/support/fixtures.h"

namespace tallowen {

// Calls the REST client directly over a fake transport and compares what it sends and how it reads
// replies, then checks the plain helpers for offsets, language codes and the version text. The
// fixture answers one path, and tests register the others they need. After each operation sent()
// hands over its request and empties the record for the next one. PrintTo stands outside the
// unnamed namespace so that GoogleTest finds it by the argument's type and prints a readable
// option when a comparison fails.
void PrintTo(const TimeZoneOption& option, std::ostream* out) {
    *out << option.toString().toStdString();
}

namespace {

using test::FakeReply;

// Works one layer below the account actions, so no signed-in user is loaded here and no session
// check follows a change.
class AccountApiTest : public ::testing::Test {
protected:
    AccountApiTest() { env.transport->on("*", "/api/v1/change-password", FakeReply::json(200, kDone)); }

    // The one request the operation sent.
    HttpRequest sent() {
        // Takes a copy before the record is cleared. Call it once per operation: a second call
        // finds nothing, records a failure and returns an empty request.
        const QList<HttpRequest> all = env.serviceRequests();
        EXPECT_EQ(all.size(), 1);
        env.transport->clearRequests();
        return all.isEmpty() ? HttpRequest() : all.last();
    }

    static inline const QByteArray kDone = R"({"done": true, "body": null})";
    test::AccountTestEnv env;
    // Declared after env because its initializer reads from env's container.
    std::shared_ptr<AccountApi> api = env.container->read(accountApiProvider);
};

TEST_F(AccountApiTest, EveryOperationSendsItsGoldenRequest) {
    for (const char* path : {"/api/v1/account/deletion-request", "/api/v1/settings/profile",
                             "/api/v1/attachments/avatar", "/api/v1/timezones"}) {
        env.transport->on("*", QString::fromLatin1(path), FakeReply::json(200, kDone));
    }
    const struct {
        const char* name;
        // Wrapped in a function because a QCoro task starts when it is created; the request must
        // go out inside the loop, one case at a time.
        std::function<QCoro::Task<>()> call;
        QByteArray method;
        QString path;
        // Compared byte for byte, so key order and spacing count. None means that the request has
        // no body at all. The name loses its outer blanks but keeps the double space inside, and
        // an avatar's size counts raw bytes: 4 for "\x89PNG", although its base64 text has 8
        // characters.
        std::optional<QByteArray> body;
    } cases[] = {
        {"password", [&] { return api->changePassword("old-pass", "new-pass-1"); }, "POST", "/api/v1/change-password",
         R"({"password":"old-pass","new_password":"new-pass-1","confirm_password":"new-pass-1"})"},
        // Without a current password the new one stands in for it.
        {"first password", [&] { return api->changePassword("", "new-pass-1"); }, "POST", "/api/v1/change-password",
         R"({"password":"new-pass-1","new_password":"new-pass-1","confirm_password":"new-pass-1"})"},
        {"deletion", [&] { return api->requestDeletion("ada@demo.test", "Ada", "u1"); }, "POST",
         "/api/v1/account/deletion-request", R"({"userId":"u1","userEmail":"ada@demo.test","userName":"Ada"})"},
        {"name", [&] { return api->updateName("  Ada  L. \n"); }, "PUT", "/api/v1/settings/profile",
         R"({"name":"Ada  L."})"},
        {"remove avatar", [&] { return api->removeAvatar(); }, "DELETE", "/api/v1/attachments/avatar", std::nullopt},
        {"png avatar", [&] { return api->uploadAvatar("\x89PNG", "png"); }, "POST", "/api/v1/attachments/avatar",
         R"({"file":"data:image/png;base64,iVBORw==","file_name":"avatar.png","size":4})"},
        {"jpg avatar", [&] { return api->uploadAvatar("\xff\xd8\xff", "jpg"); }, "POST", "/api/v1/attachments/avatar",
         R"({"file":"data:image/jpeg;base64,/9j/","file_name":"avatar.jpg","size":3})"},
        {"region", [&] { return api->updateRegion("alb", QStringLiteral("Europe/Tirane")); }, "PUT",
         "/api/v1/timezones", R"({"timezone":"Europe/Tirane","language":"alb"})"},
        {"region without zone", [&] { return api->updateRegion("de", std::nullopt); }, "PUT", "/api/v1/timezones",
         R"({"timezone":null,"language":"de"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::waitFor(c.call());
        const HttpRequest request = sent();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.pathOnly(), c.path);
        // All values travel in the body or the path, none in the query.
        EXPECT_TRUE(request.query.isEmpty());
        EXPECT_EQ(request.body, c.body);
    }
}

TEST_F(AccountApiTest, ARefusedReplyFailsWithTheServiceMessage) {
    // Registered for POST after the fixture's "*", so it replaces the success answer. The refusal
    // comes with status 200.
    env.transport->on("POST", "/api/v1/change-password",
                      FakeReply::json(200, R"({"done": false, "message": "The current password is not correct."})"));
    try {
        test::waitFor(api->changePassword("wrong", "new-pass-1"));
        ADD_FAILURE() << "no error";
    } catch (const RequestException& e) {
        // The service's text arrives unchanged, ready to be shown.
        EXPECT_EQ(e.message(), QStringLiteral("The current password is not correct."));
    }
    // This reply has an error status and no message, so only the type of the exception is checked.
    env.transport->on("PUT", "/api/v1/settings/profile", FakeReply::json(500, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(api->updateName("Ada")), AppException);
}

TEST_F(AccountApiTest, ReadsTimeZonesWithEveryFormOfOffset) {
    env.transport->on("GET", "/api/v1/timezones", FakeReply::json(200, test::fixture("account/time_zones.json")));
    const QList<TimeZoneOption> zones = test::waitFor(api->timeZones());
    // The order counts as well as the values. Each offset comes out as a sign, hours and minutes,
    // and a zone whose offset cannot be read stays in the list with "+00:00" instead of failing
    // the whole reply.
    const QList<TimeZoneOption> expected = {
        TimeZoneOption({"Asia/Kolkata", "India Standard Time", "+05:30"}),
        TimeZoneOption({"America/Sao_Paulo", "Brasilia Time", "-03:00"}),
        TimeZoneOption({"America/St_Johns", "Newfoundland Time", "-03:30"}),
        TimeZoneOption({"UTC", "Coordinated Universal Time", "+00:00"}),
        TimeZoneOption({"Asia/Dhaka", "Bangladesh Time", "+05:00"}),
        TimeZoneOption({"Pacific/Fake", "Fractions", "+09:00"}),
        TimeZoneOption({"Garbage", "Not numbers", "+00:00"}),
        TimeZoneOption({"Empty", "Empty text", "+00:00"}),
        TimeZoneOption({"List", "A list", "+00:00"}),
        TimeZoneOption({"Pacific/Kiritimati", "Line Islands", "+14:00"}),
        TimeZoneOption({"7", "null", "-12:00"}),
    };
    EXPECT_EQ(zones, expected);
    // The argument is in minutes. Whole hours of -1 are 0, which has no sign, so the minus must
    // come from the total.
    EXPECT_EQ(utcOffsetText(-1), "-00:01");
    // 6000 minutes are 100 hours: two digits are the least width for hours, and longer values are
    // not cut.
    EXPECT_EQ(utcOffsetText(100 * 60), "+100:00");
}

TEST(AppLanguageTest, CodesAndNamesOfEveryLanguage) {
    const QList<AppLanguage> all = AppLanguage::values();
    // Ends the test if the number changes, since the arrays below have five entries and are read
    // by the list's index.
    ASSERT_EQ(all.size(), 5);
    const char* app[] = {"en", "de", "es", "pt", "sq"};
    // Differs from the app's codes in the last entry only, so a mix-up of the two sets shows up
    // just with Albanian.
    const char* server[] = {"en", "de", "es", "pt", "alb"};
    const QString names[] = {"English", "Deutsch", QString::fromUtf8("Español"), QString::fromUtf8("Português (Brasil)"),
                             "Shqip"};
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Ties the order of values() to the enumeration: position 0 is the first member, and so
        // on.
        EXPECT_EQ(all[i].member(), AppLanguage::Member(i));
        EXPECT_EQ(all[i].appCode(), app[i]);
        EXPECT_EQ(all[i].serverCode(), server[i]);
        EXPECT_EQ(all[i].displayName(), names[i]);
        EXPECT_EQ(AppLanguage::fromApp(QString::fromLatin1(app[i])), all[i]);
        EXPECT_EQ(AppLanguage::fromServer(QString::fromLatin1(server[i])), all[i]);
    }
    // Each lookup knows its own set of codes alone, and case counts: "EN" is not taken for "en".
    EXPECT_EQ(AppLanguage::fromApp(u"alb"), std::nullopt);
    EXPECT_EQ(AppLanguage::fromServer(u"sq"), std::nullopt);
    EXPECT_EQ(AppLanguage::fromServer(u"EN"), std::nullopt);
}

TEST(AppVersionTest, VersionWithBuildNumber) {
    EXPECT_EQ(appVersionText("1.4.2", "87"), QStringLiteral("1.4.2 (87)"));
    // Both parts are needed; with either one empty there is no text at all, rather than a
    // half-filled one.
    EXPECT_EQ(appVersionText("1.4.2", ""), std::nullopt);
    EXPECT_EQ(appVersionText("", "87"), std::nullopt);
    // A bare container is enough, as this provider needs none of the env's overrides.
    Container container;
    const std::optional<QString> version = test::loadedValue(container, appVersionProvider);
    // Must end the test when empty, because the next line reads through the optional.
    ASSERT_TRUE(version);
    // The macro is joined to " (" as a string literal at compile time. The build number after it
    // is left open, so a new build does not break the test.
    EXPECT_TRUE(version->startsWith(QStringLiteral(TALLOWEN_VERSION " ("))) << version->toStdString();
}

}  // namespace
}  // namespace tallowen
