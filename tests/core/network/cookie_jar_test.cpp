// The kept cookie jar: survives a restart, owner-only files, emptied by the session reset.
#include "core/network/cookie_jar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "core/storage/preferences.h"
#include "core/storage/session_store.h"
#include "core/storage/startup_stores.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

// Cookies set without a Path attribute take their default path from this URL, and without a Domain
// attribute they belong to this host alone.
const QUrl kService(QStringLiteral("https://service.test/api/v1/tasks"));

// The cookies of a header, in name order (the jar gives no order among cookies of one path).
QList<QByteArray> sorted(const QByteArray& header) {
    // The header "sid=abc; pref=1" becomes {"pref=1", "sid=abc"}: the space after the semicolon is
    // trimmed so that it does not affect the order. An empty header gives a list with one empty
    // entry, not an empty list.
    QList<QByteArray> parts = header.split(';');
    for (QByteArray& part : parts) part = part.trimmed();
    std::sort(parts.begin(), parts.end());
    return parts;
}

HttpHeaders setCookies(std::initializer_list<const char*> values) {
    HttpHeaders headers;
    // Adds a separate header per cookie, as a server sends them. Joining them with commas would be
    // ambiguous, because an Expires date contains a comma itself.
    for (const char* value : values)
        headers.append(std::make_pair(QByteArray("Set-Cookie"), QByteArray(value)));
    return headers;
}

TEST(CookieJar, KeepsCookiesAcrossRestartsInOwnerOnlyFiles) {
    QTemporaryDir appData;
    QString directory;
    {
        // The scope ends the first run by releasing its jar before the file is examined. The
        // "nested" folder does not exist yet, so creating the jar has to make it too.
        auto jar = test::waitFor(createPersistentCookieJar(appData.path() + QStringLiteral("/nested")));
        directory = jar->directory();
        EXPECT_EQ(directory, appData.path() + QStringLiteral("/nested/cookies"));
        // Three lifetimes: "sid" has no expiry and is a session cookie, "pref" lasts an hour, and
        // "old" expired in 2020, so it must not be sent back.
        jar->storeFromReply(kService, setCookies({"sid=abc; Path=/; HttpOnly", "pref=1; Max-Age=3600",
                                                  "old=x; Expires=Wed, 01 Jan 2020 00:00:00 GMT"}));
        EXPECT_EQ(sorted(jar->cookieHeader(kService)), (QList<QByteArray>{"pref=1", "sid=abc"}));
    }
    const QFileInfo file(directory + QStringLiteral("/jar.json"));
    // Must stop the test here, since a missing file reports no permissions and would pass the
    // group and others check below.
    ASSERT_TRUE(file.exists());
    // Owner-only: nothing for the group or others.
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(file.permissions() & groupOrOther, QFileDevice::Permissions());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The owner bits are not compared for the directory, because its owner needs the execute bit
    // to enter it.
    EXPECT_EQ(QFileInfo(directory).permissions() & groupOrOther, QFileDevice::Permissions());

    // A new run reads them back, session cookie included; host and path rules still hold.
    auto again = test::waitFor(createPersistentCookieJar(appData.path() + QStringLiteral("/nested")));
    EXPECT_EQ(sorted(again->cookieHeader(kService)), (QList<QByteArray>{"pref=1", "sid=abc"}));
    EXPECT_EQ(again->cookieHeader(QUrl(QStringLiteral("https://other.test/"))), QByteArray());

    again->deleteAll();
    EXPECT_EQ(again->cookieHeader(kService), QByteArray());
    // A fresh jar reads from disk, so this shows that deleteAll cleared the stored cookies as well
    // as those in memory.
    auto afterReset = test::waitFor(createPersistentCookieJar(appData.path() + QStringLiteral("/nested")));
    EXPECT_TRUE(afterReset->cookies().isEmpty());
}

TEST(CookieJar, AnUnreadableFileIsIgnored) {
    QTemporaryDir appData;
    // QFile does not create missing folders, so the directory has to exist before the file is
    // opened for writing.
    QDir().mkpath(appData.path() + QStringLiteral("/cookies"));
    QFile file(appData.path() + QStringLiteral("/cookies/jar.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off after "value":, which leaves it invalid as JSON.
    file.write(R"([{"name": "c2lk", "value": )");
    file.close();

    // The capture starts before the jar is created, because the message is logged while the jar
    // loads its file.
    test::LogCapture log;
    auto jar = test::waitFor(createPersistentCookieJar(appData.path()));
    EXPECT_TRUE(jar->cookies().isEmpty());
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(log.messages().last().startsWith(QLatin1String("[cookies] ignored the unreadable file")));
    // The next change replaces it.
    jar->storeFromReply(kService, setCookies({"sid=new"}));
    // The first jar is still alive here, so the cookie must have reached the file during
    // storeFromReply and not on destruction.
    auto reread = test::waitFor(createPersistentCookieJar(appData.path()));
    EXPECT_EQ(reread->cookieHeader(kService), QByteArray("sid=new"));
}

// Start-up's stores in `home`, over a keychain that works or is locked.
StartupStores openStoresIn(const QString& home, bool keychain) {
    StartupEnvironment environment;
    environment.appDataDirectory = home + QStringLiteral("/data");
    // A new secret store is made on each call, so what passes from one run to the next is what
    // lies in files under `home`.
    auto secrets = std::make_shared<test::FakeSecretStore>();
    secrets->locked = !keychain;
    environment.secrets = secrets;
    environment.installCrashReporting = false;
    const QString prefs = home + QStringLiteral("/prefs.ini");
    // The captured path lives in the lambda object, not in the coroutine's frame, so that object
    // must still exist when the body reads it.
    environment.openPreferences = [prefs]() -> QCoro::Task<std::shared_ptr<Preferences>> {
        co_return Preferences::openFile(prefs);
    };
    return test::waitFor(openStartupStores(std::move(environment)));
}

QByteArray jarFileOf(const QString& home) {
    QFile file(home + QStringLiteral("/data/cookies/jar.json"));
    // A file that is missing or cannot be opened reads as empty, so a check that something is
    // absent from it also passes when there is no file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Without a keychain a sign-in lasts for the run: its session cookie works now but never reaches the file,
// and one the file kept from a run with a keychain is dropped. With a keychain the file keeps it.
TEST(CookieJar, SessionCookiesReachTheFileOnlyWhenTheKeychainKeepsTheSignIn) {
    QTemporaryDir home;
    const QByteArray sid = QByteArray("sid").toBase64();    // names are stored in base64
    const QByteArray pref = QByteArray("pref").toBase64();
    {
        const StartupStores stores = openStoresIn(home.path(), true);
        EXPECT_FALSE(stores.sessionStore->inMemoryOnly());
        EXPECT_FALSE(stores.cookieJar->keepsSessionCookiesInMemory());
        stores.cookieJar->storeFromReply(kService, setCookies({"sid=abc; Path=/; HttpOnly", "pref=1; Max-Age=3600"}));
        EXPECT_TRUE(jarFileOf(home.path()).contains(sid));
    }
    {
        const StartupStores stores = openStoresIn(home.path(), true);
        EXPECT_EQ(sorted(stores.cookieJar->cookieHeader(kService)), (QList<QByteArray>{"pref=1", "sid=abc"}));
    }
    {
        // The keychain is now locked. The "sid" kept by the earlier runs must be gone from the
        // file as soon as the stores are open, before any new cookie is stored; "pref" has an
        // expiry of its own and stays.
        const StartupStores stores = openStoresIn(home.path(), false);
        EXPECT_TRUE(stores.sessionStore->inMemoryOnly());
        EXPECT_TRUE(stores.cookieJar->keepsSessionCookiesInMemory());
        EXPECT_EQ(stores.cookieJar->cookieHeader(kService), QByteArray("pref=1"));
        EXPECT_FALSE(jarFileOf(home.path()).contains(sid));
        stores.cookieJar->storeFromReply(kService, setCookies({"sid=new; Path=/; HttpOnly", "pref=2; Max-Age=3600"}));
        EXPECT_EQ(sorted(stores.cookieJar->cookieHeader(kService)), (QList<QByteArray>{"pref=2", "sid=new"}));
        const QByteArray file = jarFileOf(home.path());
        // Finding "pref" proves that the file was read and has content, which gives the check for
        // the absent "sid" its meaning.
        EXPECT_TRUE(file.contains(pref));
        EXPECT_FALSE(file.contains(sid));
    }
    // One more run confirms it from the outside: "sid=new" ended with the previous run's memory,
    // while the updated "pref=2" came back from disk.
    const StartupStores stores = openStoresIn(home.path(), false);
    EXPECT_EQ(stores.cookieJar->cookieHeader(kService), QByteArray("pref=2"));
}

}  // namespace
}  // namespace tallowen
