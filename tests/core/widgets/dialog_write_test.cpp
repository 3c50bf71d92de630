// A dialog's write and what follows it, whatever becomes of the dialog; and the one rule of shown answers.
#include <QAccessible>
#include <QAction>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/utils/errors.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "l10n/gen/app_localizations.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// A write the test lets land (or fail) when it chooses.
struct Gate {
    // Its triggered signal is what gatedWrite waits for. Trigger it only after the write has
    // started, since a signal nobody listens to yet is lost.
    QAction action;
    // Read only after the signal arrives, so it may be set at any time before the action is
    // triggered.
    bool fail = false;
};

// A QCoro task runs at once up to its first co_await, so the write is already waiting when this
// call returns. It holds a plain pointer, so the gate must outlive the write.
QCoro::Task<int> gatedWrite(Gate* gate) {
    co_await qCoro(&gate->action, &QAction::triggered);
    // The text matters: with the dialog already closed, the failure notice is expected to show
    // exactly this message.
    if (gate->fail) throw RequestException(QStringLiteral("The name is taken"));
    // The value can be followed through the tests: 7 reaches landed as the result and the notice
    // as "Saved 7".
    co_return 7;
}

// A dialog with a name field and a Save button (a click, Return or Space on it, or Return in the field) that
// runs its write through runDialogWrite; the button spins while it runs.
class WriteDialog : public QWidget {
public:
    // Counters shared by the test and the write's callbacks. They live outside the dialog so that
    // they can still be written and read after it is destroyed.
    struct Seen {
        int writes = 0;
        int landed = 0;
        int result = 0;
        int failedInDialog = 0;
    };

    WriteDialog(Gate* gate, std::shared_ptr<Seen> seen, bool ownFailure) : m_gate(gate), m_seen(std::move(seen)) {
        auto* column = new QVBoxLayout(this);
        m_name = new QLineEdit;
        column->addWidget(m_name);
        m_save = new TlButton(QStringLiteral("Save"), TlButtonVariant::primary);
        column->addWidget(m_save);
        m_ownFailure = ownFailure;
        // Keys on the button arrive here too, as clicks. With this dialog as context object, both
        // connections end when it is destroyed.
        QObject::connect(m_save, &TlButton::clicked, this, [this] { save(); });
        QObject::connect(m_name, &QLineEdit::returnPressed, this, [this] { save(); });
        setFixedSize(300, 160);
    }
    void save() {
        // Counted before anything else and without asking whether a write is running, so a press
        // that gets through when it should not shows up as a second write.
        ++m_seen->writes;
        // Returns while the write is still pending. The callbacks below differ in what they hold:
        // busy works on the dialog itself, while landed and failed hold only the shared counters.
        runDialogWrite(this, gatedWrite(m_gate),
                       TlDialogWrite<int>{.busy =
                                              [this](bool b) {
                                                  m_busy = b;
                                                  m_save->setLoading(b);
                                              },
                                          .landed =
                                              [seen = m_seen](int value) {
                                                  // Must not touch the dialog: this also runs when the
                                                  // dialog and its window went before the write
                                                  // landed.
                                                  ++seen->landed;
                                                  seen->result = value;
                                              },
                                          .notice = [](const AppLocalizations&, int value) {
                                              return QStringLiteral("Saved %1").arg(value);
                                          },
                                          .failed = m_ownFailure ? std::function<void(const AppException&)>(
                                                                       [seen = m_seen](const AppException&) {
                                                                           // Passed only with ownFailure. Even then it is
                                                                           // expected to stay at 0 when the dialog was closed
                                                                           // before the write failed.
                                                                           ++seen->failedInDialog;
                                                                       })
                                                                 : nullptr});
    }
    // The last state handed to the busy callback, not a question to the button.
    bool busy() const { return m_busy; }
    TlButton* saveButton() const { return m_save; }
    QLineEdit* nameField() const { return m_name; }

private:
    Gate* m_gate;
    std::shared_ptr<Seen> m_seen;
    QLineEdit* m_name;
    TlButton* m_save;
    bool m_busy = false;
    bool m_ownFailure = false;
};

class DialogWriteTest : public test::KitTest {
protected:
    // Also called from within a test to build a new window after the old one was reset, so it has
    // to set up everything again, including host. The base comes first because it provides the
    // theme and window used here.
    void SetUp() override {
        KitTest::SetUp();
        // With motion reduced, a closing dialog needs no animation time. The test of the exit
        // turns motion back on.
        theme->setReduceMotion(true);
        host = add(new TlNoticeHost(new QWidget));
        window->resize(900, 700);
        show();
    }
    // Null both before a first overlay host exists and when no overlay is open.
    TlOverlayRoute* top() const {
        TlOverlayHost* overlays = TlOverlayHost::find(host->child());
        return overlays ? overlays->top() : nullptr;
    }
    // An empty text stands for no notice at all, which lets a test check for silence with
    // isEmpty().
    QString notice() const { return host && host->hasNotice() ? host->noticeText() : QString(); }

    TlNoticeHost* host = nullptr;
};

// Five ways out, one result. With "none", "scrim" and "escape" the held dialog stays until the
// write lands; "close" and "window" take it away first. In each the write must still land once,
// with 7.
TEST_F(DialogWriteTest, AWriteLandsWithItsFollowUpHoweverTheDialogWasDismissed) {
    struct Case {
        const char* how;
        bool staysOpen;  // a dismissal the running write holds off
    };
    for (const Case& c : {Case{"none", true}, Case{"scrim", true}, Case{"escape", true}, Case{"close", false},
                          Case{"window", false}}) {
        SCOPED_TRACE(c.how);
        const QString how = QString::fromLatin1(c.how);
        Gate gate;
        auto seen = std::make_shared<WriteDialog::Seen>();
        auto* dialog = new WriteDialog(&gate, seen, false);
        // Taken before the write begins, so the value the route closes with can be read at the
        // end, whichever side closed it.
        QCoro::Task<QVariant> closed = tlAwaitRoute(tlOpenDeskDialog(host->child(), dialog));
        TlOverlayRoute* route = top();
        ASSERT_NE(route, nullptr);
        // Some of the ways destroy the dialog, so from here on it is asked through a pointer that
        // clears itself.
        const QPointer<WriteDialog> alive(dialog);
        dialog->save();
        EXPECT_TRUE(dialog->busy());
        EXPECT_TRUE(route->isHeld());

        // A point in the corner of the overlay, away from the small dialog, so the press meets the
        // scrim.
        if (how == "scrim") press(route, QPoint(5, 5));
        if (how == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
        if (how == "close") route->close();
        if (how == "window") window.reset();
        // The hold stops what a user does to dismiss the dialog, but not a close() from code,
        // which is why "close" is not among the cases that stay.
        if (c.staysOpen) {
            EXPECT_FALSE(route->isClosing());
            EXPECT_TRUE(alive->busy());
        }
        // Lets the dismissal's posted work run first, so that the write lands after it and not in
        // the middle.
        QCoreApplication::processEvents();

        gate.action.trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(seen->landed, 1);
        EXPECT_EQ(seen->result, 7);
        // With the window gone there is no notice host left to ask, so that case checks only the
        // counters.
        if (how != "window") {
            EXPECT_EQ(notice(), QStringLiteral("Saved 7"));
            const QVariant value = test::waitFor(std::move(closed));
            // The dialog that stayed open closes with its value once the write landed.
            EXPECT_EQ(value.toBool(), c.staysOpen);
        }
        // After "window" the pointer is null; a dialog that is still there must have had its
        // button handed back.
        if (alive) EXPECT_FALSE(alive->busy());
        // A fresh window for the next way.
        window.reset();
        // The "window" case leaves nothing to open the next dialog in, and the others leave a
        // notice showing. Starting afresh keeps the cases apart.
        SetUp();
    }
}

// Follows one dialog through its exit on a hand-driven clock: 300 ms to finish the entrance, 64 ms
// to stand inside the exit, 200 ms more to end it. The count of writes must remain 1 all along.
TEST_F(DialogWriteTest, APressDuringTheExitOfTheDialogItClosedWritesNothingMore) {
    // The dialog is handed back (its Save no longer spinning) as its exit starts; while it fades out, the
    // press that saved it once, again on the focus or on the control itself, a press by assistive technology,
    // and Escape reach nothing.
    theme->setReduceMotion(false);
    auto* opener = add(new TlButton(QStringLiteral("New task")));
    QCoreApplication::processEvents();
    // During the exit there may be no focus widget at all, and a key then simply goes nowhere.
    const auto keyOn = [](QWidget* target, Qt::Key key) {
        if (target) QTest::keyClick(target, key);
    };
    for (const char* how : {"click", "return", "space", "return in the field"}) {
        SCOPED_TRACE(how);
        test::FakeAnimationDriver animations;
        const QString way = QString::fromLatin1(how);
        // The focus must be here before the dialog opens, as this is where it is expected to
        // return at the end.
        opener->setFocus(Qt::TabFocusReason);
        Gate gate;
        auto seen = std::make_shared<WriteDialog::Seen>();
        auto* dialog = new WriteDialog(&gate, seen, false);
        QCoro::Task<QVariant> closed = tlAwaitRoute(tlOpenDeskDialog(host->child(), dialog));
        // The route is deleted when its exit ends; the self-clearing pointer is how the test sees
        // that.
        const QPointer<TlOverlayRoute> route = top();
        ASSERT_NE(route, nullptr);
        animations.advanceBy(300);
        TlButton* save = dialog->saveButton();
        QWidget* pressed = way == "return in the field" ? static_cast<QWidget*>(dialog->nameField()) : save;
        pressed->setFocus(Qt::TabFocusReason);
        // Once on the focus; during the exit on the focus and on the control that wrote.
        const auto pressWrite = [&](bool again) {
            if (way == "click") {
                click(save);
                return;
            }
            const Qt::Key key = way == "space" ? Qt::Key_Space : Qt::Key_Return;
            keyOn(QApplication::focusWidget(), key);
            // The focus may have left the dialog by now, so a key sent to the focus alone would
            // prove nothing about the control that wrote.
            if (again) keyOn(pressed, key);
        };
        pressWrite(false);
        ASSERT_EQ(seen->writes, 1);
        gate.action.trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(seen->landed, 1);
        ASSERT_TRUE(route && route->isClosing());
        // The button no longer spins, so its busy state cannot be what holds off the presses that
        // follow.
        EXPECT_FALSE(dialog->busy());

        pressWrite(true);
        // A press through the accessibility interface needs neither pointer nor focus, so blocking
        // those two would not stop it.
        if (QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(save)->actionInterface())
            actions->doAction(QAccessibleActionInterface::pressAction());
        // Holds as well when nothing has the focus, since a null widget is nobody's descendant.
        EXPECT_FALSE(dialog->isAncestorOf(QApplication::focusWidget()));
        keyOn(QApplication::focusWidget(), Qt::Key_Escape);
        keyOn(dialog, Qt::Key_Escape);
        animations.advanceBy(64);
        // Its exit still plays, and takes nothing.
        ASSERT_TRUE(route);
        EXPECT_TRUE(route->isVisible());
        EXPECT_GT(route->progress(), 0.0);
        EXPECT_LT(route->progress(), 1.0);
        pressWrite(true);
        EXPECT_EQ(seen->writes, 1);
        EXPECT_EQ(TlOverlayHost::find(host->child())->routes().size(), 1);

        animations.advanceBy(200);
        // Deferred deletions wait for an event loop to take them; sending them here removes the
        // route now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(route, nullptr);
        EXPECT_TRUE(test::waitFor(std::move(closed)).toBool());
        EXPECT_EQ(seen->landed, 1);
        EXPECT_EQ(seen->writes, 1);
        EXPECT_EQ(top(), nullptr);
        EXPECT_TRUE(TlOverlayHost::find(host->child())->routes().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// The same failing write twice, with a dialog that can show failures itself: while open it gets
// the failure and no notice appears; once closed it gets nothing and the notice tells it.
TEST_F(DialogWriteTest, AFailureHandsTheOpenDialogBackAndIsANoticeOnceItWent) {
    {
        // Open: the dialog's own account of the failure, no notice, the overlay free again.
        Gate gate;
        gate.fail = true;
        auto seen = std::make_shared<WriteDialog::Seen>();
        auto* dialog = new WriteDialog(&gate, seen, true);
        tlOpenDeskDialog(host->child(), dialog);
        TlOverlayRoute* route = top();
        dialog->save();
        gate.action.trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(seen->failedInDialog, 1);
        EXPECT_EQ(seen->landed, 0);
        EXPECT_FALSE(dialog->busy());
        // Released, so the user can correct the name and save again or leave.
        EXPECT_FALSE(route->isHeld());
        EXPECT_FALSE(route->isClosing());
        EXPECT_TRUE(notice().isEmpty());
        route->close();
        QCoreApplication::processEvents();
    }
    {
        // Closed meanwhile: the failure is told as an error notice.
        Gate gate;
        gate.fail = true;
        auto seen = std::make_shared<WriteDialog::Seen>();
        auto* dialog = new WriteDialog(&gate, seen, true);
        tlOpenDeskDialog(host->child(), dialog);
        dialog->save();
        // Closed while the write still waits at the gate, so the failure finds no open dialog to
        // report to.
        top()->close();
        gate.action.trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(seen->failedInDialog, 0);
        EXPECT_EQ(notice(), QStringLiteral("The name is taken"));
    }
}

// ---- The last shown result ----

using Answer = TlAnswer<QString, int>;

// Each case feeds one answer a sequence of reads. The steps build on each other, because what may
// be shown depends on the query and result before.
TEST(AnswerRule, AReadShowsOnlyUnderTheQueryItAnswers) {
    const auto failure = std::make_exception_ptr(ServerException());
    struct Step {
        const char* query;
        AsyncValue<int> read;
        Answer::Face face;
        // Empty when take() must return null, that is, when nothing may be shown.
        std::optional<int> shown;
    };
    struct Case {
        const char* name;
        Answer::Keep keep;
        QList<Step> steps;
    };
    const QList<Case> cases = {
        {"first answer, then a changed query loads and fails", Answer::Keep::none,
         {{"a", AsyncValue<int>::loading(), Answer::Face::loading, std::nullopt},
          {"a", AsyncValue<int>::data(13), Answer::Face::answer, 13},
          {"b", AsyncValue<int>::loading(), Answer::Face::loading, std::nullopt},
          {"b", AsyncValue<int>::error(failure), Answer::Face::failed, std::nullopt},
          {"b", AsyncValue<int>::data(2), Answer::Face::answer, 2}}},
        {"a reload of the query shown keeps its answer, also after it failed", Answer::Keep::none,
         {{"a", AsyncValue<int>::data(13), Answer::Face::answer, 13},
          {"a", AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(13)), Answer::Face::answer, 13},
          {"a", AsyncValue<int>::error(failure).withPreviousValue(AsyncValue<int>::data(13)), Answer::Face::answer, 13}}},
        {"kept figures stay, marked, while a changed query loads; never after its failure", Answer::Keep::marked,
         {{"a", AsyncValue<int>::data(13), Answer::Face::answer, 13},
          {"b", AsyncValue<int>::loading(), Answer::Face::kept, 13},
          {"b", AsyncValue<int>::error(failure), Answer::Face::failed, std::nullopt},
          {"c", AsyncValue<int>::loading(), Answer::Face::loading, std::nullopt}}},
        {"an earlier query's data carried by its value is not the answer", Answer::Keep::none,
         {{"a", AsyncValue<int>::data(13), Answer::Face::answer, 13},
          {"b", AsyncValue<int>::error(failure).withPreviousValue(AsyncValue<int>::data(13)), Answer::Face::failed, std::nullopt}}},
    };
    // Traced for the marked case: "a" gives 13; "b" loading still shows 13, as kept; "b" failing
    // drops it; "c" loading then shows nothing, because the failure left no figure to keep.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new answer for each case, so no figure of an earlier one can be kept.
        Answer answer(c.keep);
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            const int* shown = answer.take(QString::fromLatin1(step.query), step.read);
            EXPECT_EQ(answer.face(), step.face);
            EXPECT_EQ(shown ? std::optional(*shown) : std::nullopt, step.shown);
            EXPECT_EQ(answer.hasFailed(), answer.error() != nullptr);
        }
    }
}

// With std::monostate as query, all reads look alike, so takeLatest() treats a reload as a changed
// question. A loading value carrying 4 is therefore kept and marked, where take() under an
// unchanged query would count it as the answer.
TEST(AnswerRule, AValueReadAgainOnEveryChangeTakesEachReloadForANewQuery) {
    TlAnswer<std::monostate, int> answer(TlAnswer<std::monostate, int>::Keep::marked);
    EXPECT_EQ(answer.takeLatest(AsyncValue<int>::loading()), nullptr);
    ASSERT_NE(answer.takeLatest(AsyncValue<int>::data(4)), nullptr);
    // The filters changed: the chart stays, marked; the failure replaces it.
    const int* kept = answer.takeLatest(AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(4)));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(answer.isKept());
    EXPECT_EQ(answer.takeLatest(AsyncValue<int>::error(std::make_exception_ptr(ServerException()))
                                      .withPreviousValue(AsyncValue<int>::data(4))),
              nullptr);
    EXPECT_TRUE(answer.hasFailed());
    // Retried: nothing of the failed read or the one before comes back while it loads.
    EXPECT_EQ(answer.takeLatest(AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(4))), nullptr);
    EXPECT_TRUE(answer.isLoading());
}

TEST_F(DialogWriteTest, AStateViewInTheAnswersPlaceNamesTheQueryAndGivesTheFocusBack) {
    auto* area = add(new QWidget);
    auto* main = new QWidget;
    auto* line = new QVBoxLayout(main);
    auto* next = new TlButton(QStringLiteral("Next page"), TlButtonVariant::outline);
    line->addWidget(next);
    // Shows either the main content or a state view in its place; stateView() is null while the
    // main content shows.
    auto* stack = new TlStateLayout(area, main);
    show();
    next->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), next);

    Answer answer;
    int retried = 0;
    const TlAnswerFaces faces{.rows = 3, .asked = QStringLiteral("“Hana” · page 2"), .retry = [&retried] { ++retried; }};
    // Each change takes two calls: take() decides what the answer now is, and tlShowAnswer()
    // brings the layout in line with it.
    answer.take(QStringLiteral("page 1"), AsyncValue<int>::data(1));
    tlShowAnswer(stack, window.get(), answer, faces);
    answer.take(QStringLiteral("page 2"), AsyncValue<int>::loading());
    tlShowAnswer(stack, window.get(), answer, faces);
    EXPECT_NE(qobject_cast<TlSkeletonList*>(stack->stateView()), nullptr);

    answer.take(QStringLiteral("page 2"), AsyncValue<int>::error(std::make_exception_ptr(ServerException())));
    tlShowAnswer(stack, window.get(), answer, faces);
    auto* error = qobject_cast<TlErrorState*>(stack->stateView());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->asked(), QStringLiteral("Asked for: “Hana” · page 2"));
    ASSERT_NE(error->retryButton(), nullptr);
    // The same failure shown again keeps its view (and a focused "Try again").
    tlShowAnswer(stack, window.get(), answer, faces);
    // Compared by pointer, since a rebuilt view with the same text would still lose the focus.
    EXPECT_EQ(stack->stateView(), error);
    error->retryButton()->click();
    EXPECT_EQ(retried, 1);

    answer.take(QStringLiteral("page 2"), AsyncValue<int>::data(2));
    tlShowAnswer(stack, window.get(), answer, faces);
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->stateView(), nullptr);
    // The focus comes back although two different views, the skeleton and the error, stood in
    // between.
    EXPECT_EQ(QApplication::focusWidget(), next);
}

}  // namespace
}  // namespace tallowen
