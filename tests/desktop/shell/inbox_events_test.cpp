// The in-window banner of incoming notifications on the fake clock: one banner at a time for 5 s, none on the
// inbox page or with pop-ups off, banners before the settings load, and "Open" only where the notification
// leads somewhere.
#include "core/json/json_writer.h"
#include "core/realtime/socket_providers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "desktop/shell/inbox_events.h"
#include "features/inbox/application/notifications_controller.h"
#include "tests/desktop/shell/desk_notifications_fixture.h"

namespace tallowen {
namespace {

// Puts JSON events on a scripted socket stream and checks the banner that the shell's notice card
// then shows. startBanner() comes first in the fixture's tests, as it installs the streams and the
// fake clock; arrive() then delivers an event, banner() looks at the result and advance() lets
// banner time pass. The last test needs no shell and measures the banner's text alone.
class InboxBannerTest : public test::NotificationsFrameTest {
protected:
    void startBanner() {
        std::vector<Override> extra;
        extra.push_back(socketEventProvider.overrideWith([this](Ref, SocketEvent event) {
            // One stream per event, made on first request and shared afterwards, so what arrive()
            // adds reaches whoever asked for it earlier.
            auto& stream = streams[int(event)];
            if (!stream) stream = std::make_shared<SocketEventStream>();
            return stream;
        }));
        start(test::ownerUser(), std::move(extra));
        tlSetClock(root.get(), &clock);
        settle();
    }
    void TearDown() override {
        // Takes the raw clock pointer off the root widget before the base class tears down.
        if (root) tlSetClock(root.get(), nullptr);
        test::NotificationsFrameTest::TearDown();
    }
    void arrive(const char* json) {
        // The app must have asked for this stream already, otherwise the map yields a null pointer
        // here.
        streams[int(SocketEvent::notificationsUpdate)]->add(OrderedJson::parse(json));
        settle();
    }
    InboxBanner* banner() {
        QWidget* card = notices->card();
        // A card on its way out counts as no banner, so an expiry check need not wait for it to
        // leave.
        return card && !notices->isLeaving() ? card->findChild<InboxBanner*>() : nullptr;
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        settle();
    }

    std::map<int, std::shared_ptr<SocketEventStream>> streams;
};

TEST_F(InboxBannerTest, TheNewestBannerReplacesTheOlderAndStaysFiveSeconds) {
    startBanner();
    // The settings have not loaded yet: the defaults show pop-ups.
    arrive(R"({"message": "First", "team": "Demo"})");
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->text()->message(), QStringLiteral("First"));
    advance(3000);
    // The key and its parameters make the sentence, and the plain message "x" is not shown. The
    // "<" in the task name must come out as text, not as markup.
    arrive(R"({"message": "x", "message_key": "taskAssigned", "message_params": {"reporter": "Ann", "task": "a < b"},
               "team": "Demo", "team_id": "t1", "project_id": "p1", "task_id": "k1"})");
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(notices->noticeText(), QStringLiteral("Ann has assigned you to a < b"));
    EXPECT_EQ(notices->findChildren<InboxBanner*>().size(), 1);
    // The first banner came at 0 ms and the second at 3000 ms. This reaches 7900 ms, past the
    // first one's end at 5000 but before the second one's at 8000; the next step reaches 8100.
    advance(4900);
    EXPECT_NE(banner(), nullptr) << "the second banner has its own five seconds";
    advance(200);
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(InboxBannerTest, OpenOnlyWhereTheNotificationLeads) {
    startBanner();
    // A task id without a project id gives no route, so the banner has no button.
    arrive(R"({"message": "Nowhere to go", "team": "Demo", "task_id": "k9"})");
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->openButton(), nullptr);
    arrive(R"({"message": "Look", "team": "Demo", "team_id": "t1", "project_id": "p1", "task_id": "k1"})");
    ASSERT_NE(banner(), nullptr);
    ASSERT_NE(banner()->openButton(), nullptr);
    banner()->openButton()->click();
    settle();
    EXPECT_TRUE(router().location().startsWith(QStringLiteral("/projects/p1"))) << router().location().toStdString();
}

TEST_F(InboxBannerTest, SilentOnTheInboxPageAndWithPopUpsOff) {
    startBanner();
    go(QStringLiteral("/home/inbox"));
    ASSERT_TRUE(shell()->inboxShown());
    arrive(R"({"message": "Hello", "team": "Demo"})");
    EXPECT_EQ(banner(), nullptr);

    go(QStringLiteral("/home/overview"));
    popups = false;
    Subscription keep = container->listen(notificationSettingsProvider, [](const auto*, const auto&) {});
    container->invalidate(notificationSettingsProvider);
    // Until the reloaded settings take effect pop-ups are still on, and an event sent too early
    // would show a banner.
    settleUntil([&] { return !container->read(effectiveNotificationSettingsProvider)->popupNotificationsEnabled; });
    arrive(R"({"message": "Quiet", "team": "Demo"})");
    EXPECT_EQ(banner(), nullptr);
}

TEST(InboxBannerText, ALongSentenceStopsAtThreeLinesWithAnEllipsis) {
    InboxBannerText text(QStringLiteral("<b>Ann</b> wrote ") + QString(QStringLiteral("word ")).repeated(80));
    bool cut = false;
    EXPECT_EQ(text.lineCountFor(300, &cut), 3);
    EXPECT_TRUE(cut);
    InboxBannerText shortText(QStringLiteral("<b>Ann</b> wrote"));
    // The flag is still true from the long text, so this call must also write false when nothing
    // is cut.
    EXPECT_EQ(shortText.lineCountFor(300, &cut), 1);
    EXPECT_FALSE(cut);
}

}  // namespace
}  // namespace tallowen
