// The session store over a keychain in memory, and the two interface settings.
#include "core/storage/session_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"

namespace tallowen {
namespace {

// Checks that the session store answers from held values while its keychain calls run in a queue
// behind them, and that the theme and locale settings go through the preferences file. The fake
// keychain records its calls and can be locked, so the tests can compare the order of writes and
// the state after a failure. The settings tests share one Preferences object per test and read it
// through new containers, which is how a later start would see the stored values.
TEST(SessionStore, LoadsOnceAndOnlyAWholeSession) {
    auto secrets = std::make_shared<test::FakeSecretStore>();
    secrets->items = {{QStringLiteral("session_id"), QStringLiteral("id-1")},
                      {QStringLiteral("csrf_token"), QStringLiteral("tok")}};
    auto store = SessionStore::create(secrets);
    EXPECT_FALSE(store->loaded());
    test::waitFor(store->load());
    EXPECT_TRUE(store->loaded());
    EXPECT_FALSE(store->session());  // no "session_name"
    EXPECT_EQ(store->csrf(), QStringLiteral("tok"));
    // Half a session is not used, but loading does not delete what it found either.
    EXPECT_TRUE(secrets->items.contains(QStringLiteral("session_id")));
    const int reads = int(secrets->calls.size());
    test::waitFor(store->load());
    // An unchanged call count shows that a second load is answered without touching the keychain.
    EXPECT_EQ(secrets->calls.size(), reads);

    secrets->items.insert(QStringLiteral("session_name"), QStringLiteral("name-1"));
    // The first store is already loaded and would not read again, so the added name needs a new
    // store to be seen.
    auto fresh = SessionStore::create(secrets);
    test::waitFor(fresh->load());
    EXPECT_EQ(fresh->session(), (Session{QStringLiteral("id-1"), QStringLiteral("name-1")}));
}

TEST(SessionStore, HoldsAtOnceAndWritesInCallOrder) {
    auto secrets = std::make_shared<test::FakeSecretStore>();
    auto store = SessionStore::create(secrets);
    // Started without waiting, as replies do; the held values change before any keychain call ends.
    auto first = store->saveSession(QStringLiteral("a"), QStringLiteral("A"));
    EXPECT_EQ(store->session(), (Session{QStringLiteral("a"), QStringLiteral("A")}));
    auto token = store->saveCsrf(QStringLiteral("t"));
    auto cleared = store->clear();
    // The clear takes effect on the held values at once, even though the writes started before it
    // have not ended.
    EXPECT_FALSE(store->session());
    EXPECT_FALSE(store->csrf());
    auto second = store->saveSession(QStringLiteral("b"), QStringLiteral("B"));
    // The last operation is awaited first on purpose: the keychain order comes from the calls, not
    // from the order of waiting.
    test::waitFor(std::move(second));
    test::waitFor(std::move(first));
    test::waitFor(std::move(token));
    test::waitFor(std::move(cleared));
    // Each operation's keychain calls stay together and follow the call order. If the clear ran
    // after the second save, the keychain would be empty while the store still held session b.
    EXPECT_EQ(secrets->calls,
              (QStringList{QStringLiteral("write session_id"), QStringLiteral("write session_name"),
                           QStringLiteral("write csrf_token"), QStringLiteral("remove session_id"),
                           QStringLiteral("remove session_name"), QStringLiteral("remove csrf_token"),
                           QStringLiteral("write session_id"), QStringLiteral("write session_name")}));
    EXPECT_EQ(secrets->items.value(QStringLiteral("session_id")), QStringLiteral("b"));
    EXPECT_FALSE(secrets->items.contains(QStringLiteral("csrf_token")));

    // Forgetting the token leaves the session items alone.
    test::waitFor(store->saveCsrf(QStringLiteral("t2")));
    // Saving no token removes the keychain item instead of writing an empty one.
    test::waitFor(store->saveCsrf(std::nullopt));
    EXPECT_FALSE(secrets->items.contains(QStringLiteral("csrf_token")));
    EXPECT_TRUE(secrets->items.contains(QStringLiteral("session_name")));
}

TEST(SessionStore, ALockedKeychainFailsClearlyAndKeepsTheHeldValues) {
    auto secrets = std::make_shared<test::FakeSecretStore>();
    secrets->locked = true;
    auto store = SessionStore::create(secrets);
    EXPECT_THROW(test::waitFor(store->load()), UnknownException);
    // A failed load does not count as loaded.
    EXPECT_FALSE(store->loaded());
    try {
        test::waitFor(store->saveSession(QStringLiteral("a"), QStringLiteral("A")));
        ADD_FAILURE() << "no error";
    } catch (const UnknownException& e) {
        // The message names the first item that failed, so the write of "session_name" is not what
        // gets reported.
        EXPECT_EQ(e.message(), QStringLiteral("keychain write of \"session_id\" failed: locked"));
    }
    // The held session outlives the failed write, so the running program can go on using it.
    EXPECT_EQ(store->session(), (Session{QStringLiteral("a"), QStringLiteral("A")}));
    // The queue goes on after a failure.
    secrets->locked = false;
    test::waitFor(store->saveCsrf(QStringLiteral("t")));
    EXPECT_EQ(secrets->items.value(QStringLiteral("csrf_token")), QStringLiteral("t"));
}

// ---------------------------------------------------------------------------------------------------

class SettingsTest : public ::testing::Test {
protected:
    // dir is declared before preferences and so is built first, which this initializer needs for
    // its path. Destruction runs the other way, so the preferences are released before the
    // directory is deleted.
    SettingsTest() : preferences(Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")))) {}

    // Each call makes a new container with its own provider state over the same preferences. The
    // override is required, since reading sharedPreferencesProvider without one throws.
    std::unique_ptr<Container> scope() {
        Container::Options options;
        options.overrides = {sharedPreferencesProvider.overrideWithValue(preferences)};
        return std::make_unique<Container>(std::move(options));
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences;
};

TEST_F(SettingsTest, ThemeModeReadsExactNamesAndStoresChanges) {
    // Names are matched exactly: "Dark" with a capital and an unknown name both fall back to the
    // system mode, as does having nothing stored.
    const std::pair<std::optional<QString>, ThemeMode> cases[] = {
        {std::nullopt, ThemeMode::system},
        {QStringLiteral("dark"), ThemeMode::dark},
        {QStringLiteral("light"), ThemeMode::light},
        {QStringLiteral("Dark"), ThemeMode::system},
        {QStringLiteral("sepia"), ThemeMode::system},
    };
    for (const auto& [stored, mode] : cases) {
        if (stored) {
            test::waitFor(preferences->setString(QStringLiteral("theme_mode"), *stored));
        } else {
            test::waitFor(preferences->remove(QStringLiteral("theme_mode")));
        }
        // A new container for each case reads the preference again instead of a mode built for the
        // case before.
        EXPECT_EQ(scope()->read(themeModeProvider), mode)
            << stored.value_or(QStringLiteral("(none)")).toStdString();
    }

    auto container = scope();
    container->notifier(themeModeProvider).set(ThemeMode::light);
    EXPECT_EQ(container->read(themeModeProvider), ThemeMode::light);
    // The change was not awaited, yet a second opening of the file already finds it.
    EXPECT_EQ(Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")))
                  ->getString(QStringLiteral("theme_mode")),
              QStringLiteral("light"));
}

TEST_F(SettingsTest, TextListsComeBackAsWrittenWhateverTheirLength) {
    // The lengths 0, 1 and 2 matter because the INI form treats each differently.
    for (const QStringList& list : {QStringList(), QStringList{"ATTACHMENTS"}, QStringList{"STATUS", "name"}}) {
        test::waitFor(preferences->setStringList(QStringLiteral("task_columns:p1"), list));
        const auto reopened = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
        // An empty list may come back as absent after reopening, and value_or accepts that as
        // equal to the empty list.
        EXPECT_EQ(reopened->getStringList(QStringLiteral("task_columns:p1")).value_or(QStringList()), list);
    }
    EXPECT_EQ(preferences->getStringList(QStringLiteral("missing")), std::nullopt);
    test::waitFor(preferences->setBool(QStringLiteral("flag"), true));
    // A stored value of another type is not turned into a list of one text.
    EXPECT_EQ(preferences->getStringList(QStringLiteral("flag")), std::nullopt);
}

TEST_F(SettingsTest, LocaleFollowsTheSystemUntilChosen) {
    auto container = scope();
    EXPECT_EQ(container->read(localeProvider), std::nullopt);
    container->notifier(localeProvider).set(QLocale(QStringLiteral("iw")));
    // "iw" is the older code for Hebrew; the current code "he" is what gets stored.
    EXPECT_EQ(preferences->getString(QStringLiteral("locale")), QStringLiteral("he"));
    container->notifier(localeProvider).set(QLocale(QStringLiteral("de_AT")));
    // The region is dropped: de_AT is stored as plain "de".
    EXPECT_EQ(preferences->getString(QStringLiteral("locale")), QStringLiteral("de"));
    EXPECT_EQ(scope()->read(localeProvider)->language(), QLocale::German);
    // "in" is the older code for Indonesian and becomes "id" in the same way.
    EXPECT_EQ(LocaleController::languageCode(QLocale(QStringLiteral("in"))), QStringLiteral("id"));
}

TEST(SharedPreferences, MustBeInjected) {
    Container container;
    try {
        // Without an override there is no default to fall back on: the read throws, and the text
        // names the provider to inject.
        container.read(sharedPreferencesProvider);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "sharedPreferencesProvider not overridden");
    }
}

}  // namespace
}  // namespace tallowen
