// The organisation's settings pages over a scripted service: what the configuration's switches and days
// field send and for whom they work, the currency page's tiles and save, the teams table's paging, the
// guests' sort keys and toggle, the catalogue's delete questions, and the integrations' connect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/settings/desk_set_catalog_page.h"
#include "desktop/pages/settings/desk_set_config_page.h"
#include "desktop/pages/settings/desk_set_currency_page.h"
#include "desktop/pages/settings/desk_set_guests_page.h"
#include "desktop/pages/settings/desk_set_integrations_page.h"
#include "desktop/pages/settings/desk_set_teams_page.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "tests/features/auth/auth_test_support.h"

namespace tallowen::test {
namespace {

// The envelope the tests script as the answer to a write that succeeds. It has no body, so
// whatever a page shows after a save has to come from its own state or from the GET scripted
// beside it.
const QByteArray kDone = R"({"done": true, "body": null})";
const QString kConfig = QStringLiteral("/api/v1/settings/configuration");

// Each test scripts replies on the transport, signs in, places one page and drives it through its
// public methods or real clicks. It then checks the requests the transport recorded. Scripting a
// method and path again replaces the earlier reply, which is how the tests play a service whose
// state changes: the transport does not apply a PUT to later GETs.
class OrgSettingsPagesTest : public ::testing::Test {
protected:
    // Builds the container first and then a themed window with a notice host around the column
    // that receives the pages. Nothing is requested here apart from what the container itself may
    // start, so a test can still script its replies.
    void SetUp() override {
        Container::Options options = scriptedScope(transport);
        // Replaces the opening of a browser with a recorder that reports success. It has to be
        // added before the options are moved into the container below.
        options.overrides.push_back(browserOpenerProvider.overrideWithValue([this](const QUrl& url) {
            opened.append(url);
            return true;
        }));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        auto* inner = new QWidget;
        column = new QVBoxLayout(inner);
        auto* outer = new QVBoxLayout(window.get());
        outer->setContentsMargins(0, 0, 0, 0);
        // The host wraps the column's widget, so a notice raised by any page placed in it can be
        // found again by notice() through the window.
        outer->addWidget(new TlNoticeHost(inner));
        window->resize(1280, 800);
    }
    // The pages were built with a reference to the container, so the window and its pages go
    // first. The turns that follow let work already queued finish while the container and the
    // transport are still alive.
    void TearDown() override {
        window.reset();
        test::runTurns(5);
    }
    // Loads the user through the real auth controller and waits for it, so a page built afterwards
    // starts with the right already known. The two kinds of user differ in "owner" alone;
    // "is_admin" is false for both. Call it before place().
    void signIn(bool manager) {
        transport->on("GET", "/secure/verify", FakeReply::json(200, QByteArray(R"({"authenticated": true, "user": {
            "id": "u1", "email": "ada@x.test", "name": "Ada", "team_id": "t1", "setup_completed": true,
            "owner": )") + (manager ? "true" : "false") + R"(, "is_admin": false}})"));
        test::waitFor(container->notifier(authControllerProvider).refresh());
    }
    // The layout hands the widget to the window's tree, which deletes it in TearDown; the returned
    // pointer is for use within the test. Events are processed once so that showing and laying out
    // have taken place before the first check.
    template <class W>
    W* place(W* widget) {
        column->addWidget(widget);
        window->show();
        QCoreApplication::processEvents();
        return widget;
    }
    // Gives the body of the newest request to that address, as the exact text sent. No request and
    // a request without a body both give an empty string, so a test that must tell them apart also
    // checks the count.
    QString lastBody(const QByteArray& method, const QString& path) const {
        const auto sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QString() : QString::fromUtf8(sent.last().body.value_or(QByteArray()));
    }
    // The query comes without its question mark, as in "base=GBP". It is empty when nothing was
    // sent, which lets a test poll it until the expected request arrives.
    QString lastQuery(const QByteArray& method, const QString& path) const {
        const auto sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QString() : sent.last().url.query();
    }
    // The open dialog's button with that text, or null.
    // The dialog on top: the last route still open.
    TlOverlayRoute* topRoute() const {
        // Several routes can exist at once, for instance one that is closing while the next
        // question opens. Hidden and closing ones are passed over and the last match wins, so a
        // button is not looked up in a dialog already answered.
        TlOverlayRoute* top = nullptr;
        for (TlOverlayRoute* route : window->findChildren<TlOverlayRoute*>())
            if (route->isVisible() && !route->isClosing()) top = route;
        return top;
    }
    // Matches the whole text and looks in the top dialog alone, so a "Delete" or "Save" button on
    // the page behind it is not picked up.
    TlButton* dialogButton(const QString& text) const {
        TlOverlayRoute* route = topRoute();
        if (!route) return nullptr;
        for (TlButton* button : route->findChildren<TlButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    // Joins the text of all labels in the top dialog, so a test can look for part of a message
    // without knowing which label holds it. Without a dialog the result is empty.
    QString dialogMessages() const {
        QStringList texts;
        if (TlOverlayRoute* route = topRoute())
            for (TlLabel* label : route->findChildren<TlLabel*>()) texts << label->text();
        return texts.join(u'|');
    }
    // Waits for the button, since a dialog may open some turns after the call that asks for it,
    // and returns false if it has not appeared within three seconds. The turns after the click let
    // the page act on the answer, so a following check that nothing was sent means something.
    bool answer(const QString& button) {
        if (!spinUntil([&] { return dialogButton(button) != nullptr; }, 3000)) return false;
        dialogButton(button)->click();
        test::runTurns(5);
        return true;
    }
    // No host and no notice both read as an empty string.
    QString notice() const {
        TlNoticeHost* host = TlNoticeHost::of(window.get());
        return host && host->hasNotice() ? host->noticeText() : QString();
    }

    // Declared ahead of the container, and therefore destroyed after it, because the container's
    // scope is built on this transport.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    QList<QUrl> opened;
};

// Follows the days limit through the values 0, 7, 30 and back to 0. Each save is checked for its
// exact body, which shows that a change sends its own key and leaves the other settings out.
TEST_F(OrgSettingsPagesTest, ConfigurationSendsOneChangeAndPutsBadDaysBack) {
    signIn(true);
    // A limit of 0 days means that backdating is off: the switch can be used, but the days field
    // stays hidden.
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"timelog_backdate_limit_days": 0}})"));
    transport->on("PUT", kConfig, FakeReply::json(200, kDone));
    auto* page = place(new DeskSetConfigPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_FALSE(page->daysField()->isVisibleTo(page));
    EXPECT_TRUE(page->backdateSwitch()->isInteractive());

    // The reload after the save reads the saved value (set before the click: the reload may come at once).
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"timelog_backdate_limit_days": 7}})"));
    page->backdateSwitch()->switchControl()->click();
    // Switching on sends 7 without any days having been typed. The next wait also covers the
    // reload, because the field appears and the page stops being busy at different moments.
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", kConfig) == 1; }, 3000));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"timelog_backdate_limit_days":7})");
    ASSERT_TRUE(spinUntil([page] { return page->daysField()->isVisibleTo(page) && !page->isBusy(); }, 3000));
    EXPECT_EQ(page->daysField()->text(), "7");

    // 400 and 0 are refused as numbers and "week" as text, while 7 is valid but already saved. All
    // four end alike: the field reads 7 and the PUT count stays at 1.
    for (const char* bad : {"400", "0", "week", "7"}) {
        page->daysField()->setText(QString::fromLatin1(bad));
        // setText fills the field from code, so the signal that stands for the user's typing is
        // sent by hand before the commit.
        emit page->daysField()->edited(QString::fromLatin1(bad));
        page->commitDays();
        test::runTurns(5);
        EXPECT_EQ(page->daysField()->text(), "7") << bad;
        EXPECT_EQ(transport->count("PUT", kConfig), 1) << bad;
    }
    page->daysField()->lineEdit()->setFocus();
    // The typed digits have to replace the 7; without the selection they would be added to it and
    // another number would be committed. This part goes through real keys to show that Return
    // commits as well.
    page->daysField()->lineEdit()->selectAll();
    QTest::keyClicks(page->daysField()->lineEdit(), QStringLiteral("30"));
    QTest::keyClick(page->daysField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", kConfig) == 2; }, 3000));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"timelog_backdate_limit_days":30})");
    // The next switch is clicked once the page is idle again, so that the click is not made during
    // the save before it.
    ASSERT_TRUE(spinUntil([page] { return !page->isBusy(); }, 3000));

    page->restrictSwitch()->switchControl()->click();
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", kConfig) == 3; }, 3000));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"restrict_task_creation":true})");
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"timelog_backdate_limit_days": 7}})"));
    ASSERT_TRUE(spinUntil([page] { return !page->isBusy(); }, 3000));
    // The transport still answers 7 after the save of 30, so the reload leaves the switch on. This
    // click therefore turns it off, which is sent as a limit of 0 rather than as a separate flag.
    page->backdateSwitch()->switchControl()->click();
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", kConfig) == 4; }, 3000));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"timelog_backdate_limit_days":0})");
}

// Being neither owner nor admin locks the settings but does not hide them: the days field still
// shows the 14 that was read. The two import buttons do not depend on that right.
TEST_F(OrgSettingsPagesTest, AMemberSeesTheConfigurationDisabledButTheImports) {
    signIn(false);
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"timelog_backdate_limit_days": 14}})"));
    auto* page = place(new DeskSetConfigPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_FALSE(page->restrictSwitch()->isInteractive());
    EXPECT_FALSE(page->backdateSwitch()->isInteractive());
    EXPECT_FALSE(page->daysField()->isEnabled());
    EXPECT_EQ(page->daysField()->text(), "14");
    EXPECT_TRUE(page->chooseCsvButton()->isEnabled());
    EXPECT_TRUE(page->importSourceButton()->isEnabled());
}

TEST_F(OrgSettingsPagesTest, CurrencyTilesFollowTheChoiceAndASaveReloadsTheFinanceValues) {
    signIn(true);
    // The code is scripted in lower case on purpose; the menu, the title and the save all use
    // upper case.
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"base_currency": "eur"}})"));
    transport->on("GET", "/api/v1/settings/currency-rates",
                  FakeReply::json(200, R"({"done": true, "body": {"base": "eur", "rates": {"JPY": 1234.4, "USD": 1.5,
                      "GBP": 0.5, "EUR": 1, "CHF": "0.9"}, "fetched_at": "2026-12-19T10:00:00Z"}})"));
    transport->on("PUT", kConfig, FakeReply::json(200, kDone));
    auto* page = place(new DeskSetCurrencyPage(*container));
    ASSERT_TRUE(spinUntil([page] { return !page->tiles().isEmpty(); }, 3000));
    EXPECT_EQ(page->menu()->current(), "EUR");
    // The choice still equals the saved currency, so there is nothing to save. Choosing GBP below
    // enables the button and changes its text.
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_EQ(page->saveButton()->text(), "Save");
    EXPECT_EQ(page->ratesTitle(), "Exchange rates for EUR");
    EXPECT_TRUE(page->updatedText().startsWith("Updated "));
    // Covers the rules for a tile in one list. The base EUR is left out, CHF is dropped because
    // its rate is a string, and the rest is ordered by code. The decimals depend on the size: 0.5
    // gives "0.5000", 1.5 gives "1.50" and 1234.4 gives "1,234".
    EXPECT_EQ(page->tiles(), (QList<std::pair<QString, QString>>{{"GBP", "0.5000"}, {"JPY", "1,234"}, {"USD", "1.50"}}));
    EXPECT_FALSE(page->showsAdminNote());

    // The finance pages' base is read from the same configuration, before the save and again after it.
    std::vector<Subscription> subs;
    // The subscription is kept until the end of the test, so the provider has a listener
    // throughout the save, as it would with a finance page open.
    subs.push_back(container->listen(financeBaseCurrencyProvider, [](const auto*, const auto&) {}));
    EXPECT_EQ(test::waitFor(container->future(financeBaseCurrencyProvider)), "EUR");

    // A choice fetches the rates for the new base at once, before anything is saved, so the tiles
    // can be compared first.
    page->choose(QStringLiteral("GBP"));
    ASSERT_TRUE(spinUntil([&] { return lastQuery("GET", "/api/v1/settings/currency-rates") == "base=GBP"; }, 3000));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_EQ(page->saveButton()->text(), "Save changes");
    // What the service reads back once the save is through; the reload the save starts may ask at once.
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"base_currency": "gbp"}})"));
    // Counted just before the save, so a higher number later proves a new read of the
    // configuration and not one from opening the page.
    const int reads = transport->count("GET", kConfig);
    page->save();
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", kConfig) == 1; }, 3000));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"base_currency":"GBP"})");
    ASSERT_TRUE(spinUntil([&] { return notice() == "Base currency set to GBP"; }, 3000));
    ASSERT_TRUE(spinUntil([&] { return transport->count("GET", kConfig) > reads; }, 3000));
    EXPECT_EQ(test::waitFor(container->future(financeBaseCurrencyProvider)), "GBP");
}

// Also covers poor replies: a configuration without a currency falls back to USD, and rates that
// are a string instead of a map still let the page reach its content.
TEST_F(OrgSettingsPagesTest, AMembersCurrencyMenuIsDisabledWithTheNote) {
    signIn(false);
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/api/v1/settings/currency-rates", FakeReply::json(200, R"({"done": true, "body": {"rates": "x"}})"));
    auto* page = place(new DeskSetCurrencyPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_FALSE(page->menu()->isEnabled());
    EXPECT_TRUE(page->showsAdminNote());
    EXPECT_EQ(page->ratesTitle(), "Exchange rates for USD");
}

// The service sends all the teams in one reply and the page cuts them itself, which is why the row
// counts can be checked straight after setPage and setPageSize without waiting. With 21 teams,
// page two holds 21 - 20 = 1 row, and a size of 50 shows all of them.
TEST_F(OrgSettingsPagesTest, TwentyOneTeamsOnPagesOfTwenty) {
    signIn(true);
    QByteArray rows;
    for (int i = 1; i <= 21; ++i) {
        // The comma goes before every row but the first, which keeps the array valid JSON.
        if (i > 1) rows += ',';
        rows += QStringLiteral(R"({"id": "t%1", "name": "Team %1"})").arg(i).toUtf8();
    }
    transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [)" + rows + "]}"));
    auto* page = place(new DeskSetTeamsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->table() && page->table()->rowCount() == 20; }, 3000));
    EXPECT_EQ(page->findChild<DeskFinHeader*>()->titleLabel()->text(), "21 teams");
    page->setPage(2);
    EXPECT_EQ(page->table()->rowCount(), 1);
    page->setPageSize(50);
    EXPECT_EQ(page->table()->rowCount(), 21);
}

TEST_F(OrgSettingsPagesTest, ABlankTeamNameIsRefusedAndATrimmedOneSaved) {
    signIn(true);
    transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "One"}]})"));
    transport->on("PUT", "/api/v1/settings/team-name/t1", FakeReply::json(200, kDone));
    auto* page = place(new DeskSetTeamsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->table() && page->table()->rowCount() == 1; }, 3000));
    EXPECT_EQ(page->findChild<DeskFinHeader*>()->titleLabel()->text(), "1 team");
    page->rename(page->table()->rows().first());
    ASSERT_TRUE(spinUntil([&] { return dialogButton("Save") != nullptr; }, 3000));
    // The newest route is the rename dialog just awaited, so its text field is the one for the
    // name.
    auto* field = window->findChildren<TlOverlayRoute*>().last()->findChild<TlTextField*>();
    // Three spaces count as empty after trimming. The dialog stays open with the error on the
    // field and no PUT leaves, so the same field can be corrected below.
    field->setText(QStringLiteral("   "));
    dialogButton("Save")->click();
    test::runTurns(5);
    EXPECT_EQ(field->errorText(), "Please enter a team name");
    EXPECT_EQ(transport->count("PUT", "/api/v1/settings/team-name/t1"), 0);
    field->setText(QStringLiteral("  Renamed "));
    // Return submits as the Save button does, and "  Renamed " is sent as "Renamed".
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", "/api/v1/settings/team-name/t1") == 1; }, 3000));
    EXPECT_EQ(lastBody("PUT", "/api/v1/settings/team-name/t1"), R"({"name":"Renamed"})");
    // The first GET is the page's own load; a second shows that the list is read again after the
    // rename.
    ASSERT_TRUE(spinUntil([&] { return transport->count("GET", "/api/v1/teams") >= 2; }, 3000));
}

// Sorting and paging of guests are done by the service, so the checks here are on the query sent
// and not on the order of rows.
TEST_F(OrgSettingsPagesTest, GuestsSortByTheServicesKeysAndTheToggleSendsThePriorState) {
    signIn(true);
    const QString path = QStringLiteral("/api/v1/project-members/guests");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"total": 1, "data": [
        {"id": "g1", "email": "g@x.test", "name": "Gia"}]}})"));
    transport->on("PATCH", path + "/deactivate/g1", FakeReply::json(200, kDone));
    auto* page = place(new DeskSetGuestsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->table() && page->table()->rowCount() == 1; }, 3000));
    EXPECT_EQ(lastQuery("GET", path), "current=1&page_size=10&field=name&order=asc");
    EXPECT_TRUE(page->showsActions());
    // The table's column keys differ from the service's field names: "projects" becomes
    // projects_count and "access" becomes team_access. Choosing the same column twice turns asc
    // into desc, and a new column starts at asc again.
    const struct {
        const char* column;
        const char* query;
    } sorts[] = {{"projects", "current=1&page_size=10&field=projects_count&order=asc"},
                 {"projects", "current=1&page_size=10&field=projects_count&order=desc"},
                 {"access", "current=1&page_size=10&field=team_access&order=asc"}};
    TlSort sort = page->table()->sort().value_or(TlSort{});
    for (const auto& s : sorts) {
        // Moves away from page one first, so that "current=1" in the expected query shows the sort
        // returning there.
        page->setPage(3);
        // toggledFor works from the previous sort, so the value is carried from one round to the
        // next; starting afresh each time would never reach desc.
        sort = sort.toggledFor(QString::fromLatin1(s.column));
        page->sorted(sort);
        ASSERT_TRUE(spinUntil([&] { return lastQuery("GET", path) == s.query; }, 3000)) << s.query;
    }
    page->searched(QStringLiteral("   "));
    ASSERT_TRUE(spinUntil([&] { return page->query().page == 1; }, 3000));
    // The query keeps the blanks as they were typed.
    EXPECT_EQ(page->query().search, "   ");

    page->toggle(page->table()->rows().first());
    // Cancelling the question has to leave the guest alone, hence the count of 0 before the second
    // try.
    EXPECT_TRUE(answer("Cancel"));
    EXPECT_EQ(transport->count("PATCH", path + "/deactivate/g1"), 0);
    page->toggle(page->table()->rows().first());
    EXPECT_TRUE(answer("Deactivate"));
    ASSERT_TRUE(spinUntil([&] { return transport->count("PATCH", path + "/deactivate/g1") == 1; }, 3000));
    // The body carries the state before the change: the guest is active, so deactivating sends
    // true. The new state is expressed by the path.
    EXPECT_EQ(lastBody("PATCH", path + "/deactivate/g1"), R"({"active":true,"email":"g@x.test"})");
}

// For a member the actions column is absent from the table, not merely empty. The list has no
// guests, and the page still counts as "content".
TEST_F(OrgSettingsPagesTest, AMemberSeesNoGuestActions) {
    signIn(false);
    transport->on("GET", "/api/v1/project-members/guests", FakeReply::json(200, R"({"done": true, "body": {"total": 0, "data": []}})"));
    auto* page = place(new DeskSetGuestsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_FALSE(page->showsActions());
    QStringList keys;
    for (const TlColumnSpec& spec : page->table()->columnSpecs()) keys << spec.key;
    EXPECT_FALSE(keys.contains("actions"));
}

// Deleting a label takes up to two questions. The first sends a plain DELETE; if the service
// answers that the label is in use, the second names the count and a yes repeats the request with
// force. Other kinds, here a client, stop at the refusal.
TEST_F(OrgSettingsPagesTest, ALabelInUseIsAskedTwiceAndForcedAnotherKindReportsTheRefusal) {
    signIn(true);
    transport->on("GET", "/api/v1/labels", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "l1", "name": "Bug", "color_code": "#f37070", "usage": 3}]})"));
    // The refusal arrives with status 200, so the page has to read "done" and "inUse" in the body;
    // the status alone would look like success.
    const auto inUse = FakeReply::json(200, R"({"done": false, "message": "In use", "body": {"inUse": true, "totalUsage": 3}})");
    transport->on("DELETE", "/api/v1/labels/team/l1", inUse);
    auto* labels = place(new DeskSetCatalogPage(*container, CatalogKind::labels));
    ASSERT_TRUE(spinUntil([labels] { return labels->table() && labels->table()->rowCount() == 1; }, 3000));
    const CatalogItem bug = labels->table()->rows().first();

    // Refusing the second question deletes nothing and says nothing.
    labels->remove(bug);
    EXPECT_TRUE(answer("Delete"));
    ASSERT_TRUE(spinUntil([&] { return dialogMessages().contains("is on 3 tasks"); }, 3000)) << qPrintable(dialogMessages());
    EXPECT_TRUE(answer("Cancel"));
    // The one request is the plain attempt that was refused. Cancelling the second question adds
    // none.
    EXPECT_EQ(transport->count("DELETE", "/api/v1/labels/team/l1"), 1);
    EXPECT_EQ(notice(), "");

    labels->remove(bug);
    EXPECT_TRUE(answer("Delete"));
    ASSERT_TRUE(spinUntil([&] { return dialogMessages().contains("is on 3 tasks"); }, 3000));
    // Swapped between the two questions: the plain DELETE must still meet the refusal, or there
    // would be no second question, and the forced one must succeed.
    transport->on("DELETE", "/api/v1/labels/team/l1", FakeReply::json(200, kDone));
    EXPECT_TRUE(answer("Delete"));
    ASSERT_TRUE(spinUntil([&] { return notice() == "Deleted"; }, 3000));
    EXPECT_EQ(lastQuery("DELETE", "/api/v1/labels/team/l1"), "force=true");

    // A client in use cannot be forced: the refusal is reported with its count and nothing reloads.
    transport->on("GET", "/api/v1/clients", FakeReply::json(200, R"({"done": true, "body": {"total": 1, "data": [
        {"id": "c1", "name": "Acme", "projects_count": 2}]}})"));
    transport->on("DELETE", "/api/v1/clients/c1", FakeReply::json(200, R"({"done": false, "body": {"inUse": true, "totalUsage": 2}})"));
    auto* clients = place(new DeskSetCatalogPage(*container, CatalogKind::clients));
    ASSERT_TRUE(spinUntil([clients] { return clients->table() && clients->table()->rowCount() == 1; }, 3000));
    // Taken after the list has loaded, so an equal number at the end shows that the refusal caused
    // no reload.
    const int reads = transport->count("GET", "/api/v1/clients");
    clients->remove(clients->table()->rows().first());
    EXPECT_TRUE(answer("Delete"));
    ASSERT_TRUE(spinUntil([&] { return notice().contains("still used 2 times"); }, 3000)) << notice().toStdString();
    EXPECT_EQ(transport->count("DELETE", "/api/v1/clients/c1"), 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/clients"), reads);
}

TEST_F(OrgSettingsPagesTest, CataloguesPageAndSearchFromPageOne) {
    signIn(true);
    QByteArray rows;
    for (int i = 1; i <= 25; ++i) {
        if (i > 1) rows += ',';
        // Names are padded to two digits, from "Cat 01" to "Cat 25". That decides what the search
        // below finds.
        rows += QStringLiteral(R"({"id": "c%1", "name": "Cat %2"})").arg(i).arg(i, 2, 10, QChar(u'0')).toUtf8();
    }
    transport->on("GET", "/api/v1/project-categories", FakeReply::json(200, R"({"done": true, "body": [)" + rows + "]}"));
    auto* page = place(new DeskSetCatalogPage(*container, CatalogKind::categories));
    ASSERT_TRUE(spinUntil([page] { return page->table() && page->table()->rowCount() == 10; }, 3000));
    // 25 categories at 10 to a page leave 5 for page three.
    page->setPage(3);
    ASSERT_TRUE(spinUntil([page] { return page->table()->rowCount() == 5; }, 3000));
    page->searched(QStringLiteral("cat 1"));
    // Searching ignores case, and "cat 1" matches "Cat 10" to "Cat 19", ten rows; "Cat 01" does
    // not match because of its zero. The page must also go back to one, since page three of ten
    // results would be empty.
    ASSERT_TRUE(spinUntil([page] { return page->table()->rowCount() == 10 && page->query().page == 1; }, 3000));
    EXPECT_EQ(page->table()->rows().first().name, "Cat 10");
    // Steps off page one first, so the check after the new size shows a real return to it.
    page->setPage(2);
    page->setPageSize(20);
    EXPECT_EQ(page->query().page, 1);
}

TEST_F(OrgSettingsPagesTest, ANewCategoryStartsBlueAndSendsItsColourCode) {
    signIn(true);
    transport->on("GET", "/api/v1/project-categories", FakeReply::json(200, R"({"done": true, "body": []})"));
    transport->on("POST", "/api/v1/project-categories", FakeReply::json(200, kDone));
    auto* page = place(new DeskSetCatalogPage(*container, CatalogKind::categories));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    // No item means a new one: the dialog offers "Create" and starts with an empty name.
    page->edit(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return dialogButton("Create") != nullptr; }, 3000));
    auto* field = window->findChildren<TlOverlayRoute*>().last()->findChild<TlTextField*>();
    // The empty name is refused on the field itself. Cancel must remain usable afterwards, which
    // shows that the refused attempt did not leave the dialog locked.
    dialogButton("Create")->click();
    test::runTurns(5);
    EXPECT_EQ(field->errorText(), "Please enter a name");
    EXPECT_TRUE(dialogButton("Cancel")->isEnabled());
    field->setText(QStringLiteral("Internal"));
    dialogButton("Create")->click();
    ASSERT_TRUE(spinUntil([&] { return transport->count("POST", "/api/v1/project-categories") == 1; }, 3000));
    // No colour was picked, so the code sent is the one the dialog starts with.
    EXPECT_EQ(lastBody("POST", "/api/v1/project-categories"), R"({"name":"Internal","color_code":"#3b7ad4"})");

    const TlColors& dark = TlColors::dark();
    EXPECT_EQ(catalogColor(QStringLiteral("#ABCDEF"), dark), QColor(0xab, 0xcd, 0xef));
    // The accepted form is a hash and exactly six hex digits. QColor by itself would also read
    // "#abc" and the eight digits of "#abcdefff", so the stricter check is the function's own.
    // Anything else gives the theme's noColour.
    for (const char* bad : {"#abc", "abcdef", "#abcdefff", "#ghijkl"})
        EXPECT_EQ(catalogColor(QString::fromLatin1(bad), dark), dark.noColour) << bad;
    EXPECT_EQ(catalogColor(std::nullopt, dark), dark.noColour);
}

// Connecting asks the service for an address and passes it to the browser opener, which the
// fixture replaces with a recorder. The recorded list therefore shows exactly which addresses got
// through.
TEST_F(OrgSettingsPagesTest, ConnectHandsTheAddressToTheBrowserAndRefusesOtherSchemes) {
    signIn(true);
    transport->on("GET", "/api/v1/slack/status", FakeReply::json(200, R"({"done": true, "body": {"connected": false}})"));
    transport->on("GET", "/api/v1/github/status", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/api/v1/slack/install-url",
                  FakeReply::json(200, R"({"done": true, "body": {"url": "https://slack.test/install"}})"));
    auto* page = place(new DeskSetIntegrationsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->slackStatusText() == "Not connected"; }, 3000));
    EXPECT_FALSE(page->showsCheckNotice());
    EXPECT_EQ(page->githubStatusText(), "Not connected");
    // The service did not say this user may manage the installation.
    EXPECT_FALSE(page->githubButton()->isEnabled());
    page->slackButton()->click();
    // Once the address is handed over, the page cannot see what happens in the browser, so it
    // shows the notice about checking.
    ASSERT_TRUE(spinUntil([page] { return page->showsCheckNotice(); }, 3000));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://slack.test/install")}));

    transport->on("GET", "/api/v1/slack/install-url",
                  FakeReply::json(200, R"x({"done": true, "body": {"url": "javascript:alert(1)"}})x"));
    page->check();
    page->connectSlack();
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty(); }, 3000));
    // The count is still the 1 from the first connect: the second address was turned away with a
    // notice before reaching the opener.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(page->showsCheckNotice());
}

// Builds the status lines from partial replies and shows that being connected does not give a
// member the managing buttons.
TEST_F(OrgSettingsPagesTest, IntegrationStatusLinesAndAMembersButtons) {
    signIn(false);
    transport->on("GET", "/api/v1/slack/status",
                  FakeReply::json(200, R"({"done": true, "body": {"connected": true, "workspace": {"name": ""}}})"));
    transport->on("GET", "/api/v1/slack/channel-configs", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "k1", "projectName": "Site", "slackChannelName": "general"}]})"));
    // The service grants can_manage, yet the button stays disabled below because the user is not a
    // manager; both are needed. The account name is missing on purpose and shows as a dash.
    transport->on("GET", "/api/v1/github/status", FakeReply::json(200, R"({"done": true, "body": {"connected": true,
        "can_manage": true, "integration": {"repository_count": 1, "status": "suspended"}}})"));
    transport->on("PATCH", "/api/v1/slack/channel-configs/k1", FakeReply::json(200, kDone));
    auto* page = place(new DeskSetIntegrationsPage(*container));
    // The two services answer separately, so the wait covers both: the channel row for Slack, and
    // GitHub's line no longer being the loading ellipsis.
    ASSERT_TRUE(spinUntil([page] { return page->channelRows().size() == 1 && page->githubStatusText() != "…"; }, 3000));
    EXPECT_EQ(page->slackStatusText(), "Connected");
    // One repository takes the singular, and the suspended state adds its sentence at the end of
    // the line.
    EXPECT_EQ(page->githubStatusText(), "Account: — · 1 repository · The GitHub app is suspended.");
    EXPECT_FALSE(page->slackButton()->isEnabled());
    EXPECT_FALSE(page->githubButton()->isEnabled());
    EXPECT_FALSE(page->refreshButton()->isVisibleTo(page));
    EXPECT_TRUE(page->showsManagersNote());
    EXPECT_EQ(page->channelRows().first().first, "Site → #general");
    // The row pairs its text with its button. The scripted channel has no isActive value and is
    // treated as active, so the click sends false.
    page->channelRows().first().second->click();
    ASSERT_TRUE(spinUntil([&] { return transport->count("PATCH", "/api/v1/slack/channel-configs/k1") == 1; }, 3000));
    EXPECT_EQ(lastBody("PATCH", "/api/v1/slack/channel-configs/k1"), R"({"isActive":false})");
}

}  // namespace
}  // namespace tallowen::test
