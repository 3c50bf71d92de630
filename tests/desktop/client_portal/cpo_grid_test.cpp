// The Overview's slot grid: where slots stand, how a drag's offset snaps to columns and rows, what a
// release hands to the page (only a changed layout), and drags that end without a hand-over.
#include "desktop/pages/client_portal/overview/slot_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>

namespace tallowen {
namespace {

using W = PortalWidget;

const OverviewSlot& slotIn(const QList<OverviewSlot>& layout, W widget) {
    for (const OverviewSlot& slot : layout)
        if (slot.key == widget) return slot;
    static const OverviewSlot none{};
    ADD_FAILURE() << "no slot for " << qPrintable(wireKey(widget));
    return none;
}

TEST(CpoGridMetrics, GeometryOfTheSlotsAndTheGrid) {
    EXPECT_EQ(CpoGridMetrics::columnWidth(1376), 100);
    EXPECT_EQ(CpoGridMetrics::slotRect(OverviewSlot{9, false, W::pendingApprovals, 6, 3, 2}, 100),
              QRectF(348, 112, 680, 488));
    EXPECT_EQ(CpoGridMetrics::height(defaultOverviewLayout()), 2112);  // bottom at row 38
    EXPECT_EQ(CpoGridMetrics::height({}), 0);
    EXPECT_EQ(CpoGridMetrics::height({OverviewSlot{3, true, W::kpiOverdueInvoices, 3, 0, 50}}), 0);
}

// A grid of 1,376 px (columns of 100 px) over the default layout, in edit mode; what it hands over is kept.
class CpoGridDrag : public ::testing::Test {
protected:
    CpoGridDrag() {
        grid = std::make_unique<DeskCpoSlotGrid>(
            [this](CpoLayoutChange change) { handed.push_back(change(grid->shownSlots())); },
            [](const OverviewSlot&, QWidget* existing) { return existing ? existing : new QWidget; });
        grid->resize(1376, 100);
        grid->setSlots(defaultOverviewLayout(), true);
        grid->show();
    }
    QPointF at(qreal dx, qreal dy) const { return QPointF(500 + dx, 400 + dy); }
    std::unique_ptr<DeskCpoSlotGrid> grid;
    QList<QList<OverviewSlot>> handed;
};

TEST_F(CpoGridDrag, ABoxPerVisibleSlotAtItsPlaceWithHandlesInEditModeOnly) {
    EXPECT_EQ(grid->height(), 2112);
    EXPECT_EQ(grid->box(W::changeRequests)->geometry(), QRect(696, 168, 680, 488));
    EXPECT_EQ(grid->box(W::kpiOverdueInvoices), nullptr);
    QWidget* move = grid->handle(W::changeRequests, CpoHandle::move);
    QWidget* resize = grid->handle(W::changeRequests, CpoHandle::resize);
    ASSERT_TRUE(move && resize);
    EXPECT_TRUE(move->isVisible());
    EXPECT_EQ(move->geometry(), QRect(6, 6, 18, 18));
    EXPECT_EQ(resize->geometry(), QRect(680 - 2 - 16, 488 - 2 - 16, 16, 16));
    EXPECT_EQ(move->toolTip(), "Drag to move");
    EXPECT_EQ(resize->toolTip(), "Drag to resize");
    EXPECT_EQ(move->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(resize->cursor().shape(), Qt::SizeFDiagCursor);
    grid->setSlots(defaultOverviewLayout(), false);
    EXPECT_FALSE(move->isVisible());
    // Without edit mode a press starts nothing.
    grid->beginDrag(W::changeRequests, CpoHandle::move, at(0, 0));
    EXPECT_FALSE(grid->isDragging());
}

TEST_F(CpoGridDrag, OffsetsSnapHalvesAwayFromZero) {
    grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, at(0, 0));
    grid->dragTo(at(57, 0));  // 57 / 116 is below one half
    ASSERT_TRUE(grid->preview());
    EXPECT_EQ(slotIn(*grid->preview(), W::kpiAwaitingApprovals).x, 0);
    grid->dragTo(at(58, 0));  // exactly one half
    EXPECT_EQ(slotIn(*grid->preview(), W::kpiAwaitingApprovals).x, 1);
    EXPECT_EQ(grid->box(W::kpiAwaitingApprovals)->x(), 116) << "the card stands at its snapped place at once";
    grid->dragTo(at(0, -28));  // back: the result depends on the total offset only
    EXPECT_EQ(*grid->preview(), defaultOverviewLayout());
    grid->endDrag();
    EXPECT_TRUE(handed.isEmpty()) << "a drag back to where it began hands nothing over";
}

TEST_F(CpoGridDrag, ResizingClampsToTheMinimumAndTheGrid) {
    grid->beginDrag(W::kpiDelayedMilestones, CpoHandle::resize, at(0, 0));
    grid->dragTo(at(0, -300));
    EXPECT_EQ(slotIn(*grid->preview(), W::kpiDelayedMilestones).h, 3);
    grid->dragTo(at(2000, 0));
    const OverviewSlot wide = slotIn(*grid->preview(), W::kpiDelayedMilestones);
    EXPECT_EQ(wide.w, 12);
    EXPECT_EQ(wide.x, 0);
    grid->endDrag();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(slotIn(handed[0], W::kpiDelayedMilestones).w, 12);
    EXPECT_EQ(grid->shownSlots(), handed[0]);
    EXPECT_FALSE(grid->isDragging());
}

TEST_F(CpoGridDrag, AReleaseWithoutMotionHandsNothingOverButAZeroDragCompacts) {
    grid->beginDrag(W::pendingApprovals, CpoHandle::move, at(0, 0));
    grid->endDrag();
    EXPECT_TRUE(handed.isEmpty());

    // Gaps above cards: a drag whose offsets snap to zero places the card where it stands and closes them.
    QList<OverviewSlot> gappy = defaultOverviewLayout();
    gappy[4].y = 6;
    grid->setSlots(gappy, true);
    grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, at(0, 0));
    grid->endDrag();
    EXPECT_TRUE(handed.isEmpty()) << "no motion, no preview";
    grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, at(0, 0));
    grid->dragTo(at(10, 10));
    grid->endDrag();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(slotIn(handed[0], W::pendingApprovals).y, 3);
}

TEST_F(CpoGridDrag, ACancelledDragHandsNothingOver) {
    QWidget* box = grid->box(W::changeRequests);
    const QRect before = box->geometry();
    grid->beginDrag(W::changeRequests, CpoHandle::move, at(0, 0));
    grid->dragTo(at(-700, 0));
    EXPECT_NE(box->geometry(), before);
    // The window goes inactive mid-drag.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(grid->window(), &deactivate);
    EXPECT_FALSE(grid->isDragging());
    EXPECT_FALSE(grid->preview());
    EXPECT_EQ(box->geometry(), before);
    grid->endDrag();
    grid->dragTo(at(-800, 0));
    EXPECT_TRUE(handed.isEmpty());
    // A drag whose release never came (a popup took the pointer) ends without a hand-over at the next press,
    // and the cards show again instead of their pictures.
    grid->beginDrag(W::changeRequests, CpoHandle::move, at(0, 0));
    grid->dragTo(at(-700, 0));
    grid->beginDrag(W::pendingApprovals, CpoHandle::move, at(0, 0));
    EXPECT_EQ(box->geometry(), before);
    EXPECT_TRUE(grid->card(W::kpiAwaitingApprovals)->isVisibleTo(grid.get()));
    grid->endDrag();
    EXPECT_TRUE(handed.isEmpty());
    // A hidden grid ends its drag too.
    grid->beginDrag(W::changeRequests, CpoHandle::move, at(0, 0));
    grid->dragTo(at(-700, 0));
    grid->hide();
    EXPECT_FALSE(grid->isDragging());
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(CpoGridDrag, WhileCardsMoveTheyShowAsPicturesAndComeBackAfter) {
    QWidget* moved = grid->card(W::kpiAwaitingApprovals);
    QWidget* other = grid->card(W::pendingApprovals);
    other->setFocusPolicy(Qt::StrongFocus);
    QApplication::setActiveWindow(grid.get());
    other->setFocus();
    grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, at(0, 0));
    EXPECT_TRUE(other->isVisible()) << "a press alone changes nothing";
    grid->dragTo(at(240, 0));
    EXPECT_FALSE(moved->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(grid->handle(W::kpiAwaitingApprovals, CpoHandle::move)->isVisible()) << "the dragging handle stays";
    EXPECT_FALSE(grid->handle(W::pendingApprovals, CpoHandle::move)->isVisible());
    grid->endDrag();
    EXPECT_TRUE(moved->isVisible());
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(grid->handle(W::pendingApprovals, CpoHandle::move)->isVisible());
    if (QApplication::activeWindow() == grid.get()) EXPECT_TRUE(other->hasFocus());
    // A resize keeps the resized card live; of the others, the ones it moves show as pictures and the ones
    // it leaves where they are stay live (a picture is taken only for a card that moves).
    const QList<OverviewSlot> before = grid->shownSlots();
    grid->beginDrag(W::pendingApprovals, CpoHandle::resize, at(0, 0));
    grid->dragTo(at(120, 60));
    EXPECT_TRUE(other->isVisible());
    ASSERT_TRUE(grid->preview());
    int movedCards = 0, stillCards = 0;
    for (const OverviewSlot& slot : *grid->preview()) {
        if (slot.hidden || slot.key == W::pendingApprovals) continue;
        const bool moves = !(slotIn(before, slot.key) == slot);
        EXPECT_EQ(grid->card(slot.key)->isVisible(), !moves) << int(slot.key);
        (moves ? movedCards : stillCards) += 1;
    }
    EXPECT_GT(movedCards, 0);
    EXPECT_GT(stillCards, 0);
    grid->cancelDrag();
    for (const OverviewSlot& slot : before)
        if (!slot.hidden) EXPECT_TRUE(grid->card(slot.key)->isVisible()) << int(slot.key);
}

TEST_F(CpoGridDrag, TheHandlesDriveTheDragWithThePointer) {
    QWidget* move = grid->handle(W::kpiAwaitingApprovals, CpoHandle::move);
    QTest::mousePress(move, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_TRUE(grid->isDragging());
    QTest::mouseMove(move, QPoint(9 + 240, 9));
    ASSERT_TRUE(grid->preview());
    EXPECT_EQ(slotIn(*grid->preview(), W::kpiAwaitingApprovals).x, 2);
    QTest::mouseRelease(move, Qt::LeftButton, {}, QPoint(9 + 240, 9));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(slotIn(handed[0], W::kpiAwaitingApprovals).x, 2);
}

TEST_F(CpoGridDrag, OverlappingSlotsAreDrawnLaterOnTop) {
    QList<OverviewSlot> overlapping = defaultOverviewLayout();
    overlapping[11].y = 3;  // the pipeline over the change requests, later in the list
    grid->setSlots(overlapping, false);
    QWidget* requests = grid->box(W::changeRequests);
    QWidget* pipeline = grid->box(W::crByStatus);
    EXPECT_TRUE(requests->geometry().intersects(pipeline->geometry()));
    const QObjectList& order = grid->children();
    EXPECT_GT(order.indexOf(pipeline), order.indexOf(requests));
}

TEST(CpoGridNarrow, BelowItsMinimumWidthTheGridKeepsIt) {
    DeskCpoSlotGrid grid([](CpoLayoutChange) {}, [](const OverviewSlot&, QWidget* existing) {
        return existing ? existing : new QWidget;
    });
    EXPECT_EQ(grid.minimumWidth(), CpoGridMetrics::kMinimumWidth);
    EXPECT_GT(CpoGridMetrics::columnWidth(CpoGridMetrics::kMinimumWidth), 30);
}

}  // namespace
}  // namespace tallowen
