// The notifications against the stand-in over real HTTP and the realtime socket: the seeded lists, marking
// read, the settings, and a notification pushed over the socket.
#include <gtest/gtest.h>

#include "core/realtime/socket_providers.h"
#include "features/auth/application/auth_controller.h"
#include "features/inbox/application/incoming_notifications.h"
#include "features/inbox/application/notifications_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using test::waitUntil;

class InboxStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the fixture the optional is empty and the skip returns from SetUp, so nothing
        // below may run before this check.
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // Puts the seeded data back before each test, as the counts expected below (6 unread, 2
        // read) hold only for a fresh state, and both tests change it.
        ASSERT_TRUE(standin->reset());
        // The socket's user id is made to follow the id the notifications use. It is watched
        // rather than read once, so a change of user carries over.
        Container::Options options = test::standinScope(*standin);
        options.overrides.push_back(socketUserIdProvider.overrideWith(
            [](Ref ref) { return ref.watch(notificationsUserIdProvider); }));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        ASSERT_TRUE(test::waitFor(container->future(authControllerProvider)).has_value());
        // The callbacks do nothing: the tests take their values through container->read and hold
        // these subscriptions until TearDown.
        unread = container->listen(notificationsProvider(InboxFilter::unread), [](const auto*, const auto&) {});
        read = container->listen(notificationsProvider(InboxFilter::read), [](const auto*, const auto&) {});
        count = container->listen(unreadCountProvider, [](const auto*, const auto&) {});
        // Both lists and the count must be in before a test starts, because items() takes the
        // value without checking for it.
        ASSERT_TRUE(waitUntil([&] { return loaded(InboxFilter::unread) && loaded(InboxFilter::read) && unreadCount(); }));
    }
    // GoogleTest runs this after a skipped SetUp too, so it has to cope with subscriptions that
    // were never opened and a container that was never made.
    void TearDown() override {
        unread.cancel();
        read.cancel();
        count.cancel();
        container.reset();
    }

    bool loaded(InboxFilter filter) { return container->read(notificationsProvider(filter)).hasData(); }
    QList<AppNotification> items(InboxFilter filter) { return container->read(notificationsProvider(filter)).value(); }
    // Empty while there is no value, so comparing with 6 or 7 is simply false until then. A loaded
    // count of zero still passes the wait in SetUp, which tests only whether there is a value.
    std::optional<int> unreadCount() {
        const AsyncValue<int> value = container->read(unreadCountProvider);
        return value.hasData() ? std::optional<int>(value.value()) : std::nullopt;
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    Subscription unread, read, count, settings, keepSocket, keepStream;
};

TEST_F(InboxStandinTest, SeededListsMarkReadAndSettings) {
    const QList<AppNotification> fresh = items(InboxFilter::unread);
    ASSERT_EQ(fresh.size(), 6);
    EXPECT_EQ(items(InboxFilter::read).size(), 2);
    EXPECT_EQ(unreadCount(), 6);
    EXPECT_EQ(fresh[0]->messageKey, QString("notifications.taskAssigned"));
    EXPECT_EQ(fresh[1]->messageParams->value("user").toString(), "Carla Mendes") << "parameters sent as JSON text";

    // The unread list and the count are checked straight after this without polling, so markRead
    // must have updated both by the time it finishes. The read list is polled instead, until it
    // holds the 2 seeded entries and the new one.
    test::waitFor(container->notifier(notificationsProvider(InboxFilter::unread)).markRead(fresh[0]));
    EXPECT_EQ(items(InboxFilter::unread).size(), 5);
    EXPECT_EQ(unreadCount(), 5);
    ASSERT_TRUE(waitUntil([&] { return loaded(InboxFilter::read) && items(InboxFilter::read).size() == 3; }));

    settings = container->listen(notificationSettingsProvider, [](const auto*, const auto&) {});
    const NotificationSettings stored = test::waitFor(container->future(notificationSettingsProvider));
    EXPECT_EQ(stored, NotificationSettings::defaults());
    const NotificationSettings quiet = stored.copyWith([](auto& f) { f.popupNotificationsEnabled = false; });
    test::waitFor(container->notifier(notificationSettingsProvider).save(quiet));
    // Drops the held settings so that the next future loads them again; otherwise the comparison
    // could pass on the value save() left in memory.
    container->invalidate(notificationSettingsProvider);
    EXPECT_EQ(test::waitFor(container->future(notificationSettingsProvider)), quiet);
}

TEST_F(InboxStandinTest, APushedNotificationArrivesOverTheSocket) {
    keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
    // The push waits for the connection, since one sent earlier might reach no listener.
    ASSERT_TRUE(waitUntil([&] { return test::realtimeConnected(*container); }));
    QList<IncomingNotification> received;
    keepStream = container->listen(incomingNotificationsProvider, [](const auto*, const auto&) {});
    // Declared after "received", which its callback captures by reference, so it is destroyed
    // first.
    auto listening = IncomingNotificationStream::listen(container->read(incomingNotificationsProvider),
                                                        [&](const IncomingNotification& n) { received << n; });
    const test::StandinReply reply = standin->send(
        "POST", QStringLiteral("/__standin/notifications/push"),
        R"({"message": "<b>Ben</b> &amp; co", "project_id": "p1", "task_id": "k1", "comment_id": "c9"})",
        {{"content-type", "application/json"}});
    ASSERT_EQ(reply.status, 200);
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received[0].message, "<b>Ben</b> &amp; co");
    // The team id is copied from the arrived notification, so any value passes; the other ids are
    // pinned, and the document id must be unset.
    EXPECT_EQ(received[0].target, (NotificationTarget{.commentId = "c9", .projectId = "p1", .taskId = "k1",
                                                      .teamId = received[0].target.teamId}));
    EXPECT_EQ(received[0].team, QString("Demo Team"));
    // Six seeded unread notifications and the pushed one.
    ASSERT_TRUE(waitUntil([&] { return unreadCount() == 7; })) << "the count reloads on arrival";
}

}  // namespace
}  // namespace tallowen
