// The settings pages over a scripted service: the password form (a Google user, the rules, a refusal),
// the deletion word and a refused deletion, the language menu and a refused notification switch.
#include <gtest/gtest.h>

#include "core/widgets/tl_combo_field.h"

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/settings/desk_set_account_pages.h"
#include "desktop/pages/settings/desk_set_notifications_page.h"
#include "tests/features/auth/auth_screen_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen::test {
namespace {

// Checks the settings pages against a scripted transport, with no service behind it. A test signs
// a user in, scripts the replies its page will ask for, places the page and then acts on its
// fields, buttons and menus. The outcome is read from the requests that were sent and from the
// page itself. A refusal comes as HTTP 200 with "done" false, so the pages must go by the body and
// not by the status.
const QByteArray kDone = R"({"done": true, "body": null})";

// The account flag comes last in the JSON so that it can be appended; the closing "}}" ends the
// user and then the whole reply. The time zone and language given here are what the language page
// later shows as current.
QByteArray checkOf(bool google) {
    return QByteArray(R"({"authenticated": true, "user": {"id": "u1", "email": "ada@x.test", "name": "Ada",
        "team_id": "t1", "setup_completed": true, "timezone": "Europe/Berlin", "language": "en", "is_google": )") +
           (google ? "true" : "false") + "}}";
}

class SettingsPagesTest : public AuthScreenTest {
protected:
    // Scripts the session check and lets the auth controller run it, so the user arrives the same
    // way as in the program. Call it before the page is made. The password test calls it again for
    // each row to change between a Google account and one with a password.
    void signIn(bool google = false) {
        transport->on("GET", "/secure/verify", FakeReply::json(200, checkOf(google)));
        test::waitFor(container->notifier(authControllerProvider).refresh());
        ASSERT_TRUE(user().has_value());
    }
};

TEST_F(SettingsPagesTest, PasswordRulesAndTheGoogleUsersForm) {
    // Each row is one filled-in form, and "sent" says whether exactly one request or none may
    // leave. "Aa1!" plus 28 letters is 32 characters and passes, plus 29 is 33 and does not. The
    // row with spaces has 11 characters as typed but only 7 without them, and is held back.
    const struct {
        const char* name;
        bool google;
        QString current;
        QString next;
        QString confirm;
        bool sent;
    } cases[] = {
        {"google, no current", true, "", "Strong#Pass1", "Strong#Pass1", true},
        {"current required", false, "", "Strong#Pass1", "Strong#Pass1", false},
        {"33 characters", false, "old", "Aa1!" + QString(29, u'x'), "Aa1!" + QString(29, u'x'), false},
        {"32 characters", false, "old", "Aa1!" + QString(28, u'x'), "Aa1!" + QString(28, u'x'), true},
        {"spaces do not count", false, "old", "  Aa1!xyz  ", "  Aa1!xyz  ", false},
        {"confirm exactly", false, "old", "Strong#Pass1", "Strong#Pass1 ", false},
    };
    transport->on("POST", "/api/v1/change-password", FakeReply::json(200, kDone));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.google);
        // The transport outlives the row, so requests from earlier rows have to be dropped before
        // this one is counted.
        transport->clearRequests();
        auto* page = place(new DeskSetPasswordPage(*container));
        QCoreApplication::processEvents();
        // isVisibleTo asks whether the field is hidden within the page, which gives an answer even
        // when the window itself is not on screen.
        EXPECT_EQ(page->currentField()->isVisibleTo(page), !c.google);
        if (!c.google) type(page->currentField(), c.current);
        type(page->newField(), c.next);
        type(page->confirmField(), c.confirm);
        // Return in the last field submits the form; the next test uses the button instead.
        pressReturn(page->confirmField());
        // A row stopped by the rules never becomes busy, so this ends at once; a row that is sent
        // waits here for the reply.
        spinUntil([&] { return !page->isBusy(); }, 5000);
        EXPECT_EQ(transport->count("POST", "/api/v1/change-password"), c.sent ? 1 : 0);
        if (c.sent) {
            // A Google user has no current password to give, so the "password" value carries the
            // new one. For the others it is the current password.
            EXPECT_EQ(lastBody("POST", "/api/v1/change-password").value("password").toString(),
                      c.google ? c.next : c.current);
            // Emptied after success, and the checklist shows an empty password.
            EXPECT_TRUE(page->newField()->text().isEmpty());
            EXPECT_EQ(page->checklist()->policy().score(), 0);
        }
        // Each row gets a fresh page, so no text, banner or checklist state reaches the next one.
        delete page;
    }
}

TEST_F(SettingsPagesTest, ARefusedPasswordChangeShowsTheBannerAndKeepsTheFields) {
    signIn();
    transport->on("POST", "/api/v1/change-password",
                  FakeReply::json(200, R"({"done": false, "message": "The current password is not correct."})"));
    auto* page = place(new DeskSetPasswordPage(*container));
    type(page->currentField(), "wrong");
    type(page->newField(), "Strong#Pass1");
    type(page->confirmField(), "Strong#Pass1");
    click(page->updateButton());
    // Waits for both conditions, because the page is also not busy before the request starts. Only
    // then do the fields show what the refusal left behind.
    ASSERT_TRUE(spinUntil([&] { return !page->isBusy() && page->errorBanner()->isVisibleTo(page); }, 5000));
    EXPECT_EQ(page->errorBanner()->message(), "The current password is not correct.");
    // What was typed must survive a refusal, so that the person can correct the one wrong field
    // and send again.
    EXPECT_EQ(page->currentField()->text(), "wrong");
    EXPECT_EQ(page->newField()->text(), "Strong#Pass1");
    EXPECT_TRUE(page->updateButton()->isEnabled());
}

TEST_F(SettingsPagesTest, DeletionNeedsTheWordAndARefusalKeepsTheUserSignedIn) {
    signIn();
    transport->on("POST", "/api/v1/account/deletion-request", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    auto* page = place(new DeskSetDeletePage(*container));
    // The word is compared without outer spaces and in any case, but as a whole: " delete " counts
    // and "DELETED" does not. The order matters, since the last entry leaves a valid word in the
    // field for the click after the loop.
    for (const auto& [typed, confirms] : {std::pair{"DELETED", false}, {" delete ", true}, {"Delete", true}}) {
        type(page->confirmField(), typed);
        EXPECT_EQ(page->deleteButton()->isEnabled(), confirms) << typed;
        EXPECT_EQ(page->deleteButton()->variant(), confirms ? TlButtonVariant::danger : TlButtonVariant::secondary);
    }
    click(page->deleteButton());
    // The request count is part of the condition, because "not busy" alone would also hold before
    // the request has gone out.
    ASSERT_TRUE(spinUntil([&] { return transport->count("POST", "/api/v1/account/deletion-request") == 1 && !page->isBusy(); },
                          5000));
    // Only an accepted deletion may end the session. After "done" false the user stays and the
    // button can be pressed again.
    EXPECT_TRUE(user().has_value());
    EXPECT_TRUE(page->deleteButton()->isEnabled());
}

TEST_F(SettingsPagesTest, TheLanguageInUseSendsNothingAndAnotherSwitchesTheInterface) {
    signIn();
    transport->on("GET", "/api/v1/timezones", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "Europe/Berlin", "name": "Central European Time", "utc_offset": "+01:00"},
        {"id": "Asia/Kolkata", "name": "India Standard Time", "utc_offset": "+05:30"}]})"));
    transport->on("PUT", "/api/v1/timezones", FakeReply::json(200, kDone));
    auto* page = place(new DeskSetLanguagePage(*container));
    // The menu is filled from the reply, so its two options show that the list has arrived before
    // the current zone is read.
    ASSERT_TRUE(spinUntil([&] { return page->timeZoneMenu()->options().size() == 2; }, 5000));
    EXPECT_EQ(page->timeZoneMenu()->current(), "Europe/Berlin");
    EXPECT_EQ(page->languageMenu()->current(), "en");  // English, the account's language

    // Entry 0 is the language already in use. Nothing happening cannot be waited for, so a few
    // turns of the event loop give an unwanted request the chance to show up before the count is
    // checked.
    page->chooseLanguage(0);
    test::runTurns(5);
    EXPECT_EQ(transport->count("PUT", "/api/v1/timezones"), 0);

    page->chooseLanguage(1);
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", "/api/v1/timezones") == 1; }, 5000));
    EXPECT_EQ(lastBody("PUT", "/api/v1/timezones").value("language").toString(), "de");
    // Read as soon as the request has been seen, without a further wait: the interface language
    // must have changed by then.
    EXPECT_EQ(container->read(localeProvider), std::optional<QLocale>(QLocale("de")));
}

TEST_F(SettingsPagesTest, ARefusedTimeZoneChangePutsTheMenuBack) {
    signIn();
    transport->on("GET", "/api/v1/timezones", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "Europe/Berlin", "name": "Central European Time", "utc_offset": "+01:00"},
        {"id": "Asia/Kolkata", "name": "India Standard Time", "utc_offset": "+05:30"}]})"));
    transport->on("PUT", "/api/v1/timezones", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    auto* page = place(new DeskSetLanguagePage(*container));
    ASSERT_TRUE(spinUntil([&] { return page->timeZoneMenu()->options().size() == 2; }, 5000));
    // Entry 1 is Asia/Kolkata. The request body below proves that the choice was really sent, so
    // finding Berlin again afterwards is the effect of the refusal and not of a choice that was
    // ignored.
    page->timeZoneMenu()->choose(1);
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", "/api/v1/timezones") == 1; }, 5000));
    EXPECT_EQ(lastBody("PUT", "/api/v1/timezones").value("timezone").toString(), "Asia/Kolkata");
    EXPECT_TRUE(spinUntil([&] { return page->timeZoneMenu()->current() == "Europe/Berlin"; }, 5000));
}

TEST_F(SettingsPagesTest, ARefusedGeneralSwitchFlipsBack) {
    signIn();
    transport->on("GET", "/api/v1/settings/notifications", FakeReply::json(200, R"({"done": true, "body": {
        "email_notifications_enabled": true, "popup_notifications_enabled": true, "show_unread_items_count": true,
        "daily_digest_enabled": false}})"));
    transport->on("PUT", "/api/v1/settings/notifications", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    transport->on("GET", "/api/v1/digest/preferences",
                  FakeReply::json(200, R"({"done": true, "body": {"daily_enabled": true, "daily_send_time": "7:30"}})"));
    auto* page = place(new DeskSetNotificationsPage(*container));
    // The rows are picked by position further down, so the test waits until the full set of seven
    // is there.
    ASSERT_TRUE(spinUntil([&] { return page->findChildren<TlSwitchRow*>().size() == 7; }, 5000));
    // The digests read the service's 7:30 as 07:30.
    ASSERT_TRUE(page->digests());
    EXPECT_EQ((*page->digests())->dailyTime, "07:30");

    // The first switch row is the e-mail one. It starts on, as in the scripted settings, so the
    // click must send false.
    TlSwitchRow* email = page->findChildren<TlSwitchRow*>().first();
    ASSERT_TRUE(email->value());
    click(email->switchControl());
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", "/api/v1/settings/notifications") == 1; }, 5000));
    EXPECT_FALSE(lastBody("PUT", "/api/v1/settings/notifications").value("email_notifications_enabled").toBool());
    // The row is looked up anew on each turn instead of through the earlier pointer, which might
    // not outlive a rebuild of the page's rows.
    EXPECT_TRUE(spinUntil([&] { return page->findChildren<TlSwitchRow*>().first()->value(); }, 5000));
}

}  // namespace
}  // namespace tallowen::test
