// The Home preferences controller on a fake clock over a scripted service: the debounced save, the merge of
// edits made before the first fetch, failures and their retries, one save at a time, unsaved edits across
// a restart, and a change of user.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTemporaryDir>
#include <chrono>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/storage_providers.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_preferences_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

const QString kPath = QStringLiteral("/api/v1/home/preferences");

class HomeUserAuth final : public AuthController {
public:
    explicit HomeUserAuth(std::shared_ptr<std::optional<AuthUser>> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return std::optional<AuthUser>(*user_); }

private:
    std::shared_ptr<std::optional<AuthUser>> user_;
};

AuthUser homeUser(const char* id) {
    return AuthUser({.id = QString::fromLatin1(id), .email = "ada@example.test", .name = "Ada"});
}

QCoro::Task<> oneTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

class HomeControllerTest : public ::testing::Test {
protected:
    HomeControllerTest() { preferences = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini"))); }

    // A transport of its own per start of the application (closing a scope closes its transport).
    void route() {
        transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", kPath, [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": {"preferences": )" + serverDocument +
                                            R"(, "updated_at": null}})");
        });
        transport->on("PUT", kPath, [this](const HttpRequest&) {
            return refuseSaves ? FakeReply::json(200, R"({"done": false, "message": "Not now"})")
                               : FakeReply::json(200, R"({"done": true, "body": {}})");
        });
        if (holdFetch) transport->hold("GET", kPath);
        transport->setDown(down);
    }

    void open() {
        subscription.reset();
        container.reset();
        route();
        Container::Options options = test::scriptedScope(transport, stores);
        options.overrides.push_back(
            authControllerProvider.overrideWith([user = user] { return std::make_unique<HomeUserAuth>(user); }));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        container = std::make_unique<Container>(std::move(options));
        // As the Home page does: watch the preferences for as long as the window lives.
        subscription.emplace(container->listen(homePreferencesProvider, [](const HomePreferences*, const HomePreferences&) {}));
        settle();
    }

    // Lets replies, rebuilds and the scheduled first load run.
    void settle() {
        for (int i = 0; i < 30; ++i) {
            test::waitFor(oneTurn());
            container->flush();
            clock.advance(0);
        }
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        settle();
    }

    HomePreferencesController& controller() { return container->notifier(homePreferencesProvider); }
    HomePreferences state() { return container->read(homePreferencesProvider); }
    int failures() { return container->read(homeLayoutSaveFailuresProvider); }
    QList<QByteArray> saves() const {
        QList<QByteArray> bodies;
        for (const HttpRequest& request : transport->requestsTo("PUT", kPath)) bodies << request.body.value_or(QByteArray());
        return bodies;
    }
    static QByteArray periodOf(const QByteArray& body) {
        return HomePreferences::fromJsonText(body)->period() == HomePeriod::today ? "today" : "week";
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<test::FakeTransport> transport;
    bool holdFetch = false;
    bool down = false;
    // One response cache for every start, as the application keeps it on disk.
    test::ScopeStores stores{.cache = ResponseCache::create(std::nullopt, 400)};
    std::shared_ptr<std::optional<AuthUser>> user = std::make_shared<std::optional<AuthUser>>(homeUser("u1"));
    test::FakeClock clock;
    QByteArray serverDocument = R"({"tabs": {"order": ["Pinned"]}, "continueTabs": {"hidden": ["time"]}})";
    bool refuseSaves = false;
    std::unique_ptr<Container> container;
    std::optional<Subscription> subscription;
};

TEST_F(HomeControllerTest, EditsWithinTheQuietPeriodGiveOneSaveAndAnUndoNone) {
    open();
    ASSERT_TRUE(controller().isFetched());
    EXPECT_EQ(state().hiddenContinueTabs(), TextSet({QStringLiteral("time")}));

    controller().setLayout(state().layout().add(HomeWidgetId::mentions));
    advance(200);
    controller().setPeriod(HomePeriod::today);
    advance(200);
    controller().setLayout(state().layout().remove(HomeWidgetId::todo));
    advance(499);
    EXPECT_TRUE(saves().isEmpty());
    advance(1);
    ASSERT_EQ(saves().size(), 1);
    const HomePreferences saved = *HomePreferences::fromJsonText(saves()[0]);
    EXPECT_EQ(saved, state());
    EXPECT_TRUE(saves()[0].contains(R"("tabs":{"order":["Pinned"]})"));
    EXPECT_FALSE(controller().isDirty());
    // The local copy holds the edit.
    EXPECT_EQ(preferences->getString(homePreferencesCacheKey("u1")).value_or(QString()).toUtf8(), saves()[0]);

    controller().setPeriod(HomePeriod::week);
    advance(100);
    controller().setPeriod(HomePeriod::today);
    advance(1000);
    EXPECT_EQ(saves().size(), 1);
    EXPECT_FALSE(controller().isDirty());
}

TEST_F(HomeControllerTest, EditsBeforeTheFirstFetchWinAndAreSavedAtOnce) {
    holdFetch = true;
    open();
    ASSERT_FALSE(controller().isFetched());
    controller().setLayout(state().layout().add(HomeWidgetId::mentions));
    controller().setPeriod(HomePeriod::today);
    controller().setHiddenContinueTabs(TextSet({QStringLiteral("tasks")}));
    EXPECT_EQ(transport->count("GET", kPath), 1);  // the edits joined the fetch in flight

    transport->release("GET", kPath);
    settle();
    ASSERT_EQ(saves().size(), 1);
    const HomePreferences saved = *HomePreferences::fromJsonText(saves()[0]);
    EXPECT_TRUE(saved.layout().isOnPage(HomeWidgetId::mentions));
    EXPECT_EQ(saved.period(), HomePeriod::today);
    EXPECT_EQ(saved.hiddenContinueTabs(), TextSet({QStringLiteral("tasks")}));
    EXPECT_TRUE(saves()[0].contains(R"("tabs":{"order":["Pinned"]})"));  // the rest is the service's
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(preferences->getString(homePreferencesCacheKey("u1")).value_or(QString()).toUtf8(), saves()[0]);
    EXPECT_FALSE(controller().isDirty());
}

TEST_F(HomeControllerTest, AFailedSaveCountsOnceAndIsTriedAgain) {
    open();
    refuseSaves = true;
    controller().setPeriod(HomePeriod::today);
    advance(500);
    EXPECT_EQ(saves().size(), 1);
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(controller().isDirty());

    advance(HomePreferencesController::kFirstRetryMs);  // the retry fails too: no second notice
    EXPECT_EQ(saves().size(), 2);
    EXPECT_EQ(failures(), 1);

    refuseSaves = false;
    advance(2 * HomePreferencesController::kFirstRetryMs);
    EXPECT_EQ(saves().size(), 3);
    EXPECT_FALSE(controller().isDirty());
    advance(HomePreferencesController::kMaxRetryMs);
    EXPECT_EQ(saves().size(), 3);

    // A later edit whose save fails is a new failure.
    refuseSaves = true;
    controller().setPeriod(HomePeriod::week);
    advance(500);
    EXPECT_EQ(failures(), 2);
}

TEST_F(HomeControllerTest, OneSaveAtATimeAndTheLastEditSavedLast) {
    open();
    transport->hold("PUT", kPath);
    controller().setPeriod(HomePeriod::today);
    advance(500);
    controller().setLayout(state().layout().add(HomeWidgetId::mentions));
    advance(500);
    EXPECT_EQ(saves().size(), 1);  // the second waits for the first

    transport->release("PUT", kPath);
    settle();
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(periodOf(saves()[0]), "today");
    EXPECT_FALSE(HomePreferences::fromJsonText(saves()[0])->layout().isOnPage(HomeWidgetId::mentions));
    EXPECT_TRUE(HomePreferences::fromJsonText(saves()[1])->layout().isOnPage(HomeWidgetId::mentions));
    EXPECT_FALSE(controller().isDirty());
}

TEST_F(HomeControllerTest, AnEditUnsavedAtTheEndIsSavedAfterTheRestart) {
    open();
    refuseSaves = true;
    controller().setLayout(state().layout().add(HomeWidgetId::teamMembers));
    advance(500);
    ASSERT_TRUE(controller().isDirty());
    EXPECT_EQ(preferences->getStringList(homePreferencesUnsavedKey("u1")), QStringList{QStringLiteral("layout")});

    refuseSaves = false;
    open();  // the application starts again
    EXPECT_TRUE(state().layout().isOnPage(HomeWidgetId::teamMembers));
    EXPECT_TRUE(controller().isFetched());
    EXPECT_EQ(transport->count("GET", kPath), 1);
    ASSERT_EQ(saves().size(), 1);  // the fetch did not overwrite the edit: it saved it
    EXPECT_TRUE(HomePreferences::fromJsonText(saves()[0])->layout().isOnPage(HomeWidgetId::teamMembers));
    EXPECT_FALSE(controller().isDirty());
}

TEST_F(HomeControllerTest, AnOfflineStartKeepsTheLocalCopyAndFetchesWhenTheServiceIsBack) {
    // A first run reads an older layout from the service (the cache may keep that reply).
    const QByteArray older = R"({"tabs": {"order": ["Pinned"]}, "selections": {"period": "today"}})";
    serverDocument = older;
    open();
    ASSERT_TRUE(controller().isFetched());
    // Since then the layout changed and reached the service; this machine's copy is that newer one.
    const QByteArray newer = R"({"tabs": {"order": ["Pinned"]}, "selections": {"period": "week"}})";
    serverDocument = newer;
    subscription.reset();
    container.reset();
    test::waitFor(preferences->setString(homePreferencesCacheKey("u1"), QString::fromUtf8(newer)));

    // Started without the service: no answer counts as the service's copy, so the newer one stays.
    down = true;
    open();
    EXPECT_EQ(state().period(), HomePeriod::week);
    EXPECT_FALSE(controller().isFetched());
    EXPECT_EQ(preferences->getString(homePreferencesCacheKey("u1")).value_or(QString()).toUtf8(), newer);
    EXPECT_TRUE(saves().isEmpty());

    // The service is reached again: the fetch is tried at once, without waiting for an edit.
    transport->setDown(false);
    container->notifier(isOfflineProvider).set(false);
    settle();
    EXPECT_TRUE(controller().isFetched());
    EXPECT_EQ(state().period(), HomePeriod::week);
    EXPECT_TRUE(saves().isEmpty());
}

TEST_F(HomeControllerTest, AnotherUserSeesTheirOwnCopy) {
    test::waitFor(preferences->setString(homePreferencesCacheKey("u2"), R"({"selections": {"period": "today"}})"));
    holdFetch = true;
    open();
    EXPECT_EQ(state().period(), HomePeriod::week);
    const int before = controller().generation();

    *user = homeUser("u2");
    container->invalidate(authControllerProvider);
    settle();
    EXPECT_EQ(controller().generation(), before + 1);
    EXPECT_EQ(state().period(), HomePeriod::today);
    // The first user's fetch, answered late, changes nothing.
    serverDocument = R"({"selections": {"period": "week"}})";
    transport->release("GET", kPath);
    settle();
    EXPECT_EQ(state().period(), HomePeriod::week);  // u2's own fetch came in: the service's copy
    EXPECT_TRUE(saves().isEmpty());

    // A local copy that is not an object gives the defaults.
    test::waitFor(preferences->setString(homePreferencesCacheKey("u3"), QStringLiteral("[1]")));
    transport->hold("GET", kPath);
    *user = homeUser("u3");
    container->invalidate(authControllerProvider);
    settle();
    EXPECT_EQ(state(), HomePreferences::defaults());
}

}  // namespace
}  // namespace tallowen
