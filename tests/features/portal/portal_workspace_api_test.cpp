// The portal project workspace service: readers against raw replies (the overview's opposite source
// defaults, progress as numbers only, tasks without internal figures, milestones cut to their day and
// ordered, files and versions), each call's golden request, and the three-step uploads over a scripted
// storage client.
#include <gtest/gtest.h>

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/blob_storage.h"
#include "core/utils/errors.h"
#include "features/portal/application/portal_workspace.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_blob_storage.h"

namespace tallowen {
namespace {

using test::Parsed;

// Checks the portal workspace service at three levels: static readers fed with raw JSON, static
// body and query builders compared with exact text, and whole calls made through a container. The
// call tests script a reply per method and path, run the call, then inspect what the transport
// recorded. Uploads also pass through a fake blob storage, shared between container and test,
// which records each PUT and can fail or cancel it. Replies must be scripted before the call that
// needs them.
const QString kWorkspaceRoot = QStringLiteral("/api/v1/clients/portal/v2/projects/p%201");
// Calls on a single task, milestone or file use this prefix and carry no project id.
const QString kWorkspaceV2 = QStringLiteral("/api/v1/clients/portal/v2/");

// Feeds the reader a well-formed user beside one with unknown values. Enum texts match exactly:
// "Admin" is not "admin" and falls back to viewer, and the unknown status "gone" falls back to
// invited.
TEST(PortalWorkspaceReader, AccessUsersAndTheLinkedOrganization) {
    const Parsed reply(R"({"organization_id": 12, "assigned": [
        {"id": 1, "name": "Maya &amp; Co", "email": "a&amp;b@x.test", "role": "admin", "status": "active",
         "last_access_at": "2026-01-02T10:00:00Z"},
        {"id": "u2", "role": "Admin", "status": "gone"}], "assignable": "none"})");
    const ProjectAccess access = PortalProjectWorkspaceApi::readAccess(reply.root());
    // Ids may arrive as numbers and are kept as text, so 12 becomes "12".
    EXPECT_EQ(access.organizationId, "12");
    ASSERT_EQ(access.assigned.size(), 2);
    // The fields are positional: email, id, last access, name, role, status. Entities are decoded
    // in the name but left as sent in the email.
    EXPECT_EQ(access.assigned[0], (ProjectAccessUser{"a&amp;b@x.test", "1", QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC),
                                                     "Maya & Co", ClientRole::admin, ClientUserStatus::active}));
    EXPECT_EQ(access.assigned[1].role, ClientRole::viewer);
    EXPECT_EQ(access.assigned[1].status, ClientUserStatus::invited);
    EXPECT_EQ(access.assigned[1].name, "");
    // A text where a list belongs reads as an empty list.
    EXPECT_TRUE(access.assignable.isEmpty());

    // A reply of the wrong shape gives a default value and does not throw.
    const Parsed notAMap("[1, 2]");
    EXPECT_EQ(PortalProjectWorkspaceApi::readAccess(notAMap.root()), ProjectAccess{});
    // An empty organization id counts as no link, the same as a missing one.
    const Parsed unlinked(R"({"organization_id": ""})");
    EXPECT_EQ(PortalProjectWorkspaceApi::readAccess(unlinked.root()).organizationId, std::nullopt);
}

// Reads one full reply and one sparse reply, to fix both the normal mapping and the fallbacks for
// missing or mistyped values.
TEST(PortalWorkspaceReader, OverviewSourcesProgressAndUpdates) {
    const Parsed full(R"({"allow_client_uploads": true, "client_summary": "A &amp; B", "expected_completion": "",
        "internal_notes": null, "manual_progress": 39.6, "milestone_source": "tallowen", "phase": "UAT",
        "primary_contact_id": 7, "progress_source": "manual", "start_date": "2025-01-06", "status": "on_hold",
        "tallowen_end_date": "2025-06-30", "tallowen_progress": "12.5", "tallowen_start_date": null,
        "updates": [
          {"id": 1, "body": "Done &amp; dusted", "author": {"short_name": "Ada", "name": "Ada Lind"},
           "published_at": "2026-01-02T10:00:00Z"},
          {"id": 2, "author": {"short_name": null, "name": "Bo &amp; Co"}, "published_at": "soon"},
          {"id": 3, "author": "Cy"}, {"id": 4, "author": {"short_name": null, "name": null}}]})");
    const ClientProjectOverview o = PortalProjectWorkspaceApi::readOverview(full.root());
    EXPECT_TRUE(o.allowClientUploads);
    EXPECT_EQ(o.clientSummary, "A &amp; B") << "the summary keeps its entities";
    // An empty completion date becomes absent, while null notes become empty text.
    EXPECT_EQ(o.expectedCompletion, std::nullopt);
    EXPECT_EQ(o.internalNotes, "");
    // Fractions are rounded to whole percent: 39.6 gives 40.
    EXPECT_EQ(o.manualProgress, 40);
    EXPECT_TRUE(o.milestonesFromTallowen);
    EXPECT_EQ(o.phase, "UAT");
    EXPECT_EQ(o.primaryContactId, "7");
    EXPECT_TRUE(o.progressManual);
    EXPECT_EQ(o.startDate, "2025-01-06");
    EXPECT_EQ(o.status, ClientProjectStatus::onHold);
    EXPECT_EQ(o.tallowenEndDate, "2025-06-30");
    // This figure is accepted as text, "12.5" giving 12.5. The manual figure is stricter: the text
    // "40" further down reads as absent.
    EXPECT_DOUBLE_EQ(o.tallowenProgress, 12.5);
    EXPECT_EQ(o.tallowenStartDate, std::nullopt);
    ASSERT_EQ(o.updates.size(), 4);
    // The short name wins over the full name, and the update's body keeps its entities.
    EXPECT_EQ(o.updates[0], (PortalProjectUpdate{"Ada", "Done &amp; dusted", "1",
                                                  QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC)}));
    // With a null short name the full name is used, with its entities decoded.
    EXPECT_EQ(o.updates[1].author, "Bo & Co");
    // A date that cannot be parsed, here "soon", reads as absent and the update itself is kept.
    EXPECT_EQ(o.updates[1].publishedAt, std::nullopt);
    // An author that is plain text, or one whose names are both null, leaves the author empty.
    EXPECT_EQ(o.updates[2].author, "");
    EXPECT_EQ(o.updates[3].author, "");

    // The two sources default in opposite ways; progress is read from numbers only.
    const Parsed sparse(R"({"manual_progress": "40", "tallowen_progress": [1], "status": "onHold"})");
    const ClientProjectOverview d = PortalProjectWorkspaceApi::readOverview(sparse.root());
    EXPECT_FALSE(d.progressManual) << "without a source progress follows the workspace";
    EXPECT_FALSE(d.milestonesFromTallowen) << "without a source milestones are kept by hand";
    EXPECT_EQ(d.manualProgress, std::nullopt);
    // A list is not a figure, so the value falls back to 0.
    EXPECT_DOUBLE_EQ(d.tallowenProgress, 0);
    // The wire text is "on_hold". The spelling "onHold" is not recognised and falls back to
    // onTrack.
    EXPECT_EQ(d.status, ClientProjectStatus::onTrack);
    const Parsed list("[]");
    EXPECT_EQ(PortalProjectWorkspaceApi::readOverview(list.root()), ClientProjectOverview{});
}

// The first task is complete and the other two carry wrong shapes, so the test shows that a
// malformed field costs its own value and not the whole page.
TEST(PortalWorkspaceReader, TasksWithAndWithoutTheirInternalFigures) {
    const Parsed reply(R"({"total": "31", "counts": {"all": 31, "client": 12, "internal": "19"}, "items": [
        {"id": 5, "key": "WEB-5", "title": "Fix &amp; ship", "status": "In progress", "visibility": "client",
         "client_title": "Shipping", "client_description": "Soon &amp; safe", "due_date": "2026-02-01",
         "assignee": {"name": "Ada"}, "attached_file_ids": [1, "f2"],
         "never_shared": {"estimate_hours": 4.5, "logged_hours": "2", "internal_comments": 3}},
        {"id": 6, "status": 2, "visibility": "Client", "assignee": {"name": ""}, "attached_file_ids": "f1",
         "due_date": "never"},
        {"id": 7, "assignee": "Ada", "never_shared": "secret"}]})");
    const PortalTaskPage page = PortalProjectWorkspaceApi::readTaskPage(reply.root());
    // Totals and counts are read from numbers and from digits in text alike: "31" gives 31 and
    // "19" gives 19.
    EXPECT_EQ(page.total, 31);
    EXPECT_EQ(page.all, 31);
    EXPECT_EQ(page.client, 12);
    EXPECT_EQ(page.internal, 19);
    ASSERT_EQ(page.items.size(), 3);
    const PortalTask& t = page.items[0];
    EXPECT_EQ(t.assignee, "Ada");
    EXPECT_EQ(t.attachedFileIds, (QList<QString>{"1", "f2"}));
    EXPECT_EQ(t.clientDescription, "Soon &amp; safe");
    EXPECT_EQ(t.clientTitle, "Shipping");
    EXPECT_TRUE(t.clientVisible);
    // A date without a time is midnight in local time, unlike the full timestamps elsewhere, which
    // are compared in UTC.
    EXPECT_EQ(t.dueDate, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_EQ(t.estimateHours, 4.5);
    EXPECT_EQ(t.loggedHours, std::nullopt) << "a figure sent as text is no figure";
    EXPECT_EQ(t.internalComments, 3);
    EXPECT_EQ(t.key, "WEB-5");
    EXPECT_EQ(t.status, "In progress");
    EXPECT_EQ(t.title, "Fix & ship");
    // Between them these tasks cover an assignee with an empty name, an assignee sent as text,
    // visibility "Client" with a capital, a lone file id instead of a list, an unreadable date and
    // internal figures that are not a map. Visibility must fall back to hidden from the client, so
    // that a misspelt value exposes nothing.
    for (const PortalTask& other : {page.items[1], page.items[2]}) {
        EXPECT_EQ(other.assignee, std::nullopt);
        EXPECT_FALSE(other.clientVisible);
        EXPECT_TRUE(other.attachedFileIds.isEmpty());
        EXPECT_EQ(other.dueDate, std::nullopt);
        EXPECT_EQ(other.estimateHours, std::nullopt);
        EXPECT_EQ(other.loggedHours, std::nullopt);
        // A missing comment count is 0, whereas missing hours stay absent.
        EXPECT_EQ(other.internalComments, 0);
    }
    // A numeric status is kept as its text.
    EXPECT_EQ(page.items[1].status, "2");
    const Parsed notAMap(R"("x")");
    EXPECT_EQ(PortalProjectWorkspaceApi::readTaskPage(notAMap.root()), PortalTaskPage{});
}

// The reply lists its milestones out of date order on purpose: m1 in May, m2 without a date, m3 in
// January. The reader must return m2, m3, m1.
TEST(PortalWorkspaceReader, MilestonesCutToTheirDayAndOrderedByIt) {
    const Parsed reply(R"([
        {"id": "m1", "name": "Beta &amp; launch", "target_date": "2025-05-02T09:30:00Z", "status": "in_progress",
         "visibility": "client", "description": "A &amp; B", "linked": {"task_ids": [1, "t2"], "file_ids": ["f1"]},
         "linked_total_count": 3, "linked_visible_count": "2", "read_only": true, "completion_note": "ok",
         "completed_at": "2025-05-03T10:00:00Z", "internal_note": "n"},
        {"id": "m2", "status": "inProgress", "linked": {"file_ids": "f1"}, "read_only": "true"},
        {"id": "m3", "target_date": "2025-01-10", "status": "late", "linked": ["t1"]}])");
    const QList<PortalMilestone> milestones = PortalProjectWorkspaceApi::readMilestones(asJsonList(reply.root()));
    ASSERT_EQ(milestones.size(), 3);
    EXPECT_EQ(milestones[0].id, "m2") << "without a date first";
    EXPECT_EQ(milestones[1].id, "m3");
    EXPECT_EQ(milestones[2].id, "m1");
    const PortalMilestone& m = milestones[2];
    // The time part is dropped, so "2025-05-02T09:30:00Z" becomes "2025-05-02" and the day stays
    // text with no time zone shift.
    EXPECT_EQ(m.targetDate, "2025-05-02");
    EXPECT_EQ(m.status, MilestoneStatus::inProgress);
    EXPECT_TRUE(m.clientVisible);
    // The name is decoded, but the description keeps its entities.
    EXPECT_EQ(m.name, "Beta & launch");
    EXPECT_EQ(m.description, "A &amp; B");
    EXPECT_EQ(m.linkedTaskIds, (QList<QString>{"1", "t2"}));
    EXPECT_EQ(m.linkedFileIds, (QList<QString>{"f1"}));
    EXPECT_EQ(m.linkedTotal, 3);
    // A count sent as text is still read: "2" gives 2.
    EXPECT_EQ(m.linkedVisible, 2);
    EXPECT_TRUE(m.readOnly);
    EXPECT_EQ(m.completedAt, QDateTime(QDate(2025, 5, 3), QTime(10, 0), Qt::UTC));
    // "inProgress" is not the wire spelling "in_progress". Like the unknown "late" on m3, it falls
    // back to upcoming.
    EXPECT_EQ(milestones[0].status, MilestoneStatus::upcoming);
    EXPECT_EQ(milestones[0].targetDate, "");
    EXPECT_TRUE(milestones[0].linkedTaskIds.isEmpty());
    // A single id in place of a list is dropped and not wrapped into a list.
    EXPECT_TRUE(milestones[0].linkedFileIds.isEmpty());
    // A flag needs a real JSON true; the text "true" counts as false.
    EXPECT_FALSE(milestones[0].readOnly);
    EXPECT_EQ(milestones[1].status, MilestoneStatus::upcoming);
    EXPECT_EQ(milestones[1].targetDate, "2025-01-10");

    // Writes each listed status as a JSON string and parses it back. Since unknown texts fall back
    // to upcoming, a mismatch between writer and parser would otherwise pass silently as that
    // status.
    for (MilestoneStatus status : kMilestoneStatuses) {
        const Parsed wire(QByteArray("\"" + wireText(status).toUtf8() + "\"").constData());
        EXPECT_EQ(parseMilestoneStatus(wire.root()), status);
    }
}

// Reads a complete file and a sparse one, then two versions, comparing whole values so that a
// field mapped to the wrong place shows up.
TEST(PortalWorkspaceReader, FilesAndVersions) {
    const Parsed files(R"([{"id": 1, "name": "Plan &amp; notes.pdf", "category": "Contract", "visibility": "client",
        "source": "client", "current_version": 3, "version_count": "3", "size_label": "1.2 MB",
        "uploaded_at": "2026-01-02T10:00:00Z", "uploaded_by": "Ada &amp; Bo"},
        {"id": 2, "category": null, "visibility": "Client", "source": "staff"}])");
    const QList<PortalFile> read = mapEach(asJsonList(files.root()), &PortalProjectWorkspaceApi::readFile);
    ASSERT_EQ(read.size(), 2);
    // The positions are category, client visibility, current version, whether the client sent it,
    // id, name, size label, upload time, uploader and version count. The count arrives as the text
    // "3" and is read as 3.
    EXPECT_EQ(read[0], (PortalFile{"Contract", true, 3, true, "1", "Plan & notes.pdf", "1.2 MB",
                                   QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC), "Ada & Bo", 3}));
    // A null category becomes "Other". "Client" with a capital does not make the file visible, and
    // the source "staff" does not mark it as the client's.
    EXPECT_EQ(read[1], (PortalFile{"Other", false, 0, false, "2", "", "", std::nullopt, "", 0}));

    const Parsed versions(R"([{"version": 2, "is_current": true, "approval_ref_no": "APR-4", "uploaded_by": "Ada"},
        {"version": "1", "is_current": "true", "approval_ref_no": ""}])");
    const QList<PortalFileVersion> history =
        mapEach(asJsonList(versions.root()), &PortalProjectWorkspaceApi::readFileVersion);
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0], (PortalFileVersion{QStringLiteral("APR-4"), true, std::nullopt, "Ada", 2}));
    // An empty approval reference reads as absent, the text "true" does not make a version
    // current, and the version "1" is read as the number 1.
    EXPECT_EQ(history[1], (PortalFileVersion{std::nullopt, false, std::nullopt, "", 1}));
}

// Bodies are compared as exact text, so key order matters too. In the first case 40 is given while
// progress is not set to manual: the figure goes out as null and the source as "tallowen". The
// empty start date also goes out as null.
TEST(PortalWorkspaceBodies, OverviewMilestoneCompletionAndTaskQueryGolden) {
    // Every key travels; what is absent goes as null.
    EXPECT_EQ(PortalProjectWorkspaceApi::overviewBody({.manualProgress = 40, .startDate = QString("")}).toStdString(),
              R"({"status":"on_track","phase":null,"progress_source":"tallowen","manual_progress":null,)"
              R"("start_date":null,"expected_completion":null,"primary_contact_id":null,"client_summary":"",)"
              R"("allow_client_uploads":false})");
    // With progressManual set, the figure 55 is sent along with the source "manual".
    const ClientOverviewEdit edit{.allowClientUploads = true, .clientSummary = "Hi", .expectedCompletion = QStringLiteral("2025-06-30"),
                                  .manualProgress = 55, .phase = QStringLiteral("UAT"), .primaryContactId = QStringLiteral("u1"),
                                  .progressManual = true, .startDate = QStringLiteral("2025-01-06"),
                                  .status = ClientProjectStatus::atRisk};
    EXPECT_EQ(PortalProjectWorkspaceApi::overviewBody(edit).toStdString(),
              R"({"status":"at_risk","phase":"UAT","progress_source":"manual","manual_progress":55,)"
              R"("start_date":"2025-01-06","expected_completion":"2025-06-30","primary_contact_id":"u1",)"
              R"("client_summary":"Hi","allow_client_uploads":true})");

    // The name is trimmed on the way out, and the two id lists are nested under one "linked" key.
    const MilestoneForm form{.clientVisible = false, .description = "D", .internalNote = "N", .linkedFileIds = {"f1"},
                             .linkedTaskIds = {"t1", "t2"}, .name = "  Beta  ", .status = MilestoneStatus::inProgress,
                             .targetDate = "2025-05-02"};
    EXPECT_EQ(PortalProjectWorkspaceApi::milestoneBody(form).toStdString(),
              R"({"name":"Beta","description":"D","target_date":"2025-05-02","status":"in_progress",)"
              R"("visibility":"internal","internal_note":"N","linked":{"task_ids":["t1","t2"],"file_ids":["f1"]}})");

    // A note of blanks alone leaves its key out entirely, giving an empty object and not an empty
    // text.
    EXPECT_EQ(PortalProjectWorkspaceApi::completionBody("   ").toStdString(), "{}");
    EXPECT_EQ(PortalProjectWorkspaceApi::completionBody("  done  ").toStdString(), R"({"completion_note":"done"})");

    // The project id is not part of the query, since it belongs in the path. A search of blanks is
    // dropped, while page and limit are sent even when they hold their defaults of 1 and 20.
    EXPECT_EQ(PortalProjectWorkspaceApi::taskQuery({.limit = 25, .page = 2, .projectId = "p1", .search = "  "}),
              HttpQuery({{"page", "2"}, {"limit", "25"}}));
    EXPECT_EQ(PortalProjectWorkspaceApi::taskQuery({.projectId = "p1", .search = " fix ", .visibility = QStringLiteral("client")}),
              HttpQuery({{"page", "1"}, {"limit", "20"}, {"search", "fix"}, {"visibility", "client"}}));
    // A visibility that is set but null differs from one that is not set, and the hash must tell
    // the two apart.
    EXPECT_NE(qHash(PortalTaskQuery{.visibility = QString()}), qHash(PortalTaskQuery{}));
}

// Builds the service over a scripted transport and a fake storage. Both stay reachable from the
// tests, which script replies beforehand and read the recorded requests afterwards.
class PortalWorkspaceCalls : public test::PortalCalls {
protected:
    PortalWorkspaceCalls() {
        Container::Options options = test::scriptedScope(transport);
        // The override has to be in place before the container is built, because the options are
        // moved into it. Members with initialisers are set before the constructor's body runs, so
        // storage already exists here.
        options.overrides.push_back(storageDioProvider.overrideWithValue(std::shared_ptr<BlobStorage>(storage)));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(portalProjectWorkspaceApiProvider);
    }
    // Describes a picked file without needing one on disk: the 2048 given here is the size that
    // the presign bodies and the recorded PUT report.
    PickedFile picked(const char* name, std::optional<QString> type = std::nullopt) {
        return PickedFile{.path = QStringLiteral("/nowhere/") + name, .mimeType = type, .knownLength = 2048};
    }

    std::shared_ptr<test::FakeBlobStorage> storage = std::make_shared<test::FakeBlobStorage>();
    std::shared_ptr<PortalProjectWorkspaceApi> api;
};

// Runs a table of writes, each with its method, path and exact body. The ids hold a space and a
// slash to show that path segments are escaped: "p 1" becomes p%201 and "u/1" becomes u%2F1.
TEST_F(PortalWorkspaceCalls, EveryWriteSendsItsGoldenRequest) {
    struct Case {
        const char* method;
        QString path;
        // Held as a function so that the request is not made until the loop has scripted its
        // reply.
        std::function<QCoro::Task<>()> call;
        const char* body;
    };
    // A task patch sends just the keys it is given. This map and the larger one below go to the
    // same path and must arrive unchanged.
    const JsonMap visibility{{QStringLiteral("visibility"), QStringLiteral("client")}};
    const JsonMap dialog{{QStringLiteral("visibility"), QStringLiteral("client")},
                         {QStringLiteral("client_title"), QStringLiteral("T")},
                         {QStringLiteral("attached_file_ids"), QVariantList{QStringLiteral("f1")}}};
    const MilestoneForm form{.name = "M", .targetDate = "2025-05-02"};
    // Shared by create and update, which differ in method and path but send the same body.
    const char* formBody = R"({"name":"M","description":"","target_date":"2025-05-02","status":"upcoming",)"
                           R"("visibility":"internal","internal_note":"","linked":{"task_ids":[],"file_ids":[]}})";
    const QList<Case> cases{
        {"POST", kWorkspaceRoot + "/access", [&] { return api->assignUser("p 1", "u1"); }, R"({"user_id":"u1"})"},
        {"DELETE", kWorkspaceRoot + "/access/u%2F1", [&] { return api->removeUser("p 1", "u/1"); }, "<none>"},
        {"POST", kWorkspaceRoot + "/link-client", [&] { return api->linkClient("p 1", "o1"); }, R"({"organization_id":"o1"})"},
        {"PUT", kWorkspaceRoot + "/overview", [&] { return api->saveNotes("p 1", "Call on Tuesdays"); },
         R"({"internal_notes":"Call on Tuesdays"})"},
        {"PUT", kWorkspaceRoot + "/overview", [&] { return api->setMilestoneSource("p 1", true); }, R"({"milestone_source":"tallowen"})"},
        {"PUT", kWorkspaceRoot + "/overview", [&] { return api->setMilestoneSource("p 1", false); }, R"({"milestone_source":"manual"})"},
        {"PUT", kWorkspaceRoot + "/overview", [&] { return api->saveOverview("p 1", {.phase = QStringLiteral("UAT")}); },
         R"({"status":"on_track","phase":"UAT","progress_source":"tallowen","manual_progress":null,"start_date":null,)"
         R"("expected_completion":null,"primary_contact_id":null,"client_summary":"","allow_client_uploads":false})"},
        {"POST", kWorkspaceRoot + "/updates", [&] { return api->publishUpdate("p 1", "Beta is out"); }, R"({"body":"Beta is out"})"},
        {"PUT", kWorkspaceV2 + "tasks/t1", [&] { return api->patchTask("t1", visibility); }, R"({"visibility":"client"})"},
        {"PUT", kWorkspaceV2 + "tasks/t1", [&] { return api->patchTask("t1", dialog); },
         R"({"visibility":"client","client_title":"T","attached_file_ids":["f1"]})"},
        {"POST", kWorkspaceRoot + "/milestones", [&] { return api->createMilestone("p 1", form); }, formBody},
        {"PUT", kWorkspaceV2 + "milestones/m1", [&] { return api->updateMilestone("m1", form); }, formBody},
        {"PUT", kWorkspaceV2 + "milestones/m1",
         [&] { return api->patchMilestone("m1", JsonMap{{QStringLiteral("status"), wireText(MilestoneStatus::delayed)}}); },
         R"({"status":"delayed"})"},
        {"POST", kWorkspaceV2 + "milestones/m1/complete", [&] { return api->completeMilestone("m1", "  "); }, "{}"},
        {"POST", kWorkspaceV2 + "milestones/m1/complete", [&] { return api->completeMilestone("m1", " Signed off "); },
         R"({"completion_note":"Signed off"})"},
        {"DELETE", kWorkspaceV2 + "milestones/m1", [&] { return api->deleteMilestone("m1"); }, "<none>"},
        {"PUT", kWorkspaceV2 + "files/f1", [&] { return api->patchFile("f1", JsonMap{{QStringLiteral("category"), QStringLiteral("Design")}}); },
         R"({"category":"Design"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.body);
        // Scripted afresh for each row. Some rows repeat a method and path with another body, so
        // the checks below rely on the latest request being the one reported.
        answer(c.method, c.path);
        test::waitFor(c.call());
        EXPECT_TRUE(sent(c.method, c.path).query.isEmpty());
        EXPECT_EQ(bodyOf(c.method, c.path), c.body);
    }
    // A 200 reply can still be a refusal: "done": false must surface as an exception.
    transport->on("DELETE", kWorkspaceV2 + "milestones/m2", test::FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(api->deleteMilestone("m2")), RequestException);
}

// Reads go through the container's providers here, so the test covers the path, the query and the
// reader together.
TEST_F(PortalWorkspaceCalls, ReadsThroughTheirValues) {
    answer("GET", kWorkspaceRoot + "/access", R"({"assigned": [{"id": "u1"}]})");
    EXPECT_EQ(test::waitFor(container->future(portalProjectAccessProvider(QStringLiteral("p 1")))).assigned.size(), 1);
    answer("GET", kWorkspaceRoot + "/overview", R"({"phase": "UAT"})");
    EXPECT_EQ(test::waitFor(container->future(portalProjectOverviewProvider(QStringLiteral("p 1")))).phase, "UAT");
    answer("GET", kWorkspaceRoot + "/milestones", R"([{"id": "b", "target_date": "2025-02-01"}, {"id": "a"}])");
    const QList<PortalMilestone> milestones =
        test::waitFor(container->future(portalProjectMilestonesProvider(QStringLiteral("p 1"))));
    ASSERT_EQ(milestones.size(), 2);
    // The reply lists "b" first. The undated "a" comes out ahead, which shows that the ordering
    // also applies on this route.
    EXPECT_EQ(milestones[0].id, "a");
    answer("GET", kWorkspaceRoot + "/tasks", R"({"items": [{"id": "t1"}], "total": 1})");
    // The project id ends up in the path, and the page, limit and visibility in the query.
    const PortalTaskQuery query{.limit = 10, .page = 3, .projectId = "p 1", .visibility = QStringLiteral("internal")};
    EXPECT_EQ(test::waitFor(container->future(portalProjectTasksProvider(query))).total, 1);
    EXPECT_EQ(sent("GET", kWorkspaceRoot + "/tasks").query, HttpQuery({{"page", "3"}, {"limit", "10"}, {"visibility", "internal"}}));

    answer("GET", kWorkspaceRoot + "/files", R"([{"id": "f1"}, {"id": "f2"}])");
    // Without a category no query is sent at all. The key with "Design" below differs from this
    // one and causes a request of its own.
    EXPECT_EQ(test::waitFor(container->future(portalProjectFilesProvider(PortalFilesKey{"p 1", std::nullopt}))).size(), 2);
    EXPECT_TRUE(sent("GET", kWorkspaceRoot + "/files").query.isEmpty());
    test::waitFor(container->future(portalProjectFilesProvider(PortalFilesKey{"p 1", QStringLiteral("Design")})));
    EXPECT_EQ(sent("GET", kWorkspaceRoot + "/files").query, HttpQuery({{"category", "Design"}}));
    answer("GET", kWorkspaceV2 + "files/f1/versions", R"([{"version": 1}])");
    EXPECT_EQ(test::waitFor(container->future(portalFileVersionsProvider(QStringLiteral("f1")))).size(), 1);

    answer("GET", kWorkspaceV2 + "files/f1/download", R"({"url": "https://x.test/f1"})");
    EXPECT_EQ(test::waitFor(api->downloadUrl("f1")), "https://x.test/f1");
    // The version is optional: left out, the query is empty; given as 2, it is sent as text.
    EXPECT_TRUE(sent("GET", kWorkspaceV2 + "files/f1/download").query.isEmpty());
    test::waitFor(api->downloadUrl("f1", 2));
    EXPECT_EQ(sent("GET", kWorkspaceV2 + "files/f1/download").query, HttpQuery({{"version", "2"}}));
}

// Follows an upload through its three requests: presign returns a URL and an id, the bytes go to
// that URL, and confirm sends the id back.
TEST_F(PortalWorkspaceCalls, UploadsPresignPutAndConfirmInTurn) {
    answer("POST", kWorkspaceRoot + "/files/presign", R"({"upload_url": "https://acct.blob.core.windows.net/f9?sig=x", "file_id": 9})");
    answer("POST", kWorkspaceRoot + "/files/confirm");
    QList<double> progress;
    // The generic type application/octet-stream is not passed on. The name ending in .pdf decides,
    // and application/pdf goes to both the presign and the PUT.
    test::waitFor(api->uploadFile("p 1", picked("brief.pdf", QStringLiteral("application/octet-stream")), "Proposal", false,
                                  [&](double f) { progress.append(f); }));
    EXPECT_EQ(bodyOf("POST", kWorkspaceRoot + "/files/presign"),
              R"({"filename":"brief.pdf","size":2048,"mime_type":"application/pdf","category":"Proposal","visibility":"internal"})");
    // The presign named the file with the number 9, and confirm returns it as the text "9".
    EXPECT_EQ(bodyOf("POST", kWorkspaceRoot + "/files/confirm"), R"({"file_id":"9"})");
    ASSERT_EQ(storage->puts.size(), 1);
    EXPECT_EQ(storage->puts[0].url, QUrl("https://acct.blob.core.windows.net/f9?sig=x"));
    EXPECT_EQ(storage->puts[0].length, 2048);
    EXPECT_EQ(storage->puts[0].mimeType, "application/pdf");
    // The fractions reach the caller's callback in order, ending at 1.0.
    EXPECT_EQ(progress, (QList<double>{0.25, 0.5, 1.0}));

    // The version number is the presign's, whatever the confirm says.
    answer("POST", kWorkspaceV2 + "files/f%2F1/versions/presign", R"({"upload_url": "https://s.test/v", "version_id": "v7", "version": "4"})");
    answer("POST", kWorkspaceV2 + "files/f%2F1/versions/confirm", R"({"version": 9})");
    // An empty mime type is treated as unknown, so the .png ending gives image/png. The empty
    // progress callback is accepted, and the version sent as the text "4" is returned as the
    // number 4.
    EXPECT_EQ(test::waitFor(api->uploadVersion("f/1", picked("logo.png", QString("")), {})), 4);
    // A new version sends neither category nor visibility, unlike a new file.
    EXPECT_EQ(bodyOf("POST", kWorkspaceV2 + "files/f%2F1/versions/presign"), R"({"filename":"logo.png","size":2048,"mime_type":"image/png"})");
    EXPECT_EQ(bodyOf("POST", kWorkspaceV2 + "files/f%2F1/versions/confirm"), R"({"version_id":"v7"})");
}

// Takes the three steps in turn and breaks the upload at each point where it must stop, counting
// the PUTs and confirms that still went out.
TEST_F(PortalWorkspaceCalls, AFailedStepEndsTheUploadThere) {
    // A failed presign sends no bytes; a failed PUT sends no confirm and keeps its kind; an upload the
    // presign did not name sends nothing.
    transport->on("POST", kWorkspaceRoot + "/files/presign", test::FakeReply::json(200, R"({"done": false, "message": "Off"})"));
    EXPECT_THROW(test::waitFor(api->uploadFile("p 1", picked("a.pdf"), "Other", true, {})), RequestException);
    EXPECT_TRUE(storage->puts.isEmpty());

    answer("POST", kWorkspaceRoot + "/files/presign", R"({"upload_url": "https://s.test/a", "file_id": "f1"})");
    answer("POST", kWorkspaceRoot + "/files/confirm");
    // Failures are keyed by file name, so this one affects b.pdf alone.
    storage->failures.insert("b.pdf", std::make_exception_ptr(ForbiddenException()));
    EXPECT_THROW(test::waitFor(api->uploadMessageFile("p 1", picked("b.pdf"), {})), ForbiddenException);
    // A confirm reply was scripted above, so an empty list here means that the service never sent
    // the request.
    EXPECT_TRUE(transport->requestsTo("POST", kWorkspaceRoot + "/files/confirm").isEmpty());

    answer("POST", kWorkspaceRoot + "/files/presign", R"({"upload_url": "https://s.test/a"})");
    // The reply has a URL but no file id. The upload must stop before the PUT, since there would
    // be nothing to confirm afterwards.
    EXPECT_THROW(test::waitFor(api->uploadFile("p 1", picked("c.pdf"), "Other", true, {})), ServerException);
    // The one PUT counted here is the failed attempt for b.pdf, which the fake records as well.
    EXPECT_EQ(storage->puts.size(), 1);
    EXPECT_TRUE(transport->requestsTo("POST", kWorkspaceRoot + "/files/confirm").isEmpty());
}

// Runs two uploads side by side with separate cancel objects, to show that stopping one leaves the
// other to finish and be confirmed.
TEST_F(PortalWorkspaceCalls, ACancelHandsItsAbortToTheStorageAndStopsThatUploadAlone) {
    answer("POST", kWorkspaceRoot + "/files/presign", R"({"upload_url": "https://s.test/a", "file_id": "f1"})");
    answer("POST", kWorkspaceRoot + "/files/confirm");
    auto stopped = std::make_shared<UploadCancel>();
    // The storage calls this hook during a PUT, so the cancel arrives mid-transfer and not before
    // the upload starts. The name check limits it to the first file.
    storage->during = [&](const PickedFile& file, double) {
        if (file.fileName() == "stop.pdf") stopped->cancel();
    };
    // Both uploads are created before either is waited for, so that they overlap.
    auto first = api->uploadMessageFile("p 1", picked("stop.pdf"), {}, stopped);
    auto second = api->uploadMessageFile("p 1", picked("go.pdf"), {}, std::make_shared<UploadCancel>());
    EXPECT_THROW(test::waitFor(std::move(first)), CancelledException);
    // The upload that was not cancelled returns the file id from its presign.
    EXPECT_EQ(test::waitFor(std::move(second)), "f1");
    ASSERT_EQ(storage->puts.size(), 2);
    // The storage must receive the very object the caller holds, since otherwise cancelling it
    // would not reach the transfer.
    EXPECT_EQ(storage->puts[0].abort, stopped);
    // The single confirm belongs to go.pdf; the cancelled upload must not send one.
    EXPECT_EQ(transport->requestsTo("POST", kWorkspaceRoot + "/files/confirm").size(), 1);
}

}  // namespace
}  // namespace tallowen
