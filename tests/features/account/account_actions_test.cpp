// The account operations: what each sends, that each change of the user record is followed by a fresh
// session check, the avatar's limit and encoding, and the interface locale's sources.
#include "features/account/application/account_actions.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/account/application/account_providers.h"
#include "features/account/data/avatar_image.h"
#include "l10n/locale_selection.h"
#include "tests/features/account/account_test_env.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Runs the account operations in a provider container over a fake transport, and checks the
// requests recorded there, the state left in the container and the errors thrown. The fixture
// answers the account paths with this plain success envelope and loads the auth controller, so a
// user is signed in before an operation starts. Answers and recorded requests live in one env per
// test, so a test changes an answer or clears the record just before the call it looks at. The
// locale and time-zone tests at the end build their own env, without the fixture.
const QByteArray kDone = R"({"done": true, "body": null})";

// One flat colour fills the picture, so a test can sample a pixel after the image was encoded
// again and still know what to expect.
QByteArray pngBytes(QSize size = QSize(8, 6), QColor color = QColor(200, 40, 20)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

class AccountActionsTest : public ::testing::Test {
protected:
    // The member initializers have run by now, so env and actions exist before the answers are
    // registered.
    AccountActionsTest() {
        for (const char* path : {"/api/v1/change-password", "/api/v1/account/deletion-request",
                                 "/api/v1/settings/profile", "/api/v1/attachments/avatar", "/api/v1/timezones"}) {
            // "*" covers the method, so PUT, POST and DELETE on a path share this answer. A test
            // that needs another outcome registers the exact method later, and that answer then
            // wins.
            env.transport->on("*", QString::fromLatin1(path), FakeReply::json(200, kDone));
        }
        env.transport->on("GET", "/secure/logout", FakeReply::json(200, kDone));
        // This record shows up only after an operation has refreshed the user. The load below
        // sends no session check and yields the env's own demo user, whose name later tests still
        // expect.
        env.verifyAnswers(R"({"id": "u1", "email": "ada@demo.test", "name": "Ada Renamed", "language": "de"})");
        test::loadedValue(*env.container, authControllerProvider);
    }

    // The file is closed when it goes out of scope on return, so its bytes are on disk before the
    // path is used. A folder in the name must exist already, as none is created here.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = env.dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The avatar upload's body: the data address split into its type and bytes, and the file name.
    struct SentAvatar {
        QString mime;
        QByteArray bytes;
        QString fileName;
        // The size the request claims, kept apart from the decoded bytes so that a test can
        // compare the two.
        qint64 size = 0;
    };
    // Expects exactly one upload since the record was last cleared, so a loop must clear it before
    // each call. With no upload it records the failure and returns empty fields instead of reading
    // a request that is not there.
    SentAvatar sentAvatar() {
        const QList<HttpRequest> uploads = env.transport->requestsTo("POST", "/api/v1/attachments/avatar");
        EXPECT_EQ(uploads.size(), 1);
        if (uploads.isEmpty() || !uploads.last().body) return {};
        const JsonDocument doc = JsonDocument::parse(*uploads.last().body);
        const QString file = doc.root()["file"].toString();
        // For "data:image/png;base64,iVBORw==" the semicolon is at 14 and the comma at 21: the
        // type is the 9 characters from 5, and the base64 text starts at 22. Base64 uses neither
        // sign, so the first comma is the separator.
        const qsizetype comma = file.indexOf(QLatin1Char(','));
        return SentAvatar{file.mid(5, file.indexOf(QLatin1Char(';')) - 5),
                          QByteArray::fromBase64(file.mid(comma + 1).toLatin1()),
                          doc.root()["file_name"].toString(), doc.root()["size"].toInt64()};
    }

    // Reads the provider at each call, so a check made after an operation sees the refreshed user.
    AuthUser currentUser() { return env.container->read(currentUserProvider); }

    test::AccountTestEnv env;
    // Must stay below env: members are initialized in the order they are declared, and this one
    // reads from env's container.
    std::shared_ptr<AccountActions> actions = env.container->read(accountActionsProvider);
};

TEST_F(AccountActionsTest, ChangesOfTheUserRecordRefreshTheSignedInUser) {
    const QString avatar = writeFile("me.png", pngBytes());
    const struct {
        const char* name;
        // A function rather than a ready task, because a QCoro task starts running as soon as it
        // is created: tasks built in the table would send their requests before the loop began.
        std::function<QCoro::Task<>()> call;
        QString request;
    } cases[] = {
        {"rename", [&] { return actions->rename("Ada Renamed"); }, "PUT /api/v1/settings/profile"},
        {"remove avatar", [&] { return actions->removeAvatar(); }, "DELETE /api/v1/attachments/avatar"},
        {"set avatar", [&] { return actions->setAvatar(avatar); }, "POST /api/v1/attachments/avatar"},
        {"language", [&] { return actions->setLanguage(AppLanguage::german); }, "PUT /api/v1/timezones"},
        {"time zone", [&] { return actions->setTimeZone("Asia/Kolkata"); }, "PUT /api/v1/timezones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the user's name in the next session check, as in "name":
        // "rename". Each round thus expects a name that only its own refresh can have brought.
        env.verifyAnswers(R"({"id": "u1", "email": "ada@demo.test", "name": ")" + QByteArray(c.name) + R"("})");
        env.transport->clearRequests();
        test::waitFor(c.call());
        // The whole list is compared, so the change must come first, the session check second, and
        // nothing else may be sent.
        EXPECT_EQ(env.requestLines(), (QList<QString>{c.request, "GET /secure/verify"}));
        EXPECT_EQ(currentUser()->name, QString::fromLatin1(c.name));
    }

    // A password change leaves the user record alone.
    env.transport->clearRequests();
    test::waitFor(actions->changePassword("old-pass", "new-pass-1"));
    // The list holds the change alone: a session check after it would fail this line.
    EXPECT_EQ(env.requestLines(), QList<QString>{"POST /api/v1/change-password"});
}

TEST_F(AccountActionsTest, ARefreshThatFailsAfterTheChangeIsReported) {
    // Takes the place of the answer set by the fixture, so the change itself succeeds and only the
    // check after it fails.
    env.transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    EXPECT_THROW(test::waitFor(actions->rename("Ada")), AppException);
    // The change did reach the service once. An exception from rename() therefore does not mean
    // that the name was left unchanged there.
    EXPECT_EQ(env.transport->count("PUT", "/api/v1/settings/profile"), 1);
    EXPECT_EQ(currentUser()->name, "Ada Lindqvist");  // the state stays as it was
}

TEST_F(AccountActionsTest, AvatarsUpToTheLimitAreUploaded) {
    // Bytes after the end of a PNG are ignored by decoders, which lets the file have any size.
    QByteArray exact = pngBytes();
    // Pads the small PNG with zero bytes up to exactly kMaxAvatarBytes, the largest size still
    // accepted.
    exact.append(QByteArray(kMaxAvatarBytes - exact.size(), '\0'));
    // Pins the number itself, so that a changed constant is noticed here and does not just move
    // the test along with it.
    ASSERT_EQ(exact.size(), 200000);
    test::waitFor(actions->setAvatar(writeFile("exact.png", exact)));
    EXPECT_EQ(env.transport->count("POST", "/api/v1/attachments/avatar"), 1);

    env.transport->clearRequests();
    // One byte more, 200001 in all, is the smallest size that must be refused.
    const QByteArray over = exact + QByteArray(1, '\0');
    try {
        test::waitFor(actions->setAvatar(writeFile("over.png", over)));
        // Reached only if nothing was thrown. An exception of another type passes the catch below
        // and fails the test as well.
        ADD_FAILURE() << "uploaded";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("FILE_TOO_LARGE"));
        // The error carries a code and no text, so whoever shows it has to find the wording by the
        // code.
        EXPECT_EQ(e.message(), std::nullopt);
    }
    // The refusal comes before any traffic: neither an upload nor a session check was sent.
    EXPECT_TRUE(env.serviceRequests().isEmpty());
}

// The profile photo's crop has no file name: it goes out as the PNG it is, byte for byte.
TEST_F(AccountActionsTest, ACroppedPngIsSentAsPng) {
    const QByteArray png = pngBytes(QSize(40, 40));
    test::waitFor(actions->setAvatarPng(png));
    const SentAvatar sent = sentAvatar();
    EXPECT_EQ(sent.mime, "image/png");
    EXPECT_EQ(sent.fileName, "avatar.png");
    // Equal bytes show that this path does not encode the picture again, unlike setAvatar() with a
    // picked file.
    EXPECT_EQ(sent.bytes, png);
    EXPECT_EQ(sent.size, png.size());
    // Nothing was cleared before, so this count also shows that the fixture's own load sent no
    // check.
    EXPECT_EQ(env.transport->count("GET", "/secure/verify"), 1);

    env.transport->clearRequests();
    EXPECT_THROW(test::waitFor(actions->setAvatarPng(QByteArray(kMaxAvatarBytes + 1, 'x'))), RequestException);
    EXPECT_TRUE(env.serviceRequests().isEmpty());
}

TEST_F(AccountActionsTest, AFileThatIsNotAnImageFailsClearly) {
    // The same text is tried under both labels, and one file has no bytes at all: the contents
    // decide, not the extension.
    for (const char* name : {"notes.png", "notes.jpg", "empty.png"}) {
        SCOPED_TRACE(name);
        // Wrapping the name in a QByteArray compares the text; two plain char pointers would
        // compare addresses.
        const QByteArray bytes = QByteArray(name) == "empty.png" ? QByteArray() : QByteArray("just some text\n");
        try {
            test::waitFor(actions->setAvatar(writeFile(QString::fromLatin1(name), bytes)));
            ADD_FAILURE() << "uploaded";
        } catch (const RequestException& e) {
            EXPECT_EQ(e.code(), QStringLiteral("NOT_AN_IMAGE"));
            EXPECT_EQ(e.message(), QStringLiteral("The picked file is not an image."));
        }
    }
    // No file of this name was written, so here reading fails before there are any contents to
    // judge.
    EXPECT_THROW(test::waitFor(actions->setAvatar(env.dir.filePath("missing.png"))), AppException);
    EXPECT_TRUE(env.serviceRequests().isEmpty());
}

// The label follows the file name's extension, and the bytes are encoded again to match it: a ".jpeg" or
// ".webp" file is sent as a JPEG whatever it held.
TEST_F(AccountActionsTest, AvatarsAreSentAsTheImageTheirLabelNames) {
    // Each file holds PNG bytes, whatever its name. "Me.PNG" shows that upper case counts as the
    // same extension, and the bare name "png" has no extension at all, so it goes out as a JPEG.
    const struct {
        const char* fileName;
        const char* mime;
        const char* sentName;
        const char* format;
    } cases[] = {
        {"dir.png/Me.PNG", "image/png", "avatar.png", "png"},
        {"photo.jpeg", "image/jpeg", "avatar.jpg", "jpeg"},
        {"photo.webp", "image/jpeg", "avatar.jpg", "jpeg"},
        {"png", "image/jpeg", "avatar.jpg", "jpeg"},
    };
    // writeFile() does not create folders, so the first case needs this one beforehand.
    QDir(env.dir.path()).mkpath("dir.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        env.transport->clearRequests();
        test::waitFor(actions->setAvatar(writeFile(QString::fromLatin1(c.fileName), pngBytes(QSize(12, 9)))));
        const SentAvatar sent = sentAvatar();
        EXPECT_EQ(sent.mime, c.mime);
        EXPECT_EQ(sent.fileName, c.sentName);
        // The size counts the image bytes as sent, after encoding and before base64, not those of
        // the picked file.
        EXPECT_EQ(sent.size, sent.bytes.size());
        QImage decoded;
        // An assertion that ends the test, since the pixel read below needs a decoded image.
        ASSERT_TRUE(decoded.loadFromData(sent.bytes, c.format));
        EXPECT_EQ(decoded.size(), QSize(12, 9));
        const QColor centre = decoded.pixelColor(6, 4);
        // JPEG is lossy, so the colour may drift a little: red passes from 192 to 208, green from
        // 32 to 48.
        EXPECT_NEAR(centre.red(), 200, 8);
        EXPECT_NEAR(centre.green(), 40, 8);
    }
}

TEST_F(AccountActionsTest, LanguageChangesAtOnceAndGoesBackWhenTheServiceFails) {
    // A first change that succeeds gives the device a known language to go back to, one that
    // differs from the one tried next.
    test::waitFor(actions->setLanguage(AppLanguage::albanian));
    // The service is sent its own code "alb", while the device stores "sq". One request carries
    // both settings, so setLanguage() adds a zone it was not given.
    EXPECT_EQ(env.transport->requestsTo("PUT", "/api/v1/timezones").last().body,
              QByteArray(R"({"timezone":"Europe/Berlin","language":"alb"})"));
    EXPECT_EQ(env.preferences->value(QStringLiteral("locale")), QVariant(QStringLiteral("sq")));

    // The status is 200 and the refusal is in the envelope, so success cannot be judged by the
    // status alone.
    env.transport->on("PUT", "/api/v1/timezones", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    env.transport->clearRequests();
    // The task runs up to its first suspension right here, which is why the next check can see the
    // new locale before anything has been awaited.
    QCoro::Task<> change = actions->setLanguage(AppLanguage::spanish);
    // The interface switches before the service answers.
    EXPECT_EQ(env.container->read(localeProvider), QLocale(QStringLiteral("es")));
    // A task cannot be copied, so it is moved into the wait.
    EXPECT_THROW(test::waitFor(std::move(change)), RequestException);
    // The service kept Albanian, so the device does too.
    EXPECT_EQ(currentLanguage(*env.container), AppLanguage::albanian);
    EXPECT_EQ(env.preferences->value(QStringLiteral("locale")), QVariant(QStringLiteral("sq")));
    // Counted since the clear above: a refused change is not followed by a session check.
    EXPECT_EQ(env.transport->count("GET", "/secure/verify"), 0);
}

TEST_F(AccountActionsTest, TimeZoneIsSentWithTheLanguageInUse) {
    // The stored choice (German) wins over the account's language (Spanish).
    env.verifyAnswers(R"({"id": "u1", "email": "ada@demo.test", "language": "es"})");
    test::waitFor(env.container->notifier(authControllerProvider).refresh());
    // Set after the refresh, so the two sources disagree: "es" in the body below would mean that
    // the account's language was used.
    env.container->notifier(localeProvider).set(QLocale(QStringLiteral("de")));
    test::waitFor(actions->setTimeZone("Asia/Kolkata"));
    EXPECT_EQ(env.transport->requestsTo("PUT", "/api/v1/timezones").last().body,
              QByteArray(R"({"timezone":"Asia/Kolkata","language":"de"})"));
}

TEST_F(AccountActionsTest, DeletingTheAccountSignsOutOnlyAfterTheServiceAccepted) {
    env.transport->on("POST", "/api/v1/account/deletion-request",
                      FakeReply::json(200, R"({"done": false, "message": "Try later"})"));
    EXPECT_THROW(test::waitFor(actions->deleteAccount()), RequestException);
    EXPECT_EQ(env.transport->count("GET", "/secure/logout"), 0);
    // value() holds an optional user, which is empty when signed out. After the refusal the user
    // is still there.
    EXPECT_TRUE(env.container->read(authControllerProvider).value().has_value());

    env.transport->on("POST", "/api/v1/account/deletion-request", FakeReply::json(200, kDone));
    // Without this the refused attempt would be counted too, and the size below would be 2.
    env.transport->clearRequests();
    test::waitFor(actions->deleteAccount());
    const QList<HttpRequest> requests = env.transport->requestsTo("POST", "/api/v1/account/deletion-request");
    ASSERT_EQ(requests.size(), 1);
    // deleteAccount() takes no arguments: id, address and name come from the signed-in user, which
    // this test has not refreshed.
    EXPECT_EQ(requests[0].body, QByteArray(R"({"userId":"u1","userEmail":"ada@demo.test","userName":"Ada Lindqvist"})"));
    EXPECT_EQ(env.transport->count("GET", "/secure/logout"), 1);
    EXPECT_FALSE(env.container->read(authControllerProvider).value().has_value());
}

// The requested locale: the stored choice, else the account's language, else none.
TEST(AppLocaleTest, StoredChoiceThenAccountLanguageThenNone) {
    const struct {
        const char* name;
        // Holds the app's code, such as "sq", while accountLanguage below holds the service's,
        // such as "alb". Mixing them up would make a row test an unknown code.
        std::optional<QString> stored;
        std::optional<QString> accountLanguage;
        // What is requested, which may be a locale the app has no texts for: a stored "fr" stays
        // "fr" and does not give way to the account's "de", while the language shown is English.
        std::optional<QLocale> locale;
        // None: the language the window takes from the system's languages.
        std::optional<AppLanguage> language;
    } cases[] = {
        {"stored wins", "pt", "alb", QLocale(QStringLiteral("pt")), AppLanguage::portuguese},
        {"account", std::nullopt, "alb", QLocale(QStringLiteral("sq")), AppLanguage::albanian},
        {"account german", std::nullopt, "de", QLocale(QStringLiteral("de")), AppLanguage::german},
        {"unknown account language", std::nullopt, "xx", std::nullopt, std::nullopt},
        {"no account language", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"stored outside the five", "fr", "de", QLocale(QStringLiteral("fr")), AppLanguage::english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new env for each row, so that a choice stored by one row cannot decide the next.
        test::AccountTestEnv env(
            test::demoUser().copyWith([&](AuthUserFields& f) { f.language = c.accountLanguage; }));
        // Stored before any provider is read, as it would be when the app starts.
        if (c.stored) test::waitFor(env.preferences->setString(QStringLiteral("locale"), *c.stored));
        test::loadedValue(*env.container, authControllerProvider);
        EXPECT_EQ(env.container->read(appLocaleProvider), c.locale);
        // Rows without a language depend on the machine, so the expected value is worked out from
        // the system's locale: "de_DE" is cut at the underscore to "de", and a language outside
        // the five becomes English.
        const AppLanguage shown = c.language.value_or(
            AppLanguage::fromApp(l10n::resolveLocale({}, {}).name().section(u'_', 0, 0)).value_or(AppLanguage::english));
        EXPECT_EQ(currentLanguage(*env.container), shown);
    }
}

TEST(AppLocaleTest, FollowsSignInAndTheStoredChoice) {
    test::AccountTestEnv env(std::nullopt);
    test::loadedValue(*env.container, authControllerProvider);
    // Shared with the listener, which holds its own reference, so the list lives as long as either
    // of them.
    auto seen = std::make_shared<QList<std::optional<QLocale>>>();
    // The last argument reports the present value at once, which gives the list its leading empty
    // entry.
    const Subscription watching = env.container->listen(
        appLocaleProvider, [seen](const auto*, const std::optional<QLocale>& next) { seen->push_back(next); }, true);
    EXPECT_EQ(env.container->read(appLocaleProvider), std::nullopt);

    env.verifyAnswers(R"({"id": "u1", "email": "ada@demo.test", "name": "Ada", "language": "es"})");
    test::waitFor(env.container->notifier(authControllerProvider).refresh());
    env.container->flush();
    EXPECT_EQ(env.container->read(appLocaleProvider), QLocale(QStringLiteral("es")));

    // A change of another field of the user leaves the locale as it is.
    env.verifyAnswers(R"({"id": "u1", "email": "ada@demo.test", "name": "Ada L.", "language": "es"})");
    // Only the name differs from the previous answer, so this refresh must not add an entry to the
    // list.
    test::waitFor(env.container->notifier(authControllerProvider).refresh());
    env.container->flush();

    env.container->notifier(localeProvider).set(QLocale(QStringLiteral("de")));
    env.container->flush();
    // Three entries: none while signed out, "es" from the account, "de" from the stored choice. A
    // second "es" would mean that listeners are told of unrelated changes.
    EXPECT_EQ(*seen, (QList<std::optional<QLocale>>{std::nullopt, QLocale(QStringLiteral("es")),
                                                   QLocale(QStringLiteral("de"))}));
}

TEST(TimeZonesTest, LoadedOnFirstUse) {
    test::AccountTestEnv env;
    env.transport->on("GET", "/api/v1/timezones",
                      FakeReply::json(200, R"({"done": true, "body": [{"id": "UTC", "name": "UTC", "utc_offset": "+00:00"}]})"));
    // Registering an answer and building the container must not fetch the list.
    EXPECT_EQ(env.transport->count("GET", "/api/v1/timezones"), 0);
    // A screen watches the list while it shows.
    const Subscription screen = env.container->listen(timeZonesProvider, [](const auto*, const auto&) {});
    const QList<TimeZoneOption> zones = test::loadedValue(*env.container, timeZonesProvider);
    EXPECT_EQ(zones, QList<TimeZoneOption>{TimeZoneOption({"UTC", "UTC", "+00:00"})});
}

}  // namespace
}  // namespace tallowen
