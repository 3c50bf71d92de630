// The account deletion screen: the typed word, the request and the sign-out after it, a refused request;
// and the sign-out question.
#include "features/account/presentation/delete_account_screen.h"

#include "core/widgets/tl_dialog.h"
#include "tests/features/auth/auth_screen_fixture.h"

namespace tallowen::test {
namespace {

const QString kDeletionPath = QStringLiteral("/api/v1/account/deletion-request");
const QByteArray kOk = R"({"done": true, "body": {}})";

// Spaces are dropped at both ends but not inside: "  DeLeTe " passes, while "DE LETE" fails. The
// rows go through fromUtf8 because one of them holds a letter outside ASCII.
TEST(DeleteAccountWord, OnlyTheWordConfirmsWhateverItsCaseAndSpaces) {
    const struct {
        const char* typed;
        bool confirms;
    } rows[] = {
        {"DELETE", true}, {"delete", true}, {"  DeLeTe ", true}, {"DELET", false},
        {"DELETE!", false}, {"", false},   {"DE LETE", false},  {"LÖSCHEN", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeleteAccountScreen::confirms(QString::fromUtf8(row.typed)), row.confirms) << row.typed;
}

class DeleteAccountScreenTest : public AuthScreenTest {
protected:
    // The check's answer is scripted before the refresh that asks for it, and the user is asserted
    // before the screen is built, so each test starts signed in. The sign-out reply is ready here
    // too, since a successful deletion goes on to ask for it.
    void SetUp() override {
        AuthScreenTest::SetUp();
        transport->on("GET", "/secure/verify", FakeReply::json(200, kAdaCheck));
        test::waitFor(container->notifier(authControllerProvider).refresh());
        ASSERT_TRUE(user().has_value());
        transport->on("GET", "/secure/logout", FakeReply::json(200, kOk));
        screen = place(new DeleteAccountScreen(*container));
    }
    DeleteAccountScreen* screen = nullptr;
};

// "delet" is one letter short and leaves the button disabled and secondary; "delete " counts
// despite its last space and turns it to danger.
TEST_F(DeleteAccountScreenTest, TheTypedWordEnablesDeletionWhichSignsOut) {
    EXPECT_FALSE(screen->deleteButton()->isEnabled());
    type(screen->confirmField(), QStringLiteral("delet"));
    EXPECT_FALSE(screen->deleteButton()->isEnabled());
    EXPECT_EQ(screen->deleteButton()->variant(), TlButtonVariant::secondary);
    type(screen->confirmField(), QStringLiteral("delete "));
    EXPECT_TRUE(screen->deleteButton()->isEnabled());
    EXPECT_EQ(screen->deleteButton()->variant(), TlButtonVariant::danger);

    transport->on("POST", kDeletionPath, FakeReply::json(200, kOk));
    click(screen->deleteButton());
    // Calls the method directly, past the button, so the single request counted below shows that
    // the method itself ignores a second start.
    screen->deleteAccount();  // a second press while it runs sends nothing more
    ASSERT_TRUE(spinUntil([&] { return !user().has_value(); }, 5000));
    EXPECT_EQ(transport->count("POST", kDeletionPath), 1);
    EXPECT_EQ(lastBody("POST", kDeletionPath).value("userEmail").toString(), QStringLiteral("ada@x.test"));
}

// The refusal comes with status 200, so only "done": false tells it from a success. No sign-out
// request may follow it, and the button works again for another try.
TEST_F(DeleteAccountScreenTest, ARefusedRequestKeepsTheUserSignedInAndTheWordTyped) {
    transport->on("POST", kDeletionPath, FakeReply::json(200, R"({"done": false, "message": "No"})"));
    type(screen->confirmField(), QStringLiteral("DELETE"));
    click(screen->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return !screen->isDeleting(); }, 5000));
    EXPECT_TRUE(user().has_value());
    EXPECT_EQ(transport->count("GET", "/secure/logout"), 0);
    EXPECT_EQ(screen->confirmField()->text(), QStringLiteral("DELETE"));
    EXPECT_TRUE(screen->deleteButton()->isEnabled());
}

}  // namespace
}  // namespace tallowen::test
