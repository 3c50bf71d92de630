// The browser sign-in: Apple's authorisation address, the loopback server's answers, the nonce test, cancel,
// the time-out, the answer page; the one cancel action of SocialSignIn. The test plays the browser.
#include "features/auth/application/social_sign_in.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpServer>

#include "core/utils/errors.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using test::BrowserPlayer;

const QString kRedirect = QStringLiteral("https://service.test/secure/apple/desktop/callback");

class AppleSignInTest : public ::testing::Test {
protected:
    // Builds a sign-in on the fixture's fake browser and clock. The time limit of 300'000
    // milliseconds passes when a test advances the clock, not in real time. The focus callback
    // captures the fixture, so the object must not outlive the test.
    std::unique_ptr<DesktopAppleSignIn> make(QString language = QStringLiteral("en")) {
        return std::make_unique<DesktopAppleSignIn>(kRedirect, QStringLiteral("apple.test"), browser.opener(),
                                                    [this] { ++focusCalls; }, clock, 300'000, language);
    }
    // The state parameter has the form port, dot, random text, so the port of the loopback server
    // can be read from the opened address. A part that is no number gives 0.
    static quint16 portOf(const QUrl& opened) {
        return quint16(test::queryValue(opened, QStringLiteral("state")).section(u'.', 0, 0).toUInt());
    }
    // Tries to listen on the port itself. The probe closes when the function returns, so the check
    // does not keep the port occupied.
    static bool portFree(quint16 port) {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, port);
    }

    test::FakeClock clock;
    BrowserPlayer browser;
    int focusCalls = 0;
};

TEST_F(AppleSignInTest, OpensApplesAddressWithTheParametersInOrder) {
    auto signIn = make();
    // An error answer ends the sign-in without a token, which is the quickest way to a finished
    // run when just the address matters.
    browser.visit = [](const QUrl& opened) { return BrowserPlayer::appleAnswer(opened, {{"error", "x"}}); };
    EXPECT_EQ(test::waitFor(signIn->idToken()), std::nullopt);
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl url = browser.opened[0];
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "apple.test");
    EXPECT_EQ(url.path(), "/auth/authorize");
    const QString query = url.query(QUrl::FullyEncoded);
    const QStringList keys = [&] {
        QStringList out;
        for (const QString& pair : query.split(u'&')) out << pair.section(u'=', 0, 0);
        return out;
    }();
    // Compared as a list, so a missing, an extra or a moved parameter fails.
    EXPECT_EQ(keys, (QStringList{"client_id", "redirect_uri", "response_type", "response_mode", "scope", "state",
                                 "nonce"}));
    // The encoded form is checked up to the state, whose value differs from run to run. The space
    // in a value must appear as %20 and not as a plus sign.
    EXPECT_TRUE(query.startsWith("client_id=com.marrowfern.tallowen.web&redirect_uri=https%3A%2F%2Fservice.test"
                                 "%2Fsecure%2Fapple%2Fdesktop%2Fcallback&response_type=code%20id_token"
                                 "&response_mode=form_post&scope=name%20email&state="))
        << query.toStdString();
    const QString state = test::queryValue(url, QStringLiteral("state"));
    EXPECT_GT(portOf(url), 0);
    // Takes all text after the first dot, so a dot inside the random part would still be counted
    // in the 24 characters.
    EXPECT_EQ(state.section(u'.', 1).size(), 24);
    EXPECT_EQ(test::queryValue(url, QStringLiteral("nonce")).size(), 32);
}

TEST_F(AppleSignInTest, TheRightStateWithATokenAnswersThePageAndGivesTheToken) {
    auto signIn = make(QStringLiteral("de"));
    QString token;
    browser.visit = [&](const QUrl& opened) {
        // The token is made from the opened address because it must carry the nonce of this very
        // sign-in; a ready-made one would be refused.
        token = BrowserPlayer::appleToken(opened, QStringLiteral("ada@x.test"));
        return BrowserPlayer::appleAnswer(opened, {{"id_token", token}});
    };
    EXPECT_EQ(test::waitFor(signIn->idToken()), token);
    // The token can be there before the fake browser has finished reading the page, so the visit
    // is waited for on its own.
    ASSERT_TRUE(test::spinUntil([&] { return browser.visits.size() == 1; }));
    EXPECT_EQ(browser.visits[0].status, 200);
    EXPECT_EQ(browser.visits[0].contentType, "text/html; charset=utf-8");
    EXPECT_EQ(browser.visits[0].body, signInAnswerPage(QStringLiteral("de")));
    EXPECT_TRUE(QString::fromUtf8(browser.visits[0].body).contains(QStringLiteral("Du bist angemeldet")));
    // The app is brought to the front once, on the accepted answer. The test with the wrong state
    // expects no such call.
    EXPECT_EQ(focusCalls, 1);
    EXPECT_TRUE(portFree(portOf(browser.opened[0]))) << "the server is closed at the end";
}

TEST_F(AppleSignInTest, AWrongStateGets404AndTheSignInGoesOnWaiting) {
    auto signIn = make();
    QString token;
    browser.visit = [&](const QUrl& opened) {
        token = BrowserPlayer::appleToken(opened, QStringLiteral("ada@x.test"));
        // Wrong state, no answer at all, then the right one.
        browser.fetch(BrowserPlayer::appleAnswer(opened, {{"id_token", token}}, QStringLiteral("wrong")));
        // The state is right here, but there is neither a token nor an error, so the request
        // decides nothing and gets the same empty 404.
        browser.fetch(BrowserPlayer::appleAnswer(opened, {{"code", "c"}}));
        // Nothing is left for the browser to visit by itself: the two requests above were started
        // by hand.
        return std::optional<QUrl>();
    };
    // The task is kept and not waited for, since it cannot finish until a valid answer arrives.
    auto task = signIn->idToken();
    ASSERT_TRUE(test::spinUntil([&] { return browser.visits.size() == 2; }));
    for (const auto& visit : browser.visits) {
        EXPECT_EQ(visit.status, 404);
        EXPECT_TRUE(visit.body.isEmpty());
    }
    EXPECT_EQ(focusCalls, 0);
    // Shows that the refused requests left the server open and its state valid: the same address
    // still completes the sign-in.
    browser.fetch(BrowserPlayer::appleAnswer(browser.opened[0], {{"id_token", token}}));
    EXPECT_EQ(test::waitFor(std::move(task)), token);
}

TEST_F(AppleSignInTest, AnErrorAnswerGivesNoTokenWithThePage) {
    // There is no page in the language xx, so the English one is expected below.
    auto signIn = make(QStringLiteral("xx"));
    browser.visit = [](const QUrl& opened) { return BrowserPlayer::appleAnswer(opened, {{"error", "user_cancelled"}}); };
    EXPECT_EQ(test::waitFor(signIn->idToken()), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return browser.visits.size() == 1; }));
    EXPECT_EQ(browser.visits[0].status, 200);
    EXPECT_EQ(browser.visits[0].body, signInAnswerPage(QStringLiteral("en")));
}

TEST_F(AppleSignInTest, TheNonceMayComeAsItIsOrAsItsSha256Digest) {
    const struct {
        const char* name;
        bool hashed;
    } rows[] = {{"plain", false}, {"sha-256 hex", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto signIn = make();
        QString token;
        browser.visit = [&](const QUrl& opened) {
            QString nonce = test::queryValue(opened, QStringLiteral("nonce"));
            // The digest is taken over the nonce's UTF-8 bytes and written as lower-case hex, 64
            // characters in place of the 32 that were sent.
            if (row.hashed) {
                nonce = QString::fromLatin1(
                    QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
            }
            token = test::makeIdToken(R"({"nonce":")" + nonce.toUtf8() + R"("})");
            return BrowserPlayer::appleAnswer(opened, {{"id_token", token}});
        };
        EXPECT_EQ(test::waitFor(signIn->idToken()), token);
    }
}

TEST_F(AppleSignInTest, ATokenOfAnotherSignInFailsAndClosesTheServer) {
    auto signIn = make();
    // The state is the right one, so the request is accepted as an answer. The nonce inside the
    // token is what makes the sign-in fail.
    browser.visit = [](const QUrl& opened) {
        return BrowserPlayer::appleAnswer(opened, {{"id_token", test::makeIdToken(R"({"nonce":"other"})")}});
    };
    try {
        test::waitFor(signIn->idToken());
        ADD_FAILURE() << "accepted";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "Apple returned a token for another sign-in.");
    }
    // A failure has to close the server just as a success does, or the port would stay occupied.
    EXPECT_TRUE(portFree(portOf(browser.opened[0])));
}

TEST(NonceTest, RefusesEveryTokenThatDoesNotCarryTheNonce) {
    const QString nonce = QStringLiteral("abc");
    const QString hex = QString::fromLatin1(QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(tokenCarriesNonce(test::makeIdToken(R"({"nonce":"abc"})"), nonce));
    EXPECT_TRUE(tokenCarriesNonce(test::makeIdToken(R"({"nonce":")" + hex.toLatin1() + R"("})"), nonce));
    // The digest is compared with regard to case, so the same hex in capitals is refused.
    EXPECT_FALSE(tokenCarriesNonce(test::makeIdToken(R"({"nonce":")" + hex.toUpper().toLatin1() + R"("})"), nonce));
    const struct {
        const char* name;
        QString token;
    } refused[] = {
        {"one part", QStringLiteral("eyJub25jZSI6ImFiYyJ9")},
        {"not base64", QStringLiteral("h.!!!.s")},
        {"not json", QStringLiteral("h.") + QString::fromLatin1(QByteArray("nope").toBase64()) + ".s"},
        {"not a map", test::makeIdToken(R"(["abc"])")},
        {"nonce not a text", test::makeIdToken(R"({"nonce":1})")},
        {"no nonce", test::makeIdToken(R"({"email":"a"})")},
        {"not utf-8", QStringLiteral("h.") + QString::fromLatin1(QByteArray("{\"nonce\":\"\xff\"}").toBase64()) + ".s"},
    };
    // Each row stops at a different stage: splitting at the dots, decoding, parsing, finding an
    // object, then a nonce that is a text. Unreadable input must give false and not throw, since
    // this loop catches nothing.
    for (const auto& row : refused) EXPECT_FALSE(tokenCarriesNonce(row.token, nonce)) << row.name;
}

TEST_F(AppleSignInTest, CancelGivesNoTokenAtOnceAndFreesThePort) {
    auto signIn = make();
    auto task = signIn->idToken();
    // Checked without running the event loop: the browser has been opened by the time idToken()
    // returns.
    ASSERT_EQ(browser.opened.size(), 1);
    const quint16 port = portOf(browser.opened[0]);
    // The port must be taken now, otherwise finding it free after the cancel would prove nothing.
    EXPECT_FALSE(portFree(port)) << "listening while it waits";
    signIn->cancel();
    EXPECT_EQ(test::waitFor(std::move(task)), std::nullopt);
    EXPECT_TRUE(portFree(port));
    signIn->cancel();  // completes once: a second cancel does nothing
}

TEST_F(AppleSignInTest, NoAnswerWithin300SecondsGivesNoToken) {
    auto signIn = make();
    auto task = signIn->idToken();
    // One millisecond short of the limit. The events are processed so that a time-out that came
    // too early would take effect before the check.
    clock.advance(299'999);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 1) << "still waiting";
    // 299'999 plus 1 reaches the limit of 300'000 exactly.
    clock.advance(1);
    EXPECT_EQ(test::waitFor(std::move(task)), std::nullopt);
    EXPECT_TRUE(portFree(portOf(browser.opened[0])));
    // No timer may remain once the sign-in is over.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(AppleSignInTest, ABrowserThatCannotOpenFailsAndClosesTheServer) {
    browser.opens = false;
    auto signIn = make();
    try {
        test::waitFor(signIn->idToken());
        ADD_FAILURE() << "no failure";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "Could not open the browser.");
    }
    // The address is recorded although opening failed, so the port can still be read. The server
    // was already listening by then, because its port is part of that address.
    EXPECT_TRUE(portFree(portOf(browser.opened[0])));
}

TEST(AnswerPageTest, EveryLanguageHasItsMessageAndOthersTakeEnglish) {
    const struct {
        const char* language;
        const char* message;
    } rows[] = {
        {"en", "You are signed in. You can close this tab and go back to Tallowen."},
        {"de", "Du bist angemeldet. Du kannst diesen Tab schließen und zu Tallowen zurückgehen."},
        {"es", "Has iniciado sesión. Puedes cerrar esta pestaña y volver a Tallowen."},
        {"pt", "Você entrou. Pode fechar esta aba e voltar ao Tallowen."},
        {"sq", "Je kyçur. Mund ta mbyllësh këtë skedë dhe të kthehesh te Tallowen."},
        {"fr", "You are signed in. You can close this tab and go back to Tallowen."},
    };
    // The head and the end of the page are compared as bytes, so the accented messages above must
    // stay UTF-8. French has no message of its own and falls back to English.
    for (const auto& row : rows) {
        const QByteArray page = signInAnswerPage(QString::fromLatin1(row.language));
        EXPECT_TRUE(page.startsWith("<!doctype html><html><head><meta charset=\"utf-8\">")) << row.language;
        EXPECT_TRUE(page.endsWith(QByteArray("<p>") + row.message + "</p></body></html>")) << row.language;
    }
}

TEST(AnswerPageTest, ThePageLanguageIsTheLocalesLanguagePart) {
    // Both separators, underscore and hyphen, end the language part; a locale without one is
    // returned as it is. For ja the language part is found but has no page, so English is used.
    EXPECT_EQ(pageLanguageOf(QStringLiteral("pt_BR")), "pt");
    EXPECT_EQ(pageLanguageOf(QStringLiteral("pt-BR")), "pt");
    EXPECT_EQ(pageLanguageOf(QStringLiteral("sq")), "sq");
    EXPECT_TRUE(signInAnswerPage(pageLanguageOf(QStringLiteral("pt_BR"))).contains("Você entrou."));
    EXPECT_TRUE(signInAnswerPage(pageLanguageOf(QStringLiteral("ja_JP"))).contains("You are signed in."));
}

TEST(RandomUrlSafeTest, DrawsTheAskedNumberOfUnreservedCharacters) {
    const QString a = randomUrlSafe(200);
    EXPECT_EQ(a.size(), 200);
    for (QChar c : a) {
        EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_' || c == u'~') << int(c.unicode());
        // isLetterOrNumber also accepts letters outside ASCII, which would need escaping in an
        // address, so the range is checked separately.
        EXPECT_LT(c.unicode(), 128);
    }
    // Two draws of 200 characters being equal by chance is practically impossible, so equality
    // would mean a fixed sequence.
    EXPECT_NE(a, randomUrlSafe(200));
    EXPECT_EQ(randomUrlSafe(0), "");
}

TEST_F(AppleSignInTest, ASecondBrowserSignInTakesOverTheCancelAction) {
    SocialSignInSettings settings;
    // The trailing slash is deliberate: the redirect address checked below must be joined with a
    // single slash.
    settings.serviceBaseUrl = QUrl(QStringLiteral("https://service.test/"));
    settings.appleAuthorizeHost = QStringLiteral("apple.test");
    auto social = std::make_shared<SocialSignIn>(settings, browser.opener(), [] {}, clock);
    EXPECT_TRUE(social->signsInThroughBrowser(SocialProvider::apple));
    social->cancelBrowserSignIn();  // nothing runs: nothing happens
    // Both sign-ins are left running side by side, each with its own opened address. The second
    // call replaces what the cancel action refers to without ending the first.
    auto first = social->idToken(SocialProvider::apple);
    auto second = social->idToken(SocialProvider::apple);
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(test::queryValue(browser.opened[0], QStringLiteral("redirect_uri")), kRedirect);
    social->cancelBrowserSignIn();
    EXPECT_EQ(test::waitFor(std::move(second)), std::nullopt);
    // The first still waits; its answer ends it.
    QString token;
    // Built from the first address, whose state and nonce belong to the sign-in that is still
    // waiting.
    token = BrowserPlayer::appleToken(browser.opened[0], QStringLiteral("a@x.test"));
    browser.fetch(BrowserPlayer::appleAnswer(browser.opened[0], {{"id_token", token}}));
    EXPECT_EQ(test::waitFor(std::move(first)), token);
    social->cancelBrowserSignIn();  // nothing runs any more
}

}  // namespace
}  // namespace tallowen
