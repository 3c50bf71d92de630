#pragma once
// A signed-in frame over a scripted service with notifications, invitations and two teams, for the
// notifications panel and the native alerts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_notice.h"
#include "desktop/app/feature_links.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/shell/desk_shell.h"
#include "features/auth/application/auth_controller.h"
#include "host/window_channel.h"
#include "tests/desktop/navigation/desk_users.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

class NotifScriptedAuth : public AuthController {
public:
    explicit NotifScriptedAuth(AuthUser user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return std::optional<AuthUser>(user_); }

private:
    AuthUser user_;
};

// The host's end of the channel as a recorder: every call the library sends, answered "not implemented";
// the library's handler is kept so the test can call it as the host would.
class RecordingHost : public ChannelEndpoint {
public:
    QString name() const override { return QString::fromLatin1(kWindowChannelName); }
    void invokeMethod(const QString& method, const QVariant& argument, ChannelResult onReply) override {
        calls.push_back({method, argument});
        if (onReply) onReply(ChannelReply::notImplemented());
    }
    void setMethodCallHandler(ChannelHandler handler) override { this->handler = std::move(handler); }
    void call(const QString& method, const QVariant& argument = {}) {
        if (handler) handler(method, argument, [](ChannelReply) {});
    }
    QList<QVariant> argumentsOf(const QString& method) const {
        QList<QVariant> out;
        for (const auto& [m, a] : calls)
            if (m == method) out << a;
        return out;
    }

    std::vector<std::pair<QString, QVariant>> calls;
    ChannelHandler handler;
};

inline QByteArray notificationsJson(bool read) {
    if (read) return R"({"done": true, "body": [{"id": "r1", "message": "Old news", "read": true, "project": "Apollo"}]})";
    return R"({"done": true, "body": [
        {"id": "n1", "message": "<b>Ben</b> has assigned you to <b>Fix</b>", "team": "Demo", "team_id": "t1",
         "project": "Apollo", "color": "#6366f1", "project_id": "p1", "task_id": "k1", "comment_id": "c1",
         "created_at": "2026-01-15T08:00:00Z", "notification_type_key": "TASK_ASSIGNED"},
        {"id": "n2", "message": "A client asked", "team": "Demo", "team_id": "t1",
         "notification_type_key": "CLIENT_PORTAL_REQUEST_CREATED", "url": "/tallowen/client-portal/requests/q1"},
        {"id": "n3", "message": "Nowhere to go", "team": "Demo", "task_id": "k9"},
        {"id": "n4", "message": "Over in Research", "team": "Research", "team_id": "t2", "project_id": "p2"},
        {"id": "n5", "message": "Version 2.4", "team": "Demo", "release_id": "rel1"}]})";
}

class NotificationsFrameTest : public ::testing::Test {
protected:
    void start(AuthUser user = ownerUser(), std::vector<Override> extra = {}) {
        user = user.copyWith([](AuthUserFields& f) { f.teamId = QStringLiteral("t1"); });
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", "/api/v1/notifications", [](const HttpRequest& request) {
            return FakeReply::json(200, notificationsJson(request.url.query().contains("filter=Read")));
        });
        transport->on("GET", "/api/v1/notifications/unread-count",
                      [this](const HttpRequest&) { return FakeReply::json(200, R"({"done": true, "body": )" + QByteArray::number(unread) + "}"); });
        transport->on("GET", "/api/v1/settings/notifications", [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": {"popup_notifications_enabled": )" +
                                            QByteArray(popups ? "true" : "false") +
                                            R"(, "show_unread_items_count": )" + QByteArray(showCount ? "true" : "false") + "}}");
        });
        transport->on("GET", "/api/v1/teams/invites", [this](const HttpRequest&) {
            return FakeReply::json(200, accepted ? R"({"done": true, "body": []})"
                                                 : R"({"done": true, "body": [{"id": "i1", "team_id": "t3",
                                                       "team_member_id": "tm3", "team_name": "Open Source Crew"}]})");
        });
        transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "t1", "name": "Demo", "active": true}, {"id": "t2", "name": "Research", "active": false}]})"));
        transport->on("PUT", "/api/v1/teams", [this](const HttpRequest&) {
            accepted = true;
            return FakeReply::json(200, R"({"done": true, "body": {}})");
        });
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(
            authControllerProvider.overrideWith([user] { return std::make_unique<NotifScriptedAuth>(user); }));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // The Home page, where a signed-in user lands, keeps its layout in the preferences.
        options.overrides.push_back(
            sharedPreferencesProvider.overrideWithValue(Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")))));
        for (auto& o : extra) options.overrides.push_back(std::move(o));
        addFeatureLinks(options.overrides);
        container = std::make_unique<Container>(std::move(options));
        root = std::make_unique<QWidget>();
        theme = new TlTheme(root.get());
        theme->setReduceMotion(true);
        view = new DeskRouterView(*container, container->read(deskRouterProvider));
        notices = new TlNoticeHost(view);
        auto* layout = new QVBoxLayout(root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(notices);
        root->resize(1280, 800);
        root->show();
        container->notifier(splashIntroDoneProvider).finish();
        container->read(deskRouterProvider)->start();
        settleUntil([&] { return shell() != nullptr; });
        go("/home/overview");
    }
    void TearDown() override {
        root.reset();
        container.reset();
    }
    void settle(int turns = 10) {
        for (int i = 0; i < turns; ++i) {
            container->flush();
            test::runTurns(2);
        }
    }
    template <class Pred>
    void settleUntil(Pred done) {
        ASSERT_TRUE(test::waitUntil([&] {
            settle(1);
            return bool(done());
        }, 5000));
    }
    void go(const QString& location) {
        router().go(location);
        settle();
    }
    DeskRouter& router() { return *container->read(deskRouterProvider); }
    DeskShell* shell() { return static_cast<DeskShell*>(view->frame()); }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 0), QTimeZone::utc())};
    int unread = 5;
    bool popups = true;
    bool showCount = true;
    bool accepted = false;
    QTemporaryDir preferencesDir;  // outlives the scope that writes into it
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> root;
    TlTheme* theme = nullptr;
    DeskRouterView* view = nullptr;
    TlNoticeHost* notices = nullptr;
};

}  // namespace tallowen::test
