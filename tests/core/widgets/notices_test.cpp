// The notice host and the messenger: durations, replacement, interruption, actions, swipe, fallback.
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include "core/utils/errors.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_open_in_browser.h"
#include "core/widgets/tl_overlay.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

// Shows notices through a messenger and checks what the host displays, for how long, and how it
// goes away. Two kinds of time are moved by hand: the animation driver plays entrances and exits,
// while the fake clock runs down the time a notice stays. A typical case therefore shows a notice,
// advances the animations past the entrance, then advances the clock to the moment it expects the
// exit. The host must still be looked up from its child widget, as application code would do it.
// The last test does without this fixture and checks the status bar that stands in when there is
// no host.
class NoticeTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Set before the host is made, so that the stay of a notice is counted on the clock the
        // tests advance.
        tlSetClock(window.get(), &clock);
        host = add(new TlNoticeHost(new QWidget));
        show();
    }
    // Looks the host up anew at each call, starting from the page inside it and not from the host
    // itself.
    TlMessenger messenger() const { return TlMessenger::of(host->child()); }

    test::FakeClock clock;
    test::FakeAnimationDriver animations;
    TlNoticeHost* host = nullptr;
};

TEST_F(NoticeTest, StaysForItsKindsTime) {
    struct Case {
        TlNoticeOptions options;
        int ms;
    };
    // A secondary label gives 8000 whatever the kind; without one, an error or a single action
    // gives 6000, and the rest 4000. The last row has all three and still gets 8000, so the times
    // do not add up.
    const QList<Case> cases = {
        {{.kind = TlNoticeKind::success}, 4000},
        {{.kind = TlNoticeKind::info}, 4000},
        {{.kind = TlNoticeKind::info, .actionLabel = "Undo"}, 6000},
        {{.kind = TlNoticeKind::error}, 6000},
        {{.kind = TlNoticeKind::success, .secondaryLabel = "Details"}, 8000},
        {{.kind = TlNoticeKind::error, .actionLabel = "Retry", .secondaryLabel = "Details"}, 8000},
    };
    for (const Case& c : cases) {
        messenger().show("Saved", c.options);
        // Plays the entrance only. The clock stands still meanwhile, so these 300 ms take nothing
        // from the stay checked next.
        animations.advanceBy(300);
        // Stops one millisecond short, at 3999 for the first row, so the next step pins the exact
        // moment of leaving.
        clock.advance(c.ms - 1);
        EXPECT_FALSE(host->isLeaving()) << c.ms;
        clock.advance(1);
        EXPECT_TRUE(host->isLeaving()) << c.ms;
        // Lets the exit finish, so the next row starts with an empty host.
        animations.advanceBy(200);
        EXPECT_FALSE(host->hasNotice()) << c.ms;
    }
}

TEST_F(NoticeTest, ANewNoticeReplacesTheOldAndCountsItsOwnTime) {
    messenger().show("First");
    animations.advanceBy(300);
    // Uses up 3000 of the first notice's 4000 ms. Were its countdown kept, the second would leave
    // after 1000 ms, well within the 3999 below.
    clock.advance(3000);
    messenger().success("Second");
    EXPECT_EQ(host->noticeText(), "Second");
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::success);
    EXPECT_LT(host->progress(), 0.5);  // the entrance starts again
    animations.advanceBy(300);
    clock.advance(3999);
    EXPECT_FALSE(host->isLeaving());
    clock.advance(1);
    EXPECT_TRUE(host->isLeaving());
}

TEST_F(NoticeTest, ANoticeShownWhileTheLastLeavesStays) {
    messenger().show("First");
    animations.advanceBy(300);
    host->dismiss();
    // Stops partway through the exit; the assertion below makes sure the second notice really
    // arrives during it.
    animations.advanceBy(64);
    ASSERT_TRUE(host->isLeaving());
    messenger().show("Second");
    // Long enough for the rest of the old exit and a whole entrance, so an old exit still running
    // would have removed the new notice by now.
    animations.advanceBy(400);
    EXPECT_TRUE(host->hasNotice());
    EXPECT_EQ(host->noticeText(), "Second");
    EXPECT_DOUBLE_EQ(host->progress(), 1.0);
    clock.advance(3999);
    EXPECT_TRUE(host->hasNotice());
    EXPECT_FALSE(host->isLeaving());
}

TEST_F(NoticeTest, ReducedMotionShowsAtOnceAndStillLeavesOver160ms) {
    theme->setReduceMotion(true);
    messenger().show("Now");
    EXPECT_DOUBLE_EQ(host->progress(), 1.0);
    host->dismiss();
    // 96 ms is short of the 160 ms exit; the second step makes 192 ms and passes it.
    animations.advanceBy(96);
    EXPECT_TRUE(host->hasNotice());
    animations.advanceBy(96);
    EXPECT_FALSE(host->hasNotice());
}

TEST_F(NoticeTest, ActionsRunThenDismissAndCloseOnlyDismisses) {
    int undone = 0;
    int details = 0;
    messenger().show("Deleted", {.actionLabel = "Undo",
                                 .onAction = [&] { ++undone; },
                                 .secondaryLabel = "Details",
                                 .onSecondary = [&] { ++details; }});
    animations.advanceBy(300);
    // The indexes below follow the order of the object tree, so they depend on the order in which
    // the card makes its buttons.
    auto buttons = host->card()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 3);  // secondary, action, close
    EXPECT_EQ(buttons[0]->text(), "Details");
    EXPECT_EQ(buttons[1]->text(), "Undo");
    click(buttons[1]);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(details, 0);
    EXPECT_TRUE(host->isLeaving());
    animations.advanceBy(200);
    EXPECT_FALSE(host->hasNotice());

    messenger().show("Again", {.actionLabel = "Undo", .onAction = [&] { ++undone; }});
    animations.advanceBy(300);
    // Taken by position: the close button comes after the action here too.
    QAbstractButton* close = host->card()->findChildren<QAbstractButton*>().last();
    EXPECT_FALSE(close->accessibleName().isEmpty());
    click(close);
    // Still 1 from the first half, so closing did not run the action.
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(host->isLeaving());
}

TEST_F(NoticeTest, SwipingUpClearsAtOnce) {
    messenger().show("Swipe me");
    animations.advanceBy(300);
    QWidget* card = host->card();
    // Moves 50 pixels up, from y 30 to y -20. No animation time passes afterwards, so the notice
    // must go without an exit.
    press(card, QPoint(40, 30));
    move(card, QPoint(40, -20));
    release(card, QPoint(40, -20));
    EXPECT_FALSE(host->hasNotice());
    // A countdown left running could otherwise end a later notice early.
    EXPECT_FALSE(host->timerActive());
}

TEST_F(NoticeTest, LongTextKeepsTwoLinesAndTheButtonsKeepTheirSize) {
    // 33 characters repeated 12 times make 396, far more than two lines hold.
    messenger().show(QString("A very long message that goes on ").repeated(12), {.actionLabel = "Retry"});
    animations.advanceBy(300);
    QWidget* card = host->card();
    EXPECT_LE(card->width(), 520);
    EXPECT_LE(card->height(), 80);
    // The text has to give way, not the buttons.
    for (QAbstractButton* b : card->findChildren<QAbstractButton*>()) EXPECT_GE(b->width(), b->sizeHint().width());
}

TEST_F(NoticeTest, ErrorsShowTheirMessageAndCancellationsNothing) {
    messenger().error(std::make_exception_ptr(RequestException(QStringLiteral("Name taken"))));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(host->noticeText(), "Name taken");
    // Clears the error, so a notice found further down could only come from a cancellation.
    host->dismiss();
    animations.advanceBy(200);

    test::LogCapture log;
    // Passed once as an exception pointer and once as the exception itself; both ways must stay
    // silent and log one line, hence the count of 2.
    messenger().error(std::make_exception_ptr(CancelledException()));
    messenger().error(CancelledException());
    EXPECT_FALSE(host->hasNotice());
    EXPECT_EQ(log.messages().count("[messenger] ignored: ref used after its screen closed"), 2);
    EXPECT_TRUE(TlMessenger::isClosedWidgetRefError(std::make_exception_ptr(CancelledException())));
    EXPECT_FALSE(TlMessenger::isClosedWidgetRefError(std::make_exception_ptr(NetworkException())));
    // An empty exception pointer is no cancellation.
    EXPECT_FALSE(TlMessenger::isClosedWidgetRefError({}));
}

TEST_F(NoticeTest, ToastKinds) {
    showTlToast(host->child(), "Plain");
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::info);
    showTlToast(host->child(), "Done", true);
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::success);
    showErrorSnack(host->child(), std::make_exception_ptr(NetworkException()));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
}

// A web address with no browser to take it, or one the browser refuses, says so; one opened says nothing.
TEST_F(NoticeTest, AnAddressNoBrowserOpensSaysSo) {
    const QUrl url(QStringLiteral("https://app.tallowen.test/projects/p1"));
    QList<QUrl> opened;
    tlOpenInBrowser(host->child(), [&opened](const QUrl& u) { opened << u; return true; }, url);
    EXPECT_EQ(opened, QList<QUrl>{url});
    EXPECT_FALSE(host->hasNotice());
    // The first opener is an empty function, which would throw if it were called, so it has to be
    // tested first; the second is called and refuses.
    for (const std::function<bool(const QUrl&)>& open :
         {std::function<bool(const QUrl&)>(), std::function<bool(const QUrl&)>([](const QUrl&) { return false; })}) {
        tlOpenInBrowser(host->child(), open, url);
        EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
        EXPECT_TRUE(host->noticeText().contains(url.toDisplayString()));
        // Without this the second round could pass on the first round's notice.
        host->dismiss();
        animations.advanceBy(200);
    }
}

TEST_F(NoticeTest, AMessengerTakenBeforeTheScreenClosedStillReports) {
    auto* screen = new QWidget(host->child());
    const TlMessenger taken = TlMessenger::of(screen);
    // The messenger must reach the host without the widget it was taken from.
    delete screen;
    taken.success("Saved after close");
    EXPECT_EQ(host->noticeText(), "Saved after close");
}

TEST_F(NoticeTest, NoticesStayAboveDialogs) {
    theme->setReduceMotion(true);
    auto above = [&] {
        const QObjectList order = host->children();  // later children are on top
        return order.indexOf(host->card()) > order.indexOf(TlOverlayHost::find(host->child()));
    };
    messenger().show("Shown before the dialog");
    // The overlay comes after the card here, so the card has to be put back on top.
    TlOverlayRoute* route = tlOpenDeskDialog(host->child(), new TlDialog("Sure?", {}));
    EXPECT_TRUE(above());
    messenger().show("Shown over the dialog");
    EXPECT_TRUE(above());
    route->close();
    QCoreApplication::processEvents();
}

TEST(NoticeFallbackTest, WithoutAHostTheStatusBarReports) {
    QMainWindow main;
    new TlTheme(&main);
    auto* page = new QWidget;
    main.setCentralWidget(page);
    // Called for its effect: QMainWindow makes its status bar on the first call.
    main.statusBar();
    main.show();
    // A messenger made while a host lived falls back once that host is gone.
    auto* host = new TlNoticeHost(new QWidget);
    const TlMessenger early = TlMessenger::of(page);
    delete host;

    early.show("Saved");
    EXPECT_EQ(main.statusBar()->currentMessage(), "Saved");
    EXPECT_TRUE(main.statusBar()->findChildren<QPushButton*>().isEmpty());

    int undone = 0;
    TlMessenger::of(page).show("Deleted", {.actionLabel = "Undo", .onAction = [&] { ++undone; },
                                           .secondaryLabel = "Details"});
    EXPECT_EQ(main.statusBar()->currentMessage(), "Deleted");
    const auto buttons = main.statusBar()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);  // the secondary action has no place here
    EXPECT_EQ(buttons.first()->text(), "Undo");
    // The click must both run the action and clear the message.
    buttons.first()->click();
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(main.statusBar()->currentMessage().isEmpty());

    QWidget bare;
    TlMessenger::of(&bare).show("Nowhere");  // no host, no status bar: nothing, no crash
}

}  // namespace
}  // namespace tallowen
