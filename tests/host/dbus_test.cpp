// Notifications and the launcher badge over D-Bus, each test on a bus of its own with a stand-in
// notification service.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QTest>
#include <memory>

#include "host/app_delegate.h"
#include "host/launcher_badge.h"
#include "host/main_window.h"
#include "host/notification_bridge.h"
#include "tests/host/fake_notifications.h"
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::callAndWait;
using test::CallRecorder;
using test::FakeNotifications;

// A MainWindow and a LauncherBadge run against a private bus: requests enter through the window's
// library channel, and the outcome is read from a fake notification service or a signal recorder.
// Clicks travel back as ActionInvoked signals and must reach the library as notificationTapped
// calls carrying the payload. Host and service use separate connections, so tests wait for the bus
// instead of looking at once. The service takes its name only in serveNotifications, which a test
// calls before it expects a post. The label parsing at the end needs no bus.
QVariantMap notification(const QString& id, const QString& payload) {
    QVariantMap map{{QStringLiteral("title"), QStringLiteral("Design team")},
                    {QStringLiteral("body"), QStringLiteral("Anna mentioned you")},
                    {QStringLiteral("payload"), payload}};
    // Without an id the key is left out entirely, rather than sent as empty text.
    if (!id.isEmpty()) map.insert(QStringLiteral("id"), id);
    return map;
}

class DBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp with badge, window and library still null. GoogleTest then
        // does not run the test body, so nothing dereferences them.
        if (!bus.isUp())
            GTEST_SKIP() << "no D-Bus bus of the test's own (dbus-daemon): " << bus.error().toStdString();
        hostBus = bus.connect(QStringLiteral("host"));
        serviceBus = bus.connect(QStringLiteral("service"));
        if (!hostBus.isConnected() || !serviceBus.isConnected())
            GTEST_SKIP() << "cannot connect to the test's bus";
        badge = std::make_unique<LauncherBadge>(hostBus, QStringLiteral("tallowen.desktop"));
        window = std::make_unique<MainWindow>(&delegate, badge.get(), nullptr, hostBus);
        library = std::make_unique<CallRecorder>(*window->libraryChannel());
    }

    // A failed ASSERT leaves only this helper, not the calling test, so a name that is taken also
    // shows up as later failures in the test.
    void serveNotifications() { ASSERT_TRUE(service.serve(serviceBus)) << "the notification name is taken"; }

    // Expects success without a value for whatever argument is passed, even one that leads to no
    // notification. Whether something was posted can therefore be learned only from the service.
    void notify(const QVariant& argument) {
        const auto reply = callAndWait(*window->libraryChannel(), QStringLiteral("notify"), argument);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->isSuccess());
        EXPECT_FALSE(reply->value.isValid());
    }

    // Counts all posts since the start of the test and is content with more than asked for. A test
    // that needs an exact number drains the events and compares the size itself.
    bool waitForPosted(qsizetype count) {
        return test::waitUntil([&] { return service.posted.size() >= count; }, 5000);
    }

    // Built anew from the recorder on each call, leaving out other calls the window makes to the
    // library. The order is that of arrival.
    QStringList taps() const {
        QStringList payloads;
        for (const auto& [method, argument] : library->calls) {
            if (method == QLatin1String("notificationTapped")) payloads.append(argument.toString());
        }
        return payloads;
    }

    test::PrivateBus bus;  // first: it outlives every connection below
    // QDBusConnection has no default constructor, so both start as placeholders that SetUp
    // replaces.
    QDBusConnection hostBus{QString()};
    QDBusConnection serviceBus{QString()};
    FakeNotifications service;
    AppDelegate delegate;
    // Members are destroyed in reverse order: the recorder, then the window, then the badge and
    // the delegate, whose raw pointers the window was given. Keep both declared before the window.
    std::unique_ptr<LauncherBadge> badge;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CallRecorder> library;
};

TEST_F(DBusTest, NotifyPostsAndAClickReachesTheLibraryAsNotificationTapped) {
    serveNotifications();
    notify(notification(QStringLiteral("n1"), QStringLiteral(R"({"task_id":"t1"})")));
    ASSERT_TRUE(waitForPosted(1));
    const FakeNotifications::Posted& posted = service.posted.front();
    EXPECT_EQ(posted.appName, QStringLiteral("Tallowen"));
    EXPECT_EQ(posted.summary, QStringLiteral("Design team"));
    EXPECT_EQ(posted.body, QStringLiteral("Anna mentioned you"));
    // In the notification protocol a replaces id of 0 asks for a new notification.
    EXPECT_EQ(posted.replacesId, 0u);
    // Actions are a flat list of keys and labels in turn, so index 0 is the first key. The key
    // "default" stands for a click on the notification itself.
    EXPECT_EQ(posted.actions.value(0), QStringLiteral("default"));
    EXPECT_EQ(posted.hints.value(QStringLiteral("desktop-entry")), QStringLiteral("tallowen"));
    // Posting alone must not show the window; otherwise the visibility check after the click would
    // prove nothing.
    EXPECT_FALSE(window->isVisible());

    emit service.ActionInvoked(posted.id, QStringLiteral("default"));
    ASSERT_TRUE(test::waitUntil([&] { return !taps().isEmpty(); }, 5000));
    EXPECT_EQ(taps(), QStringList{QStringLiteral(R"({"task_id":"t1"})")});
    EXPECT_TRUE(window->isVisible()) << "a click brings the window up";
}

TEST_F(DBusTest, TheBodyIsEscapedOnlyForServicesThatReadMarkup) {
    serveNotifications();
    QVariantMap map = notification(QString(), QString());
    map.insert(QStringLiteral("body"), QStringLiteral("a < b & <b>c</b>"));
    notify(map);
    ASSERT_TRUE(waitForPosted(1));
    EXPECT_EQ(service.posted[0].body, QStringLiteral("a < b & <b>c</b>"));

    // Added between two posts of the same map, so the second body comes out escaped only if the
    // host goes by the capabilities of the moment and not by those it met at the first post.
    service.capabilities.append(QStringLiteral("body-markup"));
    notify(map);
    ASSERT_TRUE(waitForPosted(2));
    EXPECT_EQ(service.posted[1].body, QStringLiteral("a &lt; b &amp; &lt;b&gt;c&lt;/b&gt;"));
}

TEST_F(DBusTest, TheSameIdentifierReplacesAndMissingOnesAreNew) {
    serveNotifications();
    notify(notification(QString(), QStringLiteral("a")));
    notify(notification(QString(), QStringLiteral("b")));
    notify(notification(QStringLiteral("same"), QStringLiteral("c")));
    ASSERT_TRUE(waitForPosted(3));
    notify(notification(QStringLiteral("same"), QStringLiteral("d")));
    // The fake service lists a replacement as a further entry, so "d" is the fourth post, and its
    // replaces id has to be the id the service gave to "c".
    ASSERT_TRUE(waitForPosted(4));
    EXPECT_EQ(service.posted[0].replacesId, 0u);
    EXPECT_EQ(service.posted[1].replacesId, 0u);
    EXPECT_NE(service.posted[0].id, service.posted[1].id);
    EXPECT_EQ(service.posted[3].replacesId, service.posted[2].id);

    // The replacement carries the new payload.
    emit service.ActionInvoked(service.posted[3].id, QStringLiteral("default"));
    ASSERT_TRUE(test::waitUntil([&] { return !taps().isEmpty(); }, 5000));
    EXPECT_EQ(taps(), QStringList{QStringLiteral("d")});
}

TEST_F(DBusTest, NothingIsPostedWithoutAServiceOrWithAWrongArgument) {
    notify(notification(QStringLiteral("lost"), QStringLiteral("x")));  // nobody serves the name yet
    // Lets the first request finish while nobody owns the name. Otherwise it could still find the
    // service that starts next and be posted after all.
    test::drainEvents();
    serveNotifications();
    // Three wrong shapes follow: a list instead of a map, a map whose body is a number, and bare
    // text.
    notify(QVariantList{QStringLiteral("id"), QStringLiteral("n")});
    notify(QVariantMap{{QStringLiteral("title"), QStringLiteral("t")}, {QStringLiteral("body"), 3}});
    notify(QStringLiteral("text"));
    // A valid request comes last as a marker. The channel keeps the order, so once this one is
    // posted the wrong ones before it have reached the window.
    notify(notification(QStringLiteral("kept"), QStringLiteral("y")));
    ASSERT_TRUE(waitForPosted(1));
    test::drainEvents();
    ASSERT_EQ(service.posted.size(), 1);
    EXPECT_EQ(service.posted[0].summary, QStringLiteral("Design team"));
}

TEST_F(DBusTest, ClicksFromOthersOrOnForeignNotificationsAreIgnored) {
    serveNotifications();
    notify(notification(QStringLiteral("one"), QStringLiteral("one")));
    notify(notification(QStringLiteral("two"), QStringLiteral("two")));
    ASSERT_TRUE(waitForPosted(2));

    // Someone else on the bus claims a click on the first one.
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    QDBusMessage fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
    // Path, interface, member, id and action all match a real click, so the sender is the only
    // thing that can give this signal away.
    fake << service.posted[0].id << QStringLiteral("default");
    ASSERT_TRUE(intruder.send(fake));
    // A round trip to the bus from the same connection: the bus has routed the signal before it answers.
    intruder.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));

    emit service.ActionInvoked(4242, QStringLiteral("default"));                 // not ours
    emit service.ActionInvoked(service.posted[0].id, QStringLiteral("snooze"));  // not the default action
    // The one genuine click goes last. Signals from one connection arrive in order, so when its
    // tap is in, the two before it have been handled, and a tap from them would stand in the list.
    emit service.ActionInvoked(service.posted[1].id, QStringLiteral("default"));
    ASSERT_TRUE(test::waitUntil([&] { return !taps().isEmpty(); }, 5000));
    test::drainEvents();
    EXPECT_EQ(taps(), QStringList{QStringLiteral("two")});
}

TEST_F(DBusTest, TheBadgeIsSentAsALauncherEntryUpdate) {
    QDBusConnection listener = bus.connect(QStringLiteral("listener"));
    test::MessageRecorder updates;
    // No service name is given, so the signal is matched by path, interface and member alone.
    ASSERT_TRUE(listener.connect(QString(), QString::fromLatin1(LauncherBadge::kPath),
                                 QString::fromLatin1(LauncherBadge::kInterface), QStringLiteral("Update"),
                                 &updates, SLOT(record(QDBusMessage))));

    const struct {
        // Null and a value that is not text both hide the badge with count 0, while "99+" goes out
        // as 100.
        QVariant argument;
        qlonglong count;
        bool visible;
    } cases[] = {
        {QStringLiteral("3"), 3, true},
        {QVariant(), 0, false},
        {QStringLiteral("99+"), 100, true},
        {QVariantMap{}, 0, false},
    };
    for (const auto& c : cases) {
        // Waiting for one message more than before keeps last() from returning the update of the
        // previous case.
        const qsizetype before = updates.messages.size();
        ASSERT_TRUE(callAndWait(*window->libraryChannel(), QStringLiteral("setBadge"), c.argument));
        ASSERT_TRUE(test::waitUntil([&] { return updates.messages.size() > before; }, 5000));
        const QDBusMessage& update = updates.messages.last();
        ASSERT_EQ(update.arguments().size(), 2);
        EXPECT_EQ(update.arguments()[0].toString(), QStringLiteral("application://tallowen.desktop"));
        // A map nested in a D-Bus message arrives as a QDBusArgument, which toMap() would not
        // unpack.
        const QVariantMap properties = qdbus_cast<QVariantMap>(update.arguments()[1]);
        EXPECT_EQ(properties.value(QStringLiteral("count")).toLongLong(), c.count);
        EXPECT_EQ(properties.value(QStringLiteral("count-visible")).toBool(), c.visible);
    }
}

TEST(LauncherBadgeCount, LabelsBecomeCounts) {
    const struct {
        std::optional<QString> label;
        // Empty when the label gives no usable number. "99+" counts as 100, but a lone plus, a
        // negative number and other words give nothing, and neither does 12345678901, although it
        // would fit into a qint64.
        std::optional<qint64> count;
    } cases[] = {
        {QStringLiteral("3"), 3},
        {QStringLiteral("99"), 99},
        {QStringLiteral("99+"), 100},
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("new"), std::nullopt},
        {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("-2"), std::nullopt},
        {QStringLiteral("12345678901"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LauncherBadge::countOf(c.label), c.count) << c.label.value_or("none").toStdString();
}

}  // namespace
}  // namespace tallowen
