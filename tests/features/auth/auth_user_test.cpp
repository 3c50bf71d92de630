// AuthUser: the strict reading table, the writer, equality and hash, the first name.
#include "features/auth/data/auth_user.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

// Named user objects of the fixture file.
class Cases {
public:
    Cases() : doc_(JsonDocument::parse(test::fixture(QStringLiteral("auth/users.json")))) {}
    JsonValue operator[](std::string_view name) const {
        const JsonValue value = doc_.root()[name];
        // A misspelt case name is reported here rather than later as an odd reading error. It is
        // an EXPECT because an ASSERT returns without a value and cannot stand in a function that
        // returns one.
        EXPECT_FALSE(value.isAbsent()) << "no case " << name;
        return value;
    }

private:
    JsonDocument doc_;
};

const Cases& cases() {
    // Built on the first call and then shared, so the fixture is parsed once per test process.
    static const Cases all;
    return all;
}

TEST(AuthUserTest, ReadsEveryFieldByTheTable) {
    const AuthUser user = AuthUser::fromJson(cases()["full"]);
    EXPECT_EQ(user->id, "u1");
    EXPECT_EQ(user->email, "ada@demo.tallowen.test");
    EXPECT_EQ(user->name, "Ada Lindqvist");
    EXPECT_EQ(user->avatarUrl, "https://cdn.test/a.png");
    EXPECT_EQ(user->teamId, "t1");
    EXPECT_EQ(user->teamName, "Demo Team");
    EXPECT_EQ(user->teamMemberId, "m1");
    EXPECT_EQ(user->ownerId, "u1");
    EXPECT_TRUE(user->owner);
    EXPECT_TRUE(user->isAdmin);
    EXPECT_FALSE(user->isGuest);
    EXPECT_EQ(user->roleName, "Owner");
    EXPECT_EQ(user->timezone, "Europe/Berlin");
    EXPECT_EQ(user->timezoneName, "Central European Time");
    EXPECT_EQ(user->language, "en");
    EXPECT_FALSE(user->isGoogle);
    EXPECT_TRUE(user->setupCompleted);
}

TEST(AuthUserTest, MissingAndNullValuesTakeTheirDefaults) {
    const AuthUser minimal = AuthUser::fromJson(cases()["minimal"]);
    EXPECT_EQ(minimal->name, "");
    // An unset team is std::nullopt, while a missing name reads as an empty text. The writer keeps
    // the two apart as well, as null and "".
    EXPECT_EQ(minimal->teamId, std::nullopt);
    EXPECT_FALSE(minimal->owner);
    EXPECT_TRUE(minimal->setupCompleted) << "a user without setup_completed has done the setup";

    // The default is true, so this case is needed to show that a stored false is read and not
    // covered by the default.
    EXPECT_FALSE(AuthUser::fromJson(cases()["setupNotDone"])->setupCompleted);

    const AuthUser nulls = AuthUser::fromJson(cases()["nulls"]);
    EXPECT_EQ(nulls->name, "");
    // firstName has to cope with the empty name that a null leaves behind.
    EXPECT_EQ(nulls.firstName(), "");
    EXPECT_EQ(nulls->avatarUrl, std::nullopt);
    EXPECT_FALSE(nulls->owner);
    EXPECT_FALSE(nulls->isAdmin);
    EXPECT_TRUE(nulls->setupCompleted);
}

TEST(AuthUserTest, AValueOfAnotherTypeOrAMissingIdentityFailsNamingTheKey) {
    const struct {
        const char* name;
        const char* key;
    } rows[] = {
        {"ownerAsText", "owner"}, {"idAsNumber", "id"},     {"emailMissing", "email"},
        {"idNull", "id"},         {"nameAsNumber", "name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            AuthUser::fromJson(cases()[row.name]);
            // Reached when the reader accepted the value. The failure is not fatal, so the
            // remaining rows still run, and SCOPED_TRACE adds the case name to the report.
            ADD_FAILURE() << "read without failing";
        } catch (const JsonError& e) {
            // The key is searched for inside the path, so the check does not depend on what else
            // the path spells out.
            EXPECT_NE(e.path().find(row.key), std::string::npos) << e.what();
        }
    }
}

TEST(AuthUserTest, WritesEveryKeyInTheTablesOrder) {
    const AuthUser user = AuthUser::fromJson(cases()["full"]);
    // Compared as bytes, so key order, spacing and literal nulls count: moving a key in the writer
    // breaks this test although the JSON would mean the same.
    EXPECT_EQ(user.toJson().toBytes(),
              R"({"id":"u1","email":"ada@demo.tallowen.test","name":"Ada Lindqvist","avatar_url":"https://cdn.test/a.png",)"
              R"("team_id":"t1","team_name":"Demo Team","team_member_id":"m1","owner_id":"u1","owner":true,)"
              R"("is_admin":true,"is_guest":false,"role_name":"Owner","timezone":"Europe/Berlin",)"
              R"("timezone_name":"Central European Time","language":"en","is_google":false,"setup_completed":true})");
    const AuthUser minimal = AuthUser::fromJson(cases()["minimal"]);
    EXPECT_EQ(minimal.toJson().toBytes(),
              R"({"id":"u2","email":"ben@demo.tallowen.test","name":"","avatar_url":null,"team_id":null,)"
              R"("team_name":null,"team_member_id":null,"owner_id":null,"owner":false,"is_admin":false,)"
              R"("is_guest":false,"role_name":null,"timezone":null,"timezone_name":null,"language":null,)"
              R"("is_google":false,"setup_completed":true})");
    // What it writes reads back as the same user.
    const QByteArray written = user.toJson().toBytes();
    // Goes through bytes and a fresh parse, so a key written under one name and read under another
    // shows up as a difference.
    EXPECT_EQ(AuthUser::fromJson(JsonDocument::parse(written).root()), user);
}

TEST(AuthUserTest, EqualReadingsHashAlikeAndATeamChangeTellsThemApart) {
    const AuthUser a = AuthUser::fromJson(cases()["full"]);
    const AuthUser b = AuthUser::fromJson(cases()["full"]);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // copyWith lets the lambda change the fields of a new user. The original keeps t1, otherwise
    // the comparison below would find the two equal.
    const AuthUser moved = a.copyWith([](AuthUserFields& f) { f.teamId = QStringLiteral("t2"); });
    EXPECT_NE(a, moved);
    // Different values may share a hash in general. This pins that teamId takes part in it, with
    // t1 against t2.
    EXPECT_NE(qHash(a), qHash(moved));
}

TEST(AuthUserTest, TextFormNamesEveryField) {
    const AuthUser user = AuthUser::fromJson(cases()["minimal"]);
    EXPECT_EQ(user.toString(),
              "AuthUser(id: u2, email: ben@demo.tallowen.test, name: , avatarUrl: null, teamId: null, "
              "teamName: null, teamMemberId: null, ownerId: null, owner: false, isAdmin: false, isGuest: false, "
              "roleName: null, timezone: null, timezoneName: null, language: null, isGoogle: false, "
              "setupCompleted: true)");
}

TEST(AuthUserTest, FirstNameIsTheFirstWordOfTheTrimmedName) {
    // Tabs and line breaks count as spaces: "\tCarla\nMendes" loses the leading tab and ends at
    // the line break, giving Carla. A name of three spaces trims to nothing and gives an empty
    // text.
    const struct {
        const char* name;
        const char* first;
    } rows[] = {
        {"  Ada   Lindqvist  ", "Ada"}, {"Ben", "Ben"}, {"", ""}, {"   ", ""}, {"\tCarla\nMendes", "Carla"},
    };
    for (const auto& row : rows) {
        const AuthUser user({.id = "u", .email = "e", .name = QString::fromUtf8(row.name)});
        EXPECT_EQ(user.firstName(), QString::fromUtf8(row.first)) << row.name;
    }
}

}  // namespace
}  // namespace tallowen
