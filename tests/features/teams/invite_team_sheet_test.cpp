// The invite-people form: turning typed text into chips (separators, case, duplicates, the limit), the
// send button's count and gate, the request it sends, and what stays after the limit or a failure.
#include "features/teams/presentation/invite_team_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen::test {
namespace {

// Checks the splitting of typed text into chips and the address test by table, then the form built
// on them through keys, paste, clicks and direct calls. In the form an address is either a chip or
// still text in the field, and the send button counts both. Sending turns the field's text into
// chips first, and a reply for the request is scripted before a send that should go out. The
// helper here fills the limit with p0 to p9, and tests cut it to nine to leave one place.
QStringList tenChips() {
    QStringList chips;
    for (int i = 0; i < 10; ++i) chips << QStringLiteral("p%1@x.test").arg(i);
    return chips;
}

// Each row gives the chips already there, the text and the commit flag, then the expected result.
// In the paste at nine, k takes the tenth place, l and m are refused, L is l again and not counted
// twice, p1 is already a chip, and n stays as the unfinished last piece, so leftOut is 2.
TEST(InviteChips, TakeTable) {
    const struct {
        const char* name;
        QStringList chips;
        const char* text;
        // False is typing: the piece after the last separator stays as the remainder. True is a
        // commit, which takes that piece too.
        bool all;
        QStringList expected;
        const char* remainder;
        bool limit;
        // Stays 0 when a commit hits the limit, because the refused addresses are then kept in the
        // remainder and not dropped.
        int leftOut = 0;
    } rows[] = {
        {"comma and semicolon paste",
         {},
         "a@x.test, b@x.test;c@x.test",
         false,
         {"a@x.test", "b@x.test"},
         "c@x.test",
         false},
        {"commit takes the last too",
         {},
         "a@x.test, b@x.test;c@x.test",
         true,
         {"a@x.test", "b@x.test", "c@x.test"},
         "",
         false},
        {"lower case", {}, "Ada@X.Test ", false, {"ada@x.test"}, "", false},
        {"duplicate adds nothing", {"ada@x.test"}, "ADA@x.test ", false, {"ada@x.test"}, "", false},
        {"separators in a row and at the ends",
         {},
         " ,;a@x.test ;; ,b@x.test, ",
         false,
         {"a@x.test", "b@x.test"},
         "",
         false},
        {"invalid becomes a chip", {}, "nope ", false, {"nope"}, "", false},
        {"only separators", {}, " ,; ", true, {}, "", false},
        {"typing at the limit drops the refused one", tenChips(), "k@x.test l@x.test", false, tenChips(),
         "l@x.test", true, 1},
        {"a paste at nine keeps the one that fits and counts each dropped address once",
         tenChips().mid(0, 9),
         "k@x.test l@x.test, L@x.test;m@x.test p1@x.test n@x.test",
         false,
         tenChips().mid(0, 9) << QStringLiteral("k@x.test"),
         "n@x.test",
         true,
         2},
        {"committing at the limit keeps the rest", tenChips(), "k@x.test, l@x.test", true, tenChips(),
         "k@x.test, l@x.test", true},
        {"a duplicate at the limit is no refusal", tenChips(), "p1@x.test", true, tenChips(), "", false},
    };
    for (const auto& row : rows) {
        const InviteChipsTake taken = takeInviteChips(row.chips, QString::fromUtf8(row.text), row.all);
        EXPECT_EQ(taken.chips, row.expected) << row.name;
        EXPECT_EQ(taken.remainder, QString::fromUtf8(row.remainder)) << row.name;
        EXPECT_EQ(taken.limitReached, row.limit) << row.name;
        EXPECT_EQ(taken.leftOut, row.leftOut) << row.name;
    }
    // Only the first entry names its type: the list's type is deduced from it, and the other
    // braces convert to that pair.
    for (const auto& [address, valid] : {std::pair{"a@b.co", true},
                                         {" a@b.co ", true},
                                         {"a@b.c", false},
                                         {"a b@c.de", false},
                                         {"a@b@c.de", false},
                                         {"ab.de", false}})
        EXPECT_EQ(isInviteAddress(QString::fromUtf8(address)), valid) << address;
}

class InviteFormTest : public TeamsFixture {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        auto* column = new QVBoxLayout(window.get());
        form = new InviteTeamForm(*container, true);
        // The layout makes the form a child of the window, which from here on owns and deletes it.
        column->addWidget(form);
        window->resize(480, 600);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The form was built on the base fixture's container, so it is destroyed here, while that
        // container still exists.
        window.reset();
        settle(5);
    }
    // Sends real key events one character at a time, so a separator acts at the moment it is
    // typed, unlike text handed to take() at once.
    void type(const QString& text) { QTest::keyClicks(form->field(), text); }

    std::unique_ptr<QWidget> window;
    // Not owned: the pointer is dead once TearDown has reset the window.
    InviteTeamForm* form = nullptr;
};

TEST_F(InviteFormTest, TheSendButtonCountsTypedTextAndRefusesInvalidChips) {
    EXPECT_FALSE(form->sendButton()->isEnabled());
    type(QStringLiteral("a@x.test b@x.test"));
    EXPECT_EQ(form->chips(), QStringList{QStringLiteral("a@x.test")});
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Send 2 invites"));
    form->field()->clear();
    type(QStringLiteral("wrong "));
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_EQ(form->hintLabel()->text(), QStringLiteral("1 address doesn't look right. Fix or remove it."));
    QTest::mouseClick(form->removeButtons().at(1), Qt::LeftButton);
    EXPECT_EQ(form->chips(), QStringList{QStringLiteral("a@x.test")});
    EXPECT_TRUE(form->sendButton()->isEnabled());
    EXPECT_TRUE(form->hintLabel()->text().startsWith(QStringLiteral("Press space or Enter")));

    type(QStringLiteral("still-wrong"));  // an invalid address in the field counts, and sends nothing
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Send 2 invites"));
    // The typed address becomes the second chip before the check refuses it, so the user sees what
    // to fix.
    form->send();
    EXPECT_EQ(form->chips().size(), 2);
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_EQ(transport->count("POST", "/api/v1/team-members"), 0);
}

TEST_F(InviteFormTest, SendsTheChipsWithTheRoleAndKeepsWhatTheLimitLeft) {
    transport->on("POST", "/api/v1/team-members", FakeReply::json(200, R"({"done": true, "body": []})"));
    // The joined text has no separator at its end, so the commit flag is needed to make p8 the
    // ninth chip.
    form->take(tenChips().mid(0, 9).join(QLatin1Char(' ')), true);
    // Not a chip yet, but counted: nine chips and one typed address give 10.
    type(QStringLiteral("z@x.test"));
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Send 10 invites"));
    type(QStringLiteral(
        " extra@x.test"));  // the eleventh: refused while typing, the field keeps the last piece
    EXPECT_EQ(form->chips().size(), 10);
    EXPECT_EQ(form->field()->text(), QStringLiteral("extra@x.test"));
    form->setRole(TeamRole::admin);
    form->send();
    settleUntil([&] { return !form->isBusy(); });
    const auto sent = transport->requestsTo("POST", "/api/v1/team-members");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(
        *sent.last().body,
        R"({"emails":["p0@x.test","p1@x.test","p2@x.test","p3@x.test","p4@x.test","p5@x.test","p6@x.test",)"
        R"("p7@x.test","p8@x.test","z@x.test"],"role_name":"Admin","is_admin":true})");
    // The address the limit refused is still there to send next.
    EXPECT_TRUE(form->chips().isEmpty());
    EXPECT_EQ(form->field()->text(), QStringLiteral("extra@x.test"));
    // The one address left in the field is counted, and for a single one the label carries no
    // number.
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Send invite"));
}

TEST_F(InviteFormTest, APasteAtTheLimitKeepsWhatFitsAndSaysHowManyWereLeftOut) {
    TlNoticeHost notices;
    form->take(tenChips().mid(0, 9).join(QLatin1Char(' ')), true);
    QApplication::clipboard()->setText(QStringLiteral("k@x.test, l@x.test;m@x.test n@x.test"));
    // With nine chips, k takes the last place, l and m are left out, and n has no separator after
    // it, so it stays in the field: the notice says 2.
    form->field()->paste();
    EXPECT_EQ(form->chips(), tenChips().mid(0, 9) << QStringLiteral("k@x.test"));
    EXPECT_EQ(form->field()->text(), QStringLiteral("n@x.test"));
    EXPECT_EQ(notices.noticeText(),
              QStringLiteral("You can invite up to 10 people at a time. 2 addresses were left out."));

    // Committing at the limit leaves nothing out: the rest stays in the field, and the notice says so.
    form->field()->setText(QStringLiteral("x@x.test y@x.test"));
    form->take(form->field()->text(), true);
    EXPECT_EQ(form->field()->text(), QStringLiteral("x@x.test y@x.test"));
    EXPECT_EQ(notices.noticeText(), QStringLiteral("You can invite up to 10 people at a time."));
}

TEST_F(InviteFormTest, AFailedSendKeepsEverything) {
    transport->on("POST", "/api/v1/team-members",
                  FakeReply::json(400, R"({"done": false, "message": "No"})"));
    form->take(QStringLiteral("a@x.test b@x.test"), true);
    form->setRole(TeamRole::teamLead);
    form->send();
    // Checked before the event loop runs again, so the form must lock itself inside send() and not
    // when the reply comes.
    EXPECT_TRUE(form->isBusy());
    EXPECT_FALSE(form->field()->isEnabled());
    settleUntil([&] { return !form->isBusy(); });
    EXPECT_EQ(form->chips(), (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@x.test")}));
    EXPECT_EQ(form->role(), TeamRole::teamLead);
    EXPECT_TRUE(form->sendButton()->isEnabled());
    EXPECT_TRUE(form->field()->isEnabled());
}

}  // namespace
}  // namespace tallowen::test
