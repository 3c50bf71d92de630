// With reduce motion on, every kit animation is instant: each change below lands in the same
// event-loop turn, with no animation frames at all.
#include <QSignalSpy>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

// Turns reduced motion on before a test makes its widgets. No fake driver is used: expectations
// follow the change directly, so an animation that still needed a frame would fail them.
class ReducedMotionTest : public test::KitTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, as the next line uses the fixture's theme.
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
    static qreal scaleOf(QWidget* w) { return TlLayer::of(w)->scale(); }
};

TEST_F(ReducedMotionTest, PressFeedbackIsImmediate) {
    auto* button = add(new TlButton(QStringLiteral("Save")));
    auto* icon = add(new TlIconButton(TlIcons::add, QStringLiteral("Add"), 40));
    auto* card = add(new TlCard);
    card->setTappable(true);
    auto* hero = add(new TlHeroCard);
    hero->setTappable(true);
    show();
    const std::pair<QWidget*, qreal> controls[] = {{button, 0.97}, {icon, 0.92}, {card, 0.98}, {hero, 0.98}};
    for (const auto& [w, scale] : controls) {
        press(w);
        EXPECT_DOUBLE_EQ(scaleOf(w), scale) << w->metaObject()->className();
        release(w);
        EXPECT_DOUBLE_EQ(scaleOf(w), 1.0) << w->metaObject()->className();
        // Lets posted work run before the check that no graphics effect stays on a control at
        // rest.
        QCoreApplication::processEvents();
        EXPECT_EQ(w->graphicsEffect(), nullptr) << w->metaObject()->className();
    }
    // A disabled primary takes its neutral look instead of the fade (the kit's buttons test); others fade at once.
    auto* outline = add(new TlButton(QStringLiteral("Cancel"), TlButtonVariant::outline));
    outline->setEnabled(false);
    EXPECT_DOUBLE_EQ(outline->paintedOpacity(), 0.45);
}

TEST_F(ReducedMotionTest, StateChangesAreImmediate) {
    auto* chip = add(new TlChip(QStringLiteral("Mine")));
    auto* segments = add(new TlSegmented({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}}, 1));
    auto* toggle = add(new TlSwitch);
    auto* field = add(new TlTextField(QStringLiteral("Name")));
    auto* search = add(new TlSearchField(QStringLiteral("Search")));
    auto* bar = add(new TlProgressBar(0.3));
    show();
    settle();  // the bar's entrance ends at its first frame
    // Qt gives keyboard focus only within the active window, so without this the focus fractions
    // below could stay at 0.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());

    chip->setSelected(true);
    EXPECT_EQ(chip->fillColor(), theme->colors().text);
    segments->setSelected(2);
    // Value 2 is the second of two segments, so the thumb stands one segment width along; the
    // width comes from the laid-out control, less 8.
    EXPECT_DOUBLE_EQ(segments->thumbPosition(), TlSegmented::segmentWidth(segments->width() - 8, 2));
    toggle->setValue(true);
    field->lineEdit()->setFocus();
    EXPECT_DOUBLE_EQ(field->focusFraction(), 1);
    search->lineEdit()->setFocus();
    EXPECT_DOUBLE_EQ(search->focusFraction(), 1);
    // Focusing the search field took the focus from the name field, so one step covers both the
    // rise to 1 and the drop back to 0.
    EXPECT_DOUBLE_EQ(field->focusFraction(), 0);
    EXPECT_DOUBLE_EQ(bar->shownValue(), 0.3);
    bar->setValue(0.9);
    EXPECT_DOUBLE_EQ(bar->shownValue(), 0.9);
}

TEST_F(ReducedMotionTest, EntrancesShowTheirEndAtOnce) {
    auto* entered = add(new QWidget);
    entered->setMinimumSize(50, 50);
    auto* faded = add(new QWidget);
    faded->setMinimumSize(50, 50);
    show();
    // The widgets are already visible when the animations are attached, and no events run before
    // the reads: by then the layer must hold no trace of the (48, 0) given to the entrance.
    auto* entrance = new TlEntrance(entered, QPointF(48, 0), 0.4, 280);
    auto* fade = new TlFadeIn(faded, 3);
    EXPECT_DOUBLE_EQ(entrance->value(), 1);
    EXPECT_DOUBLE_EQ(fade->value(), 1);
    EXPECT_TRUE(TlLayer::of(entered)->isAtRest());
    EXPECT_TRUE(TlLayer::of(faded)->isAtRest());
}

TEST_F(ReducedMotionTest, ThemeChangeIsImmediate) {
    show();
    // The colours are compared in the same turn, so a blend between the two palettes would fail
    // here.
    theme->setMode(TlThemeMode::dark);
    EXPECT_EQ(theme->colors(), TlColors::dark());
}

}  // namespace
}  // namespace tallowen
