// Dialogs, confirmations, text dialogs, sheets and the side panel.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_field.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// Opens dialogs, sheets and side panels over one page and checks how they look, how they close,
// what answer they give and where the keyboard goes. Most cases open an overlay, reach its route
// through top() or the returned pointer, and then click or type in it. The asking helpers hand
// back a task, and test::waitFor runs it until the answer is there. Reduced motion is on by
// default, so overlays open at once; cases about motion turn it off and step a fake animation
// driver. Side panels are children of the page and have no route, so those cases work on the panel
// itself.
class OverlayTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Has to come before anything opens, because a route keeps the motion it was opened with.
        theme->setReduceMotion(true);
        page = add(new QWidget);
        // Wider than 600, so a sheet would open as a dialog unless a case makes the window
        // narrower.
        window->resize(900, 700);
        show();
    }
    // Null when the page has no overlay host yet and also when the host has no open route. A route
    // playing its exit no longer counts as open.
    TlOverlayRoute* top() const {
        TlOverlayHost* host = TlOverlayHost::find(page);
        return host ? host->top() : nullptr;
    }
    static void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Searches the top route only, so a page button with the same text is not found. An overlay
    // must be open, as top() is used unchecked; null means that no label matches exactly.
    TlButton* buttonLabelled(const QString& text) const {
        for (TlButton* b : top()->findChildren<TlButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    QWidget* page = nullptr;
};

TEST_F(OverlayTest, ConfirmGivesTrueOnlyForTheConfirmButton) {
    struct Case {
        const char* how;
        bool expected;
    };
    for (const Case& c : {Case{"confirm", true}, Case{"cancel", false}, Case{"escape", false},
                          Case{"barrier", false}}) {
        // The task runs as far as opening the dialog before it returns, so top() can be checked on
        // the next line without waiting.
        QCoro::Task<bool> answer = showTlConfirm(page, "Delete", "Delete the task?", {.message = "It goes for good."});
        ASSERT_NE(top(), nullptr) << c.how;
        const QString how = QString::fromLatin1(c.how);
        if (how == "confirm") click(buttonLabelled("Delete"));
        if (how == "cancel") click(buttonLabelled("Cancel"));
        if (how == "escape") key(focused(), Qt::Key_Escape);
        // The point lies in the corner of the route, outside the centred dialog, so the press
        // lands on the barrier.
        if (how == "barrier") press(top(), QPoint(5, 5));
        EXPECT_EQ(test::waitFor(std::move(answer)), c.expected) << c.how;
        // Lets the closing finish, so the next way of closing does not meet this dialog.
        QCoreApplication::processEvents();
        EXPECT_EQ(top(), nullptr) << c.how;
    }
}

TEST_F(OverlayTest, DestructiveConfirmUsesRedAndDanger) {
    // The tone is blue although the action is destructive: the flag has to decide the look of the
    // confirm button, not the tone.
    QCoro::Task<bool> answer =
        showTlConfirm(page, "Delete", "Delete?", {.icon = TlIcons::deleteIcon, .tone = TlTone::blue, .destructive = true});
    auto* dialog = qobject_cast<TlDialog*>(top()->body());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(buttonLabelled("Delete")->variant(), TlButtonVariant::danger);
    EXPECT_EQ(buttonLabelled("Cancel")->variant(), TlButtonVariant::secondary);
    EXPECT_TRUE(dialog->isCentred());
    // Closing without a value counts as a no.
    top()->close();
    EXPECT_FALSE(test::waitFor(std::move(answer)));
}

TEST_F(OverlayTest, TextDialogTrimsAndGivesNoneForBlank) {
    struct Case {
        QString typed;
        bool byReturn;
        std::optional<QString> expected;
    };
    // Only the ends are trimmed: "  word  " gives "word" and the inner space of " two words "
    // stays. Three spaces trim to nothing, which gives no value instead of an empty string. Return
    // and the button must lead to the same result.
    const QList<Case> cases = {
        {"  word  ", true, QString("word")},
        {"   ", true, std::nullopt},
        {" two words ", false, QString("two words")},
    };
    for (const Case& c : cases) {
        auto answer = showTlTextDialog(page, "Save", "Rename", {.hint = "Name", .initial = "Old"});
        // The field is reached through the focus, which also proves that a user could type
        // straight away.
        auto* edit = qobject_cast<QLineEdit*>(focused());
        ASSERT_NE(edit, nullptr) << "the field has the focus at once";
        EXPECT_EQ(edit->text(), "Old");
        // Removes "Old", so that the answer comes from the typed text alone.
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        if (c.byReturn)
            key(edit, Qt::Key_Return);
        else
            click(buttonLabelled("Save"));
        EXPECT_EQ(test::waitFor(std::move(answer)), c.expected) << c.typed.toStdString();
    }
    // The field still holds a valid text here, so getting none shows that cancelling drops it.
    auto cancelled = showTlTextDialog(page, "Save", "Rename", {.initial = "Kept"});
    click(buttonLabelled("Cancel"));
    EXPECT_EQ(test::waitFor(std::move(cancelled)), std::nullopt);
    auto escaped = showTlTextDialog(page, "Save", "Rename", {.initial = "Kept"});
    key(focused(), Qt::Key_Escape);
    EXPECT_EQ(test::waitFor(std::move(escaped)), std::nullopt);
}

TEST_F(OverlayTest, SheetIsABottomSheetBelow600AndADialogFrom600) {
    struct Case {
        int width;
        int height;
        bool fullHeight;
        TlOverlayRoute::Form form;
        int frameHeight;  // -1: not checked
    };
    // 599 and 600 sit on either side of the change of form. The full-height dialog takes 640 of
    // 800, which is 0.8; the same share of 1000 would be 800, but the frame stays at 720. The
    // bottom sheet takes 704 of 800, or 0.88.
    const QList<Case> cases = {
        {599, 700, false, TlOverlayRoute::Form::bottomSheet, -1},
        {600, 700, false, TlOverlayRoute::Form::dialog, -1},
        {900, 1000, true, TlOverlayRoute::Form::dialog, 720},
        {900, 800, true, TlOverlayRoute::Form::dialog, 640},
        {500, 800, true, TlOverlayRoute::Form::bottomSheet, 704},
    };
    for (const Case& c : cases) {
        window->resize(c.width, c.height);
        // The new window size has to reach the page before the sheet opens, since form and height
        // are chosen from it.
        QCoreApplication::processEvents();
        auto* sheet = new TlSheet("Choose", {.child = new TlLabel("Body")});
        auto answer = showTlSheet<int>(page, sheet, c.fullHeight);
        TlOverlayRoute* route = top();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->form(), c.form) << c.width;
        // The sheet sits inside a frame made for it, and the frame has the size under test.
        QWidget* frame = sheet->parentWidget();
        if (c.frameHeight >= 0) {
            EXPECT_EQ(frame->height(), c.frameHeight) << c.width << "x" << c.height;
        }
        if (c.form == TlOverlayRoute::Form::dialog) {
            EXPECT_LE(frame->width(), 520);
        }
        // The value given to close() travels through the task and comes out of waitFor.
        route->close(7);
        EXPECT_EQ(test::waitFor(std::move(answer)), 7);
    }
}

TEST_F(OverlayTest, DialogKeepsTheMotionItOpenedWith) {
    // Undoes the fixture's setting before the dialog opens; later would be too late for this
    // route.
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    auto* body = new TlDialog("Hello", {.actions = {new TlButton("OK")}});
    TlOverlayRoute* route = tlOpenDeskDialog(page, body);
    EXPECT_EQ(route->entranceMs(), 260);
    EXPECT_EQ(route->exitMs(), 160);
    theme->setReduceMotion(true);  // changes nothing for the open dialog
    // Half of the 260 ms entrance. The bounds are loose, so the easing curve may change without
    // breaking the test.
    animations.advanceBy(130);
    EXPECT_GT(route->progress(), 0.3);
    EXPECT_LT(route->progress(), 1.0);
    // 130 and 200 make 330 ms, past the end of the entrance.
    animations.advanceBy(200);
    EXPECT_DOUBLE_EQ(route->progress(), 1.0);
    route->close();
    // Reduced motion is on by now, yet the exit keeps the time it was given at opening.
    EXPECT_EQ(route->exitMs(), 160);
    animations.advanceBy(200);
    QCoreApplication::processEvents();

    // A dialog opened after the change follows it: no entrance, and full progress with no
    // animation time passed.
    TlOverlayRoute* reduced = tlOpenDeskDialog(page, new TlDialog("Still", {}));
    EXPECT_EQ(reduced->entranceMs(), 0);
    EXPECT_DOUBLE_EQ(reduced->progress(), 1.0);
    reduced->close();
    QCoreApplication::processEvents();
}

TEST_F(OverlayTest, TabStaysInsideAndFocusComesBack) {
    auto* before = add(new TlButton("Page button"));
    QCoreApplication::processEvents();
    // Gives the focus a known place on the page, to which it must return at the end.
    before->setFocus(Qt::TabFocusReason);
    QCoro::Task<bool> answer = showTlConfirm(page, "OK", "Sure?");
    TlButton* cancel = buttonLabelled("Cancel");
    TlButton* ok = buttonLabelled("OK");
    ASSERT_TRUE(top()->isAncestorOf(focused()));
    QList<QWidget*> visited;
    // Five steps over two buttons go round more than twice, so a Tab that leaves the dialog would
    // show up in the list.
    for (int i = 0; i < 5; ++i) {
        key(focused(), Qt::Key_Tab);
        visited.append(focused());
    }
    for (QWidget* w : visited) EXPECT_TRUE(w == cancel || w == ok);
    // Guards against a Tab that is merely swallowed, which would also keep the focus inside.
    EXPECT_NE(visited[0], visited[1]);
    key(focused(), Qt::Key_Backtab);
    EXPECT_TRUE(focused() == cancel || focused() == ok);
    // Keys the dialog leaves alone never reach the page below.
    key(focused(), Qt::Key_Escape);
    EXPECT_FALSE(test::waitFor(std::move(answer)));
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), before);
}

TEST_F(OverlayTest, WindowShortcutsWaitWhileAnOverlayIsOpen) {
    // A window command and the application-wide quit, as the menu bar binds them.
    int newTasks = 0, quits = 0;
    auto* newTask = new QAction(window.get());
    newTask->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_N));
    newTask->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(newTask, &QAction::triggered, [&] { ++newTasks; });
    // Quitting where the platform binds it, else full screen (the other application-wide key).
    QKeySequence appKeys(QKeySequence::Quit);
    if (appKeys.isEmpty()) appKeys = QKeySequence(QKeySequence::FullScreen);
    ASSERT_FALSE(appKeys.isEmpty());
    auto* quit = new QAction(window.get());
    quit->setShortcut(appKeys);
    // The same context as the command above, so only the key sequence can tell the two apart when
    // an overlay decides what to let through.
    quit->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    window->addActions({newTask, quit});
    auto* before = add(new TlButton("Page button"));
    QCoreApplication::processEvents();
    before->setFocus(Qt::TabFocusReason);
    // Proves that the shortcut works with no overlay open; otherwise an unchanged count later
    // would mean nothing.
    key(before, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newTasks, 1);

    auto* field = new QLineEdit;
    tlOpenDeskDialog(page, new TlDialog("Rename", {.content = field}));
    field->setFocus();
    ASSERT_TRUE(top()->isAncestorOf(focused()));
    key(focused(), Qt::Key_N, Qt::ControlModifier);
    // Still 1: the key was pressed inside the dialog and the window's command did not run.
    EXPECT_EQ(newTasks, 1);
    // The dialog's own keys still act, and so does quitting.
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
    QTest::keySequence(focused(), appKeys);
    EXPECT_EQ(quits, 1);

    key(focused(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // With the dialog gone the same key works again.
    key(focused(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newTasks, 2);
}

TEST_F(OverlayTest, AClosingDialogTakesNoInputWhileItsExitPlays) {
    // Whichever way it closes, what it holds neither takes a press, a key nor typing during its exit, and
    // the keyboard is not in it; once it is gone the focus is back on its opener.
    theme->setReduceMotion(false);
    auto* opener = add(new TlButton("Rename"));
    QCoreApplication::processEvents();
    for (const char* how : {"escape", "scrim", "from outside", "its button"}) {
        SCOPED_TRACE(how);
        test::FakeAnimationDriver animations;
        const QString way = QString::fromLatin1(how);
        opener->setFocus(Qt::TabFocusReason);
        auto* field = new QLineEdit;
        auto* done = new TlButton("Done");
        // Counts clicks on the button and Return in the field together, so one number covers both
        // ways of confirming.
        int presses = 0;
        QObject::connect(done, &TlButton::clicked, [&] { ++presses; });
        QObject::connect(field, &QLineEdit::returnPressed, [&] { ++presses; });
        // The button closes the route it sits in, found from the button itself, so no pointer to
        // the route is needed before it exists.
        QObject::connect(done, &TlButton::clicked, done, [done] { TlOverlayRoute::of(done)->close(true); });
        // A QPointer, because the route is deleted during the round and the check near the end
        // reads it afterwards.
        const QPointer<TlOverlayRoute> route = tlOpenDeskDialog(page, new TlDialog("Rename", {.content = field, .actions = {done}}));
        // Passes the 260 ms entrance, so the closing starts from a fully open dialog.
        animations.advanceBy(300);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, "ab");
        if (way == "escape") key(field, Qt::Key_Escape);
        if (way == "scrim") press(route, QPoint(5, 5));
        if (way == "from outside") route->close();
        if (way == "its button") click(done);
        ASSERT_TRUE(route && route->isClosing());
        // Closing by its button has already counted one press; from here on only input during the
        // exit counts.
        presses = 0;

        // Input is sent straight to the widgets and not just to whatever has the focus, so moving
        // the focus away is not enough to pass.
        click(done);
        key(done, Qt::Key_Return);
        key(done, Qt::Key_Space);
        QTest::keyClicks(field, "cd");
        key(field, Qt::Key_Return);
        // The focus may be nowhere, outside the route or on the route itself, but not on anything
        // the route contains.
        if (QWidget* now = focused()) {
            EXPECT_FALSE(route->isAncestorOf(now) && now != route);
            key(now, Qt::Key_Return);
            key(now, Qt::Key_Tab);
            key(now, Qt::Key_Escape);
        }
        EXPECT_FALSE(route->body()->isAncestorOf(focused()));
        // 64 ms is inside the 160 ms exit, so the route must still be there and visible.
        animations.advanceBy(64);
        ASSERT_TRUE(route);
        EXPECT_TRUE(route->isVisible());
        EXPECT_GT(route->progress(), 0.0);
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(field->text(), "ab");
        EXPECT_EQ(top(), nullptr);  // nothing opened again

        animations.advanceBy(200);
        // Deletion is only posted when the exit ends. Sending those events by hand makes the
        // pointer null for the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(route, nullptr);
        EXPECT_EQ(focused(), opener);
    }

    // A dialog that follows one as it leaves keeps the focus through the first one's exit, and gives it back
    // to where the first was opened from.
    test::FakeAnimationDriver animations;
    opener->setFocus(Qt::TabFocusReason);
    auto* next = new TlButton("Next");
    TlOverlayRoute* first = tlOpenDeskDialog(page, new TlDialog("First", {.actions = {next}}));
    animations.advanceBy(300);
    next->setFocus(Qt::TabFocusReason);
    QPointer<TlOverlayRoute> second;
    // Opens the second dialog from within the first one's closing. The signal comes during close()
    // and not after the exit, which is why second is already set right after the call.
    QObject::connect(first, &TlOverlayRoute::closed, page, [&] {
        second = tlOpenDeskDialog(page, new TlDialog("Second", {.actions = {new TlButton("OK")}}));
    });
    first->close();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isAncestorOf(focused()));
    // 300 ms covers both the exit of the first dialog and the entrance of the second.
    animations.advanceBy(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first route is deleted by now, and its going must not pull the focus out of the second.
    EXPECT_TRUE(second->isAncestorOf(focused()));
    key(focused(), Qt::Key_Escape);
    animations.advanceBy(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(second, nullptr);
    // The second was opened while the first was leaving, so it must return the focus to the page
    // and not to a button that no longer exists.
    EXPECT_EQ(focused(), opener);
}

TEST_F(OverlayTest, DialogAlignsTitleByContent) {
    // These dialogs are never shown; alignment and size hints can be read without a window.
    TlDialog plain("Title", {.message = "Message"});
    EXPECT_TRUE(plain.isCentred());
    EXPECT_TRUE(plain.titleLabel()->alignment() & Qt::AlignHCenter);
    TlDialog withContent("Title", {.content = new QWidget});
    EXPECT_FALSE(withContent.isCentred());
    EXPECT_TRUE(withContent.titleLabel()->alignment() & Qt::AlignLeft);
    // 420 is the usual width and 280 the least, as long as the action labels need no more.
    EXPECT_EQ(plain.sizeHint().width(), 420);
    EXPECT_EQ(plain.minimumSizeHint().width(), 280);
}

TEST_F(OverlayTest, DialogIsNeverNarrowerThanItsActionLabels) {
    // The actions share the row equally: the dialog gives each the widest label's room, past its usual
    // width when the labels need it.
    const struct {
        const char* label;
        int pointSize;  // 0: the kit's own
    } rows[] = {{"Yes", 0}, {"Dearchivieren und alles behalten", 0}, {"Dearchivieren", 30}};
    for (const auto& row : rows) {
        auto* cancel = new TlButton("Abbrechen");
        auto* confirm = new TlButton(row.label);
        // The font is set before the dialog is built, so its widths are worked out from the larger
        // label.
        if (row.pointSize) {
            QFont font = confirm->font();
            font.setPointSize(row.pointSize);
            confirm->setFont(font);
        }
        TlDialog dialog("Title", {.message = "Message", .actions = {cancel, confirm}});
        // Both buttons get the wider one's room. With hints of 100 and 120 this is 2 * 120 + 50 =
        // 290, so the minimum is 290 and the usual width stays 420; with 240 it is 530, and both
        // become 530.
        const int needed = 2 * qMax(cancel->sizeHint().width(), confirm->sizeHint().width()) + 10 + 40;
        EXPECT_EQ(dialog.minimumSizeHint().width(), qMax(280, needed)) << row.label;
        EXPECT_EQ(dialog.sizeHint().width(), qMax(420, needed)) << row.label;
        EXPECT_GT(dialog.heightForWidth(needed), 0);
    }
}

TEST_F(OverlayTest, SidePanelFitsItsPageAndEscapeAsksToClose) {
    page->setFixedSize(400, 300);
    QCoreApplication::processEvents();
    auto* field = new QLineEdit;
    // Asks for 480 on a page 400 wide, so the panel is held to the page's width.
    auto* panel = new DeskSidePanel(field, 480, page);
    EXPECT_EQ(panel->width(), 400);
    EXPECT_EQ(panel->height(), 300);
    int closes = 0;
    QObject::connect(panel, &DeskSidePanel::closeRequested, [&] { ++closes; });
    field->setFocus();
    // The key goes to the field and has to travel up to the panel. The panel only asks to be
    // closed: it is still there for the checks that follow.
    key(field, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    page->setFixedSize(800, 300);
    // The panel follows its page once the resize has been handled. It now gets its 480 and keeps
    // to the right edge, at 800 - 480 = 320.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->width(), 480);
    EXPECT_EQ(panel->x(), 320);
}

TEST_F(OverlayTest, SidePanelStaysAboveWhatThePageShowsLater) {
    page->setFixedSize(400, 300);
    QCoreApplication::processEvents();
    auto* panel = new DeskSidePanel(new QLabel("Task"), 200, page);
    // A view the page adds after the panel (its error view) is placed below it.
    auto* error = new QWidget(page);
    error->setGeometry(page->rect());
    error->show();
    // The panel is put back on top while events run, so the order is read after this.
    QCoreApplication::processEvents();
    // Direct children are listed from bottom to top, so a later index means nearer to the user.
    const QList<QWidget*> stack = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_GT(stack.indexOf(panel), stack.indexOf(error));
    // The panel covers x from 200 to 399, so this point is inside it, and the error view covers
    // the point too. What childAt finds is what a click would hit.
    QWidget* hit = page->childAt(350, 150);
    EXPECT_TRUE(hit == panel || panel->isAncestorOf(hit));
}

TEST_F(OverlayTest, SidePanelTakesTheKeyboardClosesByButtonAndGivesTheFocusBack) {
    // A panel with nothing to focus (a placeholder): the focus still moves in, so Escape reaches it.
    auto* field = new QLineEdit(page);
    field->show();
    field->setFocus();
    QCoreApplication::processEvents();
    auto* panel = new DeskSidePanel(new QWidget, 480, page);
    int closes = 0;
    QObject::connect(panel, &DeskSidePanel::closeRequested, [&] { ++closes; });
    // The content cannot take the focus, so it goes to the close button.
    EXPECT_EQ(focused(), panel->closeButton());
    EXPECT_EQ(panel->closeButton()->accessibleName(), "Close");
    EXPECT_GE(panel->closeButton()->x(), panel->width() / 2);  // in the top-right corner
    key(focused(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    click(panel->closeButton());
    // The button asks like Escape does and closes nothing itself; the owner deletes the panel.
    EXPECT_EQ(closes, 2);
    delete panel;
    EXPECT_EQ(focused(), field);

    // A panel that replaces another while the focus is inside the first (stepping to the next task): closing
    // the second gives the focus back to where the first was opened from.
    auto* first = new DeskSidePanel(new QWidget, 480, page);
    ASSERT_EQ(focused(), first->closeButton());
    // Opened while the focus is inside the first panel, so it has to take over the place the first
    // would have returned to.
    auto* second = new DeskSidePanel(new QWidget, 480, page);
    delete first;
    // Deleting the first panel must not move a focus that has already gone to the second.
    EXPECT_EQ(focused(), second->closeButton());
    delete second;
    EXPECT_EQ(focused(), field);

    // Hidden before it is deleted: the focus goes back at once, not to the window's next control.
    auto* hidden = new DeskSidePanel(new QWidget, 480, page);
    ASSERT_EQ(focused(), hidden->closeButton());
    auto* later = new QLineEdit(page);  // after the panel in the window's Tab order
    later->show();
    hidden->hide();
    EXPECT_EQ(focused(), field);
    delete hidden;
    // The focus was given back on hiding; deleting the panel must leave it there.
    EXPECT_EQ(focused(), field);
}

// Opened on a page that is not on screen yet (a page made with its task open): Qt gives no focus to a hidden
// widget, so the panel takes it when it first shows; a widget handed the keyboard meanwhile keeps it.
TEST_F(OverlayTest, SidePanelOpenedOnAHiddenPageTakesTheFocusWhenItShows) {
    auto* field = new QLineEdit(page);
    field->show();
    field->setFocus();
    QCoreApplication::processEvents();
    for (const bool handedOn : {false, true}) {
        SCOPED_TRACE(handedOn ? "handed to the content" : "its close button");
        // A child added to a visible parent stays hidden until show() is called, which makes this
        // the page that is not on screen yet.
        auto* next = new QWidget(page);
        next->setGeometry(page->rect());
        auto* content = new QLineEdit;
        auto* panel = new DeskSidePanel(content, 200, next);
        // Asked for while nothing here can have the focus, so the panel has to remember it until
        // the page shows.
        if (handedOn) panel->takeFocus(content);
        EXPECT_EQ(focused(), field);
        next->show();
        EXPECT_EQ(focused(), handedOn ? static_cast<QWidget*>(content) : panel->closeButton());
        // Takes the panel and its content along, as they are children of the page, and the focus
        // must still find its way back.
        delete next;
        EXPECT_EQ(focused(), field);
    }
}

TEST_F(OverlayTest, OptionRowReportsSelectionAndGrowsItsCheck) {
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    auto* row = add(new TlOptionRow(nullptr, "Ada", "Design", false));
    settle();
    int taps = 0;
    QObject::connect(row, &QAbstractButton::clicked, [&] { ++taps; });
    click(row);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(row->isSelected());  // the caller decides
    row->setSelected(true);
    qreal peak = 0;
    // 20 steps of 16 ms make 320 ms. The peak is gathered along the way, because the overshoot is
    // over by the end.
    for (int i = 0; i < 20; ++i) {
        animations.advanceBy(16);
        peak = qMax(peak, row->checkScale());
    }
    EXPECT_GT(peak, 1.0);  // a slight overshoot
    EXPECT_DOUBLE_EQ(row->checkScale(), 1.0);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
    EXPECT_TRUE(a->state().selected);
    // The row stays a button to assistive tools and reports the choice through its state.
    EXPECT_EQ(a->role(), QAccessible::Button);
}

TEST_F(OverlayTest, ClosingTheWindowDeliversNoValue) {
    QCoro::Task<bool> answer = showTlConfirm(page, "OK", "Sure?");
    auto text = showTlTextDialog(page, "OK", "Name?");
    // Destroys the page with both dialogs still open. The tasks live on in this test and must
    // still finish, or the waits below would get no answer; they give the same results as
    // cancelling.
    window.reset();
    EXPECT_FALSE(test::waitFor(std::move(answer)));
    EXPECT_EQ(test::waitFor(std::move(text)), std::nullopt);
}

}  // namespace
}  // namespace tallowen
