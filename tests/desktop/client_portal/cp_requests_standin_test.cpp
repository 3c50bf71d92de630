// The change-request and approval pages over the stand-in, on a scope of their own: the decision buttons of
// every status, responses required or sent, the estimate only when changed (typed in either mark, unreadable
// text refused, a stored three-decimal estimate left as it is in German), estimates cleared, edits kept through a reload, the tab and conversion of a location, the
// conversion dialog (defaults, a staff list without the assignee, a failure), the approval page's buttons and
// resubmissions, and the approval form's required fields and order of approvers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <nlohmann/json.hpp>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/requests/approval_page.h"
#include "desktop/pages/client_portal/requests/approval_list_page.h"
#include "desktop/pages/client_portal/requests/change_request_page.h"
#include "desktop/pages/client_portal/requests/change_request_list_page.h"
#include "desktop/pages/client_portal/requests/convert_dialog.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "l10n/localization_scope.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/keyboard.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using Page = DeskCpChangeRequestPage;
const QString kCr = QStringLiteral("/api/v1/clients/portal/v2/change-requests/**");
const QString kApprovals = QStringLiteral("/api/v1/clients/portal/v2/approvals/**");

using test::seedId;

// CR-101 is the first seeded request.
QString crId(int number) {
    // Request numbers start at 101 and seed indexes at 1, so crId(107) asks for the seventh seeded
    // portal_change_request. A number of 100 or less has no seeded counterpart.
    return seedId("portal_change_request", number - 100);
}

nlohmann::json jsonOf(const QByteArray& body) {
    // The last argument turns exceptions off: a body that is not JSON comes back as a discarded
    // value instead of throwing, so the expectation that follows fails rather than the parse
    // aborting the test.
    return nlohmann::json::parse(body.toStdString(), nullptr, false);
}

// The order of the buttons is kept, so comparing the result with a list checks the order on screen
// as well as the wording.
QStringList labels(const QList<TlButton*>& buttons) {
    QStringList out;
    for (const TlButton* b : buttons) out.append(b->text());
    return out;
}

class CpRequests : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // Skipping in SetUp() keeps the test body from running, but TearDown() still runs, so it
        // has to cope with a window and a container that were not created.
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    // The window goes first: its pages were built with a reference to the container, which has to
    // outlive them.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    template <class W>
    W* show(W* page) {
        // The assignment destroys the previous host after the new one is built. A page pointer
        // from an earlier show() must not be used afterwards, and data needed from that page has
        // to be copied first.
        window = std::make_unique<TlNoticeHost>(page);
        window->resize(1300, 900);
        // The qualified call reaches the plain QWidget::show(), whatever function of that name the
        // host class may declare itself.
        window->QWidget::show();
        return page;
    }
    // Builds the page as a route would, with an optional tab and the wish to convert, and returns
    // once the request is loaded, so callers may dereference shown(). The wait is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    Page* openRequest(int number, std::optional<QString> tab = std::nullopt, bool convert = false) {
        auto* page = show(new Page(*container, crId(number), std::move(tab), convert));
        EXPECT_TRUE(test::waitUntil([&] { return page->shown().has_value(); }, 10000));
        return page;
    }
    // Waits until the page's change ended, then until it reloaded: nothing it asked for is under way.
    void settle(Page* page) {
        // A failed ASSERT leaves only this helper, not the calling test. The order matters: the
        // reload starts from the finished change, so waiting for the scope comes second.
        ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy(); }, 10000));
        ASSERT_TRUE(test::settleScope(*container));
    }
    // An empty string means no window or no notice, which lets tests wait for a message with
    // !notice().isEmpty().
    QString notice() const { return window && window->hasNotice() ? window->noticeText() : QString(); }
    QList<test::StandinRequest> writes(const QString& path) {
        QList<test::StandinRequest> out;
        // The GETs of loading and reloading are dropped, so a count of 1 means exactly one change
        // was sent since the last reset or clearRequests().
        for (const test::StandinRequest& r : standin->requests(path))
            if (r.method != "GET") out.push_back(r);
        return out;
    }
    // Goes through key events instead of setText(), so the field reacts as it does to a user. The
    // old text is selected and deleted first; an empty text therefore just clears the field.
    void type(TlTextField* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(field->lineEdit(), text);
    }
    // Unlike type(), this does not clear the editor first: the text is added to what is already
    // there.
    void typeReply(Page* page, const QString& text) {
        page->replyField()->editor()->setFocus();
        QTest::keyClicks(page->replyField()->editor(), text);
    }
    // The label is compared as shown, so it has to be in the language of the page: "Approve" in
    // English, "Genehmigen" under the German scope. Without a match the result is nullptr.
    TlButton* actionNamed(Page* page, const QString& label) {
        for (TlButton* b : page->actionButtons())
            if (b->text() == label) return b;
        return nullptr;
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
};

TEST_F(CpRequests, EachStatusOffersItsDecisionsAndAClosedRequestNone) {
    const struct {
        int number;
        QStringList buttons;
        bool replyShown;
    } cases[] = {
        {101, {"Start review", "Cancel request"}, true},
        {103, {"Approve", "Ask client for more info", "Reject", "Cancel request"}, true},
        {106, {"Return to review", "Cancel request"}, true},
        {107, {"Convert to work…", "Cancel request"}, true},
        {109, {"Mark completed", "Cancel request"}, true},
        {108, {}, false},
        {110, {}, false},
        {111, {}, false},
    };
    // One flag per case drives several expectations: an open request shows the reply field and has
    // its hours and assignee enabled, a closed one has all of that off and shows the closing
    // sentence instead. CR-103, for example, offers four buttons and a reply, CR-108 neither.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Page* page = openRequest(c.number);
        EXPECT_EQ(labels(page->actionButtons()), c.buttons);
        // isVisibleTo(page) asks whether the field itself is hidden within the page, independent
        // of whether the window is on screen.
        EXPECT_EQ(page->replyField()->isVisibleTo(page), c.replyShown);
        EXPECT_EQ(page->hoursField()->isEnabled(), c.replyShown);
        EXPECT_EQ(page->assigneeField()->isEnabled(), c.replyShown);
        EXPECT_EQ(page->shownTexts().contains("This request is closed. Its history is preserved."), !c.replyShown);
        if (c.number == 111) EXPECT_TRUE(page->shownTexts().contains("This request was cancelled."));
        window.reset();
    }
}

TEST_F(CpRequests, RejectingNeedsAResponseAndAResponseSentEmptiesTheEditor) {
    Page* page = openRequest(103);
    // The refusal happens in the page before anything is sent, so the notice can be read straight
    // after the click, without waiting.
    actionNamed(page, "Reject")->click();
    EXPECT_EQ(notice(), "Write a response for the client first.");
    EXPECT_TRUE(writes(kCr).isEmpty());

    typeReply(page, "Out of scope this quarter.");
    // Read before the click, because a successful send raises it by one; the comparison after
    // settle() shows that the editor was replaced or emptied exactly once.
    const int generation = page->replyGeneration();
    actionNamed(page, "Reject")->click();
    settle(page);
    const QList<test::StandinRequest> sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    const nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_EQ(body["action"], "reject");
    // The response travels as portal HTML, so the typed sentence is looked for inside it rather
    // than compared with the whole value.
    EXPECT_NE(QString::fromStdString(body["response"].get<std::string>()).indexOf("Out of scope this quarter."), -1);
    EXPECT_EQ(notice(), "CR-103 rejected with your response.");
    EXPECT_EQ(page->replyGeneration(), generation + 1);
    EXPECT_TRUE(page->replyField()->plainText().isEmpty());
}

TEST_F(CpRequests, ApproveSendsTheEstimateOnlyWhenItChangedAndNeverAnUnreadableOne) {
    // CR-103 is stored with 10 hours and a cost of 950.
    Page* page = openRequest(103);
    EXPECT_EQ(page->hoursField()->text(), "10");
    EXPECT_EQ(page->costField()->text(), "950");
    EXPECT_FALSE(page->saveEstimateButton()->isEnabled());

    // Typed in the other mark, equal to what is stored: nothing changed.
    type(page->hoursField(), "10,0");
    EXPECT_FALSE(page->estimateDirty(*page->shown()));
    EXPECT_FALSE(page->saveEstimateButton()->isEnabled());

    // Unreadable: the field says so, nothing can be saved and Approve leaves the estimate alone.
    type(page->hoursField(), "1,2,3");
    EXPECT_FALSE(page->hoursField()->errorText().isEmpty());
    EXPECT_FALSE(page->saveEstimateButton()->isEnabled());
    // Called directly because the disabled button cannot be clicked: the method has to refuse an
    // unreadable figure by itself. The count of one request after Approve would also reveal a save
    // that went out late.
    page->saveEstimate(*page->shown());
    EXPECT_TRUE(writes(kCr).isEmpty());
    actionNamed(page, "Approve")->click();
    settle(page);
    QList<test::StandinRequest> sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_EQ(body["action"], "approve");
    // Leaving the key out tells the service nothing about the estimate, unlike a null, which
    // clears it.
    EXPECT_FALSE(body.contains("estimate"));
    EXPECT_FALSE(body.contains("response"));

    // A changed figure goes with the approval.
    page = openRequest(104);
    type(page->hoursField(), "1,5");
    EXPECT_TRUE(page->hoursField()->errorText().isEmpty());
    // Removes the approval of CR-103 from the record, so that sent[0] below is the one of CR-104.
    ASSERT_TRUE(standin->clearRequests());
    actionNamed(page, "Approve")->click();
    settle(page);
    sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    body = jsonOf(sent[0].body);
    EXPECT_DOUBLE_EQ(body["estimate"]["hours"].get<double>(), 1.5);
}

// Approving a request under review with the keys alone: Tab reaches the response, where "- " starts a list,
// Return its next item and twice ends it, Ctrl+B makes a word bold; Tab goes on to the decision buttons and
// Space on Approve sends the approval with the response as portal HTML.
TEST_F(CpRequests, ApprovingARequestByTheKeysAloneWithAFormattedResponse) {
    Page* page = openRequest(104);
    window->activateWindow();
    // Keyboard focus moves only within the active window, so without this the Tab presses would
    // not reach the page's fields.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(standin->clearRequests());
    ASSERT_TRUE(test::tabTo(page->replyField()->editor(), 60));
    test::type(QStringLiteral("- docs"));
    test::press(Qt::Key_Return);
    test::type(QStringLiteral("tests"));
    test::press(Qt::Key_Return);
    test::press(Qt::Key_Return);
    // After the second Return the cursor stands in a plain paragraph, so this text lands in a <p>
    // behind the list. Ctrl+B is pressed once before and once after the next word, which limits
    // <strong> to "today".
    test::type(QStringLiteral("Agreed "));
    test::press(Qt::Key_B, Qt::ControlModifier);
    test::type(QStringLiteral("today"));
    test::press(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(test::tabTo(actionNamed(page, "Approve"), 60));
    test::press(Qt::Key_Space);
    settle(page);
    const QList<test::StandinRequest> sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    const nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_EQ(body["action"], "approve");
    // value() with a default turns a missing response into an empty string, so the test reports a
    // readable mismatch.
    EXPECT_EQ(body.value("response", std::string()),
              "<ul><li>docs</li><li>tests</li></ul><p>Agreed <strong>today</strong></p>");
}

TEST_F(CpRequests, AStoredEstimateLeftAsItIsInGermanIsNeverSentChanged) {
    // CR-103 and CR-104, under review, stored with 7.125 hours and a cost of 112.345.
    const auto api = container->read(portalChangeRequestsApiProvider);
    // The figures are stored through the API, not typed into a page, because they need more
    // decimals than the cost field shows.
    ChangeRequestUpdate update;
    update.estimate = ChangeRequestEstimate{.cost = 112.345, .hours = 7.125};
    test::waitFor(api->update(crId(103), update));
    test::waitFor(api->update(crId(104), update));
    // Drops the two preparing updates; otherwise the counts of one below would not hold.
    ASSERT_TRUE(standin->clearRequests());
    // Has to be in place before the pages are built, since their texts and number marks follow it.
    // It lasts to the end of the test.
    LocalizationScope german(QLocale(QStringLiteral("de")), qApp);

    Page* page = openRequest(103);
    EXPECT_EQ(page->hoursField()->text(), "7,125");
    EXPECT_EQ(page->costField()->text(), "112,35");  // an amount's two decimals
    // The shown cost, read back, would be 112.35 and differ from the stored 112.345. An untouched
    // field must therefore count as unchanged, or merely opening the page would make the estimate
    // dirty.
    EXPECT_FALSE(page->estimateDirty(*page->shown()));
    EXPECT_FALSE(page->saveEstimateButton()->isEnabled());
    // Into and out of the fields without a change, then Approve: no estimate goes with it.
    page->hoursField()->lineEdit()->setFocus();
    page->costField()->lineEdit()->setFocus();
    actionNamed(page, "Genehmigen")->click();
    settle(page);
    QList<test::StandinRequest> sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(jsonOf(sent[0].body).contains("estimate"));

    // A changed hours figure reads in German marks; the untouched cost keeps every stored digit.
    page = openRequest(104);
    ASSERT_EQ(page->costField()->text(), "112,35");
    type(page->hoursField(), "7,5");
    ASSERT_TRUE(standin->clearRequests());
    // Saving one figure sends the whole estimate, so the cost has to come from the stored value:
    // 112.345, not the 112.35 on screen.
    page->saveEstimateButton()->click();
    settle(page);
    sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    const nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_DOUBLE_EQ(body["estimate"]["hours"].get<double>(), 7.5);
    EXPECT_DOUBLE_EQ(body["estimate"]["cost"].get<double>(), 112.345);
}

TEST_F(CpRequests, ClearingBothFiguresSendsANullEstimateAndHoursAloneANullCost) {
    Page* page = openRequest(101);
    type(page->hoursField(), "");
    type(page->costField(), "");
    // Save being enabled shows that empty fields count as a change against the stored figures of
    // CR-101.
    ASSERT_TRUE(page->saveEstimateButton()->isEnabled());
    page->saveEstimateButton()->click();
    settle(page);
    QList<test::StandinRequest> sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    nlohmann::json body = jsonOf(sent[0].body);
    // The key has to be present and null: a missing key would leave the estimate as it is, as the
    // approval without an estimate relies on.
    ASSERT_TRUE(body.contains("estimate"));
    EXPECT_TRUE(body["estimate"].is_null());
    EXPECT_EQ(notice(), "Estimate cleared. The client sees no time or cost.");

    ASSERT_TRUE(standin->clearRequests());
    // The cost is still empty from the first half, so the estimate goes out as 3 hours with an
    // explicit null cost.
    type(page->hoursField(), "3");
    page->saveEstimateButton()->click();
    settle(page);
    sent = writes(kCr);
    ASSERT_EQ(sent.size(), 1);
    body = jsonOf(sent[0].body);
    EXPECT_DOUBLE_EQ(body["estimate"]["hours"].get<double>(), 3);
    EXPECT_TRUE(body["estimate"]["cost"].is_null());
    EXPECT_EQ(notice(), "Estimate saved. The client sees it with your response.");
}

TEST_F(CpRequests, AReloadKeepsFiguresBeingEditedAndRefreshesUntouchedOnes) {
    Page* page = openRequest(103);
    type(page->hoursField(), "12");
    // Another change of the request (the assignee) reloads it with a new update time.
    const QList<TlComboOption> options = page->assigneeField()->options();
    ASSERT_GE(options.size(), 2);
    // The figure typed above is not saved; only the assignee is sent, and the reload that follows
    // brings the stored 10 hours along with it.
    page->assign(*page->shown(), options[1].value);
    settle(page);
    // The assignee appearing proves that the reloaded request has reached the page. Only then does
    // "12" still standing in the field mean that the edit survived.
    ASSERT_TRUE(test::waitUntil([&] { return page->shown()->assignee.has_value(); }, 5000));
    EXPECT_EQ(page->hoursField()->text(), "12");
    EXPECT_EQ(page->costField()->text(), "950");
    EXPECT_EQ(notice(), "Assignee updated. The client never sees internal assignment.");
}

TEST_F(CpRequests, AnAssigneeWhoLeftTheStaffShowsByName) {
    // CR-105 is assigned to someone the staff list no longer holds.
    Page* page = openRequest(105);
    // Waits for the staff list to arrive, because the field could lose an unknown assignee just
    // when its options are filled. The name has to stand after that moment.
    ASSERT_TRUE(test::waitUntil([&] { return page->assigneeField()->options().size() > 2; }, 5000));
    EXPECT_EQ(page->assigneeField()->current(), "former-staff-1");
    EXPECT_EQ(page->assigneeField()->lineEdit()->text(), "Former Colleague");
}

TEST_F(CpRequests, ALocationNamesTheTabExactlyAndConvertsOnlyWithOne) {
    const DeskRouteTable table = deskRouteTable();
    const struct {
        const char* query;
        Page::Tab tab;
        bool convert;
    } cases[] = {
        {"?tab=history", Page::Tab::history, false},
        {"?tab=Work", Page::Tab::request, false},
        {"", Page::Tab::request, false},
        {"?tab=work&convert=1", Page::Tab::work, true},
        {"?tab=work&convert=true", Page::Tab::work, false},
    };
    // The pages are built through the route table and not shown. The id cr1 need not exist, since
    // only what the constructor took from the location is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const DeskRouteMatch match = deskMatchRoute(table, QStringLiteral("/client-portal/change-requests/cr1") +
                                                               QString::fromLatin1(c.query));
        ASSERT_NE(match.route, nullptr);
        std::unique_ptr<QWidget> built(match.route->build(match, *container));
        // The cast gives nullptr if the route builds some other page, so a wrong entry in the
        // table fails here.
        auto* page = dynamic_cast<Page*>(built.get());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->tab(), c.tab);
        EXPECT_EQ(page->convertPending(), c.convert);
    }
}

TEST_F(CpRequests, ArrivingToConvertOpensTheDialogOnceForAnApprovedRequestOnly) {
    Page* approved = openRequest(107, QStringLiteral("work"), true);
    ASSERT_TRUE(test::waitUntil([&] { return approved->conversionsOpened() == 1; }, 5000));
    ASSERT_TRUE(test::settleScope(*container));
    // A further update and another quiet scope give the page the chance to open the dialog again;
    // the count has to stay at 1.
    approved->update();
    ASSERT_TRUE(test::settleScope(*container));
    EXPECT_EQ(approved->conversionsOpened(), 1);
    auto* dialog = window->findChild<DeskCpConvertDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField()->text(), "CR-107: New footer links");
    EXPECT_FALSE(dialog->clientVisible());
    window.reset();

    Page* rejected = openRequest(108, QStringLiteral("work"), true);
    // The count of zero means something only after the request has loaded and its status is known,
    // hence the wait before it.
    ASSERT_TRUE(test::settleScope(*container));
    EXPECT_EQ(rejected->conversionsOpened(), 0);
    // The wish to convert is given up, not kept: a later change of the request's status must not
    // open the dialog unexpectedly.
    EXPECT_FALSE(rejected->convertPending());
}

TEST_F(CpRequests, TheConversionSendsTheRequestsAssigneeByNameAndKeepsItsInputAfterAFailure) {
    Page* page = openRequest(107);
    // Copied by value because show() below destroys the page that shown() belongs to.
    PortalChangeRequest request = *page->shown();
    request.assignee = PortalRef{QStringLiteral("gone-7"), QStringLiteral("Former Colleague")};
    auto* dialog = show(new DeskCpConvertDialog(*container, request, [] {}));
    ASSERT_TRUE(test::waitUntil([&] { return dialog->assigneeField()->options().size() > 1; }, 5000));
    EXPECT_EQ(dialog->assigneeField()->current(), "gone-7");
    EXPECT_EQ(dialog->assigneeField()->lineEdit()->text(), "Former Colleague");

    test::StandinFault fault;
    fault.method = "POST";
    fault.path = QStringLiteral("/api/v1/clients/portal/v2/change-requests/*/convert");
    fault.status = 500;
    // The fault has to be registered before submit(), or the conversion would succeed and the
    // failure path would not be tested.
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    dialog->titleField()->setText(QStringLiteral("Footer links"));
    dialog->submit();
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->isBusy(); }, 10000));
    EXPECT_EQ(notice(), "The request could not be converted to work.");
    EXPECT_EQ(dialog->titleField()->text(), "Footer links");
    EXPECT_EQ(dialog->mode(), DeskCpConvertDialog::Mode::create);
    const QList<test::StandinRequest> sent = writes(kCr);
    // The failed call is recorded too, and exactly once: the dialog does not repeat it by itself.
    ASSERT_EQ(sent.size(), 1);
    const nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_EQ(body["assignee_id"], "gone-7");
    EXPECT_EQ(body["visibility"], "internal");
    EXPECT_EQ(body["mode"], "create");
}

// Inherits the whole fixture and adds only the opening of an approval. The same rules hold: one
// window at a time, and settled requests before counting.
class CpApprovals : public CpRequests {
protected:
    DeskCpApprovalPage* openApproval(int n) {
        auto* page = show(new DeskCpApprovalPage(*container, seedId("portal_approval", n)));
        EXPECT_TRUE(test::waitUntil([&] { return page->shown().has_value(); }, 10000));
        return page;
    }
};

TEST_F(CpApprovals, ButtonsFollowTheStatusAndASecondSendFindsThePageBusy) {
    const struct {
        int n;
        QStringList buttons;
    } cases[] = {
        {1, {"Open discussion (3)", "Edit", "Cancel request"}},
        {4, {"Request re-approval (new revision)"}},
        {6, {"Resubmit as new revision"}},
        {7, {"Edit", "Send to client"}},
        {8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        DeskCpApprovalPage* page = openApproval(c.n);
        EXPECT_EQ(labels(page->actionButtons()), c.buttons);
        window.reset();
    }
    DeskCpApprovalPage* draft = openApproval(7);
    // No events are processed between the two calls, so the second one meets the page while the
    // first is still under way and must do nothing. One recorded write proves it.
    draft->send();
    draft->send();
    ASSERT_TRUE(test::waitUntil([&] { return !draft->isBusy(); }, 10000));
    EXPECT_EQ(writes(kApprovals).size(), 1);
}

TEST_F(CpApprovals, AFreeFormResubmitSendsTheRevisedTextAndAFileOneAnEmptyBody) {
    // APR-004 (approved) is free-form at revision 2.
    DeskCpApprovalPage* page = openApproval(4);
    ASSERT_EQ(page->shown()->linked.type, ApprovalLinkType::freeform);
    page->resubmit();
    DeskCpReviseDialog* dialog = nullptr;
    // The lambda assigns dialog on each try and stops at the first one found, so the pointer is
    // ready for use after the wait.
    ASSERT_TRUE(test::waitUntil([&] { return (dialog = window->findChild<DeskCpReviseDialog*>()) != nullptr; }, 5000));
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    // The padding is deliberate: the body below holds the text without the line breaks and spaces
    // around it.
    dialog->editor()->setPlainText(QStringLiteral("\n  Larger tap targets.  \n"));
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    dialog->submit();
    // Both conditions are needed: the page may not be busy yet just after submit(), so an idle
    // page alone would not show that the request went out.
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy() && !writes(kApprovals).isEmpty(); }, 10000));
    nlohmann::json body = jsonOf(writes(kApprovals)[0].body);
    EXPECT_EQ(body["description"], "Larger tap targets.");
    EXPECT_EQ(notice(), "APR-004 is awaiting approval again as revision 3. Jonas Berg is notified. The previous decision "
                        "is preserved.");
    window.reset();

    // APR-005 (approved) is linked to a file.
    ASSERT_TRUE(standin->clearRequests());
    page = openApproval(5);
    ASSERT_EQ(page->shown()->linked.type, ApprovalLinkType::file);
    page->resubmit();
    // No dialog stands in between here: a linked file is sent again straight from resubmit(),
    // without revised text.
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy() && !writes(kApprovals).isEmpty(); }, 10000));
    const QByteArray sent = writes(kApprovals)[0].body;
    // The bytes are checked first because an empty body is not JSON: jsonOf() gives a discarded
    // value for it, whose empty() is false. An empty object such as {} passes through the second
    // half.
    EXPECT_TRUE(sent.isEmpty() || jsonOf(sent).empty());
}

TEST_F(CpApprovals, AnEmptyFormMarksWhatIsMissingAndSendsNothing) {
    auto* form = show(new DeskCpApprovalForm(*container, std::nullopt, [] {}));
    form->save(true);
    EXPECT_EQ(form->projectError(), "Required");
    EXPECT_EQ(form->titleField()->errorText(), "Required");
    EXPECT_EQ(form->itemError(), "Required");
    EXPECT_TRUE(writes(kApprovals).isEmpty());
    // A new approval is posted to the bare collection path, so that path is asked for separately
    // from the ones below it.
    EXPECT_TRUE(writes(QStringLiteral("/api/v1/clients/portal/v2/approvals")).isEmpty());
}

TEST_F(CpApprovals, ApproversGoInTickOrderAndTheNoticeNamesThemInOptionOrder) {
    auto* form = show(new DeskCpApprovalForm(*container, std::nullopt, [] {}));
    ASSERT_TRUE(test::waitUntil([&] { return form->projectField()->options().size() > 0; }, 10000));
    // The project of Northwind, whose client has two users.
    QString northwind;
    for (const TlComboOption& option : form->projectField()->options())
        if (option.label.contains("Northwind")) northwind = option.value;
    ASSERT_FALSE(northwind.isEmpty());
    // The approvers depend on the project, so their options are read only after it is set and at
    // least two have arrived.
    form->setProject(northwind);
    ASSERT_TRUE(test::waitUntil([&] { return form->approverOptions().size() >= 2; }, 10000));
    const QList<ApprovalApprover> approvers = form->approverOptions();
    form->titleField()->setText(QStringLiteral("  Launch copy  "));
    form->setLink(DeskCpApprovalForm::Link::freeform);
    form->nameField()->setText(QStringLiteral("Launch copy"));
    // Project, title and item are filled in by now, so a missing approver is the one thing left to
    // stop this save.
    form->save(true);
    EXPECT_TRUE(form->approverBoxMarked());
    // Ticked in reverse on purpose: approver_ids has to be [1, 0] as ticked, while the notice
    // names 0 before 1 as the options list them. Equal orders would not tell the two rules apart.
    form->toggleApprover(approvers[1].id);
    form->toggleApprover(approvers[0].id);
    EXPECT_FALSE(form->approverBoxMarked());
    form->save(true);
    ASSERT_TRUE(test::waitUntil([&] { return !notice().isEmpty(); }, 10000));
    const QList<test::StandinRequest> sent = writes(QStringLiteral("/api/v1/clients/portal/v2/approvals"));
    // One request in all also shows that the earlier save without approvers sent nothing.
    ASSERT_EQ(sent.size(), 1);
    const nlohmann::json body = jsonOf(sent[0].body);
    EXPECT_EQ(body["title"], "Launch copy");
    ASSERT_EQ(body["approver_ids"].size(), 2u);
    EXPECT_EQ(QString::fromStdString(body["approver_ids"][0].get<std::string>()), approvers[1].id);
    EXPECT_TRUE(notice().endsWith(approvers[0].name + ", " + approvers[1].name + " is notified."));
}

TEST_F(CpApprovals, AnEditThatLeavesTheInstructionsSendsNoneAndADueDateOutsideTheRangeStays) {
    DeskCpApprovalPage* page = openApproval(2);
    PortalApproval request = *page->shown();
    request.dueDate = QDateTime(QDate(2001, 3, 4), QTime(12, 0));
    window.reset();
    auto* form = show(new DeskCpApprovalForm(*container, request, [] {}));
    // The form has to keep the date as given instead of moving it to the nearest one its field
    // allows; the same day goes out as due_date.
    EXPECT_EQ(form->due(), QDate(2001, 3, 4));
    form->save(false);
    ASSERT_TRUE(test::waitUntil([&] { return !notice().isEmpty(); }, 10000));
    EXPECT_EQ(notice(), request.refNo + " updated.");
    QList<test::StandinRequest> sent;
    ASSERT_TRUE(test::waitUntil([&] { return !(sent = writes(kApprovals)).isEmpty(); }, 5000));
    const nlohmann::json body = jsonOf(sent[0].body);
    // Fields left as they were are omitted, so the edit cannot overwrite the stored instructions
    // with a converted version of them.
    EXPECT_FALSE(body.contains("instructions"));
    EXPECT_FALSE(body.contains("name"));
    EXPECT_EQ(body["due_date"], "2001-03-04");
}

// ---- In the whole application ----

class CpRequestScreens : public render::StandinScreenTest {};

TEST_F(CpRequestScreens, TheConversionTheApprovalFormAndTheRevisionDialog) {
    // Four passes, light and dark in English and German, each leaving three pictures named after
    // both, such as cp-convert-light-en.png.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            SCOPED_TRACE((theme + u' ' + locale).toStdString());
            ASSERT_TRUE(standin->reset());
            // Arriving from "Link to task" opens the conversion over the approved request.
            auto session = startScreen({.location = QStringLiteral("/client-portal/change-requests/") + crId(107) +
                                                    QStringLiteral("?tab=work&convert=1"),
                                        .theme = theme, .locale = locale, .size = QSize(1280, 860)});
            // The dialog opens by itself once the request has loaded, so the test waits for it
            // rather than for the page, and lets the screen settle before the picture.
            ASSERT_TRUE(waitRounds(*session, [&] { return inTop<DeskCpConvertDialog>(*session) != nullptr; }, 500));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-convert-%1-%2.png").arg(theme, locale))));

            // Replaces the running session, so widgets found in the previous one must not be used
            // from here on.
            session = startScreen({.location = QStringLiteral("/client-portal/approvals"), .theme = theme, .locale = locale,
                                   .size = QSize(1280, 900)});
            auto* list = session->window()->findChild<DeskCpApprovalsPage*>();
            ASSERT_NE(list, nullptr);
            list->openForm(std::nullopt);
            DeskCpApprovalForm* form = nullptr;
            ASSERT_TRUE(waitRounds(*session, [&] { return (form = inTop<DeskCpApprovalForm>(*session)) != nullptr; }, 500));
            session->settle();
            // Saving the empty form sends nothing but marks the required fields, so the picture
            // shows the form with its error texts.
            form->save(true);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-approval-form-%1-%2.png").arg(theme, locale))));

            // Approval 4 is a free-form one; only such an approval opens the revision dialog on
            // resubmit().
            session = startScreen({.location = QStringLiteral("/client-portal/approvals/") + seedId("portal_approval", 4),
                                   .theme = theme, .locale = locale, .size = QSize(1280, 860)});
            auto* page = session->window()->findChild<DeskCpApprovalPage*>();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(waitRounds(*session, [&] { return page->shown().has_value(); }, 500));
            page->resubmit();
            ASSERT_TRUE(waitRounds(*session, [&] { return inTop<DeskCpReviseDialog>(*session) != nullptr; }, 500));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-revise-%1-%2.png").arg(theme, locale))));
        }
    }
}

}  // namespace
}  // namespace tallowen
