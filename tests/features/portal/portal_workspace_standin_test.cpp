// A portal project's workspace against the stand-in's seeded portal: who sees the project, the overview card
// and its three writes (each keeping what it does not send, the status shared with the project list), updates,
// the task page with its client visibility, and milestones from creation to deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/json/json_map.h"
#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_workspace_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

// The stand-in's seed ids: "Tallowen Launch" (shared with Northwind Traders) and "Website Redesign".
const QString kLaunchProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class PortalWorkspaceStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // The skip returns from SetUp at once and the test body does not run, so no test reaches
        // the null api pointer. The ASSERT on the reset below stops a test in the same way.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(portalProjectWorkspaceApiProvider);
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<PortalProjectWorkspaceApi> api;
};

// Removing and assigning are checked from both sides: the user leaves one list and turns up in the
// other. The closing comparison is with the whole access value read at the start, so a round trip
// that lost anything else that value compares would fail too.
TEST_F(PortalWorkspaceStandinTest, AUserGivenTheProjectMovesFromAssignableToAssignedAndBack) {
    const ProjectAccess before = test::waitFor(api->access(kLaunchProject));
    ASSERT_TRUE(before.organizationId.has_value());
    // Stops here on an empty list, because first() below needs an element.
    ASSERT_FALSE(before.assigned.isEmpty());
    EXPECT_TRUE(std::all_of(before.assigned.begin(), before.assigned.end(),
                            [](const ProjectAccessUser& u) { return !u.name.isEmpty() && !u.email.isEmpty(); }));
    const ProjectAccessUser first = before.assigned.first();

    test::waitFor(api->removeUser(kLaunchProject, first.id));
    const ProjectAccess removed = test::waitFor(api->access(kLaunchProject));
    EXPECT_EQ(removed.assigned.size(), before.assigned.size() - 1);
    // The removed user has to be on offer again before the test assigns the same id.
    ASSERT_TRUE(std::any_of(removed.assignable.begin(), removed.assignable.end(),
                            [&](const ProjectAccessUser& u) { return u.id == first.id; }));
    test::waitFor(api->assignUser(kLaunchProject, first.id));
    EXPECT_EQ(test::waitFor(api->access(kLaunchProject)), before);
}

// The three overview writes run one after another before a single read, so a write that reset a
// field belonging to another would show up in that read. The notes are then written alone, and the
// card's fields are checked once more.
TEST_F(PortalWorkspaceStandinTest, EachOverviewWriteKeepsWhatItDoesNotSend) {
    const ClientProjectOverview seeded = test::waitFor(api->overview(kLaunchProject));
    // These starting values give the later checks their meaning: both flags begin false and are
    // expected true after the writes, and notes that were empty could not show that they had been
    // kept.
    EXPECT_FALSE(seeded.progressManual);
    EXPECT_FALSE(seeded.milestonesFromTallowen);
    EXPECT_FALSE(seeded.internalNotes.isEmpty());
    // Guards the two index reads below and fixes the base for the later count: 2 seeded updates
    // plus 1 published make 3.
    ASSERT_EQ(seeded.updates.size(), 2);
    EXPECT_FALSE(seeded.updates[0].author.isEmpty());
    EXPECT_FALSE(seeded.updates[1].author.isEmpty()) << "an author without a short name goes by the name";

    // Two forms of "no value" are sent here: phase as nullopt and startDate as an empty string.
    // Both must read back as nullopt. The contact is passed on as it was read, and the edit has no
    // field for the internal notes.
    ClientOverviewEdit edit{.allowClientUploads = false, .clientSummary = "New summary", .manualProgress = 70,
                            .phase = std::nullopt, .primaryContactId = seeded.primaryContactId, .progressManual = true,
                            .startDate = QString(""), .status = ClientProjectStatus::atRisk};
    test::waitFor(api->saveOverview(kLaunchProject, edit));
    test::waitFor(api->setMilestoneSource(kLaunchProject, true));
    test::waitFor(api->publishUpdate(kLaunchProject, "The beta is open."));
    const ClientProjectOverview saved = test::waitFor(api->overview(kLaunchProject));
    EXPECT_EQ(saved.status, ClientProjectStatus::atRisk);
    EXPECT_EQ(saved.phase, std::nullopt);
    EXPECT_TRUE(saved.progressManual);
    EXPECT_EQ(saved.manualProgress, 70);
    EXPECT_EQ(saved.startDate, std::nullopt);
    EXPECT_EQ(saved.clientSummary, "New summary");
    EXPECT_EQ(saved.internalNotes, seeded.internalNotes) << "the card's save leaves the notes alone";
    EXPECT_TRUE(saved.milestonesFromTallowen);
    ASSERT_EQ(saved.updates.size(), 3);
    // The new update is expected at index 0, ahead of the two seeded ones.
    EXPECT_EQ(saved.updates[0].body, "The beta is open.");

    // The status is the one the project list shows.
    const auto projects = container->read(portalProjectsApiProvider);
    // Read through the project list's own API, so a status stored for the overview alone would
    // fail here.
    EXPECT_EQ(test::waitFor(projects->get(kLaunchProject)).status, ClientProjectStatus::atRisk);

    test::waitFor(api->saveNotes(kLaunchProject, "Only notes"));
    const ClientProjectOverview noted = test::waitFor(api->overview(kLaunchProject));
    EXPECT_EQ(noted.internalNotes, "Only notes");
    EXPECT_EQ(noted.clientSummary, "New summary");
    EXPECT_EQ(noted.manualProgress, 70);
}

// The counts are checked first without a visibility filter, then one task is moved from internal
// to client and the filtered page is read again.
TEST_F(PortalWorkspaceStandinTest, TasksByVisibilityAndAVisibilitySwitch) {
    const PortalTaskPage all = test::waitFor(api->tasks({.limit = 100, .projectId = kLaunchProject}));
    // More than 2 tasks with exactly 2 of them client visible leaves at least one internal task
    // for the switch below.
    ASSERT_GT(all.all, 2);
    EXPECT_EQ(all.client + all.internal, all.all);
    EXPECT_EQ(all.client, 2);
    const auto shared = std::find_if(all.items.begin(), all.items.end(), [](const PortalTask& t) { return t.clientVisible; });
    // The iterator is dereferenced next, so a page without a client visible task must end the test
    // here.
    ASSERT_NE(shared, all.items.end());
    EXPECT_FALSE(shared->clientTitle.isEmpty());
    EXPECT_TRUE(shared->estimateHours.has_value());

    const PortalTaskQuery internal{.limit = 100, .projectId = kLaunchProject, .visibility = QStringLiteral("internal")};
    const PortalTaskPage before = test::waitFor(api->tasks(internal));
    ASSERT_FALSE(before.items.isEmpty());
    test::waitFor(api->patchTask(before.items[0].id, JsonMap{{QStringLiteral("visibility"), QStringLiteral("client")}}));
    const PortalTaskPage after = test::waitFor(api->tasks(internal));
    // The total follows the filter and drops by one, while the client count rises by one under the
    // same internal filter. The visibility counts therefore cover more than the rows the query
    // selects.
    EXPECT_EQ(after.total, before.total - 1);
    EXPECT_EQ(after.client, before.client + 1);
}

// One milestone is taken through create, patch, complete and delete, with the list read again
// after each write. The final size must equal the seeded one.
TEST_F(PortalWorkspaceStandinTest, MilestonesComeInDateOrderAndLiveThroughTheirWrites) {
    const QList<PortalMilestone> seeded = test::waitFor(api->milestones(kLaunchProject));
    ASSERT_FALSE(seeded.isEmpty());
    // The dates are compared as text, which matches calendar order as long as each has the
    // year-first form of 10 characters, as in "1999-01-01". The length check below covers that.
    // Equal dates also pass, since the comparison is strict.
    EXPECT_TRUE(std::is_sorted(seeded.begin(), seeded.end(),
                               [](const PortalMilestone& a, const PortalMilestone& b) { return a.targetDate < b.targetDate; }));
    EXPECT_TRUE(std::all_of(seeded.begin(), seeded.end(), [](const PortalMilestone& m) { return m.targetDate.size() == 10; }));

    // The 1999 date sorts the new milestone to the front, and the rest of the test relies on this
    // by finding it with first(). The spaces around the name are there to be trimmed.
    const MilestoneForm form{.clientVisible = true, .description = "Store listing", .linkedTaskIds = seeded[0].linkedTaskIds,
                             .name = " Store release ", .status = MilestoneStatus::upcoming, .targetDate = "1999-01-01"};
    test::waitFor(api->createMilestone(kLaunchProject, form));
    QList<PortalMilestone> now = test::waitFor(api->milestones(kLaunchProject));
    ASSERT_EQ(now.size(), seeded.size() + 1);
    const PortalMilestone created = now.first();
    EXPECT_EQ(created.name, "Store release");
    EXPECT_EQ(created.targetDate, "1999-01-01");
    EXPECT_EQ(created.linkedTaskIds, seeded[0].linkedTaskIds);

    // The patch carries the status alone, in its wire form.
    test::waitFor(api->patchMilestone(created.id, JsonMap{{QStringLiteral("status"), wireText(MilestoneStatus::delayed)}}));
    EXPECT_EQ(test::waitFor(api->milestones(kLaunchProject)).first().status, MilestoneStatus::delayed);
    // Completing sets the status and a completion time as well as the note, which is stored
    // without its outer spaces.
    test::waitFor(api->completeMilestone(created.id, "  Shipped  "));
    now = test::waitFor(api->milestones(kLaunchProject));
    EXPECT_EQ(now.first().status, MilestoneStatus::completed);
    EXPECT_EQ(now.first().completionNote, "Shipped");
    EXPECT_TRUE(now.first().completedAt.has_value());
    test::waitFor(api->deleteMilestone(created.id));
    EXPECT_EQ(test::waitFor(api->milestones(kLaunchProject)).size(), seeded.size());
}

}  // namespace
}  // namespace tallowen
