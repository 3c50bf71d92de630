// The library's side of the window channel: what it sends, how it treats the host's calls, and the drag
// zone of the frameless window.
#include "desktop/shell/desk_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "desktop/shell/desk_drag_area.h"
#include "host/method_channel.h"
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::callAndWait;
using test::CallRecorder;

// DeskWindow is driven over a LocalMethodChannel whose host end is played by a recorder or by
// handlers the tests set. Operations travel from library to host and are read from the recorder;
// host calls travel the other way and come out of the links, taps and menuBarActions streams.
// DeskWindow is used through static calls, so the attached end is shared state that SetUp sets and
// TearDown clears. Both directions deliver later, so tests wait or drain before they look. The
// last test feeds mouse events to the drag zone.
class DeskWindowTest : public ::testing::Test {
protected:
    void SetUp() override { DeskWindow::attach(channel->libraryEnd()); }
    // Runs before the members are destroyed, so DeskWindow lets go of the library end while the
    // fixture's channel still exists.
    void TearDown() override { DeskWindow::attach(nullptr); }

    // Calls the library as the host would. A missing reply fails the test but still yields an
    // error reply, so callers can read the result without checking for an empty one.
    ChannelReply fromHost(const QString& method, const QVariant& argument = {}) {
        const auto reply = callAndWait(*channel->hostEnd(), method, argument);
        EXPECT_TRUE(reply);
        return reply.value_or(ChannelReply::error(QStringLiteral("timeout")));
    }

    // The count covers the whole test, not the calls since the last wait, so successive waits ask
    // for 1, 2, 3.
    bool waitForCalls(size_t count) {
        return test::waitUntil([&] { return host.calls.size() >= count; }, 5000);
    }

    // Held by pointer so that a test can destroy the channel early.
    std::unique_ptr<LocalMethodChannel> channel =
        std::make_unique<LocalMethodChannel>(QString::fromLatin1(kWindowChannelName));
    // Must stay below the channel, because its initializer dereferences that pointer.
    CallRecorder host{*channel->hostEnd()};
};

TEST(DeskWindowBadge, CountsBecomeBadgeTexts) {
    const struct {
        int count;
        // No text for zero and negative counts. The numbers 1 to 99 are written out and anything
        // larger is capped, so 100 and 4000 look the same.
        std::optional<QString> text;
    } cases[] = {{0, std::nullopt},
                 {-2, std::nullopt},
                 {1, QStringLiteral("1")},
                 {7, QStringLiteral("7")},
                 {99, QStringLiteral("99")},
                 {100, QStringLiteral("99+")},
                 {4000, QStringLiteral("99+")}};
    for (const auto& c : cases) EXPECT_EQ(DeskWindow::badgeText(c.count), c.text) << c.count;
}

TEST_F(DeskWindowTest, OperationsSendTheirCallsInOrder) {
    DeskWindow::setBadge(0);
    DeskWindow::setBadge(120);
    DeskWindow::notify(QStringLiteral("1"), QStringLiteral("Team"), QStringLiteral("Body"),
                       QStringLiteral("{}"));
    // Without a clock the other texts are not sent: the host gets a null argument instead of a
    // map.
    DeskWindow::setMenuBarTimer(std::nullopt, QStringLiteral("Task"), QStringLiteral("Stop"),
                                QStringLiteral("Open"));
    DeskWindow::setMenuBarTimer(QStringLiteral("00:01:00"), QStringLiteral("Task"));
    DeskWindow::startDrag();
    DeskWindow::zoom();
    ASSERT_TRUE(waitForCalls(7));

    const QVariantMap notified{{QStringLiteral("id"), QStringLiteral("1")},
                               {QStringLiteral("title"), QStringLiteral("Team")},
                               {QStringLiteral("body"), QStringLiteral("Body")},
                               {QStringLiteral("payload"), QStringLiteral("{}")}};
    // The call with a clock left out the stop and open texts. Their keys are still sent, with
    // empty strings.
    const QVariantMap timer{{QStringLiteral("clock"), QStringLiteral("00:01:00")},
                            {QStringLiteral("task"), QStringLiteral("Task")},
                            {QStringLiteral("stop"), QString()},
                            {QStringLiteral("open"), QString()}};
    const std::vector<std::pair<QString, QVariant>> expected{
        {QStringLiteral("setBadge"), QVariant()},   {QStringLiteral("setBadge"), QStringLiteral("99+")},
        {QStringLiteral("notify"), notified},       {QStringLiteral("setMenuBarTimer"), QVariant()},
        {QStringLiteral("setMenuBarTimer"), timer}, {QStringLiteral("startDrag"), QVariant()},
        {QStringLiteral("zoom"), QVariant()},
    };
    EXPECT_EQ(host.calls, expected);
}

TEST_F(DeskWindowTest, TakePendingLinkYieldsTheHostsTextOrNone) {
    // An entry without a value means the callback ran and reported no link, while a missing entry
    // means it has not run.
    std::vector<std::optional<QString>> results;
    const auto take = [&] {
        DeskWindow::takePendingLink(nullptr, [&](auto link) { results.push_back(link); });
    };

    // Takes the recorder's place on the host end, so host.calls stays out of use in this test.
    channel->hostEnd()->setMethodCallHandler([](const QString&, const QVariant&, ChannelResult result) {
        result(ChannelReply::success(QStringLiteral("tallowen://projects/1")));
    });
    take();
    ASSERT_TRUE(test::waitUntil([&] { return results.size() == 1; }, 5000));
    EXPECT_EQ(results[0], QStringLiteral("tallowen://projects/1"));

    // A null, a number, a call the host does not implement and an error all have to read as no
    // link; none of them may leave the caller without an answer.
    for (const ChannelReply& reply :
         {ChannelReply::success(), ChannelReply::success(3), ChannelReply::notImplemented(),
          ChannelReply::error(QStringLiteral("boom"))}) {
        channel->hostEnd()->setMethodCallHandler(
            [reply](const QString&, const QVariant&, ChannelResult result) { result(reply); });
        const size_t before = results.size();
        take();
        ASSERT_TRUE(test::waitUntil([&] { return results.size() > before; }, 5000));
        EXPECT_EQ(results.back(), std::nullopt) << int(reply.kind);
    }

    // A finished owner gets nothing.
    bool called = false;
    {
        // The owner dies before any event runs. The handler from the last round still answers, so
        // the callback would run if the owner's end did not stop it.
        QObject owner;
        DeskWindow::takePendingLink(&owner, [&](auto) { called = true; });
    }
    test::drainEvents();
    EXPECT_FALSE(called);
}

TEST_F(DeskWindowTest, WithoutAHostNothingHappensAndNoLinkIsPending) {
    DeskWindow::attach(nullptr);
    DeskWindow::setBadge(3);
    DeskWindow::zoom();
    // The outer optional tells whether the callback ran, the inner one whether there was a link.
    std::optional<std::optional<QString>> result;
    DeskWindow::takePendingLink(nullptr, [&](auto link) { result = link; });
    EXPECT_FALSE(result) << "answered later, never inside the call";
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_EQ(*result, std::nullopt);
    test::drainEvents();
    // The recorder still listens on the host end, so it would show a call that was sent although
    // DeskWindow is detached.
    EXPECT_TRUE(host.calls.empty());

    channel.reset();  // the host's window and channel are gone
    // Detaching twice is allowed, and setBadge must then return without reaching for the destroyed
    // channel. There is nothing left to compare, so getting to the end is the result.
    DeskWindow::attach(nullptr);
    DeskWindow::setBadge(3);
}

TEST_F(DeskWindowTest, HostCallsFeedTheStreamsAndAnswerNull) {
    QObject owner;
    QStringList links, taps, actions;
    // The returned objects are kept in variables because listening ends with them, as the next
    // test shows.
    auto l = DeskWindow::links().listen(&owner, [&](const QString& v) { links.append(v); });
    auto t = DeskWindow::taps().listen(&owner, [&](const QString& v) { taps.append(v); });
    auto a = DeskWindow::menuBarActions().listen(&owner, [&](const QString& v) { actions.append(v); });

    const struct {
        const char* method;
        QVariant argument;
        // Success is expected throughout, even for an unknown method, a wrong argument type or
        // "OpenLink" in the wrong case. Only openLink with text and a listener answers true; the
        // others answer null.
        QVariant reply;
    } calls[] = {
        {"notificationTapped", QStringLiteral("{\"task_id\":\"1\"}"), QVariant()},
        {"notificationTapped", QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}}, QVariant()},
        {"openLink", QStringLiteral("tallowen://projects/1"), true},  // taken: somebody listens
        {"openLink", 5, QVariant()},
        {"menuBarStop", QVariant(), QVariant()},
        {"menuBarOpen", QStringLiteral("ignored"), QVariant()},
        {"focus", QVariant(), QVariant()},
        {"OpenLink", QStringLiteral("tallowen://x"), QVariant()},
    };
    for (const auto& c : calls) {
        const ChannelReply reply = fromHost(QString::fromLatin1(c.method), c.argument);
        EXPECT_TRUE(reply.isSuccess()) << c.method;
        EXPECT_EQ(reply.value, c.reply) << c.method;
    }
    // The streams deliver after the handler has returned, so a reply does not yet mean that the
    // listeners were called.
    test::drainEvents();
    EXPECT_EQ(taps, QStringList{QStringLiteral("{\"task_id\":\"1\"}")});
    EXPECT_EQ(links, QStringList{QStringLiteral("tallowen://projects/1")});
    EXPECT_EQ(actions, (QStringList{QStringLiteral("stop"), QStringLiteral("open")}));
}

TEST_F(DeskWindowTest, AnEventReachesTheCurrentListenersOnlyAndLater) {
    QObject owner;
    QStringList first, second;
    auto one = DeskWindow::links().listen(&owner, [&](const QString& v) { first.append(v); });
    {
        auto two = DeskWindow::links().listen(&owner, [&](const QString& v) { second.append(v); });
        DeskWindow::links().add(QStringLiteral("a"));
        EXPECT_TRUE(first.isEmpty()) << "delivered after the handler returned";
        // Drained while both still listen, so "a" reaches both. The second one ends with the
        // block, and "b" goes to the first alone.
        test::drainEvents();
    }
    DeskWindow::links().add(QStringLiteral("b"));
    test::drainEvents();
    EXPECT_EQ(first, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(second, QStringList{QStringLiteral("a")});

    // Nobody listens: the link is not taken, so the host keeps it for "takePendingLink".
    one.cancel();
    EXPECT_FALSE(fromHost(QStringLiteral("openLink"), QStringLiteral("tallowen://later")).value.isValid());
    // Joins after the link came in and must not be handed it afterwards, so the list stays at "a"
    // and "b".
    auto late = DeskWindow::links().listen(&owner, [&](const QString& v) { first.append(v); });
    test::drainEvents();
    EXPECT_EQ(first.size(), 2);
}

TEST_F(DeskWindowTest, TheDragZoneDragsOnAPanAndZoomsOnADoubleClick) {
    DeskDragArea area;
    area.resize(200, 40);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(20, 20));
    // Calls reach the recorder only through events, so an empty list right after the click would
    // prove nothing.
    test::drainEvents();
    EXPECT_TRUE(host.calls.empty()) << "a single click does nothing";

    QTest::mouseDClick(&area, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(host.calls.back().first, QStringLiteral("zoom"));

    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(20, 20));
    // Moves 40 pixels across with the button held down. The call is awaited before the release, so
    // the drag has to start during the move.
    QTest::mouseMove(&area, QPoint(60, 22));
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(host.calls.back().first, QStringLiteral("startDrag"));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(60, 22));

    // Over a child the zone still takes the mouse.
    auto* label = new QWidget;
    DeskDragArea withChild(label);
    withChild.resize(200, 40);
    withChild.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withChild));
    // Makes sure the child really lies under the point clicked next. Otherwise the click would hit
    // the bare zone and the test would pass without covering the case.
    ASSERT_TRUE(label->geometry().contains(QPoint(5, 5)));
    // Sent to the window and not to the widget, so that Qt looks up the receiver under the pointer
    // as it does for real input. Aimed at the zone directly, the event would bypass the child.
    QTest::mouseDClick(withChild.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitForCalls(3));
    EXPECT_EQ(host.calls.back().first, QStringLiteral("zoom"));
}

}  // namespace
}  // namespace tallowen
