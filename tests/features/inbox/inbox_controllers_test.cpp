// The notification lists, the unread count, the settings and the realtime arrivals over a scripted
// service: optimistic writes with their take-back, loading per user, and the incoming stream.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/json/json_writer.h"
#include "core/realtime/socket_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/utils/errors.h"
#include "features/inbox/application/incoming_notifications.h"
#include "features/inbox/application/notifications_controller.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Builds the service's answer around one item per id: {"x"} gives a body of [{"id": "x",
// "message": "m x"}], and no ids give an empty array. The ids go in unescaped, so they must hold
// no quotes or backslashes.
QByteArray listReply(const QStringList& ids) {
    QByteArrayList items;
    for (const QString& id : ids) items << R"({"id": ")" + id.toUtf8() + R"(", "message": "m )" + id.toUtf8() + "\"}";
    return R"({"done": true, "body": [)" + items.join(',') + "]}";
}

const QByteArray kDone = R"({"done": true, "body": null})";
// The refusal sits in the body, so a test can send it with status 200 as well as 500 and still
// expect the write to fail.
const QByteArray kRefused = R"({"done": false, "message": "Not now"})";

class InboxControllersTest : public test::TeamsFixture {
protected:
    // The list and count handlers read the fixture's fields when a request arrives, not when they
    // are registered. A test therefore changes the next answer by assigning unreadIds, readIds or
    // serviceCount before the request goes out.
    InboxControllersTest() {
        transport->on("GET", "/api/v1/notifications", [this](const HttpRequest& request) {
            // Both lists share one path and differ only in the query; a request without this
            // filter gets the unread ids.
            const bool read = request.url.query().contains("filter=Read");
            return FakeReply::json(200, listReply(read ? readIds : unreadIds));
        });
        // The count goes out as quoted text, "3" rather than 3, so every test that loads it also
        // passes through the lenient number reading.
        transport->on("GET", "/api/v1/notifications/unread-count", [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": ")" + QByteArray::number(serviceCount) + "\"}");
        });
        transport->on("GET", "/api/v1/settings/notifications",
                      FakeReply::json(200, R"({"done": true, "body": {"popup_notifications_enabled": false}})"));
    }

    NotificationsController& list(InboxFilter filter) { return container->notifier(notificationsProvider(filter)); }

    // Gives an empty list both for a loaded empty list and for one without a value, so an empty
    // result alone does not prove that loading has finished.
    QStringList shown(InboxFilter filter) {
        QStringList ids;
        const AsyncValue<QList<AppNotification>> value = container->read(notificationsProvider(filter));
        if (value.hasValue()) {
            for (const AppNotification& n : value.value()) ids << n->id;
        }
        return ids;
    }
    // Keeps "no value yet" (nullopt) apart from a real zero, which the tests on early adjusting
    // and on sign-out depend on.
    std::optional<int> count() {
        const AsyncValue<int> value = container->read(unreadCountProvider);
        return value.hasValue() ? std::optional<int>(value.value()) : std::nullopt;
    }
    // Sets only the id and the read flag. The loaded items carry a message too, so the controllers
    // have to find the entry by its id and not by comparing whole items.
    AppNotification item(const QString& id, bool read = false) { return AppNotification({.id = id, .read = read}); }

    // Loads the unread list and the count and keeps them watched.
    void loadUnread() {
        // The subscriptions are stored in fixture members so that the watching outlasts this
        // method.
        unreadSub = container->listen(notificationsProvider(InboxFilter::unread), [](const auto*, const auto&) {});
        readSub = container->listen(notificationsProvider(InboxFilter::read), [](const auto*, const auto&) {});
        countSub = container->listen(unreadCountProvider, [](const auto*, const auto&) {});
        // The condition covers the count and the unread list but not the read list; the settle
        // after it gives that one time to arrive.
        settleUntil([&] { return container->read(unreadCountProvider).hasData() && shown(InboxFilter::unread).size() == unreadIds.size(); });
        settle();
        // Request counts in the tests start from here, without the requests of the initial load.
        transport->clearRequests();
    }

    QStringList unreadIds{"a", "b", "c"};
    QStringList readIds{"r"};
    int serviceCount = 3;
    Subscription unreadSub, readSub, countSub, settingsSub, keep;
};

TEST_F(InboxControllersTest, ListsAndCountLoadPerUserAndEmptyOnSignOut) {
    loadUnread();
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(shown(InboxFilter::read), QStringList{"r"});
    EXPECT_EQ(count(), 3) << "a numeric text is read leniently";

    // Clearing the user is the sign-out. The providers must react to it by themselves, as nothing
    // here invalidates them.
    container->notifier(authControllerProvider).setData(std::nullopt);
    settle();
    EXPECT_EQ(shown(InboxFilter::unread), QStringList());
    // Zero and not nullopt: signed out, the count still has a value.
    EXPECT_EQ(count(), 0);
    settingsSub = container->listen(notificationSettingsProvider, [](const auto*, const auto&) {});
    settle();
    EXPECT_EQ(container->read(notificationSettingsProvider).value(), NotificationSettings::allOff());
    EXPECT_EQ(transport->count("GET", "/api/v1/notifications"), 0) << "nothing is asked while signed out";
}

TEST_F(InboxControllersTest, MarkReadShowsAtOnceAndReloadsTheReadList) {
    loadUnread();
    transport->on("PUT", "/api/v1/notifications/b", FakeReply::json(200, kDone));
    // Holding the reply keeps the write open, so the next checks see the state between the call
    // and the answer.
    transport->hold("PUT", "/api/v1/notifications/b");
    auto running = list(InboxFilter::unread).markRead(item("b"));
    // Nothing is awaited since the call, so markRead must have changed both the list and the count
    // (3 - 1 = 2) before returning.
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "c"}));
    EXPECT_EQ(count(), 2);
    // Must be set before the release: the reload that follows the successful write is answered
    // from this field, and its two ids are what the wait below looks for.
    readIds = {"b", "r"};
    transport->release("PUT", "/api/v1/notifications/b");
    test::waitFor(std::move(running));
    settleUntil([&] { return shown(InboxFilter::read).size() == 2; });

    // Already read, or on the read list: nothing happens.
    transport->clearRequests();
    // The two calls test separate conditions. "a" is on the unread list but flagged read, so the
    // flag stops it; "r" is not flagged, so being on the read list stops it.
    test::waitFor(list(InboxFilter::unread).markRead(item("a", true)));
    test::waitFor(list(InboxFilter::read).markRead(item("r")));
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "c"}));
    EXPECT_EQ(count(), 2);
}

TEST_F(InboxControllersTest, AFailedMarkTakesBackOnlyItsOwnChange) {
    loadUnread();
    transport->on("PUT", "/api/v1/notifications/a", FakeReply::json(200, kRefused));
    transport->on("PUT", "/api/v1/notifications/b", FakeReply::json(200, kDone));
    // Only "a" is held, so the later write for "b" finishes first and the failure arrives when the
    // list has already moved on.
    transport->hold("PUT", "/api/v1/notifications/a");
    auto failing = list(InboxFilter::unread).markRead(item("a"));
    test::waitFor(list(InboxFilter::unread).markRead(item("b")));
    EXPECT_EQ(shown(InboxFilter::unread), QStringList{"c"});
    EXPECT_EQ(count(), 1);

    transport->release("PUT", "/api/v1/notifications/a");
    // The reply has status 200, so the exception comes from "done": false in the body.
    EXPECT_THROW(test::waitFor(std::move(failing)), RequestException);
    // "a" is back where it stood; "b", read meanwhile, stays gone.
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "c"}));
    // One step back, 1 + 1 = 2. Restoring a snapshot taken before "a" was marked would give 3 and
    // bring "b" back as well.
    EXPECT_EQ(count(), 2);
}

TEST_F(InboxControllersTest, AFailedWriteAloneRestoresTheListExactly) {
    loadUnread();
    transport->on("PUT", "/api/v1/notifications/read-all", FakeReply::json(500, kRefused));
    transport->on("DELETE", "/api/v1/notifications/b", FakeReply::json(500, kRefused));

    auto all = list(InboxFilter::unread).readAll();
    // Checked before the future is waited on, so this is the optimistic state and not the result
    // of the failed reply.
    EXPECT_EQ(shown(InboxFilter::unread), QStringList());
    EXPECT_EQ(count(), 0);
    EXPECT_ANY_THROW(test::waitFor(std::move(all)));
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(count(), 3);

    // "b" stands in the middle, so the check after it also proves that the entry returns to its
    // old position and not to an end of the list.
    EXPECT_ANY_THROW(test::waitFor(list(InboxFilter::unread).remove(item("b"))));
    EXPECT_EQ(shown(InboxFilter::unread), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(count(), 3);
}

TEST_F(InboxControllersTest, DeletingFromTheReadListLeavesTheCount) {
    loadUnread();
    transport->on("DELETE", "/api/v1/notifications/r", FakeReply::json(200, kDone));
    test::waitFor(list(InboxFilter::read).remove(item("r", true)));
    // The script would still answer with "r", so the empty list comes from the local removal and
    // not from a reload.
    EXPECT_EQ(shown(InboxFilter::read), QStringList());
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(transport->count("DELETE", "/api/v1/notifications/r"), 1);
}

TEST_F(InboxControllersTest, CountAdjustsOnlyWithAValueAndNeverBelowZero) {
    transport->hold("GET", "/api/v1/notifications/unread-count");
    countSub = container->listen(unreadCountProvider, [](const auto*, const auto&) {});
    settle();
    // With no value to adjust, the change must be dropped and not saved for later; otherwise the
    // count would load as 3 + 4 = 7 below.
    container->notifier(unreadCountProvider).adjust(4);
    EXPECT_EQ(count(), std::nullopt);

    // Read-all before the unread list has loaded: the request goes, the count does not move.
    transport->on("PUT", "/api/v1/notifications/read-all", FakeReply::json(200, kDone));
    // Keeps the unread list loading while readAll runs, so there are no known entries to subtract
    // from the count.
    transport->hold("GET", "/api/v1/notifications");
    test::waitFor(list(InboxFilter::unread).readAll());
    EXPECT_EQ(transport->count("PUT", "/api/v1/notifications/read-all"), 1);
    transport->release("GET", "/api/v1/notifications");

    transport->release("GET", "/api/v1/notifications/unread-count");
    settleUntil([&] { return count().has_value(); });
    EXPECT_EQ(count(), 3);
    // 3 - 5 would be -2; the count stops at 0.
    container->notifier(unreadCountProvider).adjust(-5);
    EXPECT_EQ(count(), 0);

    // Back in the foreground the count is asked again.
    serviceCount = 7;
    container->notifier(appResumedProvider).fire();
    settleUntil([&] { return count() == 7; });
}

TEST_F(InboxControllersTest, SettingsSaveOptimisticallyAndDefaultUntilLoaded) {
    EXPECT_EQ(container->read(effectiveNotificationSettingsProvider), NotificationSettings::defaults());
    settingsSub = container->listen(notificationSettingsProvider, [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(notificationSettingsProvider).hasData(); });
    const NotificationSettings loaded = container->read(notificationSettingsProvider).value();
    EXPECT_FALSE(loaded->popupNotificationsEnabled);
    EXPECT_EQ(container->read(effectiveNotificationSettingsProvider), loaded);

    const NotificationSettings wanted({.popupNotificationsEnabled = true, .showUnreadItemsCount = true});
    transport->on("PUT", "/api/v1/settings/notifications", FakeReply::json(500, kRefused));
    auto saving = container->notifier(notificationSettingsProvider).save(wanted);
    // Read before the reply is awaited, so the wanted settings must already show while the save is
    // under way.
    EXPECT_EQ(container->read(notificationSettingsProvider).value(), wanted);
    EXPECT_ANY_THROW(test::waitFor(std::move(saving)));
    EXPECT_EQ(container->read(notificationSettingsProvider).value(), loaded);
    // Compares exact bytes, so key order matters too. All four switches are sent, including the
    // two that wanted leaves unset.
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/settings/notifications")[0].body,
              QByteArray(R"({"email_notifications_enabled":false,"popup_notifications_enabled":true,)"
                         R"("show_unread_items_count":true,"daily_digest_enabled":false})"));

    // Replaces the failing reply for the same path. The answer leaves out the popup switch that
    // wanted turns on, so the expected result differs from what was saved.
    transport->on("PUT", "/api/v1/settings/notifications",
                  FakeReply::json(200, R"({"done": true, "body": {"show_unread_items_count": true}})"));
    test::waitFor(container->notifier(notificationSettingsProvider).save(wanted));
    EXPECT_EQ(container->read(notificationSettingsProvider).value(),
              NotificationSettings({.showUnreadItemsCount = true}))
        << "the service's stored state wins";
}

// The realtime events reach the stream through streams the test feeds.
class InboxIncomingTest : public InboxControllersTest {
protected:
    // The base constructor has already scripted the transport. The new container is built over
    // that same transport, so those replies keep working.
    InboxIncomingTest() {
        // A fresh scope whose socket streams are the test's.
        Container::Options options = test::scriptedScope(transport, {.cache = cache});
        options.overrides.push_back(authControllerProvider.overrideWith(
            [user = authUser, builds = authBuilds] { return std::make_unique<test::ScriptedAuth>(user, builds); }));
        options.overrides.push_back(teamDataResetProvider.overrideWithValue(&reset));
        // Creates one stream per event on first use and returns the same one afterwards, so the
        // code under test and send() share it.
        options.overrides.push_back(socketEventProvider.overrideWith([this](Ref, SocketEvent event) {
            auto& stream = streams[int(event)];
            if (!stream) stream = std::make_shared<SocketEventStream>();
            return stream;
        }));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/api/v1/teams/invites", FakeReply::json(200, R"({"done": true, "body": []})"));
        transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": []})"));
    }

    void send(SocketEvent event, const QByteArray& json) {
        // The event's provider must have been read before, as that is what fills the map; for an
        // unknown event the entry would be a null pointer.
        streams[int(event)]->add(OrderedJson::parse(json.toStdString()));
    }

    std::map<int, std::shared_ptr<SocketEventStream>> streams;
    QList<IncomingNotification> received;
};

TEST_F(InboxIncomingTest, ArrivalsReloadTheCountAndReachListenersLater) {
    loadUnread();
    auto stream = container->read(incomingNotificationsProvider);
    auto listening = IncomingNotificationStream::listen(stream, [&](const IncomingNotification& n) { received << n; });

    // Both answers change before the event is sent, because the reloads it sets off are answered
    // from these fields.
    serviceCount = 4;
    unreadIds = {"new", "a", "b", "c"};
    // The parameters arrive in two forms: message_params is JSON inside a string and must be
    // decoded, while params is a plain object. The empty task_id does not count as a value, so the
    // expected task id "k1" comes from params.
    send(SocketEvent::notificationsUpdate, R"({"message": "Hi", "message_key": "taskAssigned",
        "message_params": "{\"task\": \"Fix\"}", "team": "Demo", "team_id": "t2", "project_id": "p1",
        "task_id": "", "params": {"task": "k1"}, "comment_id": "c1"})");
    EXPECT_TRUE(received.isEmpty()) << "delivered after the handler returned";
    settleUntil([&] { return !received.isEmpty() && count() == 4 && shown(InboxFilter::unread).size() == 4; });
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], (IncomingNotification{
                               .message = "Hi",
                               .messageKey = "taskAssigned",
                               .messageParams = JsonMap{{"task", "Fix"}},
                               .target = {.commentId = "c1", .projectId = "p1", .taskId = "k1", .teamId = "t2"},
                               .team = "Demo"}));

    // No usable message: the reloads still happen, nothing is delivered.
    serviceCount = 5;
    send(SocketEvent::notificationsUpdate, R"({"message": ""})");
    // A bare string instead of an object must be tolerated as well.
    send(SocketEvent::teamInvitation, R"("just text")");
    settleUntil([&] { return count() == 5; });
    // Gives a wrongly queued delivery time to arrive before the size is checked.
    settle();
    EXPECT_EQ(received.size(), 1);

    // Somebody else's removal is ignored altogether; the user's own (or an unnamed one) is not.
    serviceCount = 6;
    send(SocketEvent::teamMemberRemoved, R"({"removedUserId": "someone", "message": "Gone"})");
    settle();
    // The service would now answer 6, so a count still at 5 shows that no reload took place.
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(received.size(), 1);
    send(SocketEvent::teamMemberRemoved, R"({"removedUserId": "u1", "message": "You were removed"})");
    send(SocketEvent::teamMemberRemoved, R"({"message": "Removed"})");
    settleUntil([&] { return received.size() == 3 && count() == 6; });
    EXPECT_EQ(received[1].message, "You were removed");
}

TEST_F(InboxIncomingTest, ANewSocketMakesANewStream) {
    auto first = container->read(incomingNotificationsProvider);
    // Keeps the provider watched, so it is rebuilt when the socket stream it depends on changes.
    keep = container->listen(incomingNotificationsProvider, [](const auto*, const auto&) {});
    container->invalidate(*socketEventProvider(SocketEvent::notificationsUpdate));
    // Without this the override would hand out the old stream again; it has to happen before
    // settle lets the rebuild run.
    streams.erase(int(SocketEvent::notificationsUpdate));
    settle();
    auto second = container->read(incomingNotificationsProvider);
    EXPECT_NE(first, second);
    // The test's own pointer keeps the replaced stream alive, so its closing can still be checked.
    EXPECT_TRUE(first->closed());
    EXPECT_FALSE(second->closed());
}

}  // namespace
}  // namespace tallowen
