// The clients pages against the stand-in: the first display and what a view switch keeps, the add-client
// wizard's requests for a new and an existing organization, the two-phase removal of a last Client Admin,
// the outcomes of a resent invitation, the edit dialog's refusals, and one client's workspace on each tab
// and when the client does not exist, and the rail's balance after a payment on the Billing tab.
#include <gtest/gtest.h>

#include <QApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <algorithm>

#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/clients/link_dialog.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/pages/client_portal/clients/workspace_page.h"
#include "features/portal/application/portal_clients.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// Ends in a slash, so the tests append the rest of a path directly.
const QString kV2 = QStringLiteral("/api/v1/clients/portal/v2/");
const QString kNorthwind = QStringLiteral("6403ade3-ba1b-4165-9562-f09efc886772");
const QString kJuniperOrg = QStringLiteral("75f22b6e-1e0d-4222-b5d7-198bf9a3189d");

// A test opens a screen, marks the record with lastSeq(), works on the page or its dialogs, and
// then looks at what was sent through reads() and bodies(). Texts of buttons, menus and notices
// are compared in English, so the helpers that take such a text need a session in that language.
class CpClientsStandin : public render::StandinScreenTest {
protected:
    // Returns as soon as the screen exists and does not wait for its data, because the pages
    // differ in what being ready means. Callers check for null and wait for themselves.
    template <class Page>
    Page* open(const QString& location, const QString& theme = "light", const QString& locale = "en") {
        // Ends the old session before the new one starts; pages and dialogs taken from it must not
        // be used after this.
        session.reset();
        session = startScreen({.location = location, .theme = theme, .locale = locale});
        auto* page = qobject_cast<Page*>(session->app()->routerView()->screen());
        EXPECT_NE(page, nullptr) << location.toStdString();
        return page;
    }
    // The mark for "since": 0 when nothing has been recorded yet.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Keeps the reads of exactly this path, so that "organizations" does not take in the read of a
    // single organization below it.
    QList<QUrlQuery> reads(const QString& tail, qint64 since) {
        QList<QUrlQuery> out;
        for (const auto& r : standin->requests(kV2 + tail, "GET", since))
            if (QString::fromUtf8(r.path) == kV2 + tail) out << QUrlQuery(QString::fromUtf8(r.query));
        return out;
    }
    // One object for each request, in the order recorded. A body that is empty or not JSON gives
    // an empty object, so the number of requests stays right.
    QList<QJsonObject> bodies(const QByteArray& method, const QString& path, qint64 since) {
        QList<QJsonObject> out;
        for (const auto& r : standin->requests(path, method, since)) out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    // Gives an empty text both when there is no notice host and when it shows nothing, so a wait
    // for a text simply goes on.
    QString notice() {
        auto* host = session->window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // Presses the button of the top overlay that reads `text`.
    bool press(const QString& text) {
        TlOverlayRoute* top = topOverlay(*session);
        if (!top) return false;
        for (TlButton* button : top->findChildren<TlButton*>()) {
            // A disabled button does not count as found. The result is then false, and the
            // caller's ASSERT fails there and not at a later wait.
            if (button->text() == text && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }
    // Empty while the top overlay is missing or is no TlDialog, so the tests can wait for a title
    // through the change from one dialog to the next.
    QString topTitle() {
        auto* dialog = inTop<TlDialog>(*session);
        return dialog ? dialog->titleLabel()->text() : QString();
    }
    // Takes the user menu's entries from the function that makes them and runs the action itself,
    // without opening a menu on screen. The ASSERT and FAIL in it leave this helper alone; the
    // test goes on to its next check.
    void menuAction(QWidget* screen, const ClientUser& user, const QString& label) {
        for (const DeskCpMenuEntry& entry : deskCpUserMenu(screen, session->container(), user, {})) {
            if (entry.label == label) {
                // An entry may have no action, and calling an empty function would throw.
                ASSERT_TRUE(bool(entry.action)) << label.toStdString();
                entry.action();
                return;
            }
        }
        FAIL() << "no entry " << label.toStdString();
    }
    // Returns a copy, which stays as it was when the list reloads. It searches the rows now in the
    // table, so the user must be on the page shown. An unknown name records a failure and gives an
    // empty user.
    ClientUser userNamed(DeskCpClientsPage* page, const QString& name) {
        for (const ClientUser& user : page->usersTable()->table()->rows())
            if (user.name == name) return user;
        ADD_FAILURE() << "no user " << name.toStdString();
        return {};
    }
    DeskCpClientsPage* usersView() {
        auto* page = open<DeskCpClientsPage>(QStringLiteral("/client-portal/clients"));
        if (!page) return nullptr;
        page->switchView(DeskCpClientsPage::View::users);
        page->setPageSize(50);
        settleFor(*session, [page] { return page->usersTable()->form() == u"content"; }, 10000);
        return page;
    }

    std::unique_ptr<render::ScreenSession> session;
};

TEST_F(CpClientsStandin, TheFirstDisplayAndWhatAViewSwitchKeeps) {
    const qint64 since = lastSeq();
    auto* page = open<DeskCpClientsPage>(QStringLiteral("/client-portal/clients"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->form() == u"content" && page->table()->rowCount() == 4; }, 10000));
    // The limits are collected first, because the reads may arrive in either order: the list asks
    // for 10, and a further read asks for 1.
    QList<QUrlQuery> orgReads = reads("organizations", since);
    const auto limitOf = [](const QUrlQuery& q) { return q.queryItemValue("limit"); };
    QStringList limits;
    for (const QUrlQuery& q : orgReads) limits << limitOf(q);
    EXPECT_TRUE(limits.contains("10") && limits.contains("1")) << limits.join(',').toStdString();
    for (const QUrlQuery& q : orgReads) {
        EXPECT_EQ(q.queryItemValue("page"), "1");
        // None of the first reads may carry a parameter for something the person has not chosen.
        EXPECT_FALSE(q.hasQueryItem("search") || q.hasQueryItem("sort") || q.hasQueryItem("access"));
    }
    const QList<QUrlQuery> userReads = reads("client-users", since);
    QStringList userQueries;
    for (const QUrlQuery& q : userReads) userQueries << q.toString();
    // One read with limit 1 and no more: the list of users is not loaded before its view is shown.
    // The queries are printed if the number is wrong.
    ASSERT_EQ(userReads.size(), 1) << userQueries.join(" | ").toStdString();
    EXPECT_EQ(limitOf(userReads.first()), "1");
    EXPECT_EQ(page->cards().at(0)->value(), "4");

    // Each pass opens a new session and puts its page in the same variable, so the steps after the
    // loop go on with the last one, dark and German.
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}}) {
        page = open<DeskCpClientsPage>(QStringLiteral("/client-portal/clients"), theme, locale);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 4; }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-clients-orgs-%1-%2.png").arg(theme, locale))));
        page->switchView(DeskCpClientsPage::View::users);
        // Waits for the 8 users, so the picture shows the filled table and not the one still
        // loading after the switch.
        ASSERT_TRUE(settleFor(*session, [page] { return page->usersTable()->table()->rowCount() == 8; }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-clients-users-%1-%2.png").arg(theme, locale))));
    }

    // Chips stay across a switch; the search and the sort start again, on page 1.
    page->switchView(DeskCpClientsPage::View::clients);
    page->setAccess({"active"});
    // The two views have filters of their own: access belongs to the clients, roles to the users.
    // One is set on either side of the switch so that both can be looked for afterwards.
    page->switchView(DeskCpClientsPage::View::users);
    page->setRoles({"admin"});
    page->setSearch(QStringLiteral("Maya"));
    page->setSort(TlSort{"name", true});
    // A page other than 1, so that the return to page 1 at the next switch can be seen.
    page->setPage(2);
    page->switchView(DeskCpClientsPage::View::clients);
    EXPECT_EQ(page->query().filters, QList<QString>{"active"});
    EXPECT_TRUE(page->query().search.isEmpty());
    EXPECT_FALSE(page->query().sort.has_value());
    EXPECT_EQ(page->query().page, 1);
    // The field is checked as well as the query; otherwise an old text could stay on screen with
    // no search behind it.
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    page->switchView(DeskCpClientsPage::View::users);
    // The second switch shows that the role survived the time spent in the other view.
    EXPECT_EQ(page->query().roles, QList<QString>{"admin"});

    // Blanks are a filter on screen but never a search on the wire. The reads the steps above sent (one of
    // them searched for "Maya") land first, so that none of them counts as the blank search's.
    session->settle();
    const qint64 beforeBlank = lastSeq();
    page->setSearch(QStringLiteral("   "));
    ASSERT_TRUE(settleFor(*session, [page] { return page->usersTable()->form() == u"content"; }, 10000));
    // The person sees text in the field, so the view counts as filtered although the request has
    // no search.
    EXPECT_TRUE(page->isFiltered());
    for (const QUrlQuery& q : reads("client-users", beforeBlank)) EXPECT_FALSE(q.hasQueryItem("search"));
}

TEST_F(CpClientsStandin, TheWizardAddsANewOrganizationAndAUserOfAnExistingOne) {
    auto* page = open<DeskCpClientsPage>(QStringLiteral("/client-portal/clients"));
    ASSERT_NE(page, nullptr);
    session->window()->activateWindow();  // the window has the keyboard, as on a desktop
    // Qt reports no focus widget while the application has no active window, and the check of the
    // first choice below would then fail.
    QApplication::setActiveWindow(session->window());
    session->settle();
    page->addClient();
    DeskCpAddClientDialog* wizard = nullptr;
    // The lambda keeps what it finds, so once the wait succeeds the pointer is set for the steps
    // that follow.
    ASSERT_TRUE(settleFor(*session, [&] { return (wizard = inTop<DeskCpAddClientDialog>(*session)) != nullptr; }, 5000));
    EXPECT_EQ(wizard->stepLabel()->text(), "Step 1 of 3");
    // Nothing has been chosen yet, so there is nothing to go on with.
    EXPECT_FALSE(wizard->primaryButton()->isEnabled());
    EXPECT_EQ(wizard->secondaryButton()->text(), "Cancel");
    EXPECT_TRUE(session->render().save(screenFile("cp-wizard-method-light-en.png")));
    // The first step by the keys: the focus starts on the first choice, Return takes it and goes on.
    QList<DeskCpChoiceCard*> cards = wizard->findChildren<DeskCpChoiceCard*>();
    // The search also returns cards that belong to other steps, such as those for the role.
    // Visibility towards the wizard leaves the ones of the step shown.
    cards.removeIf([wizard](DeskCpChoiceCard* card) { return !card->isVisibleTo(wizard); });  // the step's own
    ASSERT_FALSE(cards.isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), cards.first()) << "the dialog opens on its first choice";
    QTest::keyClick(cards.first(), Qt::Key_Return);
    session->settle();
    EXPECT_EQ(wizard->step(), 2);
    EXPECT_EQ(wizard->titleLabel()->text(), "Tell us about the organization");
    EXPECT_EQ(wizard->secondaryButton()->text(), "Back");
    // The blanks around the name are there on purpose: the request further down must carry "Beacon
    // Logistics" without them.
    wizard->organizationNameField()->setText(QStringLiteral("  Beacon Logistics "));
    wizard->firstNameField()->setText(QStringLiteral(" Lena "));
    wizard->emailField()->setText(QStringLiteral("lena@beacon.i"));
    // The text is set by code, so the signal for an edit is sent by hand, in place of typing.
    emit wizard->emailField()->edited(wizard->emailField()->text());
    EXPECT_FALSE(wizard->canContinue()) << "one letter after the last dot";
    EXPECT_EQ(wizard->emailField()->errorText(), "Enter a valid email address.");
    wizard->emailField()->setText(QStringLiteral(" lena@beacon.io "));
    emit wizard->emailField()->edited(wizard->emailField()->text());
    EXPECT_TRUE(wizard->canContinue()) << "last name, phone and job title may stay blank";
    EXPECT_FALSE(wizard->roleCards().first()->isVisible()) << "a new organization's first user is its admin";
    EXPECT_TRUE(session->render().save(screenFile("cp-wizard-details-light-en.png")));
    wizard->next();
    EXPECT_EQ(wizard->step(), 3);
    session->settle();
    QList<DeskCpCheckRow*> rows = wizard->findChildren<DeskCpCheckRow*>();
    // The row for the invitation is of the same class as the project rows and would otherwise be
    // counted and clicked as a project.
    rows.removeAll(wizard->inviteRow());
    ASSERT_GE(rows.size(), 2) << "projects without a client";
    // The second row is ticked before the first, so the order ticked differs from the order on
    // screen and the request can show which of the two it follows.
    rows[1]->click();
    rows[0]->click();
    const QList<QString> ticked = wizard->selectedProjects();
    ASSERT_EQ(ticked.size(), 2);
    // The label comes from the invitation row, which is ticked from the start; the second run
    // unticks it and gets "Add user".
    EXPECT_EQ(wizard->primaryButton()->text(), "Send invitation");
    EXPECT_TRUE(session->render().save(screenFile("cp-wizard-access-light-en.png")));
    // Marked directly before the last step, the one that sends the request.
    const qint64 since = lastSeq();
    wizard->next();
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) == nullptr; }, 10000));
    const QList<QJsonObject> sent = bodies("POST", kV2 + "add-client", since);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first();
    EXPECT_EQ(body.value("method").toString(), "new_organization");
    EXPECT_EQ(body.value("organization_name").toString(), "Beacon Logistics");
    EXPECT_EQ(body.value("first_name").toString(), "Lena");
    EXPECT_EQ(body.value("email").toString(), "lena@beacon.io");
    // Optional fields left blank are absent from the body, not sent as empty texts. The role is
    // absent too, since the first user of a new organization has no choice of one.
    EXPECT_FALSE(body.contains("last_name") || body.contains("phone") || body.contains("job_title") || body.contains("role"));
    EXPECT_EQ(body.value("project_ids").toArray(), (QJsonArray{ticked[0], ticked[1]})) << "in the order ticked";
    // Compared by its beginning, because a sentence about the projects switched on may follow.
    EXPECT_TRUE(settleFor(*session, [&] { return notice().startsWith("Invitation sent to lena@beacon.io."); }, 5000));

    // For an existing organization given by a workspace: step 2, "Cancel", the role sent.
    runFor(page, showAddClientDialog(page, session->container(), std::pair{kJuniperOrg, QStringLiteral("Juniper Dental")}),
           [](bool) {});
    // The earlier dialog has closed, so the pointer is filled anew with the second wizard.
    ASSERT_TRUE(settleFor(*session, [&] { return (wizard = inTop<DeskCpAddClientDialog>(*session)) != nullptr; }, 5000));
    EXPECT_EQ(wizard->stepLabel()->text(), "Step 2 of 3");
    EXPECT_EQ(wizard->titleLabel()->text(), "Choose the organization and the user");
    // The organization is given, the first step falls away, and with no step to go back to the
    // button reads "Cancel".
    EXPECT_EQ(wizard->secondaryButton()->text(), "Cancel");
    // The organization handed over by the caller is already chosen in the field.
    EXPECT_EQ(wizard->organizationField()->current(), kJuniperOrg);
    wizard->firstNameField()->setText(QStringLiteral("Ola"));
    wizard->emailField()->setText(QStringLiteral("ola@juniper.test"));
    // For an existing organization the role is a choice, and unlike in the first run it is part of
    // the request.
    wizard->setRole(ClientRole::viewer);
    emit wizard->emailField()->edited(wizard->emailField()->text());
    EXPECT_TRUE(session->render().save(screenFile("cp-wizard-existing-dark-en.png")));
    wizard->next();
    // One click takes the tick off the invitation: the button changes to "Add user", and the
    // notice says that no invitation was sent.
    wizard->inviteRow()->click();
    EXPECT_EQ(wizard->primaryButton()->text(), "Add user");
    // A mark of its own, so the wizard's first request is not counted again.
    const qint64 second = lastSeq();
    wizard->next();
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) == nullptr; }, 10000));
    const QList<QJsonObject> existing = bodies("POST", kV2 + "add-client", second);
    ASSERT_EQ(existing.size(), 1);
    EXPECT_EQ(existing.first().value("organization_id").toString(), kJuniperOrg);
    EXPECT_EQ(existing.first().value("role").toString(), "viewer");
    EXPECT_FALSE(existing.first().value("send_invitation").toBool());
    EXPECT_TRUE(settleFor(*session, [&] { return notice() == "Ola was added as Client Viewer. No invitation was sent yet."; }, 5000));
}

TEST_F(CpClientsStandin, RemovingTheLastClientAdminAsksTwiceAndSendsBothFlags) {
    DeskCpClientsPage* page = usersView();
    ASSERT_NE(page, nullptr);
    // Kept as a copy for both rounds. The first round must leave the user in place, or the second
    // would have no one to remove.
    const ClientUser maya = userNamed(page, "Maya Lind");
    const QString path = kV2 + "client-users/" + maya.id;

    // Declining the service's question sends nothing more.
    qint64 since = lastSeq();
    menuAction(page, maya, "Remove from portal");
    ASSERT_TRUE(settleFor(*session, [&] { return topTitle() == "Remove Maya Lind?"; }, 5000));
    // This first "Remove" already sends a DELETE with both flags false. The second question comes
    // from the service's answer, which is why it is waited for longer than the first.
    ASSERT_TRUE(press("Remove"));
    ASSERT_TRUE(settleFor(*session, [&] { return topTitle() == "Are you sure?"; }, 10000));
    EXPECT_TRUE(session->render().save(screenFile("cp-users-last-admin-light-en.png")));
    ASSERT_TRUE(press("Cancel"));
    session->settle();
    // The one request is the first try. After "Cancel" there is no second, and no notice claims a
    // removal.
    EXPECT_EQ(bodies("DELETE", path, since).size(), 1);
    EXPECT_TRUE(notice().isEmpty());

    // The mark moves on, so the declined try is not taken for the first request of this round.
    since = lastSeq();
    menuAction(page, maya, "Remove from portal");
    ASSERT_TRUE(settleFor(*session, [&] { return topTitle() == "Remove Maya Lind?"; }, 5000));
    ASSERT_TRUE(press("Remove"));
    ASSERT_TRUE(settleFor(*session, [&] { return topTitle() == "Are you sure?"; }, 10000));
    ASSERT_TRUE(press("Continue anyway"));
    ASSERT_TRUE(settleFor(*session, [&] { return notice() == "Maya Lind was removed from the portal"; }, 10000));
    const QList<QJsonObject> sent = bodies("DELETE", path, since);
    ASSERT_GE(sent.size(), 2);
    // The first request asks without confirming anything, so that the service can object.
    EXPECT_FALSE(sent[0].value("confirm_last_admin").toBool());
    EXPECT_FALSE(sent[0].value("confirm_pending_approvals").toBool());
    // "Continue anyway" confirms both points at once, and the last request is the one that carries
    // them.
    EXPECT_TRUE(sent.last().value("confirm_last_admin").toBool());
    EXPECT_TRUE(sent.last().value("confirm_pending_approvals").toBool());
    // The notice can come before the new rows, so the row's absence is waited for. The rows are
    // read again at each look.
    EXPECT_TRUE(settleFor(*session, [page] {
        for (const ClientUser& u : page->usersTable()->table()->rows())
            if (u.name == u"Maya Lind") return false;
        return true;
    }, 10000)) << "the lists reload";
}

TEST_F(CpClientsStandin, AResentInvitationSaysWhatHappened) {
    DeskCpClientsPage* page = usersView();
    ASSERT_NE(page, nullptr);
    menuAction(page, userNamed(page, "Sam Okafor"), "Resend invitation");
    EXPECT_TRUE(settleFor(*session, [&] { return notice() == "Invitation sent to sam@northwind.test"; }, 10000));

    const ClientUser ines = userNamed(page, "Ines Duarte");
    menuAction(page, ines, "Resend invitation");
    // For this user the e-mail fails but the answer has a link, so the dialog for passing it on
    // opens along with the notice.
    ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskCpLinkDialog>(*session) != nullptr; }, 10000));
    EXPECT_EQ(notice(), "The email couldn't be sent. Copy the sign-in link instead.");
    EXPECT_TRUE(session->render().save(screenFile("cp-users-link-dialog-light-en.png")));
    // The dialog must be gone before the next try, which checks that no overlay is open.
    closeTopOverlay(*session);

    // No e-mail and no link: nothing to pass on, and no claim that it was sent.
    ASSERT_FALSE(standin->addFault({.method = "POST", .path = QStringLiteral("/api/v1/clients/portal/v2/client-users/:id/resend"),
                                    .status = 200,
                                    .rawBody = R"({"done": true, "body": {"email": "ines@blueharbor.invalid", "emailSent": false, "link": null}})"})
                     .isEmpty());
    menuAction(page, ines, "Resend invitation");
    // With neither an e-mail sent nor a link, the notice leaves out the advice to copy one.
    EXPECT_TRUE(settleFor(*session, [&] { return notice() == "The invitation email could not be sent."; }, 10000));
    // Without a link there is nothing for the dialog to show, so it stays away.
    EXPECT_EQ(topOverlay(*session), nullptr);
}

TEST_F(CpClientsStandin, TheEditDialogAsksOnlyForTheLastAdmin) {
    DeskCpClientsPage* page = usersView();
    ASSERT_NE(page, nullptr);
    const ClientUser maya = userNamed(page, "Maya Lind");
    const QString path = kV2 + "client-users/" + maya.id;
    menuAction(page, maya, "Edit details");
    DeskCpEditUserDialog* dialog = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] { return (dialog = inTop<DeskCpEditUserDialog>(*session)) != nullptr; }, 5000));
    EXPECT_TRUE(session->render().save(screenFile("cp-users-edit-light-en.png")));
    dialog->emailField()->setText(QStringLiteral("maya@northwind.t"));
    // Emptied to see how a removed value travels: further down it must arrive as null.
    dialog->phoneField()->setText(QString());
    EXPECT_TRUE(dialog->isValid()) << "one letter after the dot is enough here";
    dialog->roleField()->setCurrent(QStringLiteral("member"));
    // Setting the field by code is followed by the signal a choice would send. The step down from
    // admin is what makes the service ask.
    emit dialog->roleField()->changed(QStringLiteral("member"));
    qint64 since = lastSeq();
    dialog->save();
    ASSERT_TRUE(settleFor(*session, [&] { return topTitle() == "Are you sure?"; }, 10000));
    ASSERT_TRUE(press("Continue anyway"));
    ASSERT_TRUE(settleFor(*session, [&] { return notice() == "Maya Lind updated"; }, 10000));
    const QList<QJsonObject> sent = bodies("PUT", path, since);
    // Exactly two: the first try and its repetition with the confirmation.
    ASSERT_EQ(sent.size(), 2);
    // Null, not missing: a key left out would read as undefined, which is not null, and the check
    // would fail. Clearing the phone must therefore be stated in the request.
    EXPECT_TRUE(sent[0].value("phone").isNull());
    EXPECT_TRUE(sent[1].value("confirm_last_admin").toBool());

    // "PENDING_APPROVALS" is no question here: an error, and the dialog stays.
    menuAction(page, maya, "Edit details");
    // A new dialog; the one saved above is closed, and its pointer is replaced here.
    ASSERT_TRUE(settleFor(*session, [&] { return (dialog = inTop<DeskCpEditUserDialog>(*session)) != nullptr; }, 5000));
    // The status is 200, so the refusal stands in the body alone: "done" is false and the message
    // is what the notice must show.
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = path, .status = 200,
                                    .rawBody = R"({"done": false, "message": "Two approvals are waiting.", "body": {"error_code": "PENDING_APPROVALS"}})"})
                     .isEmpty());
    dialog->save();
    EXPECT_TRUE(settleFor(*session, [&] { return notice() == "Two approvals are waiting."; }, 10000));
    EXPECT_NE(inTop<DeskCpEditUserDialog>(*session), nullptr);
    // The button is enabled again after the refusal, so the person can save once more without
    // reopening the dialog.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
}

TEST_F(CpClientsStandin, AWorkspaceOnEachTabAndAMissingClient) {
    // An empty name stands for a location without the "tab" parameter, which shows the overview.
    const struct {
        const char* tab;
        DeskCpWorkspaceTab value;
    } tabs[] = {{"", DeskCpWorkspaceTab::overview},       {"users", DeskCpWorkspaceTab::users},
                {"projects", DeskCpWorkspaceTab::projects}, {"approvals", DeskCpWorkspaceTab::approvals},
                {"changes", DeskCpWorkspaceTab::changes},   {"billing", DeskCpWorkspaceTab::billing},
                {"activity", DeskCpWorkspaceTab::activity}};
    // One page per look; each tab by its location, which the page takes in place.
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}}) {
        auto* page = open<DeskCpWorkspacePage>(QStringLiteral("/client-portal/clients/") + kNorthwind, theme, locale);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->form() == u"content"; }, 10000));
        for (const auto& t : tabs) {
            // The dark German look is drawn for the overview and the users alone; the other five
            // tabs are skipped there. The std::string makes this a comparison of the letters and
            // not of two pointers.
            if (theme == std::string("dark") && t.value != DeskCpWorkspaceTab::overview && t.value != DeskCpWorkspaceTab::users)
                continue;
            QString location = QStringLiteral("/client-portal/clients/") + kNorthwind;
            // Tests the first character, which is the closing zero for the empty name; the
            // parameter is then left out altogether.
            if (*t.tab) location += QStringLiteral("?tab=") + QString::fromLatin1(t.tab);
            session->router().go(location);
            ASSERT_TRUE(settleFor(*session, [&] { return page->tab() == t.value; }, 5000)) << t.tab;
            // The same screen object must still be there: a change of the parameter switches the
            // tab and does not build a new page.
            EXPECT_EQ(session->app()->routerView()->screen(), page);
            if (t.value == DeskCpWorkspaceTab::billing) {
                // The billing tab lists this client's invoices alone.
                auto* invoices = page->findChild<DeskCpInvoicesPage*>();
                ASSERT_NE(invoices, nullptr);
                // Without the client's id in its query the list would show the invoices of other
                // clients in this workspace.
                EXPECT_EQ(invoices->query().clientId, std::optional<QString>(kNorthwind));
            }
            // The tab is switched before its content has arrived, so the picture waits for the
            // screen to come to rest.
            session->settle();
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("cp-workspace-%1-%2-%3.png").arg(*t.tab ? t.tab : "overview", theme, locale))));
        }
    }

    // Another "tab" on the same page switches in place; choosing a tab leaves the location alone.
    auto* page = open<DeskCpWorkspacePage>(QStringLiteral("/client-portal/clients/") + kNorthwind);
    ASSERT_TRUE(settleFor(*session, [page] { return page->form() == u"content"; }, 10000));
    session->router().go(QStringLiteral("/client-portal/clients/") + kNorthwind + QStringLiteral("?tab=users"));
    ASSERT_TRUE(settleFor(*session, [page] { return page->tab() == DeskCpWorkspaceTab::users; }, 5000));
    EXPECT_EQ(session->app()->routerView()->screen(), page);
    // Kept as a copy from before the click, still with "?tab=users", for the comparison after it.
    const QString location = session->router().location();
    // Counted from 0, so 2 is the third tab, the projects.
    page->tabBar()->choose(2);
    EXPECT_EQ(page->tab(), DeskCpWorkspaceTab::projects);
    EXPECT_EQ(session->router().location(), location);

    auto* missing = open<DeskCpWorkspacePage>(QStringLiteral("/client-portal/clients/no-such-client"));
    ASSERT_NE(missing, nullptr);
    // An id the service does not know leads to a form of its own, so waiting for "content" would
    // run out of time here.
    ASSERT_TRUE(settleFor(*session, [missing] { return missing->form() == u"missing"; }, 10000));
    EXPECT_TRUE(session->render().save(screenFile("cp-workspace-missing-light-en.png")));
}

// A payment recorded on the Billing tab reloads the rail's balance beside it, and the tab's list stays the one
// the person works in.
TEST_F(CpClientsStandin, APaymentOnTheBillingTabRenewsTheRailsBalance) {
    auto* page = open<DeskCpWorkspacePage>(QStringLiteral("/client-portal/clients/") + kNorthwind + QStringLiteral("?tab=billing"));
    ASSERT_NE(page, nullptr);
    DeskCpInvoicesPage* invoices = nullptr;
    // The list is looked for again at each pass, since it may not exist yet when the page does. A
    // row must be there as well, because the next step picks an invoice from the table.
    ASSERT_TRUE(settleFor(*session, [&] {
        invoices = page->findChild<DeskCpInvoicesPage*>();
        return page->form() == u"content" && invoices && invoices->table()->rowCount() > 0;
    }, 10000));
    // From here on this variable hides the fixture's open() within the test.
    std::optional<PortalInvoice> open;
    // There is no break, so the last fitting row wins. It is kept as a copy, because the rows are
    // replaced when the table reloads after the payment.
    for (const PortalInvoice& row : invoices->table()->rows())
        if (row.payment != PaymentStatus::paid && row.status != InvoiceStatus::cancelled && row.amount > 0) open = row;
    ASSERT_TRUE(open) << "the seed has an invoice with money still owed";
    // Reads the labels again at each call, so that a reloaded rail is seen.
    const auto railTexts = [page] {
        QStringList texts;
        for (TlLabel* label : page->rail()->findChildren<TlLabel*>()) texts << label->text();
        return texts;
    };
    // Writes the amounts with the page's own function, one text for each outstanding amount, so
    // both sides are compared in the form a person sees. The locale must match the session's
    // English.
    const auto balances = [](const ClientWorkspace& workspace) {
        QStringList texts;
        for (const OutstandingAmount& amount : workspace.organization.outstanding)
            texts << deskCpBalanceText(amount.amount, amount.currency, QLocale(QStringLiteral("en")));
        return texts;
    };
    const auto api = session->container().read(portalClientsApiProvider);
    // Asked from the service directly and not read off the page, so the expected texts do not
    // depend on what the rail happens to show.
    const QStringList before = balances(test::waitFor(api->workspace(kNorthwind)));
    ASSERT_FALSE(before.isEmpty());
    for (const QString& text : before) EXPECT_TRUE(railTexts().contains(text)) << text.toStdString();

    // Recorded as paid in full, by the tab's own payment dialog.
    invoices->setPayment(*open, PaymentStatus::paid);
    DeskCpPaymentForm* form = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] { return (form = inTop<DeskCpPaymentForm>(*session)) != nullptr; }, 5000));
    // Saved as the dialog opened, with nothing typed in.
    form->save();
    // The row is found by its id, as its place may change when the list reloads. While it is
    // missing the answer is false, and the wait goes on.
    ASSERT_TRUE(settleFor(*session, [&] {
        for (const PortalInvoice& row : invoices->table()->rows())
            if (row.id == open->id) return row.payment == PaymentStatus::paid;
        return false;
    }, 10000));
    const QStringList after = balances(test::waitFor(api->workspace(kNorthwind)));
    // The balance has to differ, or the check of the rail below would hold with the old texts and
    // prove no reload.
    ASSERT_NE(after, before) << "the service took the payment";
    // Waits for the new texts to appear, since the rail loads separately from the list. A failure
    // prints what the rail showed instead.
    EXPECT_TRUE(settleFor(*session, [&] {
        const QStringList shown = railTexts();
        return std::all_of(after.begin(), after.end(), [&](const QString& text) { return shown.contains(text); });
    }, 10000)) << railTexts().join(" | ").toStdString();
    // The same object as before the payment, so the list was reloaded in place and its filters,
    // page and position had no reason to start again.
    EXPECT_EQ(page->findChild<DeskCpInvoicesPage*>(), invoices) << "the list was not made again";
}

}  // namespace
}  // namespace tallowen
