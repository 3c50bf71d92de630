// The report and finance cards: what they show, how they announce themselves, and the hover of the
// overview tile.
#include <QAccessible>
#include <QSignalSpy>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_wrap_layout.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

using test::KitTest;

class ReportCardsTest : public KitTest {};

TEST_F(ReportCardsTest, KpiCardIsOneNodeWithTheWholeText) {
    theme->setReduceMotion(true);
    auto* card = add(new DeskKpiCard(QStringLiteral("Billable"), QStringLiteral("1,284.5h of a long long long value"),
                                     Qt::red));
    card->setFixedWidth(160);
    show();
    settle();
    EXPECT_EQ(card->accessibleName(), "Billable 1,284.5h of a long long long value");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), "Billable 1,284.5h of a long long long value");
    EXPECT_EQ(node->childCount(), 0);
    card->setValue(QStringLiteral("12h"));
    EXPECT_EQ(card->accessibleName(), "Billable 12h");
    EXPECT_LE(card->valueLabel()->width(), 160);
}

TEST_F(ReportCardsTest, ExportButtonDisabledCannotBePressed) {
    auto* enabled = add(new DeskFinExportButton(true));
    auto* disabled = add(new DeskFinExportButton(false));
    show();
    QSignalSpy pressed(disabled, &DeskFinExportButton::clicked);
    QSignalSpy pressedEnabled(enabled, &DeskFinExportButton::clicked);
    click(disabled);
    click(enabled);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(pressedEnabled.count(), 1);
    EXPECT_EQ(enabled->text(), "Export as Excel");
    EXPECT_TRUE(disabled->showsDisabledLook());  // told apart from the enabled one
    EXPECT_FALSE(enabled->showsDisabledLook());
}

TEST_F(ReportCardsTest, ChartCardMarksItsBoxForTheExport) {
    auto key = std::make_shared<DeskBoundaryKey>();
    auto* first = new TlLabel(QStringLiteral("first"));
    auto* second = new TlLabel(QStringLiteral("second"));
    auto* card = add(new DeskChartCard(key, {first, second}, nullptr, 10));
    auto* single = new TlLabel(QStringLiteral("only"));
    auto* lone = add(new DeskChartCard(nullptr, {single}, new TlLabel(QStringLiteral("header")), 10));
    show();
    settle();
    EXPECT_EQ(key->boundary(), card->boundary());
    EXPECT_TRUE(DeskBoundaryKey::isBoundary(card->boundary()));
    EXPECT_FALSE(DeskBoundaryKey::isBoundary(card));
    // Without a header the first child starts at the box's padding; neighbours stand `gap` apart.
    EXPECT_EQ(first->geometry().top(), 18);
    EXPECT_EQ(second->geometry().top(), first->geometry().bottom() + 1 + 10);
    // The header is followed by gap + 4.
    EXPECT_EQ(single->geometry().top(), lone->boundary()->findChild<TlLabel*>()->geometry().bottom() + 1 + 14);
    delete card;
    EXPECT_EQ(key->boundary(), nullptr);
}

TEST_F(ReportCardsTest, OverviewTileLiftsOnHover) {
    theme->setReduceMotion(true);
    auto* tile = add(new DeskOverviewStatCard(TlIcons::folder, Qt::blue, QStringLiteral("24"),
                                              {{QStringLiteral("18 projects"), std::nullopt},
                                               {QStringLiteral("3 late"), QColor(Qt::red)}}));
    tile->setFixedSize(280, 150);
    show();
    settle();
    EXPECT_EQ(tile->lineLabels()[0]->resolvedStyle().color, TlTheme::of(tile).colors().text);
    EXPECT_EQ(tile->lineLabels()[1]->resolvedStyle().color, QColor(Qt::red));
    EXPECT_EQ(tile->borderColor(), TlTheme::of(tile).colors().border);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovered());
    EXPECT_EQ(tile->borderColor(), TlTheme::of(tile).colors().primary);
    EXPECT_NEAR(TlLayer::of(tile)->translation().y(), -150.0 / 60, 1e-9);
    EXPECT_EQ(TlLayer::of(tile)->shadows().first().blur, 16);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    EXPECT_EQ(TlLayer::of(tile)->translation(), QPointF());
}

// A detail line longer than the tile goes on over the next line, whole, and the tile grows for it.
TEST_F(ReportCardsTest, OverviewTileLinesWrapWhole) {
    theme->setReduceMotion(true);
    auto* tile = add(new DeskOverviewStatCard(TlIcons::folder, Qt::blue, QStringLiteral("12 Mitglieder"),
                                              {{QStringLiteral("3 nicht zugewiesen"), std::nullopt},
                                               {QStringLiteral("2 mit überfälligen Aufgaben"), QColor(Qt::red)}}));
    tile->setFixedWidth(300);
    show();
    settle();
    const TlLabel* shortLine = tile->lineLabels()[0];
    const TlLabel* longLine = tile->lineLabels()[1];
    EXPECT_FALSE(shortLine->isCut());
    EXPECT_FALSE(longLine->isCut());
    EXPECT_GT(longLine->height(), shortLine->height());
    EXPECT_LE(longLine->geometry().bottom(), tile->height() - 24);
}

// Filter rows and legends wrap: 8 between items and lines, each line centred on its tallest item. A row
// of a fixed width in a wider column is measured at its own width, so the column leaves room for every
// line.
TEST_F(ReportCardsTest, WrapRowBreaksLinesAtItsOwnWidth) {
    auto* row = new QWidget;
    auto* wrap = new TlWrapLayout(row, 8, 8);
    QList<QWidget*> items;
    for (int height : {20, 30, 20, 20}) {
        auto* item = new QWidget;
        item->setFixedSize(100, height);
        wrap->addWidget(item);
        items.append(item);
    }
    row->setFixedWidth(320);  // three items of 100 with two gaps of 8 fit, the fourth goes below
    add(row);
    column->addStretch(1);
    show();
    settle();
    EXPECT_EQ(wrap->heightForWidth(320), 30 + 8 + 20);
    EXPECT_EQ(wrap->heightForWidth(600), 58);  // asked wider than the row can be: still its own width
    EXPECT_EQ(row->height(), 58);
    EXPECT_EQ(items[0]->geometry(), QRect(0, 5, 100, 20));
    EXPECT_EQ(items[1]->geometry(), QRect(108, 0, 100, 30));
    EXPECT_EQ(items[2]->geometry(), QRect(216, 5, 100, 20));
    EXPECT_EQ(items[3]->geometry(), QRect(0, 38, 100, 20));
}

// A header whose actions at their full size would squeeze the title puts them on lines under it, each
// button whole; wide again, they come back beside the title, in the same focus order.
TEST_F(ReportCardsTest, HeaderActionsThatLeaveTheTitleNoRoomGoUnderIt) {
    QList<QWidget*> actions;
    for (int i = 0; i < 8; ++i) actions.append(new TlButton(QStringLiteral("Zahlung erfassen %1").arg(i), TlButtonVariant::secondary));
    auto* header = add(new DeskFinHeader(QStringLiteral("INV-2025-0042"), QStringLiteral("Website Redesign"), actions));
    column->addStretch(1);
    window->resize(1000, 480);
    show();
    settle();
    EXPECT_TRUE(header->actionsBelow());
    EXPECT_GE(header->titleLabel()->width(), std::min(header->titleLabel()->sizeHint().width(), 240));
    for (QWidget* action : actions) {
        EXPECT_GE(action->width(), action->sizeHint().width());
        EXPECT_GT(action->mapTo(header, QPoint(0, 0)).y(), header->titleLabel()->mapTo(header, QPoint(0, 0)).y());
        EXPECT_LE(action->mapTo(header, QPoint(action->width(), 0)).x(), header->width() - 24);
    }
    EXPECT_GE(header->height(), actions.last()->mapTo(header, QPoint(0, actions.last()->height())).y());

    window->resize(3200, 480);
    settle();
    EXPECT_FALSE(header->actionsBelow());
    for (QWidget* action : actions) EXPECT_LT(action->mapTo(header, QPoint(0, 0)).y(), 40);
    for (int i = 0; i + 1 < actions.size(); ++i) EXPECT_EQ(actions[i]->nextInFocusChain(), actions[i + 1]);
}

}  // namespace
}  // namespace tallowen
