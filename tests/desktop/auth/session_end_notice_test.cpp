// The notice that the session ended: shown when the service forgets a signed-in session, once however many
// refused requests report it, and again after the next sign-in; never for a user who is signed out already.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QTest>
#include <chrono>

#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "desktop/app/session_end_notice.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

class SessionEndAuth : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("u1@demo.tallowen.test")});
    }
};

class SessionEndNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Options options;
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<SessionEndAuth>(); }));
        container = std::make_unique<Container>(std::move(options));
        authSub = container->listen(authControllerProvider, [](const auto*, const auto&) {});
        root = std::make_unique<QWidget>();
        new TlTheme(root.get());
        host = new TlNoticeHost(new QWidget, root.get());
        notice = std::make_unique<SessionEndNotice>(*container, root.get());
        settle();
    }
    void TearDown() override {
        notice.reset();
        root.reset();
        authSub = Subscription();
        container.reset();
    }
    void settle() {
        for (int i = 0; i < 8; ++i) {
            container->flush();
            QCoreApplication::processEvents();
        }
    }
    void expire() {
        container->notifier(sessionExpiredSignalProvider).fire();
        settle();
    }
    AuthController& auth() { return container->notifier(authControllerProvider); }

    std::unique_ptr<Container> container;
    Subscription authSub;
    std::unique_ptr<QWidget> root;
    TlNoticeHost* host = nullptr;
    std::unique_ptr<SessionEndNotice> notice;
};

TEST_F(SessionEndNoticeTest, SaysOncePerSessionThatItEnded) {
    ASSERT_TRUE(container->read(authControllerProvider).hasData());
    EXPECT_FALSE(host->hasNotice());
    expire();
    ASSERT_TRUE(host->hasNotice());
    EXPECT_EQ(host->noticeText(), tlCatalogue(host).errorSessionExpired());
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);

    // More refused requests of the same session: nothing new.
    host->dismiss();
    settle();
    expire();
    EXPECT_FALSE(host->hasNotice() && !host->isLeaving());

    // Signed out, then in again: the next end is told again; a signed-out user hears nothing.
    auth().setData(std::nullopt);
    settle();
    expire();
    EXPECT_FALSE(host->hasNotice() && !host->isLeaving());
    auth().setData(AuthUser({.id = QStringLiteral("u1")}));
    settle();
    expire();
    ASSERT_TRUE(host->hasNotice());
    EXPECT_FALSE(host->isLeaving());
    EXPECT_EQ(host->noticeText(), tlCatalogue(host).errorSessionExpired());
}

// The start-up's check: it finds the session this computer kept unknown (the service forgot it while the
// client was away) and fires the signal while nobody is known yet. That is told too.
class CheckingAuth : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_return std::nullopt;
    }
};

TEST(SessionEndNoticeAtStartTest, AKeptSessionTheServiceForgotIsTold) {
    Container::Options options;
    options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<CheckingAuth>(); }));
    Container container(std::move(options));
    const Subscription auth = container.listen(authControllerProvider, [](const auto*, const auto&) {});
    QWidget root;
    new TlTheme(&root);
    auto* host = new TlNoticeHost(new QWidget, &root);
    SessionEndNotice notice(container, &root);
    ASSERT_TRUE(container.read(authControllerProvider).isLoading());
    container.notifier(sessionExpiredSignalProvider).fire();
    container.flush();
    ASSERT_TRUE(host->hasNotice());
    EXPECT_EQ(host->noticeText(), tlCatalogue(host).errorSessionExpired());
    ASSERT_TRUE(test::waitUntil([&] { return container.read(authControllerProvider).hasData(); }, 5000));
}

}  // namespace
}  // namespace tallowen
