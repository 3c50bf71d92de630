// The Overview's data service: the reply of a set of widgets (entries missing, in error, of the wrong
// kind, each widget's record), the layout reply, the keys of the data family, the calls over a scripted
// service; and the portal's item locations and request states.
#include "features/portal/data/portal_overview_api.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/portal/application/portal_overview.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/data/portal_request_states.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;
using W = PortalWidget;

// The parsed document ends with this call, so the data handed back has to stand on its own.
OverviewData overviewOf(const char* body, const QList<W>& widgets) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(body));
    return PortalOverviewApi::readOverview(doc.root(), widgets);
}

// A missing entry, one in error or one of another type is recorded as a failure and answered with
// an empty T. The test then goes on to its other checks, where std::get would have thrown.
template <class T>
T dataOf(const OverviewData& data, W widget) {
    const OverviewWidgetResult entry = data.value(widget);
    if (!entry.data || !std::holds_alternative<T>(*entry.data)) {
        ADD_FAILURE() << "no data of the expected kind for " << qPrintable(wireKey(widget));
        return T{};
    }
    return std::get<T>(*entry.data);
}

// Three outcomes are told apart: no entry at all, an entry with an error text, and an entry with
// neither error nor data. A widget that was asked for gets no entry if its key is absent or its
// value is a text or a list. The key "crByStatus" is not the wire key, so that widget counts as
// absent too.
TEST(PortalOverviewReply, EntriesMissingInErrorOrOfTheWrongKind) {
    const OverviewData data = overviewOf(R"({
        "kpi_awaiting_approvals": {"data": {"awaiting": 4, "overdue": "1"}},
        "mentions_me": {"error": "Mentions are unavailable"},
        "kpi_unread_discussions": {"error": 500, "data": {"unread": 3}},
        "kpi_delayed_milestones": {"data": [1]},
        "change_requests": "broken", "crByStatus": {"data": {}},
        "needs_attention": [], "approvals_by_status": {"error": null, "data": {"approved": 2}}})",
        {W::kpiAwaitingApprovals, W::mentionsMe, W::kpiUnreadDiscussions, W::kpiDelayedMilestones,
         W::changeRequests, W::crByStatus, W::needsAttention, W::approvalsByStatus, W::pendingApprovals});
    // The keys come in a fixed order and not in the one asked for: the unread discussions stand
    // before the mentions here, but after them in the request.
    EXPECT_EQ(data.keys(), (QList<W>{W::kpiAwaitingApprovals, W::kpiDelayedMilestones, W::kpiUnreadDiscussions,
                                     W::mentionsMe, W::approvalsByStatus}));
    // A number sent as text is read as a number, so "1" gives 1.
    EXPECT_EQ(dataOf<AwaitingApprovalsKpi>(data, W::kpiAwaitingApprovals), (AwaitingApprovalsKpi{4, 1}));
    EXPECT_EQ(data.value(W::mentionsMe), (OverviewWidgetResult{std::nullopt, QStringLiteral("Mentions are unavailable")}));
    // An error wins over data sent beside it, and a number as the error becomes its text. An error
    // of null, as for the approvals below, counts as none.
    EXPECT_EQ(data.value(W::kpiUnreadDiscussions), (OverviewWidgetResult{std::nullopt, QStringLiteral("500")}));
    // Data of the wrong kind leaves the entry in place but empty, without an error text.
    EXPECT_EQ(data.value(W::kpiDelayedMilestones), OverviewWidgetResult{});
    EXPECT_EQ(dataOf<ApprovalStatusCounts>(data, W::approvalsByStatus), (ApprovalStatusCounts{2, 0, 0}));
    // A body that is no map answers nothing.
    EXPECT_TRUE(overviewOf("[]", {W::kpiAwaitingApprovals}).isEmpty());
}

TEST(PortalOverviewReply, EachWidgetsRecord) {
    const OverviewData data = overviewOf(R"({
        "kpi_open_change_requests": {"data": {"needs_review": 2.5, "waiting_on_client": "x"}},
        "kpi_delayed_milestones": {"data": {"delayed": "3"}},
        "kpi_overdue_invoices": {"data": {"count": 2, "by_currency": [{"currency": "eur", "amount": "12.50"},
            {"currency": "usd", "amount": 7}, 5, {"currency": "gbp", "amount": "lots"}, {"amount": "NaN"}]}},
        "pending_approvals": {"data": {"items": [{"id": 7, "ref_no": "APR-7", "title": "Logo &amp; icon",
            "organization_name": "Acme", "approver_name": "Mia", "due_date": "2026-01-20", "is_overdue": true}, 3]}},
        "change_requests": {"data": {"items": [{"id": "c1", "cr_no": "CR-1", "title": "T", "priority": "&amp;",
            "organization_name": "Acme", "submitted_at": "2026-01-14T08:00:00Z"}, {}]}},
        "upcoming_milestones": {"data": {"items": [{"id": "m1", "name": "Beta", "project_name": "P",
            "project_id": 9, "organization_name": "", "target_date": null, "is_late": "yes"}, {"id": "m2",
            "organization_name": null}]}},
        "latest_discussions": {"data": {"items": [{"id": "d1", "context_label": "Brief", "last_text": "Hi",
            "organization_name": "Acme", "last_at": "2026-01-15T08:00:00Z", "unread": true}]}},
        "mentions_me": {"data": {"items": [{"id": "x1", "thread_id": "d1", "author_name": "Mia",
            "project_name": "P", "excerpt": "@Ada look", "at": "2026-01-15T07:00:00Z", "unread": false}]}},
        "cr_by_status": {"data": {"items": [{"status": "submitted", "count": 2}, {"status": "approved", "count": 1},
            {"status": "submitted", "count": "5"}, {"count": 4}]}},
        "needs_attention": {"data": {"items": [{"kind": "approval_overdue", "label": "L", "detail": "D",
            "at": "2026-01-10", "target": {"type": "approval", "id": 7}}, {"kind": "escalated"},
            {"kind": "change_request_review", "target": null}]}}})",
        QList<W>(kPortalWidgets.begin(), kPortalWidgets.end()));

    // A fraction is rounded, 2.5 to 3, and a text that is no number gives 0.
    EXPECT_EQ(dataOf<OpenChangeRequestsKpi>(data, W::kpiOpenChangeRequests), (OpenChangeRequestsKpi{3, 0}));
    EXPECT_EQ(dataOf<int>(data, W::kpiDelayedMilestones), 3);
    // The bare 5 is skipped because it is no map. "12.50" is read as 12.5, while "lots" and "NaN"
    // give 0, and the missing currency becomes the text "null". The count of 2 is taken from the
    // reply, not from the four amounts.
    EXPECT_EQ(dataOf<OverdueInvoicesKpi>(data, W::kpiOverdueInvoices),
              (OverdueInvoicesKpi{{{12.5, "eur"}, {7.0, "usd"}, {0.0, "gbp"}, {0.0, "null"}}, 2}));

    const auto approvals = dataOf<QList<OverviewApproval>>(data, W::pendingApprovals);
    ASSERT_EQ(approvals.size(), 1);
    // The numeric id becomes the text "7" and the title's entity is decoded. A date without a time
    // is midnight in local time, unlike the full time stamps below, which end in Z and are read as
    // UTC. The trailing 3 in the list is dropped.
    EXPECT_EQ(approvals[0], (OverviewApproval{"Mia", QDateTime(QDate(2026, 1, 20), QTime(0, 0), Qt::LocalTime), "7",
                                              true, "Acme", "APR-7", "Logo & icon"}));
    const auto requests = dataOf<QList<OverviewChangeRequest>>(data, W::changeRequests);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].priority, "&amp;") << "the priority is a wire text, not decoded";
    EXPECT_EQ(requests[0].submittedAt, QDateTime(QDate(2026, 1, 14), QTime(8, 0), Qt::UTC));
    // An empty map is still an item. Its absent fields come out as an empty text, the text "null"
    // or no value, depending on the field, and callers have to expect all three.
    EXPECT_EQ(requests[1], (OverviewChangeRequest{"", "null", "", "null", std::nullopt, ""}));

    const auto milestones = dataOf<QList<OverviewMilestone>>(data, W::upcomingMilestones);
    ASSERT_EQ(milestones.size(), 2);
    // Only a real true marks a milestone as late, so the text "yes" gives false. An empty
    // organization name is kept as an empty text, whereas the null in the second milestone means
    // there is none.
    EXPECT_EQ(milestones[0], (OverviewMilestone{"m1", false, "Beta", QString(""), "P", "9", std::nullopt}));
    EXPECT_EQ(milestones[1].organization, std::nullopt);

    EXPECT_EQ(dataOf<QList<OverviewDiscussion>>(data, W::latestDiscussions).value(0),
              (OverviewDiscussion{"Brief", "d1", QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC), "Hi", "Acme", true}));
    EXPECT_EQ(dataOf<QList<OverviewMention>>(data, W::mentionsMe).value(0).threadId, "d1");

    const CrStatusCounts counts = dataOf<CrStatusCounts>(data, W::crByStatus);
    // A status that comes twice keeps its first place but takes the later count: submitted is 2,
    // then "5", and ends as 5. An entry without a status is filed under "null".
    EXPECT_EQ(counts.entries, (QList<std::pair<QString, int>>{{"submitted", 5}, {"approved", 1}, {"null", 4}}));
    EXPECT_EQ(counts.count("approved"), 1);
    // A status that the reply does not name counts as 0.
    EXPECT_EQ(counts.count("rejected"), 0);

    const auto attention = dataOf<QList<OverviewAttentionItem>>(data, W::needsAttention);
    ASSERT_EQ(attention.size(), 3);
    EXPECT_EQ(attention[0], (OverviewAttentionItem{QDateTime(QDate(2026, 1, 10), QTime(0, 0), Qt::LocalTime), "D",
                                                   AttentionKind::approvalOverdue, "L", "7", "approval"}));
    // An unknown kind such as "escalated" falls back to the late milestone and does not drop the
    // item.
    EXPECT_EQ(attention[1].kind, AttentionKind::milestoneLate);
    // Without a target, both its type and its id read as the text "null". PortalPaths gives no
    // location for that id.
    EXPECT_EQ(attention[1].targetType, "null");
    EXPECT_EQ(attention[1].targetId, "null");
    EXPECT_EQ(attention[2].kind, AttentionKind::changeRequestReview);
    EXPECT_EQ(attention[2].targetId, "null");
}

// A missing or null target is accepted, as the test above shows. Any of these three values throws,
// so one bad item costs the whole reply and not just its own widget.
TEST(PortalOverviewReply, AnAttentionTargetThatIsNoMapFailsTheCall) {
    for (const char* target : {"\"approval\"", "[1]", "7"}) {
        const QByteArray body = QByteArray(R"({"needs_attention": {"data": {"items": [{"target": )") + target + "}]}}}";
        EXPECT_THROW(overviewOf(body.constData(), {W::needsAttention}), JsonError) << target;
    }
}

TEST(PortalOverviewReply, LayoutReplies) {
    const auto layoutOf = [](const char* body) {
        const JsonDocument doc = JsonDocument::parse(QByteArray(body));
        return PortalOverviewApi::readLayout(doc.root());
    };
    // A null layout and an absent one mean the same: nothing is stored, so the default applies and
    // is marked as such.
    EXPECT_EQ(layoutOf(R"({"layout": null})"), (OverviewLayout{true, defaultOverviewLayout()}));
    EXPECT_EQ(layoutOf(R"({})"), (OverviewLayout{true, defaultOverviewLayout()}));
    // Something is stored here but gives no arrangement. The default cards are shown, yet the flag
    // is false because the reply did hold a layout.
    EXPECT_EQ(layoutOf(R"({"layout": {"version": 2}})"), (OverviewLayout{false, defaultOverviewLayout()}));
    // The older form is a plain list with a size name and no positions. Size "l" becomes 12 wide
    // and 9 high, placed at 0, 0, and visible true turns into hidden false.
    const OverviewLayout legacy = layoutOf(R"({"layout": [{"key": "mentions_me", "size": "l", "visible": true}]})");
    EXPECT_FALSE(legacy.isDefault);
    EXPECT_EQ(legacy.arrangement.first(), (OverviewSlot{9, false, W::mentionsMe, 12, 0, 0}));
}

TEST(PortalOverviewKeys, SortedWireKeysAndTheirWidgets) {
    // Sorting makes the key depend on the set of widgets alone, so the same cards in another order
    // share one key and one loaded value.
    EXPECT_EQ(overviewKey({W::needsAttention, W::crByStatus, W::kpiAwaitingApprovals}),
              "cr_by_status,kpi_awaiting_approvals,needs_attention");
    EXPECT_EQ(overviewKey({}), "");
    // Moving cards keeps the key; the key of the default layout names its twelve visible widgets.
    EXPECT_EQ(overviewKey(visibleWidgets(moveOverviewWidget(defaultOverviewLayout(), W::pendingApprovals, 1))),
              overviewKey(visibleWidgets(defaultOverviewLayout())));
    // Reading a key back skips empty parts and names that no widget has, and keeps the order of
    // the text.
    EXPECT_EQ(overviewKeyWidgets(",mentions_me,,old_widget,kpi_awaiting_approvals"),
              (QList<W>{W::mentionsMe, W::kpiAwaitingApprovals}));
    EXPECT_TRUE(overviewKeyWidgets("").isEmpty());
}

class PortalOverviewCalls : public ::testing::Test {
protected:
    PortalOverviewCalls() {
        // Scripted before the container is built, so that the token is there for whichever call
        // asks for it first.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }
    std::shared_ptr<PortalOverviewApi> api() { return container->read(portalOverviewApiProvider); }

    const QString overviewPath = QStringLiteral("/api/v1/clients/portal/v2/overview");
    const QString layoutPath = QStringLiteral("/api/v1/clients/portal/v2/overview/layout");
    // Member initialisers run before the constructor's body, so the transport exists when the
    // first reply is scripted. It is declared ahead of the container and so outlives it.
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
};

TEST_F(PortalOverviewCalls, TheFamilyAsksForItsKeysWidgets) {
    transport->on("GET", overviewPath,
                  FakeReply::json(200, R"({"done": true, "body": {"cr_by_status": {"data": {"items": []}}}})"));
    const QString key = overviewKey({W::needsAttention, W::crByStatus, W::kpiAwaitingApprovals});
    const OverviewData data = test::waitFor(container->future(portalOverviewProvider(key)));
    EXPECT_EQ(data.keys(), QList<W>{W::crByStatus});
    // The query carries the key as it is: sorted names joined by commas, whatever order the
    // widgets were given in.
    EXPECT_EQ(transport->requestsTo("GET", overviewPath).last().query,
              HttpQuery({{"widgets", "cr_by_status,kpi_awaiting_approvals,needs_attention"}}));
    // An empty key is still sent to the service, with an empty widgets parameter.
    test::waitFor(container->future(portalOverviewProvider(QString())));
    EXPECT_EQ(transport->requestsTo("GET", overviewPath).last().query, HttpQuery({{"widgets", ""}}));
    // A failure of the whole call is the value's error.
    transport->on("GET", overviewPath, FakeReply::json(503, R"({"message": "down"})"));
    // This key has already been loaded. The family is invalidated so that the next read asks again
    // and meets the 503, not the value held from before.
    container->invalidateFamily(&portalOverviewProvider);
    EXPECT_THROW(test::waitFor(container->future(portalOverviewProvider(key))), AppException);
}

TEST_F(PortalOverviewCalls, LayoutReadSaveAndReset) {
    transport->on("GET", layoutPath, FakeReply::json(200, R"({"done": true, "body": {"layout": null}})"));
    EXPECT_TRUE(test::waitFor(container->future(portalOverviewLayoutProvider)).isDefault);

    transport->on("PUT", layoutPath, FakeReply::json(200, R"({"done": true, "body": null})"));
    // The slot's fields are in the order height, hidden, widget, width, x, y. This one is 3 high
    // and 2 wide at x 10, y 0, as the saved text below spells out.
    const QList<OverviewSlot> layout = {{3, false, W::kpiAwaitingApprovals, 2, 10, 0}};
    test::waitFor(api()->saveLayout(layout));
    // Compared as exact text, which fixes the order of the fields and the version number 1 around
    // the list.
    EXPECT_EQ(transport->requestsTo("PUT", layoutPath).last().body->toStdString(),
              R"({"layout":{"version":1,"widgets":[{"key":"kpi_awaiting_approvals","x":10,"y":0,"w":2,"h":3,"hidden":false}]}})");
    // The HTTP status is 200, so the failure is in the envelope alone. Saving has to look at done,
    // or a rejected layout would pass as saved.
    transport->on("PUT", layoutPath, FakeReply::json(200, R"({"done": false, "message": "Layout too large"})"));
    EXPECT_THROW(test::waitFor(api()->saveLayout(layout)), RequestException);

    transport->on("DELETE", layoutPath, FakeReply::json(200, R"({"done": true, "body": null})"));
    test::waitFor(api()->resetLayout());
    EXPECT_EQ(transport->count("DELETE", layoutPath), 1);
    // The reset keeps the same rule: a 200 with done false must throw.
    transport->on("DELETE", layoutPath, FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(api()->resetLayout()), RequestException);
}

TEST(PortalPaths, ItemLocationsAndTheIdsThatOpenNothing) {
    EXPECT_EQ(PortalPaths::project("p1"), "/client-portal/projects/p1");
    // The second argument adds a section of the project page as one more path part.
    EXPECT_EQ(PortalPaths::project("p1", QStringLiteral("milestones")), "/client-portal/projects/p1/milestones");
    EXPECT_EQ(PortalPaths::changeRequest("c-1"), "/client-portal/change-requests/c-1");
    EXPECT_EQ(PortalPaths::approval("a_1"), "/client-portal/approvals/a_1");
    EXPECT_EQ(PortalPaths::discussion("d.1"), "/client-portal/discussions/d.1");
    EXPECT_EQ(PortalPaths::invoice("42"), "/client-portal/invoices/42");
    EXPECT_EQ(PortalPaths::invoiceEdit("42"), "/client-portal/invoices/42/edit");
    EXPECT_EQ(PortalPaths::quote("q~1"), "/client-portal/quotes/q~1");
    // An id that would change the location, the text form of an absent id, and an empty one open nothing.
    for (const char* id : {"a/b", "a/b?x", "null", "", "..", "a b", "a#b"}) {
        // A slash, a question mark, a hash or a space would split or end the path, and ".." would
        // climb out of it. A dot inside an id is fine, as "d.1" shows above.
        SCOPED_TRACE(id);
        EXPECT_EQ(PortalPaths::project(id, QStringLiteral("milestones")), std::nullopt);
        EXPECT_EQ(PortalPaths::quote(id), std::nullopt);
        EXPECT_EQ(PortalPaths::invoiceEdit(id), std::nullopt);
    }
    // The section is checked like the id, so a good id does not let a bad section through.
    EXPECT_EQ(PortalPaths::project("p1", QStringLiteral("a/b")), std::nullopt);
}

TEST(PortalRequestStates, WireTextsAndFallbacks) {
    // Each listed value must come back from its own wire text. A value whose text is missing or
    // misspelt on one side would fall back to the default and fail here.
    for (const ChangeRequestStatus s : kChangeRequestStatuses) EXPECT_EQ(parseChangeRequestStatus(wireText(s)), s);
    for (const ChangeRequestPriority p : kChangeRequestPriorities) EXPECT_EQ(parseChangeRequestPriority(wireText(p)), p);
    for (const ApprovalStatus s : kApprovalStatuses) EXPECT_EQ(parseApprovalStatus(wireText(s)), s);
    for (const ApprovalLinkType t : kApprovalLinkTypes) EXPECT_EQ(parseApprovalLinkType(wireText(t)), t);
    EXPECT_EQ(wireText(ChangeRequestStatus::underReview), "under_review");
    EXPECT_EQ(wireText(ApprovalStatus::changesRequested), "changes_requested");
    // Matching is exact, including case. Whatever is not known falls back to one fixed value for
    // its type: submitted, low, draft or freeform.
    EXPECT_EQ(parseChangeRequestStatus(u"Under_Review"), ChangeRequestStatus::submitted);
    EXPECT_EQ(parseChangeRequestPriority(u"urgent"), ChangeRequestPriority::low);
    // "sent" is a word that other records may use, but it is no approval status, so the draft
    // fallback applies.
    EXPECT_EQ(parseApprovalStatus(u"sent"), ApprovalStatus::draft);
    EXPECT_EQ(parseApprovalLinkType(u"Task"), ApprovalLinkType::freeform);
    // A JSON value that is no text never matches.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"text": "in_progress", "number": 1, "high": "high"})"));
    EXPECT_EQ(parseChangeRequestStatus(doc.root()["text"]), ChangeRequestStatus::inProgress);
    EXPECT_EQ(parseChangeRequestStatus(doc.root()["number"]), ChangeRequestStatus::submitted);
    EXPECT_EQ(parseChangeRequestPriority(doc.root()["high"]), ChangeRequestPriority::high);
    // An absent field takes the same fallback as an unknown text, so a reply without a status
    // reads as a draft.
    EXPECT_EQ(parseApprovalStatus(doc.root()["missing"]), ApprovalStatus::draft);
}

}  // namespace
}  // namespace tallowen
