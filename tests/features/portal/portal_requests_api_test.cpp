// The change requests and approvals services: readers against raw replies (decoded against kept texts, the
// nullable amounts, the strict ids of a linked item, every enum's fallback) and each call's request.
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/network/api_envelope.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/portal/application/portal_requests.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Parsed;

// Base paths of the two services. The call tests append an id, already percent-encoded, and a tail
// such as "/actions", so the same text names the expected route and finds the request that was
// sent.
const QString kRequests = QStringLiteral("/api/v1/clients/portal/v2/change-requests");
const QString kApprovals = QStringLiteral("/api/v1/clients/portal/v2/approvals");

// One reply carries three items: the first has nearly every field filled, the second has values of
// the wrong kind or case, and the third is almost empty. Bad values in an item fall back field by
// field, so the page still holds all three.
TEST(PortalChangeRequestReader, FieldsAndTheirFallbacks) {
    const Parsed reply(R"({"items": [{
        "id": 5, "cr_no": "CR-5", "title": "Fish &amp; chips", "description": "Fish &amp; chips",
        "notes": "a &lt;b&gt;", "internal_assessment": 12, "status": "under_review", "priority": "high",
        "assignee": {"id": 3, "name": "Ann &amp; Bo"}, "estimate": {"hours": "12.5", "cost": null},
        "billing": {"quotes": ["q1", 7, null], "invoices": "i1"},
        "attachments": [{"id": "a1", "name": "x.pdf", "file_id": "f1", "size": "2048"},
                        {"id": "a2", "name": "y.pdf", "file_id": null, "size": 1.6}, {"id": "a3"}],
        "messages": [{"id": "m1", "from": "client", "text": "Hi &amp; bye", "at": "2026-01-02T10:00:00Z"},
                     {"id": "m2", "from": "Client"}, {"id": "m3"}],
        "history": [{"actor": "Ada", "side": "client", "text": "Sent"}, {"side": "staff"}],
        "linked_work": {"mode": "linked", "task_id": 9, "task_key": "WEB-9"},
        "organization_id": 1, "organization_name": "Acme &amp; Co", "project_id": "p1", "project_name": "Site",
        "requester_name": "Maya", "response": "Ok &amp; thanks", "submitted_at": "2026-01-02", "updated_at": "later"
    }, {"status": "UNDER_REVIEW", "priority": "urgent", "estimate": {"hours": "lots"}, "assignee": "Ann",
        "linked_work": "WEB-1"}, {"status": 3, "linked_work": {"mode": "created"}}],
      "total": "11", "stats": {"completed": 1, "approved_or_in_progress": "2", "needs_review": 3.5}})");
    const ChangeRequestPage page = PortalChangeRequestsApi::readPage(reply.root());
    ASSERT_EQ(page.items.size(), 3);
    const PortalChangeRequest& cr = page.items[0];
    EXPECT_EQ(cr.id, "5");
    // The title is decoded here, as are the assignee's name, the message text, the organization's
    // name and the response below. The description and the notes come through exactly as sent, so
    // decoding every text alike would break the next two checks.
    EXPECT_EQ(cr.title, "Fish & chips");
    EXPECT_EQ(cr.description, "Fish &amp; chips") << "descriptions keep their entities";
    EXPECT_EQ(cr.notes, "a &lt;b&gt;");
    // A number sent where a text is expected is kept as its digits, as with the ids: 12 becomes
    // "12".
    EXPECT_EQ(cr.internalAssessment, "12");
    EXPECT_EQ(cr.status, ChangeRequestStatus::underReview);
    EXPECT_EQ(cr.priority, ChangeRequestPriority::high);
    EXPECT_EQ(cr.assignee, (PortalRef{"3", "Ann & Bo"}));
    // A number sent as a text is parsed, so "12.5" gives 12.5. A null cost has no value rather
    // than 0, and the same holds for the unreadable "lots" in the second item.
    EXPECT_EQ(cr.estimateHours, 12.5);
    EXPECT_EQ(cr.estimateCost, std::nullopt);
    // List entries are turned into texts one by one, so 7 becomes "7" and null becomes the word
    // "null" instead of being skipped. Invoices sent as a bare text are not wrapped in a list;
    // they read as empty.
    EXPECT_EQ(cr.quotes, (QList<QString>{"q1", "7", "null"}));
    EXPECT_TRUE(cr.invoices.isEmpty());
    ASSERT_EQ(cr.attachments.size(), 3);
    // The members stand in the order file id, id, name, removed, size. An attachment counts as
    // removed when it has no file id, whether that is null as in a2 or absent as in a3. Sizes may
    // be texts ("2048") and fractions are rounded, so 1.6 gives 2.
    EXPECT_EQ(cr.attachments[0], (ChangeRequestAttachment{QStringLiteral("f1"), "a1", "x.pdf", false, 2048}));
    EXPECT_EQ(cr.attachments[1], (ChangeRequestAttachment{std::nullopt, "a2", "y.pdf", true, 2}));
    EXPECT_TRUE(cr.attachments[2].removed);
    EXPECT_EQ(cr.attachments[2].size, 0);
    ASSERT_EQ(cr.messages.size(), 3);
    // The sender is compared exactly: "client" is the client, while "Client" and an absent sender
    // are not.
    EXPECT_TRUE(cr.messages[0].fromClient);
    EXPECT_EQ(cr.messages[0].text, "Hi & bye");
    EXPECT_FALSE(cr.messages[1].fromClient);
    EXPECT_FALSE(cr.messages[2].fromClient);
    // The side decides the third member: "client" gives true and "staff" gives false. An entry
    // with no actor or text holds empty texts, and one with no time has no value there.
    EXPECT_EQ(cr.history, (QList<PortalHistoryEntry>{{"Ada", std::nullopt, true, "Sent"}, {"", std::nullopt, false, ""}}));
    // The first member is true for the mode "linked" and false for "created". The numeric task id
    // 9 becomes a text, unlike the strict ids of an approval's linked item.
    EXPECT_EQ(cr.linkedWork, (LinkedWork{true, "9", "WEB-9"}));
    EXPECT_EQ(cr.organizationId, "1");
    EXPECT_EQ(cr.organizationName, "Acme & Co");
    EXPECT_EQ(cr.response, "Ok & thanks");
    // A date with no time is read as midnight local time. The unreadable "later" gives no value
    // and does not fail the item.
    EXPECT_EQ(cr.submittedAt, QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    EXPECT_EQ(cr.updatedAt, std::nullopt);

    // Enum names are matched with their case, so "UNDER_REVIEW" falls back to submitted, just as
    // the number 3 does in the third item. The unknown priority "urgent" falls back to low.
    EXPECT_EQ(page.items[1].status, ChangeRequestStatus::submitted);
    EXPECT_EQ(page.items[1].priority, ChangeRequestPriority::low);
    EXPECT_EQ(page.items[1].estimateHours, std::nullopt);
    // An assignee or linked work sent as a bare text is treated as absent, not as a name or a key.
    EXPECT_EQ(page.items[1].assignee, std::nullopt);
    EXPECT_EQ(page.items[1].linkedWork, std::nullopt);
    EXPECT_EQ(page.items[2].status, ChangeRequestStatus::submitted);
    // An absent id reads as the text "null", not as an empty one, so a check for an empty id would
    // not catch it. An absent task key does read as empty.
    EXPECT_EQ(page.items[2].linkedWork, (LinkedWork{false, "null", ""}));
    EXPECT_EQ(page.items[2].id, "null");
    EXPECT_EQ(page.total, 11);
    // The counts follow the same number rules: 1 stays 1, the text "2" gives 2, 3.5 rounds to 4,
    // and the count the reply does not send is 0.
    EXPECT_EQ(page.stats, (ChangeRequestStats{1, 2, 4, 0}));
    // A reply whose root is a list and not an object gives the default page, with no error thrown.
    EXPECT_EQ(PortalChangeRequestsApi::readPage(Parsed("[]").root()), ChangeRequestPage());
}

TEST(PortalChangeRequestReader, StaffTasksBillableAndTheConvertedKey) {
    // The entry 2 is not an object and is skipped, so two entries give one person.
    EXPECT_EQ(PortalChangeRequestsApi::readStaff(asJsonList(Parsed(R"([{"id": 1, "name": "A &amp; B"}, 2])").root())),
              (QList<PortalRef>{{"1", "A & B"}}));
    // The list may also arrive under "data"; asJsonList takes both shapes. An empty object is
    // still kept as a task with the id "null", and only the title is decoded, not the key.
    EXPECT_EQ(PortalChangeRequestsApi::readLinkableTasks(
                  asJsonList(Parsed(R"({"data": [{"id": 4, "key": "W&amp;1", "title": "T &amp; U"}, {}]})").root())),
              (QList<LinkableTask>{{"4", "W&amp;1", "T & U"}, {"null", "", ""}}));
    // Billable requests have a reader of their own with a different rule for texts: the title
    // keeps its entities here, while the page reader above decodes it.
    const QList<BillableChangeRequest> billable = PortalChangeRequestsApi::readBillable(asJsonList(Parsed(R"([
        {"id": 1, "organization_id": 2, "cr_no": "CR&amp;1", "title": "A &amp; B", "status": "approved",
         "existing_invoice_count": "2"},
        {"id": 3, "existing_invoice_count": 1.5, "status": "done"}])").root()));
    ASSERT_EQ(billable.size(), 2);
    // The first member is the count of existing invoices, followed by id, organization id, number,
    // status and title.
    EXPECT_EQ(billable[0], (BillableChangeRequest{2, "1", "2", "CR&amp;1", ChangeRequestStatus::approved, "A &amp; B"}))
        << "a count sent as a text is still the count";
    // The count 1.5 rounds to 2, and the unknown status "done" falls back to submitted as in the
    // page reader.
    EXPECT_EQ(billable[1].existingInvoices, 2);
    EXPECT_EQ(billable[1].status, ChangeRequestStatus::submitted);

    // Only the task key of the converted request is read. A null key and a reply without linked
    // work both give an empty text, so a caller can't tell the two apart.
    EXPECT_EQ(PortalChangeRequestsApi::readConvertedKey(Parsed(R"({"linked_work": {"task_key": "WEB-12"}})").root()),
              "WEB-12");
    EXPECT_EQ(PortalChangeRequestsApi::readConvertedKey(Parsed(R"({"linked_work": {"task_key": null}})").root()), "");
    EXPECT_EQ(PortalChangeRequestsApi::readConvertedKey(Parsed(R"({})").root()), "");
}

TEST(PortalChangeRequestBodies, QueryUpdateActAndConvertGolden) {
    // The search is trimmed, so " dark " is sent as "dark", and each list is joined with commas
    // into one parameter.
    ChangeRequestQuery query{.clients = {"o1", "o2"}, .descending = true, .limit = 50, .page = 2,
                             .priorities = {"high"}, .search = " dark ", .sort = QStringLiteral("submitted_at"),
                             .statuses = {"submitted", "under_review"}};
    EXPECT_EQ(PortalChangeRequestsApi::listQuery(query),
              HttpQuery({{"page", "2"}, {"limit", "50"}, {"search", "dark"}, {"sort", "submitted_at"}, {"order", "desc"},
                         {"status", "submitted,under_review"}, {"organization_id", "o1,o2"}, {"priority", "high"}}));
    // Page 1 and a limit of 20 are sent even when the query doesn't set them. A search of spaces
    // is left out, and without a sort there is no order parameter either.
    EXPECT_EQ(PortalChangeRequestsApi::listQuery(ChangeRequestQuery{.search = "  "}),
              HttpQuery({{"page", "1"}, {"limit", "20"}}));

    const auto update = [](ChangeRequestUpdate o) { return PortalChangeRequestsApi::updateBody(o).toStdString(); };
    // Fields that are not set are left out of the body, so an update without changes is an empty
    // object and not a row of nulls.
    EXPECT_EQ(update({}), "{}");
    // Clearing wins over a new value: u1 is given as well, yet null is sent. The clear flag is
    // needed because an assignee that is not set means the key is left out.
    EXPECT_EQ(update({.assigneeId = QStringLiteral("u1"), .clearAssignee = true}), R"({"assignee_id":null})");
    // The estimate holds cost first and hours second, while the body writes hours first. So {no
    // cost, 4} becomes hours 4.0 and cost null; swapping the two members would compile and send
    // wrong figures.
    EXPECT_EQ(update({.assigneeId = QStringLiteral("u1"), .estimate = ChangeRequestEstimate{std::nullopt, 4}}),
              R"({"assignee_id":"u1","estimate":{"hours":4.0,"cost":null}})");
    // The clear flag beats the estimate {1, 2} in the same way. An empty assessment is set, though
    // empty, and is therefore sent.
    EXPECT_EQ(update({.clearEstimate = true, .estimate = ChangeRequestEstimate{1, 2}, .internalAssessment = QString("")}),
              R"({"estimate":null,"internal_assessment":""})");

    const auto act = [](ChangeRequestAction a, ChangeRequestActOptions o) {
        return PortalChangeRequestsApi::actBody(a, o).toStdString();
    };
    EXPECT_EQ(act(ChangeRequestAction::cancel, {}), R"({"action":"cancel"})");
    // An empty response is dropped from an action, unlike the empty assessment in an update, which
    // is sent.
    EXPECT_EQ(act(ChangeRequestAction::reject, {.response = QString("")}), R"({"action":"reject"})");
    // Cost comes first here too: {100, 2.5} is a cost of 100 and 2.5 hours.
    EXPECT_EQ(act(ChangeRequestAction::approve, {.response = QStringLiteral("Go"), .estimate = ChangeRequestEstimate{100, 2.5}}),
              R"({"action":"approve","response":"Go","estimate":{"hours":2.5,"cost":100.0}})");
    // The five actions not covered by the bodies above. Their wire names are fixed texts that both
    // sides must agree on.
    const std::pair<ChangeRequestAction, const char*> wires[] = {
        {ChangeRequestAction::startReview, "start_review"},       {ChangeRequestAction::askMoreInfo, "ask_more_info"},
        {ChangeRequestAction::returnToReview, "return_to_review"}, {ChangeRequestAction::complete, "complete"},
        {ChangeRequestAction::sendResponse, "send_response"}};
    for (const auto& [action, wire] : wires) EXPECT_EQ(wireText(action), wire);

    // A task id chooses the mode "link", and then only that id is sent: the assignee u1, the
    // client visibility and the title are all dropped.
    EXPECT_EQ(PortalChangeRequestsApi::convertBody(QStringLiteral("u1"), true, QStringLiteral("t9"), QStringLiteral("T")).toStdString(),
              R"({"mode":"link","task_id":"t9"})");
    // Without a task id a new task is created. A missing assignee is sent as an explicit null
    // here, and the flag false becomes the visibility "internal"; the next case shows true
    // becoming "client".
    EXPECT_EQ(PortalChangeRequestsApi::convertBody(std::nullopt, false, std::nullopt, QStringLiteral("Dark mode")).toStdString(),
              R"({"mode":"create","title":"Dark mode","assignee_id":null,"visibility":"internal"})");
    EXPECT_EQ(PortalChangeRequestsApi::convertBody(QStringLiteral("u1"), true, std::nullopt, QStringLiteral("T")).toStdString(),
              R"({"mode":"create","title":"T","assignee_id":"u1","visibility":"client"})");
}

// The first item is filled, the second has an empty approver list and an unknown status, and the
// third has a decision, a discussion and a linked item of the wrong kind.
TEST(PortalApprovalReader, ApproversDecisionsLinkedItemsAndFallbacks) {
    const Parsed reply(R"({"items": [{
        "id": 1, "ref_no": "APR-1", "title": "Logo &amp; colours", "instructions": "Look &amp; see",
        "status": "changes_requested", "approver_id": 12, "revision": "2", "newer_file_version": "3",
        "visible_to_client": true, "is_overdue": "true", "due_date": "2026-02-01",
        "decision": {"outcome": "approved", "comment": "Fine &amp; good", "decided_by": "Maya"},
        "discussion": {"message_count": 4, "thread_id": 77},
        "earlier_revisions": [{"description": "First", "revision": 1}],
        "history": [{"actor": "Ada", "side": "client"}],
        "linked_item": {"type": "file", "id": "f1", "file_version": 2, "name": "Logo", "description": null}
    }, {"approvers": [], "approver_id": 12, "status": "Approved", "decision": {"outcome": "changes"}},
       {"approvers": [{"id": 4}, {"id": "5"}], "decision": "yes", "discussion": [], "linked_item": "x"}],
      "total": 3, "stats": {"approved": 1, "drafts": "2"}})");
    const ApprovalPage page = PortalApprovalsApi::readPage(reply.root());
    ASSERT_EQ(page.items.size(), 3);
    const PortalApproval& a = page.items[0];
    // With no approvers list, the single approver_id 12 becomes a list of one text.
    EXPECT_EQ(a.approverIds, QList<QString>{"12"});
    EXPECT_EQ(a.title, "Logo & colours");
    // Instructions keep their entities as the descriptions of change requests do; the title and
    // the decision's comment are decoded.
    EXPECT_EQ(a.instructions, "Look &amp; see");
    EXPECT_EQ(a.status, ApprovalStatus::changesRequested);
    EXPECT_EQ(a.revision, 2);
    EXPECT_EQ(a.newerFileVersion, 3);
    EXPECT_TRUE(a.visibleToClient);
    // Flags must be real booleans: the text "true" counts as false, although numbers sent as
    // texts, such as the revision "2", are accepted.
    EXPECT_FALSE(a.isOverdue);
    EXPECT_EQ(a.decision, (ApprovalDecision{true, "Fine & good", std::nullopt, "Maya", ""}));
    EXPECT_EQ(a.discussion, (ApprovalDiscussion{4, "77"}));
    EXPECT_EQ(a.earlierRevisions, (QList<ApprovalRevision>{{"First", 1}}));
    EXPECT_EQ(a.history.size(), 1);
    // The members are description, file version, id, name, task key and type. A null description
    // gives no value, while an absent name gives an empty text, as the second item shows.
    EXPECT_EQ(a.linked, (ApprovalLinkedItem{std::nullopt, 2, QStringLiteral("f1"), "Logo", std::nullopt, ApprovalLinkType::file}));

    EXPECT_TRUE(page.items[1].approverIds.isEmpty()) << "a list of approvers wins over approver_id";
    // "Approved" differs in case from the known status, so it falls back to draft and is not shown
    // as an approval.
    EXPECT_EQ(page.items[1].status, ApprovalStatus::draft);
    // The outcome "changes" is read as not approved. The decision is an object here, so it has a
    // value and can be dereferenced.
    EXPECT_FALSE(page.items[1].decision->approved);
    EXPECT_EQ(page.items[1].newerFileVersion, std::nullopt);
    // Without a linked item the approval still has one, of the freeform type and with an empty
    // name, so callers need no check for its presence.
    EXPECT_EQ(page.items[1].linked, (ApprovalLinkedItem{std::nullopt, std::nullopt, std::nullopt, "", std::nullopt,
                                                        ApprovalLinkType::freeform}));
    EXPECT_EQ(page.items[2].approverIds, (QList<QString>{"4", "5"}));
    // A decision sent as a text and a discussion sent as a list have no value; neither fails the
    // item.
    EXPECT_EQ(page.items[2].decision, std::nullopt);
    EXPECT_EQ(page.items[2].discussion, std::nullopt);
    // Drafts stand fourth, so the text "2" lands there, and the three counts the reply does not
    // send are 0.
    EXPECT_EQ(page.stats, (ApprovalStats{1, 0, 0, 2, 0}));
    EXPECT_EQ(page.total, 3);

    // The linked item's id and task key are texts or nothing; anything else fails the whole reply.
    for (const char* bad : {R"({"items": [{"linked_item": {"id": 5}}]})",
                            R"({"items": [{"linked_item": {"type": "task", "task_key": ["W-1"]}}]})"}) {
        // A single bad item throws for the page, so no shortened list is returned. The first reply
        // fails on the number 5 as an id, the second on a list as a task key.
        EXPECT_THROW(PortalApprovalsApi::readPage(Parsed(bad).root()), JsonError) << bad;
    }
    // A null task key is allowed and means there is none.
    EXPECT_EQ(PortalApprovalsApi::readApproval(Parsed(R"({"linked_item": {"type": "task", "task_key": null, "id": "t"}})").root())
                  .linked.taskKey, std::nullopt);
}

TEST(PortalApprovalReader, OptionsGroupFilesMilestonesAndTasks) {
    const ApprovalOptions options = PortalApprovalsApi::readOptions(Parsed(R"({
        "approvers": [{"id": 3, "name": "Maya &amp; co", "email": "m@x.y", "role": "client_admin"}],
        "linkable": {"tasks": [{"id": "t1", "client_title": "Fix &amp; ship", "key": "W-1"}, {"id": "t2"}],
                     "files": [{"id": "f1", "name": "Plan.pdf", "current_version": 3}, {"id": "f2"}],
                     "milestones": [{"id": "m1", "name": "Beta"}],
                     "internal_counts": {"files": 1, "milestones": "2", "tasks": 3}}})").root());
    EXPECT_EQ(options.approvers, (QList<ApprovalApprover>{{"m@x.y", "3", "Maya & co", "client_admin"}}));
    // The hidden items are the sum of the three internal counts: 1 + 2 + 3 = 6, with the
    // milestones' "2" parsed from a text.
    EXPECT_EQ(options.hidden, 6);
    // The groups come out as files, milestones, tasks, although the reply lists tasks first. A
    // file without a version gets 0, while the other types have no version at all. A task without
    // a key holds an empty text and not a missing value, and its name comes from client_title.
    EXPECT_EQ(options.items, (QList<ApprovalOption>{
                                 {3, "f1", "Plan.pdf", std::nullopt, ApprovalLinkType::file},
                                 {0, "f2", "", std::nullopt, ApprovalLinkType::file},
                                 {std::nullopt, "m1", "Beta", std::nullopt, ApprovalLinkType::milestone},
                                 {std::nullopt, "t1", "Fix & ship", QStringLiteral("W-1"), ApprovalLinkType::task},
                                 {std::nullopt, "t2", "", QString(), ApprovalLinkType::task},
                             }));
    EXPECT_EQ(PortalApprovalsApi::readOptions(Parsed("{}").root()), ApprovalOptions());
}

TEST(PortalApprovalBodies, CreateUpdateResubmitAndQueryGolden) {
    const QList<QString> approvers{"u1", "u2"};
    // The empty instructions and the empty description are left out, but a missing due date is
    // sent as null and the send flag is written even when false.
    EXPECT_EQ(PortalApprovalsApi::createBody(approvers, std::nullopt, "", {.description = QString(""), .name = QStringLiteral("Copy")},
                                             "p1", false, "Title").toStdString(),
              R"({"project_id":"p1","title":"Title","linked_item":{"type":"freeform","name":"Copy"},)"
              R"("approver_ids":["u1","u2"],"due_date":null,"send":false})");
    // An item linked by id sends only its type and id, so the name given with it does not reach
    // the body.
    EXPECT_EQ(PortalApprovalsApi::createBody(approvers, QDate(2026, 3, 5), "<p>Look</p>",
                                             {.id = QStringLiteral("f1"), .name = QStringLiteral("ignored"), .type = ApprovalLinkType::file},
                                             "p1", true, "T").toStdString(),
              R"({"project_id":"p1","title":"T","linked_item":{"type":"file","id":"f1"},"approver_ids":["u1","u2"],)"
              R"("instructions":"<p>Look</p>","due_date":"2026-03-05","send":true})");
    // The arguments after the date are description, name, instructions and title. A description
    // without a name sends no freeform part, so "d" is lost. Empty instructions are sent here,
    // whereas createBody leaves them out.
    EXPECT_EQ(PortalApprovalsApi::updateBody(approvers, std::nullopt, QStringLiteral("d"), std::nullopt, QString(""), "T").toStdString(),
              R"({"title":"T","approver_ids":["u1","u2"],"instructions":"","due_date":null})");
    // Instructions that are not set leave their key out, but an empty approver list is still
    // written as a list.
    EXPECT_EQ(PortalApprovalsApi::updateBody({}, QDate(2026, 3, 5), std::nullopt, QStringLiteral("N"), std::nullopt, "T").toStdString(),
              R"({"title":"T","approver_ids":[],"due_date":"2026-03-05","freeform":{"name":"N"}})");
    EXPECT_EQ(PortalApprovalsApi::updateBody({}, std::nullopt, QStringLiteral("D"), QStringLiteral("N"), std::nullopt, "T").toStdString(),
              R"({"title":"T","approver_ids":[],"due_date":null,"freeform":{"name":"N","description":"D"}})");
    // The description is optional, and without it the body is an empty object.
    EXPECT_EQ(PortalApprovalsApi::resubmitBody(std::nullopt).toStdString(), "{}");
    EXPECT_EQ(PortalApprovalsApi::resubmitBody(QStringLiteral("v2")).toStdString(), R"({"description":"v2"})");

    // A sort without a direction is sent with the order "asc"; the change request query above
    // asked for descending and sent "desc".
    EXPECT_EQ(PortalApprovalsApi::listQuery({.clients = {"o1"}, .search = " x ", .sort = QStringLiteral("due"),
                                             .statuses = {"awaiting", "draft"}}),
              HttpQuery({{"page", "1"}, {"limit", "20"}, {"search", "x"}, {"sort", "due"}, {"order", "asc"},
                         {"status", "awaiting,draft"}, {"organization_id", "o1"}}));
    // A sort that is set to an empty text and a sort that is not set must hash differently, so the
    // hash has to cover whether the value is there.
    EXPECT_NE(qHash(ApprovalQuery{.sort = QString()}), qHash(ApprovalQuery{}));
}

// Gives these call tests a suite name of their own. The container and the transport they use come
// from the base class.
class PortalRequestCalls : public test::PortalCalls {};

TEST_F(PortalRequestCalls, ChangeRequestCallsAndValues) {
    // Replies are set up before the call that needs them, since the request goes out when the
    // provider's future is asked for.
    answer("GET", kRequests, R"({"items": [{"id": "c1"}], "total": 1})");
    const ChangeRequestPage page = test::waitFor(container->future(portalChangeRequestsProvider(ChangeRequestQuery{})));
    EXPECT_EQ(page.items.size(), 1);
    // The id's slash must be sent as %2F. Left as it is, it would split the id into two path
    // segments and miss this route.
    answer("GET", kRequests + "/c%2F1", R"({"id": "c/1", "title": "T"})");
    EXPECT_EQ(test::waitFor(container->future(portalChangeRequestProvider(QStringLiteral("c/1")))).title, "T");

    const auto api = container->read(portalChangeRequestsApiProvider);
    answer("PUT", kRequests + "/c1");
    test::waitFor(api->update("c1", {.internalAssessment = QStringLiteral("ok")}));
    EXPECT_EQ(bodyOf("PUT", kRequests + "/c1"), R"({"internal_assessment":"ok"})");
    answer("POST", kRequests + "/c1/actions");
    test::waitFor(api->act("c1", ChangeRequestAction::startReview));
    EXPECT_EQ(bodyOf("POST", kRequests + "/c1/actions"), R"({"action":"start_review"})");
    answer("POST", kRequests + "/c1/convert", R"({"linked_work": {"mode": "created", "task_key": "WEB-4"}})");
    // The call resolves to the task key taken from the reply's linked work, not to the whole
    // request.
    EXPECT_EQ(test::waitFor(api->convert("c1", std::nullopt, true, std::nullopt, QStringLiteral("T"))), "WEB-4");

    answer("GET", "/api/v1/clients/portal/v2/staff", R"([{"id": "u1", "name": "Ada"}])");
    EXPECT_EQ(test::waitFor(container->future(portalStaffProvider)), (QList<PortalRef>{{"u1", "Ada"}}));
    // The space in the project id is encoded as %20, and the list sits under "data" here while the
    // staff reply above is a bare list.
    answer("GET", "/api/v1/clients/portal/v2/projects/p%201/linkable-tasks", R"({"data": [{"id": "t1", "key": "W-1"}]})");
    EXPECT_EQ(test::waitFor(container->future(portalLinkableTasksProvider(QStringLiteral("p 1")))).size(), 1);

    answer("GET", kRequests + "/billable", R"([{"id": "c7", "existing_invoice_count": 0}])");
    EXPECT_EQ(test::waitFor(container->future(portalBillableChangeRequestsProvider(std::nullopt))).size(), 1);
    // Without an organization the query is empty: no organization_id parameter is sent, not even a
    // blank one.
    EXPECT_TRUE(sent("GET", kRequests + "/billable").query.isEmpty());
    // The same prepared reply serves this second request. Another argument means another provider
    // value, so a new request goes out and its query can be checked.
    test::waitFor(container->future(portalBillableChangeRequestsProvider(QStringLiteral("o1"))));
    EXPECT_EQ(sent("GET", kRequests + "/billable").query, HttpQuery({{"organization_id", "o1"}}));

    // This replaces the reply set for the same route above. The status is 200, yet "done": false
    // in the body makes the call fail, so the HTTP status alone does not decide success.
    transport->on("POST", kRequests + "/c1/actions", test::FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(api->act("c1", ChangeRequestAction::cancel)), RequestException);
}

TEST_F(PortalRequestCalls, ApprovalCallsAndValues) {
    const auto api = container->read(portalApprovalsApiProvider);
    answer("POST", kApprovals, R"({"ref_no": "APR-10"})");
    // Creating resolves to the new approval's reference number, taken from ref_no.
    EXPECT_EQ(test::waitFor(api->create({"u1"}, std::nullopt, "", {.name = QStringLiteral("X")}, "p1", true, "T")), "APR-10");
    answer("PATCH", kApprovals + "/a%2F1");
    // With nothing but a title, the body still carries the empty approver list and a null due
    // date. A caller who wants to keep the present approvers has to pass them.
    test::waitFor(api->update("a/1", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "T"));
    EXPECT_EQ(bodyOf("PATCH", kApprovals + "/a%2F1"), R"({"title":"T","approver_ids":[],"due_date":null})");
    answer("GET", "/api/v1/clients/portal/v2/projects/p1/approval-options", R"({"approvers": [{"id": 1}]})");
    EXPECT_EQ(test::waitFor(container->future(portalApprovalOptionsProvider(QStringLiteral("p1")))).approvers.size(), 1);
    answer("GET", kApprovals, R"({"items": [], "total": 0})");
    EXPECT_EQ(test::waitFor(container->future(portalApprovalsProvider(ApprovalQuery{}))).total, 0);
    answer("GET", kApprovals + "/a1", R"({"id": "a1", "status": "awaiting"})");
    EXPECT_EQ(test::waitFor(container->future(portalApprovalProvider(QStringLiteral("a1")))).status, ApprovalStatus::awaiting);

    // The three steps share one shape, so their routes differ only in the tail.
    for (const char* tail : {"/send", "/cancel", "/resubmit"}) answer("POST", kApprovals + "/a1" + tail);
    test::waitFor(api->send("a1"));
    test::waitFor(api->cancel("a1"));
    test::waitFor(api->resubmit("a1"));
    for (const char* tail : {"/send", "/cancel", "/resubmit"}) EXPECT_EQ(bodyOf("POST", kApprovals + "/a1" + tail), "{}") << tail;
    answer("DELETE", kApprovals + "/a1");
    test::waitFor(api->remove("a1"));
    EXPECT_EQ(bodyOf("DELETE", kApprovals + "/a1"), "<none>");

    // A linked item with a numeric id fails the read, and so the call.
    answer("GET", kApprovals + "/a2", R"({"id": "a2", "linked_item": {"id": 7}})");
    // The error reaches the caller as a JsonError, unlike the refused action above, which throws a
    // RequestException. Code that handles only the latter would miss this one.
    EXPECT_THROW(test::waitFor(api->get("a2")), JsonError);
}

}  // namespace
}  // namespace tallowen
