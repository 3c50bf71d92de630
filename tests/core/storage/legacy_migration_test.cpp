// Moving the session and the language of older versions out of the preferences.
#include "core/storage/legacy_migration.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/storage/preferences.h"
#include "core/storage/session_store.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"

namespace tallowen {
namespace {

// Runs the migration on an ini file in a temporary directory and on a fake secret store, then
// checks what was moved, dropped or kept. A test writes old keys with set(), calls run(), and
// looks at the session store, the preferences and the secrets. Both helpers wait for their work to
// end, so the steps happen strictly in the order written.
struct Migration {
    QTemporaryDir dir;
    // Members are initialised in the order they are declared: the directory must come before this
    // file path, and the secrets before the store that is created from them.
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath(QStringLiteral("p.ini")));
    std::shared_ptr<test::FakeSecretStore> secrets = std::make_shared<test::FakeSecretStore>();
    std::shared_ptr<SessionStore> store = SessionStore::create(secrets);

    void set(const char* key, const QString& value) {
        test::waitFor(preferences->setString(QString::fromLatin1(key), value));
    }
    void run() { test::waitFor(LegacyMigration::run(preferences, store)); }
};

// A JSON string loses its quotes and text that is not JSON, such as abc-123, is taken as it is.
// Empty values and JSON of another kind (null, 42, an object) count as no value.
TEST(LegacyMigration, DecodesLegacySessionValues) {
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("\"abc-123\""), QStringLiteral("abc-123")},
        {QStringLiteral("abc-123"), QStringLiteral("abc-123")},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("null"), std::nullopt},
        {QStringLiteral("\"\""), std::nullopt},
        {QStringLiteral("42"), std::nullopt},
        {QStringLiteral("{\"id\": \"x\"}"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [stored, decoded] : cases) {
        EXPECT_EQ(LegacyMigration::decodeLegacyValue(stored), decoded)
            << stored.value_or(QStringLiteral("(absent)")).toStdString();
    }
}

TEST(LegacyMigration, MovesTheSessionAndLanguageOnce) {
    struct Case {
        const char* name;
        // An absent option means the key is not written at all, unlike the "empty id" case, which
        // stores an empty string.
        std::optional<QString> id, sessionName, language, locale;
        std::optional<Session> existing;
        // The session expected after the run, whereas existing is what the store holds before it.
        std::optional<Session> session;
        std::optional<QString> resultLocale;
    };
    // A session needs a usable id; a name alone gives none. A session already in the store wins
    // over the old values. The language is cut down to its first part, en_US to en, and is used
    // only if no locale is set yet.
    const Case cases[] = {
        {"first run", {}, {}, {}, {}, {}, {}, {}},
        {"quoted", QStringLiteral("\"s1\""), QStringLiteral("\"n1\""), {}, {}, {}, Session{"s1", "n1"}, {}},
        {"plain", QStringLiteral("s1"), QStringLiteral("n1"), {}, {}, {}, Session{"s1", "n1"}, {}},
        {"empty id", QStringLiteral(""), QStringLiteral("n1"), {}, {}, {}, {}, {}},
        {"null id", QStringLiteral("null"), QStringLiteral("n1"), {}, {}, {}, {}, {}},
        {"name only", {}, QStringLiteral("n1"), {}, {}, {}, {}, {}},
        {"keychain wins",
         QStringLiteral("s1"),
         QStringLiteral("n1"),
         {},
         {},
         Session{"k", "K"},
         Session{"k", "K"},
         {}},
        {"language", {}, {}, QStringLiteral("en_US"), {}, {}, {}, QStringLiteral("en")},
        {"language without region", {}, {}, QStringLiteral("sq"), {}, {}, {}, QStringLiteral("sq")},
        {"locale kept", {}, {}, QStringLiteral("en_US"), QStringLiteral("de"), {}, {}, QStringLiteral("de")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh preferences, since the flag set by one run would stop the next.
        Migration m;
        if (c.id) m.set("sessionId", *c.id);
        if (c.sessionName) m.set("sessionName", *c.sessionName);
        if (c.language) m.set("selected_language", *c.language);
        if (c.locale) m.set("locale", *c.locale);
        // Written in every case to show that the old token is dropped: afterwards it is neither in
        // the preferences nor among the secrets.
        m.set("csrf_token", QStringLiteral("legacy-token"));
        if (c.existing) test::waitFor(m.store->saveSession(c.existing->id, c.existing->name));

        m.run();
        EXPECT_EQ(m.store->session(), c.session);
        EXPECT_EQ(m.preferences->getString(QStringLiteral("locale")), c.resultLocale);
        EXPECT_EQ(m.preferences->getBool(QStringLiteral("v2_migrated")), true);
        // The old keys must go even when their values were not used, as with a null id or a
        // session that was already there.
        for (const char* key : {"sessionId", "sessionName", "csrf_token", "selected_language"}) {
            EXPECT_FALSE(m.preferences->containsKey(QString::fromLatin1(key))) << key;
        }
        // With an existing session the secret was stored by the test's own saveSession, so looking
        // at it would show nothing about the migration.
        if (c.session && !c.existing) {
            EXPECT_EQ(m.secrets->items.value(QStringLiteral("session_id")), c.session->id);
        }
        EXPECT_FALSE(m.secrets->items.contains(QStringLiteral("csrf_token")));
    }
}

// The first run finds nothing to move but sets the flag all the same. Keys that appear later are
// therefore neither taken over nor removed.
TEST(LegacyMigration, RunsOnlyOnce) {
    Migration m;
    m.run();
    m.set("sessionId", QStringLiteral("late"));
    m.set("sessionName", QStringLiteral("late"));
    m.run();
    EXPECT_FALSE(m.store->session());
    EXPECT_TRUE(m.preferences->containsKey(QStringLiteral("sessionId")));
    // The flag survives a new run of the program.
    EXPECT_EQ(Preferences::openFile(m.dir.filePath(QStringLiteral("p.ini")))
                  ->getBool(QStringLiteral("v2_migrated")),
              true);
}

}  // namespace
}  // namespace tallowen
