/*
 * Drives the push button and the icon button through synthetic mouse and key events and checks
 * fill, scale, glow, size and click signals after each step. The tests put widgets into the window
 * of the shared fixture, show it, and then read the widgets' state straight away. Reduced motion
 * is switched on where a test expects the final look at once; the animation test leaves it off and
 * moves time with a fake driver. The last two tests cover buttons that are deleted or replaced by
 * their own handler, where the order of deletion matters.
 */
#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_pressable.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

class ButtonTest : public test::KitTest {
protected:
    // The window is shown after the button has joined it, so the button has its laid-out geometry
    // before a test sends a pointer event to it.
    TlButton* button(TlButtonVariant variant = TlButtonVariant::primary) {
        auto* b = add(new TlButton(QStringLiteral("Save"), variant));
        show();
        return b;
    }
    // A widget without a layer is drawn unscaled, so a missing layer counts as scale 1 and callers
    // need no null check.
    static qreal scaleOf(QWidget* w) {
        TlLayer* layer = TlLayer::find(w);
        return layer ? layer->scale() : 1;
    }
    // sendEvent delivers before it returns, so the effect can be checked on the next line. Space
    // carries its text as a real key event does; Return gets an empty one.
    static void key(QWidget* w, QEvent::Type type, int k) {
        QKeyEvent e(type, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(ButtonTest, PressShowsThePressedFillAndScaleAndReleaseClicks) {
    // Set before the press, so that the pressed scale and fill are expected immediately instead of
    // partway through an animation.
    theme->setReduceMotion(true);
    TlButton* b = button();
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    const TlColors& c = theme->colors();
    EXPECT_EQ(b->fillColor(), c.primary);
    press(b);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->fillColor(), c.primaryPressed);
    EXPECT_DOUBLE_EQ(scaleOf(b), 0.97);
    release(b);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->fillColor(), c.primary);
    EXPECT_DOUBLE_EQ(scaleOf(b), 1.0);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClickAndEndsThePress) {
    theme->setReduceMotion(true);
    TlButton* b = button();
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    press(b);
    // 40 px past the bottom right corner, well clear of the button's own rectangle.
    const QPoint outside(b->width() + 40, b->height() + 40);
    // Leaving while the button is still held already ends the press. The later release at the same
    // point must then find nothing left to click.
    move(b, outside);
    EXPECT_FALSE(b->isPressed());
    EXPECT_DOUBLE_EQ(scaleOf(b), 1.0);
    release(b, outside);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ButtonTest, DisabledButtonIsFadedWithoutGlowAndIgnoresPresses) {
    theme->setReduceMotion(true);
    TlButton* b = button();
    EXPECT_TRUE(b->hasGlow());
    // ASSERT rather than EXPECT, since the next line dereferences the layer.
    ASSERT_NE(TlLayer::find(b), nullptr);
    EXPECT_FALSE(TlLayer::find(b)->shadows().isEmpty());
    b->setEnabled(false);
    EXPECT_FALSE(b->hasGlow());
    EXPECT_TRUE(TlLayer::find(b)->shadows().isEmpty());
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    click(b);
    EXPECT_EQ(clicked.count(), 0);
    // The outline variant shows being disabled by opacity, 0.45, while a disabled primary button
    // is painted at full opacity with other colours.
    TlButton* outline = button(TlButtonVariant::outline);
    outline->setEnabled(false);
    EXPECT_DOUBLE_EQ(outline->paintedOpacity(), 0.45);
}

// A disabled primary button is told apart at 3:1 from an enabled one (its fill) and from the surface (its
// edge), and its label stays readable, in both themes; enabled again, it is the blue button.
TEST_F(ButtonTest, ADisabledPrimaryButtonIsToldApartAtThreeToOne) {
    theme->setReduceMotion(true);
    TlButton* b = button();
    b->setEnabled(false);
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        theme->setMode(mode);
        const TlColors& c = theme->colors();
        EXPECT_TRUE(b->showsDisabledLook());
        EXPECT_DOUBLE_EQ(b->paintedOpacity(), 1.0);
        EXPECT_GE(tlContrast(b->fillColor(), c.primary), 3.0);
        // The edge colour is read from the rendered image, in the top row at half the width, where
        // the rounded corners do not reach.
        const QImage image = b->grab().toImage();
        EXPECT_GE(tlContrast(image.pixelColor(image.width() / 2, 0), c.surface), 3.0);
        EXPECT_GE(tlContrast(b->foregroundColor(), b->fillColor()), 4.5);
    }
    b->setEnabled(true);
    EXPECT_FALSE(b->showsDisabledLook());
    EXPECT_EQ(b->fillColor(), theme->colors().primary);
}

TEST_F(ButtonTest, LoadingButtonKeepsItsLookButRefusesInputAndReportsDisabled) {
    theme->setReduceMotion(true);
    TlButton* b = button(TlButtonVariant::danger);
    // Taken before loading starts, as the reference for the size that must not change.
    const QSize idle = b->sizeHint();
    b->setLoading(true);
    // It keeps its size: the spinner stands where the label stood and the row around it does not move.
    EXPECT_EQ(b->sizeHint(), idle);
    EXPECT_DOUBLE_EQ(b->paintedOpacity(), 1.0);
    EXPECT_TRUE(b->hasGlow());
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    click(b);
    // Focus is given so that the refusal of Space comes from the loading state and not from a
    // missing focus.
    b->setFocus();
    key(b, QEvent::KeyPress, Qt::Key_Space);
    key(b, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(b->isPressed());
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a11y, nullptr);
    EXPECT_TRUE(a11y->state().disabled);
    // The label is no longer painted while the spinner stands in its place, but assistive tools
    // must still get the name.
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Save"));
    b->setLoading(false);
    // The same interface is asked again without a new query, so its state has to follow the button
    // and not a copy made earlier.
    EXPECT_FALSE(a11y->state().disabled);
}

TEST_F(ButtonTest, KeyboardActivatesWithSpaceAndReturn) {
    theme->setReduceMotion(true);
    TlButton* b = button();
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    b->setFocus();
    key(b, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(b->isPressed());
    EXPECT_DOUBLE_EQ(scaleOf(b), 0.97);
    key(b, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
    key(b, QEvent::KeyPress, Qt::Key_Return);
    // The click from Return may come after the key event has returned, so the test waits up to
    // 2000 ms. The expected 2 includes the click from Space.
    EXPECT_TRUE(test::waitUntil([&] { return clicked.count() == 2; }, 2000));
}

TEST_F(ButtonTest, BackgroundOverrideDropsTheGlow) {
    for (TlButtonVariant v : {TlButtonVariant::primary, TlButtonVariant::danger}) {
        auto* b = add(new TlButton(QStringLiteral("Go"), v));
        EXPECT_TRUE(b->hasGlow());
        b->setBackground(QColor(Qt::green));
        EXPECT_FALSE(b->hasGlow());
        EXPECT_EQ(b->fillColor(), QColor(Qt::green));
    }
    EXPECT_FALSE((new TlButton(QStringLiteral("x"), TlButtonVariant::secondary, window.get()))->hasGlow());
}

TEST_F(ButtonTest, PressAnimatesOver160MillisecondsWithMotion) {
    // Stands before the press that starts the tween, so that time moves only by advanceBy and the
    // result does not depend on the speed of the machine.
    test::FakeAnimationDriver driver;
    TlButton* b = button();
    press(b);
    // No time has passed yet. The small margin lets a value of exactly 1.0 through.
    EXPECT_LT(b->pressable()->tween()->value(), 1.0 + 1e-9);
    EXPECT_EQ(b->pressable()->tween()->lastDuration(), 160);
    // 200 ms is more than the 160 ms of the tween, so the scale must have reached its end value
    // exactly.
    driver.advanceBy(200);
    EXPECT_DOUBLE_EQ(scaleOf(b), 0.97);
    release(b);
    driver.advanceBy(200);
    EXPECT_DOUBLE_EQ(scaleOf(b), 1.0);
}

TEST_F(ButtonTest, SizesFollowCompactAndHeight) {
    auto* regular = add(new TlButton(QStringLiteral("Save")));
    auto* compact = add(new TlButton(QStringLiteral("Save")));
    compact->setCompact(true);
    auto* tall = add(new TlButton(QStringLiteral("Save")));
    // The given height replaces the regular one even when it is smaller: 36 wins over 52.
    tall->setMinimumButtonHeight(36);
    EXPECT_EQ(regular->sizeHint().height(), 52);
    EXPECT_EQ(compact->sizeHint().height(), 40);
    EXPECT_EQ(tall->sizeHint().height(), 36);
    EXPECT_GT(regular->sizeHint().width(), compact->sizeHint().width());
    auto* longLabel = add(new TlButton(QStringLiteral("A label that is far longer than its button")));
    // The minimum stays below the preferred width so that a layout can squeeze a button with a
    // long label instead of being widened by it.
    EXPECT_LT(longLabel->minimumSizeHint().width(), longLabel->sizeHint().width());
}

TEST_F(ButtonTest, IconButtonGeometryAndPressWithoutAction) {
    theme->setReduceMotion(true);
    auto* b = add(new TlIconButton(TlIcons::close, QStringLiteral("Close"), 36));
    show();
    EXPECT_EQ(b->sizeHint(), QSize(36, 36));
    // Radius and icon scale with the button from a base of 44, where they are 14 and 21. At 36
    // that gives about 11.45 and 17.18. An explicit icon size, set below, replaces the scaled one.
    EXPECT_DOUBLE_EQ(b->cornerRadius(), 36 * 14.0 / 44);
    EXPECT_DOUBLE_EQ(b->effectiveIconSize(), 36 * 21.0 / 44);
    b->setIconSize(20);
    EXPECT_DOUBLE_EQ(b->effectiveIconSize(), 20);
    EXPECT_EQ(b->effectiveStyle(), TlIconButtonStyle::ghost);
    // Raising changes the effective style from ghost to surface without a style being set.
    b->setRaised(true);
    EXPECT_EQ(b->effectiveStyle(), TlIconButtonStyle::surface);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Close"));
    press(b);
    EXPECT_DOUBLE_EQ(scaleOf(b), 0.92);
    release(b);
    EXPECT_DOUBLE_EQ(scaleOf(b), 1.0);
}

TEST_F(ButtonTest, AButtonTakenAwayByItsOwnPressOrClickIsNotTouchedAgain) {
    // A list made again from its own entry's handler deletes the entry under its event; the button then
    // touches nothing of itself (the address sanitizer reports any read of the freed button).
    struct Case {
        const char* name;
        bool onPress;   // deleted by `pressed`, else by `clicked`
        bool byKey;     // Space, else the mouse
        bool iconButton;
    };
    const Case cases[] = {
        {"click by mouse", false, false, false},
        {"click by Space", false, true, false},
        {"press by mouse", true, false, false},
        {"icon button clicked by mouse", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two branches have different pointer types, so one is cast to the common base for the
        // conditional to compile.
        TlButtonBase* b = c.iconButton ? static_cast<TlButtonBase*>(add(new TlIconButton(TlIcons::close, QStringLiteral("Close"), 36)))
                                       : add(new TlButton(QStringLiteral("Pick")));
        show();
        // QPointer turns null when the object is destroyed. The raw pointer would keep its old
        // value and could not tell.
        QPointer<TlButtonBase> alive(b);
        // A plain delete instead of deleteLater, so the button is gone while its own event handler
        // is still running.
        const auto takeAway = [b] { delete b; };
        if (c.onPress) {
            QObject::connect(b, &QAbstractButton::pressed, window.get(), takeAway);
        } else {
            QObject::connect(b, &QAbstractButton::clicked, window.get(), takeAway);
        }
        if (c.byKey) {
            b->setFocus();
            key(b, QEvent::KeyPress, Qt::Key_Space);
            if (alive) key(b, QEvent::KeyRelease, Qt::Key_Space);
        } else {
            press(b);
            // After a press that deleted the button, a release would go to a dangling pointer, so
            // it is sent only while the button lives.
            if (alive) release(b);
        }
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(ButtonTest, AListMadeAgainFromItsOwnEntrysClickClearsItselfSafely) {
    theme->setReduceMotion(true);
    auto* list = add(new QWidget);
    auto* rows = new QVBoxLayout(list);
    // A row inside the rows, so that clearing has to reach widgets in a nested layout as well.
    auto* inner = new QHBoxLayout;
    inner->addWidget(new TlButton(QStringLiteral("Nested")));
    QList<QPointer<TlButton>> made;
    // A std::function, because the click handler inside has to call fill again by name. The
    // captures by reference hold as long as the clicks happen within this test.
    std::function<void()> fill = [&] {
        for (const char* text : {"One", "Two"}) {
            auto* entry = new TlButton(QString::fromLatin1(text));
            QObject::connect(entry, &QAbstractButton::clicked, list, [&] {
                tlClearLayout(rows, 1);  // the trailing stretch stays
                fill();
            });
            // The last index is the stretch, so each entry lands just before it. After clearing
            // only the stretch is left: "One" goes to index 0, "Two" to 1 and the stretch ends at
            // 2.
            rows->insertWidget(rows->count() - 1, entry);
            made.append(entry);
        }
    };
    rows->addLayout(inner);
    rows->addStretch(1);
    fill();
    show();
    // Both guarded pointers are taken before the click, while the old entries and the nested row
    // still stand in the layout.
    QPointer<TlButton> clicked = made.at(0);
    QPointer<QWidget> nested = inner->itemAt(0)->widget();
    click(clicked);
    // The old entries are hidden at once and deleted on the next turn; the new ones stand in the layout
    // before the stretch.
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(clicked->isHidden());
    EXPECT_TRUE(nested && nested->isHidden());
    EXPECT_EQ(rows->count(), 3);
    EXPECT_NE(rows->itemAt(2)->spacerItem(), nullptr);
    // Deferred deletions wait for the event loop, which does not run here, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_TRUE(nested.isNull());
    // The list holds four pointers by now: 0 and 1 are the old entries, 2 and 3 the ones made by
    // the click.
    EXPECT_TRUE(made.at(2) && made.at(3));
}

}  // namespace
}  // namespace tallowen
