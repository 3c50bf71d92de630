// The native alerts through a recording host: the launcher badge follows the unread count and its setting,
// the tray timer is pushed every second of the fake clock and removed with the last timer, a desktop
// notification is posted only while the window is not active, and clicks, links and menu choices open the
// right place.
#include <QJsonDocument>
#include <QJsonObject>

#include "core/json/json_writer.h"
#include "core/realtime/socket_providers.h"
#include "desktop/shell/desk_native_alerts.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/shell/desk_window.h"
#include "features/inbox/application/notifications_controller.h"
#include "tests/desktop/shell/desk_notifications_fixture.h"

namespace tallowen {
namespace {

// The running timers the test sets.
const StateProvider<QList<DeskRunningTimer>> testTimersProvider([](Ref) { return QList<DeskRunningTimer>(); },
                                                                ProviderOptions{true, "testTimersProvider"});

class NativeAlertsTest : public test::NotificationsFrameTest {
protected:
    void SetUp() override { DeskWindow::attach(&host); }
    void TearDown() override {
        test::NotificationsFrameTest::TearDown();
        DeskWindow::attach(nullptr);
    }
    void startAlerts(std::vector<Override> extra = {}) {
        extra.push_back(deskRunningTimersProvider.overrideWith([](Ref ref) { return ref.watch(testTimersProvider); }));
        extra.push_back(deskOpenersProvider.overrideWith([this](Ref) {
            DeskOpeners openers;
            openers.stopTimer = [this](QWidget*, Container&, QString taskId) { stopped << taskId; };
            return openers;
        }));
        // The socket's notification events come from the test.
        extra.push_back(socketEventProvider.overrideWith([this](Ref, SocketEvent event) {
            auto& stream = streams[int(event)];
            if (!stream) stream = std::make_shared<SocketEventStream>();
            return stream;
        }));
        start(test::ownerUser(), std::move(extra));
        alerts()->setWindowActive([this] { return windowActive; });
        settle();
    }
    DeskNativeAlerts* alerts() { return shell()->nativeAlerts(); }
    QVariant lastOf(const QString& method) {
        const QList<QVariant> all = host.argumentsOf(method);
        return all.isEmpty() ? QVariant(QStringLiteral("<none>")) : all.last();
    }
    void timers(QList<DeskRunningTimer> list) {
        container->notifier(testTimersProvider).set(std::move(list));
        settle();
    }

    test::RecordingHost host;
    std::map<int, std::shared_ptr<SocketEventStream>> streams;
    QStringList stopped;
    bool windowActive = false;
    Subscription keep;
};

TEST_F(NativeAlertsTest, BadgeFollowsTheCountAndItsSetting) {
    unread = 120;
    startAlerts();
    settleUntil([&] { return lastOf("setBadge") == QVariant(QStringLiteral("99+")); });

    showCount = false;
    container->invalidate(notificationSettingsProvider);
    settleUntil([&] { return !lastOf("setBadge").isValid(); });
}

TEST_F(NativeAlertsTest, TrayTimerTicksEverySecondAndGoesWithTheLastTimer) {
    startAlerts();
    const QDateTime now = clock.now();
    timers({{"k1", "Fix the login", QStringLiteral("p1"), "Apollo", now.addSecs(-65)},
            {"k2", "Second", std::nullopt, "Other", now.addSecs(-5)}});
    QVariantMap tray = lastOf("setMenuBarTimer").toMap();
    EXPECT_EQ(tray.value("clock"), "00:01:05");
    EXPECT_EQ(tray.value("task"), "Fix the login");
    EXPECT_EQ(tray.value("stop"), "Stop timer");
    EXPECT_EQ(tray.value("open"), "Open Tallowen");
    clock.advance(1000);
    EXPECT_EQ(lastOf("setMenuBarTimer").toMap().value("clock"), "00:01:06");
    clock.advance(2000);
    EXPECT_EQ(lastOf("setMenuBarTimer").toMap().value("clock"), "00:01:08");

    // The tray's choices act on the first timer.
    host.call("menuBarOpen");
    settle();
    EXPECT_EQ(router().location(), "/projects/p1/tasks/k1");
    host.call("menuBarStop");
    settle();
    EXPECT_EQ(stopped, QStringList{"k1"});

    timers({});
    EXPECT_FALSE(lastOf("setMenuBarTimer").isValid()) << "no timer: the status item goes";
    const size_t calls = host.argumentsOf("setMenuBarTimer").size();
    clock.advance(5000);
    EXPECT_EQ(host.argumentsOf("setMenuBarTimer").size(), calls) << "the ticker stopped";
}

TEST_F(NativeAlertsTest, ADesktopNotificationOnlyWhileTheWindowIsNotActive) {
    startAlerts();
    keep = container->listen(notificationSettingsProvider, [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(notificationSettingsProvider).hasData(); });
    const auto arrive = [&](const char* json) {
        streams[int(SocketEvent::notificationsUpdate)]->add(OrderedJson::parse(json));
        settle();
    };
    windowActive = true;
    arrive(R"({"message": "Hello", "team": "Demo"})");
    EXPECT_TRUE(host.argumentsOf("notify").isEmpty()) << "the in-window banner serves an active window";

    windowActive = false;
    arrive(R"({"message": "x", "message_key": "taskAssigned", "message_params": {"reporter": "Ann & Bo", "task": "a < b"},
               "team": "Research", "team_id": "t2", "project_id": "p2", "task_id": "k2", "comment_id": "c2"})");
    ASSERT_EQ(host.argumentsOf("notify").size(), 1);
    const QVariantMap posted = host.argumentsOf("notify").first().toMap();
    EXPECT_EQ(posted.value("title"), "Research");
    EXPECT_EQ(posted.value("body"), "Ann & Bo has assigned you to a < b") << "tags stripped, entities decoded";
    const QJsonObject payload = QJsonDocument::fromJson(posted.value("payload").toString().toUtf8()).object();
    EXPECT_EQ(payload.value("task_id").toString(), "k2");
    EXPECT_EQ(payload.value("comment_id").toString(), "c2") << "the comment travels with the click";

    arrive(R"({"message": "No team"})");
    EXPECT_EQ(host.argumentsOf("notify").last().toMap().value("title"), "Tallowen");

    popups = false;
    container->invalidate(notificationSettingsProvider);
    settleUntil([&] { return !container->read(effectiveNotificationSettingsProvider)->popupNotificationsEnabled; });
    arrive(R"({"message": "Quiet"})");
    EXPECT_EQ(host.argumentsOf("notify").size(), 2);
}

TEST_F(NativeAlertsTest, ClicksAndLinksOpenTheirPlaces) {
    startAlerts();
    host.call("notificationTapped", QStringLiteral(R"({"team_id": "t1", "project_id": "p1", "task_id": "k1",
        "comment_id": "c7", "params": {"doc": null}})"));
    settleUntil([&] { return router().location() == "/projects/p1/tasks/k1?comment=c7"; });

    host.call("notificationTapped", QStringLiteral("not json"));
    host.call("notificationTapped", QStringLiteral("[1]"));
    host.call("openLink", QStringLiteral("https://example.test/unrelated"));
    settle();
    EXPECT_EQ(router().location(), "/projects/p1/tasks/k1?comment=c7");

    host.call("openLink", QStringLiteral("tallowen://projects/p3"));
    settleUntil([&] { return router().location().startsWith("/projects/p3"); });
}

TEST_F(NativeAlertsTest, LeavingTheFrameRemovesBadgeAndTrayTimer) {
    startAlerts();
    timers({{"k1", "Fix", std::nullopt, "Apollo", clock.now()}});
    host.calls.clear();
    root.reset();
    EXPECT_FALSE(lastOf("setMenuBarTimer").isValid());
    EXPECT_FALSE(lastOf("setBadge").isValid());
}

}  // namespace
}  // namespace tallowen
