/*
 * Checks the card family: plain and hero cards, the list card, the switch row and the section
 * title. Pointer events go in through the fixture's helpers, and the tests read back the layer's
 * scale and shadows, the emitted signals and the laid-out geometry. Press feedback and tapping
 * both depend on a card being tappable, and a press that is cancelled has to bring the scale back
 * to 1. The switch row reports the value asked for and leaves storing it to its caller.
 */
#include <QLabel>
#include <QSignalSpy>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_pressable.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_switch.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class CardTest : public test::KitTest {
protected:
    // Without a layer nothing scales the widget, so 1 is the right answer and not an error.
    static qreal scaleOf(QWidget* w) {
        TlLayer* layer = TlLayer::find(w);
        return layer ? layer->scale() : 1;
    }
};

TEST_F(CardTest, TappableCardShrinksWhileHeldAndTaps) {
    theme->setReduceMotion(true);
    auto* card = add(new TlCard);
    card->setChild(new QLabel(QStringLiteral("content")));
    card->setTappable(true);
    show();
    QSignalSpy tapped(card, &TlSurface::tapped);
    press(card);
    EXPECT_DOUBLE_EQ(scaleOf(card), 0.98);
    release(card);
    EXPECT_DOUBLE_EQ(scaleOf(card), 1.0);
    EXPECT_EQ(tapped.count(), 1);

    // A press on a child that leaves it to the card counts too; a release outside does not tap.
    QWidget* child = card->child();
    press(child);
    EXPECT_DOUBLE_EQ(scaleOf(card), 0.98);
    // 50 px right of the card. The press began on the child, yet the release ends it for the card,
    // and the count stays at the 1 from the first tap.
    release(card, QPoint(card->width() + 50, 5));
    EXPECT_DOUBLE_EQ(scaleOf(card), 1.0);
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(CardTest, CardWithoutTapNeitherScalesNorTaps) {
    theme->setReduceMotion(true);
    auto* card = add(new TlCard);
    show();
    QSignalSpy tapped(card, &TlSurface::tapped);
    press(card);
    EXPECT_DOUBLE_EQ(scaleOf(card), 1.0);
    release(card);
    EXPECT_EQ(tapped.count(), 0);
    // A card that cannot be tapped must not become a stop in keyboard navigation.
    EXPECT_EQ(card->focusPolicy(), Qt::NoFocus);
}

TEST_F(CardTest, CancelledPressReturnsToRest) {
    theme->setReduceMotion(true);
    auto* card = add(new TlHeroCard);
    card->setTappable(true);
    show();
    press(card);
    EXPECT_TRUE(card->pressable()->isPressed());
    card->hide();  // the pointer is gone with the widget
    EXPECT_FALSE(card->pressable()->isPressed());
    // Shown again because the second half needs a visible card to press.
    card->show();
    card->setTappable(true);
    press(card);
    card->setTappable(false);  // disabling while held releases
    EXPECT_FALSE(card->pressable()->isPressed());
    EXPECT_DOUBLE_EQ(scaleOf(card), 1.0);
}

TEST_F(CardTest, CardsCastTheirThemeShadows) {
    auto* card = add(new TlCard);
    auto* hero = add(new TlHeroCard);
    show();
    EXPECT_EQ(TlLayer::find(card)->shadows(), theme->colors().shadowSm);
    EXPECT_EQ(TlLayer::find(hero)->shadows(), theme->colors().shadowMd);
    // Switched on before the mode changes, so the dark shadows are expected on the next line and
    // not after a colour transition.
    theme->setReduceMotion(true);
    theme->setMode(TlThemeMode::dark);
    EXPECT_EQ(TlLayer::find(card)->shadows(), TlColors::dark().shadowSm);
}

TEST_F(CardTest, ListCardDrawsDividersOnlyBetweenRows) {
    // One row gives no line and three rows give two: nothing is drawn above the first or below the
    // last row.
    for (int rows : {1, 3}) {
        auto* list = add(new TlListCard);
        for (int i = 0; i < rows; ++i) {
            auto* row = new QLabel(QStringLiteral("row %1").arg(i));
            row->setMinimumHeight(40);
            list->addRow(row);
        }
        show();
        const QList<QRectF> lines = list->dividers();
        EXPECT_EQ(lines.size(), rows - 1) << rows;
        for (const QRectF& line : lines) EXPECT_DOUBLE_EQ(line.height(), 1);
    }
}

TEST_F(CardTest, SwitchRowTogglesFromAnywhereUnlessItOnlyShowsItsValue) {
    theme->setReduceMotion(true);
    auto* row = add(new TlSwitchRow(QStringLiteral("E-mail"), QStringLiteral("Every morning")));
    show();
    QSignalSpy changed(row, &TlSwitchRow::changed);
    click(row);
    // ASSERT guards takeFirst, which must not be called on an empty list. Taking the entry also
    // empties the spy, so the next check starts from 0 again.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), true);
    click(row->switchControl());
    ASSERT_EQ(changed.count(), 1);
    // Still true on the second click: the row's value stayed false after the first, so the
    // opposite is asked for again.
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), true);
    EXPECT_FALSE(row->value());  // the caller decides
    row->setValue(true);
    click(row);
    // The first entry is this click's false, so setValue(true) before it emitted nothing that
    // would stand in front.
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), false);

    row->setInteractive(false);
    click(row);
    click(row->switchControl());
    // The spy was emptied above, so 0 means that neither the row nor its switch reported a click.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(row->value());
}

TEST_F(CardTest, ASwitchRowTitleTooLongForItsRowTakesASecondLine) {
    auto* shortRow = add(new TlSwitchRow(QStringLiteral("E-mail"), QString()));
    auto* longRow = add(new TlSwitchRow(QStringLiteral("Vor dem Erstellen anpassen und danach weiter"),
                                        QStringLiteral("Öffne danach die Projekteinstellungen")));
    // Both rows get the same width, so only the length of the titles can make their heights
    // differ.
    shortRow->setFixedWidth(220);
    longRow->setFixedWidth(220);
    show();
    // value(0) gives null for an empty list, which the ASSERT below catches. The text check after
    // it confirms that the first label found is the title.
    auto* shortTitle = shortRow->findChildren<TlLabel*>().value(0);
    auto* title = longRow->findChildren<TlLabel*>().value(0);
    ASSERT_TRUE(shortTitle && title);
    ASSERT_EQ(title->text(), QStringLiteral("Vor dem Erstellen anpassen und danach weiter"));
    EXPECT_FALSE(title->isCut());
    EXPECT_GE(title->height(), shortTitle->height() * 2 - 2);  // two lines, not one cut
    // A title alone keeps one line's height, centred beside the switch in a taller row.
    EXPECT_LT(shortTitle->height(), shortTitle->sizeHint().height() + 4);
    const int titleMiddle = shortTitle->mapTo(shortRow, shortTitle->rect().center()).y();
    // Both centres are in the row's coordinates. The 3 px leave room for rounding in the layout.
    EXPECT_NEAR(titleMiddle, shortRow->rect().center().y(), 3);
}

TEST_F(CardTest, SectionTitleActionIsOptional) {
    auto* alone = add(new TlSectionTitle(QStringLiteral("Projects")));
    // The button does not exist until an action label is set, so callers have to expect null.
    EXPECT_EQ(alone->actionButton(), nullptr);
    auto* withAction = add(new TlSectionTitle(QStringLiteral("Projects")));
    withAction->setActionLabel(QStringLiteral("See all"));
    show();
    QSignalSpy action(withAction, &TlSectionTitle::action);
    click(withAction->actionButton());
    EXPECT_EQ(action.count(), 1);
    // Without an action the title may use the width that the button takes in the other row.
    EXPECT_GT(alone->titleLabel()->width(), withAction->titleLabel()->width());
}

}  // namespace
}  // namespace tallowen
