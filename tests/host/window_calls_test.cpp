// The host's side of the window channel: the calls the library sends, the argument rules and the links.
#include "host/window_calls.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "host/app_delegate.h"
#include "host/launcher_badge.h"
#include "host/main_window.h"
#include "host/menu_bar_timer.h"
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::callAndWait;
using test::CallRecorder;

// No connection is registered under this name, so Qt returns a disconnected one and the tests stay
// off the desktop's real bus.
QDBusConnection noBus() {
    return QDBusConnection(QStringLiteral("tallowen-test-no-bus"));
}

// The window gets plain pointers to the delegate, badge and settings. It is declared last so that
// it is destroyed first, while they still exist.
class WindowCalls : public ::testing::Test {
protected:
    void SetUp() override { openWindow(); }

    // The new window is built before the assignment releases an old one, so a test that reopens
    // calls window.reset() first; otherwise two windows would briefly share the delegate.
    void openWindow() { window = std::make_unique<MainWindow>(&delegate, &badge, &settings, noBus()); }

    ChannelEndpoint& library() { return *window->libraryChannel(); }

    // A time-out records a failure and yields an error reply, so a caller can read the result
    // without checking for an empty optional.
    ChannelReply call(const QString& method, const QVariant& argument = {}) {
        const std::optional<ChannelReply> reply = callAndWait(library(), method, argument);
        EXPECT_TRUE(reply) << "no reply to " << method.toStdString();
        return reply.value_or(ChannelReply::error(QStringLiteral("timeout")));
    }

    QTemporaryDir dir;
    // `dir` must come before `settings`: its path is needed here, and the folder has to outlast
    // the settings object that writes into it.
    QSettings settings{dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat};
    AppDelegate delegate;
    LauncherBadge badge{noBus(), QStringLiteral("tallowen.desktop")};
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowCalls, SetBadgeShowsATextAndClearsForAnythingElse) {
    // Only a non-empty text sets a badge. The number 7 is not converted to "7", and a list holding
    // "3" is not unpacked.
    const QVariant clearing[] = {QVariant(), QVariantMap{}, 7, QString(), QVariantList{QStringLiteral("3")}};
    for (const QVariant& argument : clearing) {
        // The badge is set again before each clearing value; on an already empty label every later
        // round would pass without proving anything.
        ChannelReply reply = call(QStringLiteral("setBadge"), QStringLiteral("3"));
        EXPECT_TRUE(reply.isSuccess());
        EXPECT_FALSE(reply.value.isValid());
        EXPECT_EQ(badge.label(), QStringLiteral("3"));

        reply = call(QStringLiteral("setBadge"), argument);
        EXPECT_TRUE(reply.isSuccess());
        EXPECT_EQ(badge.label(), std::nullopt) << argument.typeName();
    }
}

TEST_F(WindowCalls, LinksBeforeTheWindowWaitForTakePendingLinkLastOneWins) {
    // With no window, both links go to the delegate, which holds one at a time, so projects/2
    // replaces projects/1.
    window.reset();
    delegate.openUrls({QStringLiteral("tallowen://projects/1"), QStringLiteral("tallowen://projects/2")});
    openWindow();
    // Draining gives a link sent during set-up the chance to leave, so finding it still held
    // afterwards means something.
    test::drainEvents();
    EXPECT_EQ(delegate.pendingLink(), QStringLiteral("tallowen://projects/2")) << "not sent at set-up";

    ChannelReply reply = call(QStringLiteral("takePendingLink"));
    EXPECT_EQ(reply.value, QStringLiteral("tallowen://projects/2"));
    // Taking the link also removes it: the second call succeeds but carries no value.
    reply = call(QStringLiteral("takePendingLink"));
    EXPECT_TRUE(reply.isSuccess());
    EXPECT_FALSE(reply.value.isValid());
}

TEST(AppDelegateLinks, OnlyTheExactSchemeIsForwardedOrHeld) {
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"tallowen://projects/1?tab=board", true},
        {"tallowen:invite/team/abc", true},
        {"TALLOWEN://projects/1", false},
        {"Tallowen://projects/1", false},
        {"https://tallowen.example/x", false},
        {"xtallowen://projects/1", false},
        {"tallowen", false},
        {"", false},
        {"://projects", false},
        {"tal lowen://x", false},
        {"/home/user/tallowen://x", false},
    };
    for (const auto& c : cases) {
        // A fresh delegate for each row keeps a link held by an accepted case from showing up in
        // the next one.
        AppDelegate delegate;
        delegate.openUrls({QString::fromUtf8(c.text)});
        EXPECT_EQ(delegate.pendingLink().has_value(), c.taken) << c.text;

        QStringList forwarded;
        // For an accepted row a link is already held at this point. The count of 1 below therefore
        // also shows that setting a handler does not replay the held link.
        delegate.setLinkHandler([&](const QString& link) { forwarded.append(link); });
        delegate.openUrls({QString::fromUtf8(c.text)});
        EXPECT_EQ(forwarded.size(), c.taken ? 1 : 0) << c.text;
        if (c.taken) {
            EXPECT_EQ(forwarded.front(), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(WindowCalls, ALinkTheLibraryDoesNotTakeIsHeldUntilItAsks) {
    // No handler in the library yet (a cold start from a link): the link waits.
    delegate.openUrls({QStringLiteral("tallowen://projects/7")});
    // The delegate holds the link only after the unanswered call has come back through the event
    // loop, hence the wait.
    ASSERT_TRUE(test::waitUntil([&] { return delegate.pendingLink().has_value(); }, 5000));
    EXPECT_EQ(call(QStringLiteral("takePendingLink")).value, QStringLiteral("tallowen://projects/7"));

    // The library answers but nobody listens: still held.
    {
        // A success without a value means the call was answered but the link not taken; only the
        // success(true) further down counts as taken.
        CallRecorder notListening(library(), ChannelReply::success());
        delegate.openUrls({QStringLiteral("tallowen://projects/8")});
        ASSERT_TRUE(test::waitUntil([&] { return delegate.pendingLink().has_value(); }, 5000));
        ASSERT_EQ(notListening.calls.size(), 1u);
        EXPECT_EQ(notListening.calls[0].first, QStringLiteral("openLink"));
        // Taking the link here also empties the delegate, so the final check cannot be disturbed
        // by projects/8.
        EXPECT_EQ(delegate.takePendingLink(), QStringLiteral("tallowen://projects/8"));
    }

    // The library took it: nothing is held.
    CallRecorder listening(library(), ChannelReply::success(true));
    delegate.openUrls({QStringLiteral("tallowen://projects/9")});
    ASSERT_TRUE(test::waitUntil([&] { return !listening.calls.empty(); }, 5000));
    // The recorder sees the call before its reply is back at the host. Draining lets that reply be
    // handled, so a link wrongly held because of it would show up below.
    test::drainEvents();
    EXPECT_EQ(listening.calls[0].second, QStringLiteral("tallowen://projects/9"));
    EXPECT_EQ(delegate.pendingLink(), std::nullopt);
}

TEST_F(WindowCalls, SetMenuBarTimerArgumentRules) {
    MenuBarTimer& timer = *window->menuBarTimer();
    // The clock is the only required entry. Without a task there is no task line, and missing
    // action texts fall back to "Stop" and "Open".
    const QVariantMap clockOnly{{QStringLiteral("clock"), QStringLiteral("00:00:05")}};

    EXPECT_TRUE(call(QStringLiteral("setMenuBarTimer"), clockOnly).isSuccess());
    ASSERT_NE(timer.item(), nullptr);
    ASSERT_NE(timer.menu(), nullptr);
    QStringList texts;
    for (QAction* action : timer.menu()->actions()) {
        if (!action->isSeparator()) texts.append(action->text());
    }
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("00:00:05"), QStringLiteral("Stop"), QStringLiteral("Open")}));
    EXPECT_EQ(timer.title(), QStringLiteral(" 00:00:05"));

    // A missing clock removes the timer, and so does a wrong type in an optional entry: the second
    // map has a valid clock, but its task is the number 3.
    const QVariant removing[] = {
        QVariant(),
        QVariantMap{{QStringLiteral("task"), QStringLiteral("Write")}},
        QVariantMap{{QStringLiteral("clock"), QStringLiteral("00:00:06")}, {QStringLiteral("task"), 3}},
        QVariantList{QStringLiteral("00:00:07")},
    };
    for (const QVariant& argument : removing) {
        // The timer is shown again before each row, so that every argument has something to
        // remove.
        EXPECT_TRUE(call(QStringLiteral("setMenuBarTimer"), clockOnly).isSuccess());
        ASSERT_NE(timer.item(), nullptr);
        EXPECT_TRUE(call(QStringLiteral("setMenuBarTimer"), argument).isSuccess());
        EXPECT_EQ(timer.item(), nullptr) << argument.typeName();
        EXPECT_EQ(timer.menuKey(), std::nullopt);
    }
}

TEST_F(WindowCalls, UnknownMethodsAreNotImplementedAndChangeNothing) {
    // The link and badge are set beforehand so that an unknown method that changed either one
    // would be noticed.
    delegate.setPendingLink(QStringLiteral("tallowen://projects/1"));
    ASSERT_TRUE(call(QStringLiteral("setBadge"), QStringLiteral("4")).isSuccess());
    // Method names match exactly: "SetBadge" and "setbadge" differ from "setBadge" only in case
    // and are still not implemented.
    for (const char* method : {"focus", "SetBadge", "setbadge", ""}) {
        EXPECT_TRUE(call(QString::fromLatin1(method), QStringLiteral("9")).isNotImplemented()) << method;
    }
    EXPECT_EQ(badge.label(), QStringLiteral("4"));
    EXPECT_EQ(delegate.pendingLink(), QStringLiteral("tallowen://projects/1"));
    EXPECT_EQ(window->menuBarTimer()->item(), nullptr);
}

TEST_F(WindowCalls, WithoutTheWindowOnlyTheBadgeAndLinksAnswer) {
    delegate.setPendingLink(QStringLiteral("tallowen://projects/1"));
    // Only the delegate and badge are filled in, which imitates a call arriving after the window
    // is gone. The fixture's own window still exists but is not part of this context.
    const WindowCallContext gone{.delegate = &delegate, .badge = &badge};
    QList<ChannelReply> replies;
    const auto record = [&](ChannelReply reply) { replies.append(reply); };
    handleWindowCall(gone, QStringLiteral("setMenuBarTimer"),
                     QVariantMap{{QStringLiteral("clock"), QStringLiteral("1")}}, record);
    handleWindowCall(gone, QStringLiteral("zoom"), {}, record);
    handleWindowCall(gone, QStringLiteral("startDrag"), {}, record);
    handleWindowCall(gone, QStringLiteral("notify"), QVariantMap{}, record);
    handleWindowCall(gone, QStringLiteral("setBadge"), QStringLiteral("2"), record);
    handleWindowCall(gone, QStringLiteral("takePendingLink"), {}, record);
    // The replies are counted without running the event loop, so each of the six calls must answer
    // before it returns. Those that need the window succeed without doing anything.
    ASSERT_EQ(replies.size(), 6);
    for (const ChannelReply& reply : replies) EXPECT_TRUE(reply.isSuccess());
    EXPECT_EQ(replies.last().value, QStringLiteral("tallowen://projects/1"));
    EXPECT_EQ(badge.label(), QStringLiteral("2"));
    EXPECT_EQ(window->menuBarTimer()->item(), nullptr);
}

TEST_F(WindowCalls, ZoomTogglesMaximisedAndDragNeedsAPressedButton) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // No mouse button is down here, so the request must be answered with success without starting
    // a move.
    EXPECT_TRUE(call(QStringLiteral("startDrag")).isSuccess());
    EXPECT_TRUE(call(QStringLiteral("zoom")).isSuccess());
    // The reply can arrive before the window system has changed the state, so the test waits for
    // the state itself.
    EXPECT_TRUE(test::waitUntil([&] { return window->isMaximized(); }, 5000));
    EXPECT_TRUE(call(QStringLiteral("zoom")).isSuccess());
    EXPECT_TRUE(test::waitUntil([&] { return !window->isMaximized(); }, 5000));
}

// The frame is 1440x900, cut to the available area and centred in it. For 1920x1055 at (0, 25), x
// is (1920 - 1440) / 2 = 240 and y is 25 + (1055 - 900) / 2 = 25 + 77 = 102. The 1280x800 screen
// is smaller, so it is filled.
TEST(MainWindowFrame, FirstRunSizeFollowsTheScreen) {
    const struct {
        QRect available;
        QRect frame;
    } cases[] = {
        {QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)},
        {QRect(0, 0, 2560, 1440), QRect(560, 270, 1440, 900)},
        {QRect(100, 40, 1440, 900), QRect(100, 40, 1440, 900)},
        {QRect(0, 25, 1920, 1055), QRect(240, 102, 1440, 900)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::initialFrame(c.available), c.frame) << c.available.width();
}

TEST_F(WindowCalls, TheFrameHasAMinimumAndIsKeptAcrossRuns) {
    EXPECT_EQ(window->minimumSize(), QSize(1100, 700));
    window->resize(800, 500);
    EXPECT_EQ(window->size(), QSize(1100, 700));

    // 1234x777 lies above the 1100x700 minimum and differs from a first-run size, so finding it
    // again can only come from the saved frame.
    window->setGeometry(QRect(30, 40, 1234, 777));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->close();  // saves the frame
    // The old window goes first, and the new one reads the same settings object, which stands for
    // the next run.
    window.reset();

    openWindow();
    EXPECT_EQ(window->size(), QSize(1234, 777));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tallowen"));
}

}  // namespace
}  // namespace tallowen
