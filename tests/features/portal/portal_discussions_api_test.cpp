// Discussions and the client preview: readers against raw replies (context types, attachments whose file is
// gone, the reaction reply shapes, the "not false" flags, the layout clamps, role capabilities) and each
// call's request.
#include <gtest/gtest.h>

#include "features/portal/application/portal_discussions.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Parsed;

// Raw JSON goes through the static readers and the resulting values are compared field by field,
// while the body and query builders are compared with exact text. The fixture tests then take the
// same readers and builders through the providers and the service: a reply is scripted for a
// method and path, the call is awaited, and its result or recorded body is checked. A reply must
// be scripted before the call that uses it. Many expected values are positional aggregates, so
// reordering the fields of a struct changes what these tests compare.
const QString kThreadsPath = QStringLiteral("/api/v1/clients/portal/v2/threads");

// The first thread carries a value for nearly every field, some of them in the wrong JSON type on
// purpose. The other three hold nothing but a context the reader can't map, which shows what a
// thread falls back to.
TEST(PortalThreadReader, ThreadsMessagesAndTheirFallbacks) {
    const ThreadPage page = PortalDiscussionsApi::readPage(Parsed(R"({"items": [{
        "id": 9, "ref_no": "T-9", "project_id": "p1", "project_name": "Site &amp; shop", "organization_name": "Acme",
        "unread": true, "hidden_from_client": "yes", "context": {"type": "change_request", "label": "CR-1 &amp; more"},
        "last_message": {"at": "2026-01-02T10:00:00Z", "attachment_count": "2", "visibility": "internal", "text": "Hi"},
        "messages": [{"id": 1, "author": "Ann", "side": "client", "visibility": "internal", "text": "a &lt; b",
                      "deleted": true, "mentions": ["Bo &amp; Co", null, 3],
                      "attachments": [{"id": "a1", "name": "x.pdf", "file_id": 5, "size": "2048", "type": "application/pdf"},
                                      {"id": "a2", "file_id": null, "size": 1.5}, {"id": "a3"}],
                      "reactions": {"data": [{"emoji": "👍", "count": 2, "has_reacted": true,
                                              "users": [{"name": "Ann", "side": "client"}, {"name": "Ada", "side": "staff"}]}, 4]}},
                     {"id": 2, "side": "Client", "visibility": "client", "mentions": "Bo", "reactions": "👍"}]
    }, {"context": {"type": "changeRequest"}}, {"context": {"type": "milestone"}}, {"context": "task"}], "total": "4"})").root());
    // A thread with an unusable context still counts as an item. This has to be an ASSERT because
    // the indexes below would run past the end of a shorter list.
    ASSERT_EQ(page.items.size(), 4);
    EXPECT_EQ(page.total, 4);
    const PortalThread& t = page.items[0];
    // Ids are kept as text whatever the JSON type, so the number 9 becomes "9".
    EXPECT_EQ(t.id, "9");
    EXPECT_EQ(t.contextType, ThreadContextType::changeRequest);
    EXPECT_EQ(t.contextLabel, "CR-1 & more");
    // Just a JSON true sets a flag: "yes" is a text and reads as false, while the real true of
    // "unread" is taken.
    EXPECT_FALSE(t.hiddenFromClient);
    EXPECT_TRUE(t.unread);
    EXPECT_EQ(t.projectName, "Site & shop");
    // The count sent as "2" becomes the number 2, and "internal" becomes the true flag. The
    // trailing Z makes the time UTC, so the expected value names Qt::UTC explicitly.
    EXPECT_EQ(t.last, (ThreadLastMessage{QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC), 2, true, "Hi"}));
    ASSERT_EQ(t.messages.size(), 2);
    const ThreadMessage& m = t.messages[0];
    EXPECT_TRUE(m.isClient);
    EXPECT_TRUE(m.isInternal);
    EXPECT_TRUE(m.isDeleted);
    EXPECT_EQ(m.text, "a < b");
    // The list keeps its length: null becomes an empty text and the number 3 becomes "3", while
    // entities in the names are decoded.
    EXPECT_EQ(m.mentions, (QList<QString>{"Bo & Co", "", "3"}));
    // The first value is the file id and the flag after the name is true when there is none. A
    // null file_id (a2) and a missing one (a3) are treated alike. Sizes become whole numbers:
    // "2048" gives 2048, 1.5 rounds to 2 and a missing size gives 0.
    EXPECT_EQ(m.attachments, (QList<MessageAttachment>{{QStringLiteral("5"), "a1", "x.pdf", false, 2048, "application/pdf"},
                                                       {std::nullopt, "a2", "", true, 2, ""},
                                                       {std::nullopt, "a3", "", true, 0, ""}}));
    // The list sits under "data" here and its stray 4 is skipped. For each user the side becomes a
    // flag, true for "client" and false for "staff".
    EXPECT_EQ(m.reactions, (QList<MessageReaction>{{2, "👍", true, {{true, "Ann"}, {false, "Ada"}}}}));
    // Matching is case-sensitive, so "Client" with a capital is not the client side.
    EXPECT_FALSE(t.messages[1].isClient);
    EXPECT_FALSE(t.messages[1].isInternal);
    // A plain text where a list belongs gives an empty list, not a list of one.
    EXPECT_TRUE(t.messages[1].mentions.isEmpty());
    EXPECT_TRUE(t.messages[1].reactions.isEmpty());
    // The wire text is change_request, so "changeRequest" is as unknown as "milestone", and a
    // context that is a plain text has no type at all. All three end as project. A missing id
    // reads as the text "null", not as an empty one, and a missing last message equals a default
    // one.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(page.items[i].contextType, ThreadContextType::project) << i;
        EXPECT_EQ(page.items[i].id, "null");
        EXPECT_EQ(page.items[i].last, ThreadLastMessage{});
    }
}

TEST(PortalThreadReader, ReactionReplyShapesOptionsAndNotified) {
    struct Case {
        const char* reply;
        int reactions;
    };
    // A list is read either bare or under "data", and entries that are not objects are dropped, so
    // the second row gives 1. A single reaction object is not wrapped into a list: without "data"
    // it counts 0, just like a text or null.
    const Case cases[] = {{R"([{"emoji": "a"}, {"emoji": "b"}])", 2}, {R"({"data": [{"emoji": "a"}, 1]})", 1},
                          {R"({"emoji": "a"})", 0}, {R"("a")", 0}, {"null", 0}};
    for (const Case& c : cases) EXPECT_EQ(PortalDiscussionsApi::readReactions(Parsed(c.reply).root()).size(), c.reactions) << c.reply;

    // The entries marked "no" are decoys. People under "mentions" are named by "name" even when a
    // label is present, whereas context entries are named by "label" even when a name is present.
    const ThreadOptions options = PortalDiscussionsApi::readOptions(Parsed(R"({
        "mentions": [{"id": 1, "name": "Ann", "label": "no"}], "members": {"data": [{"id": "u1", "name": "Ada"}]},
        "context": {"tasks": [{"id": "t1", "label": "WEB-1 &amp; x", "name": "no"}], "files": [{"id": 2}],
                    "approvals": "none"}})").root());
    EXPECT_EQ(options.clients, (QList<PortalRef>{{"1", "Ann"}}));
    EXPECT_EQ(options.members, (QList<PortalRef>{{"u1", "Ada"}}));
    // The file has an id but no label, so it stays in the list with an empty name. The text sent
    // for the approvals adds nothing.
    EXPECT_EQ(options.contexts, (ThreadContextOptions{{}, {{"2", ""}}, {{"t1", "WEB-1 & x"}}}));

    // As with mentions, a null entry stays as an empty text, so the result has as many entries as
    // the reply.
    EXPECT_EQ(PortalDiscussionsApi::readPosted(Parsed(R"({"notified": ["Ann", null, "B &amp; C"]})").root()).notified,
              (QList<QString>{"Ann", "", "B & C"}));
    EXPECT_TRUE(PortalDiscussionsApi::readPosted(Parsed(R"({"notified": "Ann"})").root()).notified.isEmpty());
}

// The bodies are compared as whole strings, so key order, spacing and left-out keys all count. A
// change that yields equivalent JSON in another order fails here.
TEST(PortalThreadRequests, StartPostAndListGolden) {
    // A project thread refers to no further item, so the reference "t9" is dropped and ref_id goes
    // out as null. The empty message is still sent, but empty attachment and notify lists leave
    // their keys out.
    EXPECT_EQ(PortalDiscussionsApi::startBody("p1", ThreadContextType::project, QStringLiteral("t9"), "", {}, {}).toStdString(),
              R"({"project_id":"p1","context":{"type":"project","ref_id":null},"message":""})");
    // For other context types the reference is kept. The message goes out with its blanks, unlike
    // a search text, which is trimmed.
    EXPECT_EQ(PortalDiscussionsApi::startBody("p1", ThreadContextType::changeRequest, QStringLiteral("c1"), " Hi ", {"f1"},
                                              {"u1", "u2"}).toStdString(),
              R"({"project_id":"p1","context":{"type":"change_request","ref_id":"c1"},"message":" Hi ",)"
              R"("attachment_file_ids":["f1"],"notify_contact_ids":["u1","u2"]})");
    // A missing reference is sent as an explicit null, not left out.
    EXPECT_EQ(PortalDiscussionsApi::startBody("p1", ThreadContextType::task, std::nullopt, "x", {}, {}).toStdString(),
              R"({"project_id":"p1","context":{"type":"task","ref_id":null},"message":"x"})");

    // The second argument marks the message as internal. It decides the visibility and also the
    // key for the mentions: mention_user_ids for an internal message, mention_ids for one the
    // client sees.
    EXPECT_EQ(PortalDiscussionsApi::postBody({}, true, {"u1"}, "Note").toStdString(),
              R"({"visibility":"internal","text":"Note","mention_user_ids":["u1"]})");
    EXPECT_EQ(PortalDiscussionsApi::postBody({"f1"}, false, {"c1"}, "Hi").toStdString(),
              R"({"visibility":"client","text":"Hi","mention_ids":["c1"],"attachment_file_ids":["f1"]})");
    EXPECT_EQ(PortalDiscussionsApi::postBody({}, false, {}, "Hi").toStdString(), R"({"visibility":"client","text":"Hi"})");

    // The search is trimmed first and dropped when nothing remains, so two blanks send no search
    // key. Page 1 and limit 20 are the defaults.
    EXPECT_EQ(PortalDiscussionsApi::listQuery(ThreadQuery{.search = QStringLiteral("  ")}),
              HttpQuery({{"page", "1"}, {"limit", "20"}}));
    // C++ requires designated initializers to follow the order in which the fields are declared,
    // while the query has an order of its own. The unread key appears here because the flag is
    // set; the query above, with the flag off, has no such key.
    EXPECT_EQ(PortalDiscussionsApi::listQuery(ThreadQuery{.contextType = QStringLiteral("file"), .page = 2,
                                                          .projectId = QStringLiteral("p1"), .search = QStringLiteral(" x "),
                                                          .unreadOnly = true}),
              HttpQuery({{"page", "2"}, {"limit", "20"}, {"search", "x"}, {"unread", "true"}, {"context_type", "file"},
                         {"project_id", "p1"}}));
}

// Adds nothing to the shared base; it gives these tests a suite name of their own.
class PortalThreadCalls : public test::PortalCalls {};

TEST_F(PortalThreadCalls, CallsAndValues) {
    answer("GET", kThreadsPath, R"({"items": [{"id": "t1"}], "total": 1})");
    EXPECT_EQ(test::waitFor(container->future(portalThreadsProvider(ThreadQuery{}))).items.size(), 1);
    // The slash in the id has to be escaped as %2F. Sent raw, it would split the id into two path
    // segments and the request would miss the scripted path.
    answer("GET", kThreadsPath + "/t%2F1", R"({"id": "t/1", "messages": [{"id": "m1"}]})");
    EXPECT_EQ(test::waitFor(container->future(portalThreadProvider(QStringLiteral("t/1")))).messages.size(), 1);
    answer("GET", "/api/v1/clients/portal/v2/projects/p1/thread-options", R"({"members": [{"id": "u1"}]})");
    EXPECT_EQ(test::waitFor(container->future(portalThreadOptionsProvider(QStringLiteral("p1")))).members.size(), 1);

    const auto api = container->read(portalDiscussionsApiProvider);
    // The new thread's id comes back as a number and is returned as the text "12".
    answer("POST", kThreadsPath, R"({"id": 12})");
    EXPECT_EQ(test::waitFor(api->start("p1", ThreadContextType::file, QStringLiteral("f1"), "Hi", {}, {})), "12");
    EXPECT_EQ(bodyOf("POST", kThreadsPath), R"({"project_id":"p1","context":{"type":"file","ref_id":"f1"},"message":"Hi"})");
    answer("POST", kThreadsPath + "/t1/messages", R"({"notified": ["Ann"]})");
    EXPECT_EQ(test::waitFor(api->post("t1", {}, false, {}, "Hi")).notified, (QList<QString>{"Ann"}));
    // The reaction path holds the message id alone, with no thread id in it. The reply is the
    // message's reactions as a bare list, in one of the shapes readReactions accepts.
    answer("POST", kThreadsPath + "/messages/m1/reactions", R"([{"emoji": "🎉", "count": 1, "has_reacted": true}])");
    EXPECT_EQ(test::waitFor(api->toggleReaction("m1", "🎉")), (QList<MessageReaction>{{1, "🎉", true, {}}}));
    EXPECT_EQ(bodyOf("POST", kThreadsPath + "/messages/m1/reactions"), R"({"emoji":"🎉"})");
    // Scripting the same method and path again replaces the earlier reply, so the second toggle
    // sees this one.
    answer("POST", kThreadsPath + "/messages/m1/reactions", R"({"emoji": "🎉"})");
    EXPECT_TRUE(test::waitFor(api->toggleReaction("m1", "🎉")).isEmpty()) << "an object without \"data\" holds none";
}

TEST(PortalPreviewReader, FlagsEstimatesAndTheRole) {
    // "role" occurs twice with different meanings: inside "user" it is the role of the previewed
    // person, at the top level it is an object that describes a role. Their values differ here, so
    // mixing them up would show.
    const ClientPreview preview = PortalPreviewApi::readPreview(Parsed(R"({
        "user": {"name": "Ann &amp; Bo", "role": "member"},
        "role": {"role": "client_admin", "label": "Admin", "description": "All",
                 "can": {"view": true, "upload": "true", "approve": true, "fly": true}},
        "dashboard": {"active_projects": "2", "pending_actions": 1.5, "unpaid_amount": "12.5",
                      "recent_activity": [{"at": "2026-01-02", "text": "Hi"}],
                      "upcoming_milestones": [{"name": "Beta", "status": "late"}],
                      "needs_action": [{"id": 3, "kind": "approval", "ref_no": "APR-1"}, {"id": 4, "kind": "cr"}],
                      "waiting_on_others": [{"ref_no": "CR-1", "waiting_for": "Staff"}]},
        "hidden": {"draft_approvals": 1, "files": "2", "milestones": 3, "tasks": null},
        "approvals": [{"id": 1, "status": "awaiting", "can_decide": true, "linked_item": {"name": "Logo"},
                       "decision": {"outcome": "changes_requested", "decided_by": "Ann"}},
                      {"id": 2, "linked_item": {"available": false}, "decision": "approved"}],
        "change_requests": [{"id": 5, "cr_no": "CR-5", "estimate": {"hours": 3}, "priority": "high", "status": "approved"},
                            {"estimate": 8}, {"estimate": {"hours": null, "cost": "12.5"}}],
        "threads": [{"id": 7, "context": {"type": "file", "label": "x.pdf"}, "unread": true,
                     "messages": [{"id": 1, "visibility": "client_only", "side": "client", "mine": true, "edited": true,
                                   "attachments": [{"name": "a &amp; b.pdf"}, {}], "author": null}]}],
        "projects": [{"id": "p1", "progress": "57.5", "latest_update": {"body": ""}, "shared_counts": {"files": 2},
                      "status": "at_risk", "phase": ""}, {"latest_update": {"body": "Done &amp; dusted"}}]})").root());
    EXPECT_EQ(preview.userName, "Ann & Bo");
    // Taken from the user's own role and not from the client_admin of the role object.
    EXPECT_EQ(preview.role, ClientRole::member);
    // The reply has no manage_users_enabled, and a missing flag counts as enabled. The bare reply
    // further down shows that an explicit false turns it off.
    EXPECT_TRUE(preview.manageUsersEnabled);
    ASSERT_TRUE(preview.roleDefinition);
    // The result has a fixed set of six capabilities in a fixed order, whatever the reply holds.
    // Missing ones such as "comment" are false, the text "true" for "upload" is also false, and
    // the unknown "fly" is dropped.
    EXPECT_EQ(preview.roleDefinition->can, (QList<std::pair<QString, bool>>{{"view", true}, {"comment", false},
                                                                            {"upload", false}, {"submit_change_request", false},
                                                                            {"approve", true}, {"manage_users", false}}));
    EXPECT_EQ(preview.dashboard.activeProjects, 2);
    // Counts are rounded to whole numbers, so 1.5 gives 2, while the unpaid amount keeps its
    // fraction.
    EXPECT_EQ(preview.dashboard.pendingActions, 2);
    EXPECT_EQ(preview.dashboard.unpaid, 12.5);
    EXPECT_EQ(preview.dashboard.milestones, (QList<PreviewDashboardMilestone>{{std::nullopt, "Beta", "", "", "late"}}));
    ASSERT_EQ(preview.dashboard.needsAction.size(), 2);
    EXPECT_TRUE(preview.dashboard.needsAction[0].isApproval);
    EXPECT_FALSE(preview.dashboard.needsAction[1].isApproval);
    EXPECT_EQ(preview.dashboard.waiting, (QList<PreviewWaitingItem>{{"CR-1", "", "Staff"}}));
    EXPECT_EQ(preview.hidden, (PreviewHiddenCounts{1, 2, 3, 0}));
    ASSERT_EQ(preview.approvals.size(), 2);
    // A linked item without an "available" key counts as available; the explicit false of the
    // second approval makes it unavailable.
    EXPECT_TRUE(preview.approvals[0].linkedAvailable);
    EXPECT_EQ(preview.approvals[0].decision, (PreviewDecision{false, "Ann", ""}));
    EXPECT_FALSE(preview.approvals[1].linkedAvailable);
    // A decision has to be an object, so the text "approved" gives none. The missing status falls
    // back to draft.
    EXPECT_EQ(preview.approvals[1].decision, std::nullopt);
    EXPECT_EQ(preview.approvals[1].status, ApprovalStatus::draft);
    ASSERT_EQ(preview.changeRequests.size(), 3);
    EXPECT_EQ(preview.changeRequests[0].estimateHours, 3.0);
    EXPECT_EQ(preview.changeRequests[0].estimateCost, std::nullopt);
    EXPECT_EQ(preview.changeRequests[0].priority, ChangeRequestPriority::high);
    // A bare number is not taken as hours: an estimate of 8 gives none. In the third request the
    // null hours stay absent and do not become 0, while the cost text "12.5" is read as a number.
    EXPECT_EQ(preview.changeRequests[1].estimateHours, std::nullopt);
    EXPECT_EQ(preview.changeRequests[2].estimateHours, std::nullopt);
    EXPECT_EQ(preview.changeRequests[2].estimateCost, 12.5);
    ASSERT_EQ(preview.threads.size(), 1);
    EXPECT_EQ(preview.threads[0].contextType, ThreadContextType::file);
    // Attachments are reduced to their names, and one without a name stays as an empty text, so
    // their number is kept. The null author and the missing text both read as empty.
    EXPECT_EQ(preview.threads[0].messages,
              (QList<PreviewMessage>{{std::nullopt, {"a & b.pdf", ""}, "", true, false, true, "1", true, true, ""}}));
    ASSERT_EQ(preview.projects.size(), 2);
    EXPECT_EQ(preview.projects[0].progress, 57.5);
    // An empty body and an empty phase count as absent, so code that uses them has one case to
    // test instead of two.
    EXPECT_EQ(preview.projects[0].latestUpdate, std::nullopt);
    EXPECT_EQ(preview.projects[0].phase, std::nullopt);
    EXPECT_EQ(preview.projects[0].files, 2);
    EXPECT_EQ(preview.projects[0].status, ClientProjectStatus::atRisk);
    EXPECT_EQ(preview.projects[1].latestUpdate, QStringLiteral("Done & dusted"));
    EXPECT_EQ(preview.layout, std::nullopt);

    // Here the top-level role is a text. It yields no role definition and is not taken as the
    // user's role either, which falls back to viewer.
    const ClientPreview bare = PortalPreviewApi::readPreview(Parsed(R"({"manage_users_enabled": false, "role": "admin",
                                                                        "dashboard": {"unpaid_amount": "lots"}})").root());
    EXPECT_FALSE(bare.manageUsersEnabled);
    EXPECT_EQ(bare.roleDefinition, std::nullopt);
    // An amount that is present but unreadable gives 0, while a missing one, checked in the last
    // line of this test, gives no value. The two cases must stay distinct.
    EXPECT_EQ(bare.dashboard.unpaid, 0.0);
    EXPECT_EQ(bare.role, ClientRole::viewer);
    EXPECT_EQ(PortalPreviewApi::readPreview(Parsed("{}").root()).dashboard.unpaid, std::nullopt);
}

TEST(PortalPreviewReader, LayoutWidgetsAndTheirClamps) {
    struct Case {
        const char* layout;
        // No value means the reply holds no usable layout, which differs from a layout whose
        // widget list is empty.
        std::optional<QList<PreviewLayoutWidget>> expected;
    };
    // The first three rows give no layout because "widgets" is missing or not a list. Sizes are
    // clamped and positions are not: w 0 becomes 1 and 20 becomes 12, h 100 becomes 60 and 2.5
    // rounds to 3, but x stays at -3. The stray 3 is skipped, project ids become texts, and a
    // "cardFields" text or a "settings" list counts as not set.
    const Case cases[] = {
        {R"([{"type": "projects"}])", std::nullopt},
        {R"({"version": 1})", std::nullopt},
        {R"({"widgets": {"type": "projects"}})", std::nullopt},
        {R"({"widgets": [3, {"type": "projects", "x": -3, "y": "2", "w": 0, "h": 100, "hidden": true,
                              "settings": {"view": "compact", "projectIds": ["p1", 2], "cardFields": "all"}}]})",
         QList<PreviewLayoutWidget>{{std::nullopt, true, 60, true, QList<QString>{"p1", "2"}, "projects", 1, -3, 2}}},
        {R"({"widgets": [{"type": "needs-action", "w": 20, "h": 2.5, "settings": [1]}]})",
         QList<PreviewLayoutWidget>{{std::nullopt, false, 3, false, std::nullopt, "needs-action", 12, 0, 0}}},
        {R"({"widgets": []})", QList<PreviewLayoutWidget>{}},
    };
    for (const Case& c : cases) EXPECT_EQ(PortalPreviewApi::readLayout(Parsed(c.layout).root()), c.expected) << c.layout;
}

// A second empty fixture, so the preview calls are reported apart from the thread calls.
class PortalPreviewCalls : public test::PortalCalls {};

TEST_F(PortalPreviewCalls, UsersPreviewAndAProject) {
    const QString preview = QStringLiteral("/api/v1/clients/portal/v2/preview");
    // The entry 2 is no object and is skipped, so one user remains. Both numeric ids become texts.
    answer("GET", preview + "/users", R"({"data": [{"id": 1, "name": "Ann", "role": "admin", "organization_id": 3}, 2]})");
    EXPECT_EQ(test::waitFor(container->future(portalPreviewUsersProvider)),
              (QList<PreviewUser>{{"", "1", "Ann", "3", "", ClientRole::admin}}));
    answer("GET", preview + "/c%2F1", R"({"user": {"name": "Ann"}})");
    EXPECT_EQ(test::waitFor(container->future(portalPreviewProvider(QStringLiteral("c/1")))).userName, "Ann");
    // Client and project id are separate path segments, each escaped on its own; the blank becomes
    // %20.
    answer("GET", preview + "/c1/projects/p%201", R"({"project": {"id": "p 1", "name": "Site"},
        "milestones": [{"name": "Beta", "status": "done", "date_moved": true, "target_date": "2026-02-01"}],
        "tasks": [{"key": "W-1", "title": "A &amp; B", "status": "open"}],
        "files": [{"name": "x.pdf", "source": "client", "size_label": "2 MB", "version": "3"}]})");
    const PreviewProjectDetail detail =
        test::waitFor(container->future(portalPreviewProjectProvider({QStringLiteral("c1"), QStringLiteral("p 1")})));
    EXPECT_EQ(detail.project.name, "Site");
    // A date without a time is read as midnight in local time, hence no Qt::UTC here, unlike the
    // timestamps that end in Z.
    EXPECT_EQ(detail.milestones, (QList<PreviewProjectMilestone>{{"", true, "", "Beta", "done", QDateTime(QDate(2026, 2, 1), QTime(0, 0))}}));
    EXPECT_EQ(detail.tasks, (QList<PreviewProjectTask>{{std::nullopt, "W-1", "open", "A & B"}}));
    // The source "client" becomes the true flag and the version text "3" becomes a number.
    EXPECT_EQ(detail.files, (QList<PreviewProjectFile>{{"", true, "x.pdf", "2 MB", std::nullopt, 3}}));

    // A reply whose parts are of another kind reads as empty, never as a failure.
    answer("GET", preview + "/c1/projects/p2", R"({"project": 3, "milestones": "none"})");
    const PreviewProjectDetail odd =
        test::waitFor(container->future(portalPreviewProjectProvider({QStringLiteral("c1"), QStringLiteral("p2")})));
    // A project of the wrong type equals a default one except for its id, which reads as "null"
    // like any missing id in these replies.
    EXPECT_EQ(odd.project, PreviewProject{.id = QStringLiteral("null")});
    EXPECT_TRUE(odd.milestones.isEmpty());
}

}  // namespace
}  // namespace tallowen
