// Team, invitation and member records: how each reads its JSON, what it defaults to, its derived flags
// and its written form.
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

// gtest builds a new fixture object for each test, so records.json is parsed again each time. The
// document is a member and outlives the values at() hands out during the test. The names passed to
// at() are top-level keys of that file, so a new case needs an entry there first.
class TeamRecordsTest : public ::testing::Test {
protected:
    JsonValue at(std::string_view name) const { return doc.root()[name]; }
    JsonDocument doc = JsonDocument::parse(test::fixture(QStringLiteral("teams/records.json")));
};

TEST_F(TeamRecordsTest, TeamsAndInvitationsReadWithTheirDefaults) {
    EXPECT_EQ(Team::fromJson(at("team full")),
              Team({.id = "t1", .name = "One", .active = true, .owner = true, .pendingInvitation = true,
                    .ownsBy = "Ada"}));
    // Comparing whole records also checks the fields the initializer leaves out: active, owner,
    // pendingInvitation and ownsBy must come out of the bare JSON with the same values a Team
    // built from id and name has.
    EXPECT_EQ(Team::fromJson(at("team bare")), Team({.id = "t2", .name = "Two"}));
    EXPECT_EQ(TeamInvite::fromJson(at("invite full")),
              TeamInvite({.id = "i1", .teamId = "t3", .teamMemberId = "tm3", .teamName = "Third", .teamOwner = "Ben"}));
    EXPECT_EQ(TeamInvite::fromJson(at("invite bare")),
              TeamInvite({.id = "i2", .teamId = "t9", .teamMemberId = "tm9", .teamName = ""}));

    // A name is read as any value's text.
    EXPECT_EQ(Team::fromJson(at("team with number name"))->name, "4");
    // Each name is both the fixture key and the choice of reader: a leading 't' picks Team,
    // anything else TeamInvite. A new name has to fit that. The void casts give both arms of the
    // conditional one type, which two unrelated records would not have.
    for (const char* name : {"team without id", "invite without member"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(name[0] == 't' ? (void)Team::fromJson(at(name)) : (void)TeamInvite::fromJson(at(name)),
                     JsonError);
    }
}

TEST_F(TeamRecordsTest, RecordsWriteWhatTheyRead) {
    const Team team = Team::fromJson(at("team full"));
    // The comparison is byte for byte, so it fixes the key order, the compact spacing and
    // spellings such as pending_invitation for pendingInvitation.
    EXPECT_EQ(team.toJson().toBytes(),
              QByteArray(R"({"id":"t1","name":"One","active":true,"owner":true,"pending_invitation":true,"owns_by":"Ada"})"));
    const JsonDocument again = JsonDocument::parse(team.toJson().toBytes());
    EXPECT_EQ(Team::fromJson(again.root()), team);

    // These round trips show that reader and writer agree with each other. A key misspelled alike
    // on both sides would still pass, which is why the team above is also checked against literal
    // bytes.
    for (const char* name : {"row full", "row bare"}) {
        const TeamMemberRow row = TeamMemberRow::fromJson(at(name));
        EXPECT_EQ(TeamMemberRow::fromJson(JsonDocument::parse(row.toJson().toBytes()).root()), row) << name;
    }
    const TeamMemberDetail detail = TeamMemberDetail::fromJson(at("detail full"));
    EXPECT_EQ(TeamMemberDetail::fromJson(JsonDocument::parse(detail.toJson().toBytes()).root()), detail);
    const TeamInvite invite = TeamInvite::fromJson(at("invite full"));
    EXPECT_EQ(TeamInvite::fromJson(JsonDocument::parse(invite.toJson().toBytes()).root()), invite);
}

TEST_F(TeamRecordsTest, MemberRowsDefaultAndDeriveTheirFlags) {
    const TeamMemberRow full = TeamMemberRow::fromJson(at("row full"));
    // False is the opposite of the default checked below, so this can pass only if the value was
    // read from the JSON.
    EXPECT_FALSE(full->active);
    EXPECT_EQ(full->projectsCount, 4);
    EXPECT_EQ(full->currentTeamLeadName, QString("Carla"));

    const TeamMemberRow bare = TeamMemberRow::fromJson(at("row bare"));
    // This equality holds whatever the defaults are, since both sides use them. The two lines
    // after it pin the actual values: active is true and the count is 0.
    EXPECT_EQ(bare, TeamMemberRow({.id = "m2"}));
    EXPECT_TRUE(bare->active);
    EXPECT_EQ(bare->projectsCount, 0);

    // A count sent as text is converted, giving 12, while text that is no number falls back to 0
    // instead of throwing.
    EXPECT_EQ(TeamMemberRow::fromJson(at("row count as text"))->projectsCount, 12);
    EXPECT_EQ(TeamMemberRow::fromJson(at("row count unreadable"))->projectsCount, 0);

    // The two flags follow different case rules: "OWNER" and "owner" both mean owner, but "team
    // lead" is not accepted for "Team Lead". A row without a role has neither flag.
    const struct {
        std::optional<QString> role;
        bool owner;
        bool lead;
    } roles[] = {
        {"OWNER", true, false},  {"owner", true, false}, {"Team Lead", false, true},
        {"team lead", false, false}, {"Member", false, false}, {std::nullopt, false, false},
    };
    for (const auto& r : roles) {
        SCOPED_TRACE(r.role.value_or("none").toStdString());
        // Built without JSON, so the flags can come from roleName alone.
        const TeamMemberRow row({.id = "m", .roleName = r.role});
        EXPECT_EQ(row.isOwner(), r.owner);
        EXPECT_EQ(row.isTeamLead(), r.lead);
    }
}

TEST_F(TeamRecordsTest, MemberDetailsAndNamedItems) {
    EXPECT_EQ(TeamMemberDetail::fromJson(at("detail full")),
              TeamMemberDetail({.id = "m1", .name = "Ada", .email = "ada@x.test", .jobTitle = "CTO",
                                .roleName = "Admin", .departmentId = "d1", .practiceId = "p1",
                                .reportsToMemberId = "m2", .pendingInvitation = true}));
    EXPECT_EQ(TeamMemberDetail::fromJson(at("detail bare")), TeamMemberDetail({.id = "m2"}));

    // A numeric id becomes its text, 7 giving "7", and a null name becomes empty text. A missing
    // id throws even when a name is there.
    const JsonDocument items = JsonDocument::parse(
        QByteArray(R"({"number id": {"id": 7, "name": null}, "text id": {"id": "d2", "name": "Ops"}, "no id": {"name": "x"}})"));
    EXPECT_EQ(NamedItem::fromJson(items.root()["number id"]), NamedItem({.id = "7", .name = ""}));
    EXPECT_EQ(NamedItem::fromJson(items.root()["text id"]), NamedItem({.id = "d2", .name = "Ops"}));
    EXPECT_THROW(NamedItem::fromJson(items.root()["no id"]), JsonError);
}

TEST(TeamRole, NamesAndLookup) {
    EXPECT_EQ(teamRoleName(TeamRole::member), "Member");
    EXPECT_EQ(teamRoleName(TeamRole::teamLead), "Team Lead");
    EXPECT_EQ(teamRoleName(TeamRole::admin), "Admin");
    EXPECT_EQ(teamRoleFromName(QString("Team Lead")), TeamRole::teamLead);
    // Lookup needs the exact spelling. "Owner" finds nothing because it is no TeamRole, although a
    // member row can carry it as a role name and isOwner() then answers true.
    EXPECT_EQ(teamRoleFromName(QString("team lead")), std::nullopt);
    EXPECT_EQ(teamRoleFromName(QString("Owner")), std::nullopt);
    EXPECT_EQ(teamRoleFromName(std::nullopt), std::nullopt);
    EXPECT_TRUE(teamRoleIsAdmin(TeamRole::admin));
    EXPECT_FALSE(teamRoleIsAdmin(TeamRole::teamLead));
}

}  // namespace
}  // namespace tallowen
