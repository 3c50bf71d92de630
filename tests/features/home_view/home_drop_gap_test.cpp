// A drop gap takes a Home card dragged within this program when the card may stand in its column.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <memory>

#include "core/theme/tl_motion.h"
#include "features/home/presentation/home_drop_gap.h"

namespace tallowen {
namespace {

// Hovers `data` over the gap; returns whether the gap took the drag.
bool hoverGap(HomeDropGap& gap, const QMimeData* data) {
    // Sending the event by hand needs no real drag. Qt creates drop events as not accepted, so a
    // true result means that the gap took it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&gap, &enter);
    return enter.isAccepted();
}

bool dropOnGap(HomeDropGap& gap, const QMimeData* data) {
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&gap, &drop);
    return drop.isAccepted();
}

TEST(HomeDropGap, TakesTheKindsItsColumnAllows) {
    struct Case {
        HomeColumn column;
        HomeWidgetId kind;
        bool taken;
    };
    // The two refused kinds are accepted nowhere but in the main column. The same kind, summary,
    // is tried in both columns, so the column alone makes the difference there.
    const Case cases[] = {
        {HomeColumn::main, HomeWidgetId::summary, true},
        {HomeColumn::main, HomeWidgetId::mentions, true},
        {HomeColumn::side, HomeWidgetId::summary, false},  // main-only
        {HomeColumn::side, HomeWidgetId::myTasks, false},
        {HomeColumn::side, HomeWidgetId::todo, true},
        {HomeColumn::side, HomeWidgetId::continueWork, true},
    };
    for (const Case& c : cases) {
        // Empty until the callback runs, which tells a refused drop from one that reported some
        // kind.
        std::optional<HomeWidgetId> dropped;
        HomeDropGap gap(c.column, [&dropped](HomeWidgetId id) { dropped = id; });
        // The caller owns the payload, and the same one serves for hover and drop, as in a real
        // drag.
        const std::unique_ptr<QMimeData> data(homeWidgetDragData(c.kind));
        const QString name = homeWidgetWire(c.kind) + QLatin1Char('@') + homeColumnName(c.column);

        // The hover comes first because it opens the gap; the height is checked before the drop
        // closes it again.
        EXPECT_EQ(hoverGap(gap, data.get()), c.taken) << name.toStdString();
        EXPECT_EQ(gap.isOpen(), c.taken) << name.toStdString();
        // Hidden widgets never animate: the height is there at once.
        EXPECT_EQ(gap.height(), c.taken ? HomeDropGap::openHeight : HomeDropGap::idleHeight) << name.toStdString();

        // The drop is sent even when the hover was refused: the gap must judge the drop by itself
        // and not rely on an earlier refusal.
        EXPECT_EQ(dropOnGap(gap, data.get()), c.taken) << name.toStdString();
        EXPECT_EQ(dropped.has_value(), c.taken) << name.toStdString();
        // Reading an empty optional is undefined, and the check before this one doesn't stop the
        // test.
        if (c.taken) {
            EXPECT_EQ(*dropped, c.kind);
        }
        // Holds for both outcomes: a taken drop closes the gap and a refused one leaves it closed.
        EXPECT_FALSE(gap.isOpen());
        EXPECT_EQ(gap.height(), HomeDropGap::idleHeight);
    }
}

// A drag that moves on without dropping must not leave the space open behind it.
TEST(HomeDropGap, LeavingClosesTheGap) {
    HomeDropGap gap(HomeColumn::main, [](HomeWidgetId) {});
    const std::unique_ptr<QMimeData> data(homeWidgetDragData(HomeWidgetId::todo));
    ASSERT_TRUE(hoverGap(gap, data.get()));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&gap, &leave);
    EXPECT_FALSE(gap.isOpen());
    EXPECT_EQ(gap.height(), HomeDropGap::idleHeight);
}

TEST(HomeDropGap, RefusesPayloadsNotMadeByThisRun) {
    int drops = 0;
    HomeDropGap gap(HomeColumn::main, [&drops](HomeWidgetId) { ++drops; });
    const std::unique_ptr<QMimeData> real(homeWidgetDragData(HomeWidgetId::todo));
    // The format's name is taken from a genuine payload, so the forged ones below can't fail just
    // because of a misspelt format.
    const QString format = real->formats().value(0);
    ASSERT_FALSE(format.isEmpty());

    // Holds the right word but as plain text, so it lacks the format.
    QMimeData text;
    text.setText(QStringLiteral("todo"));
    QMimeData forged;  // the format without this run's token, as another program would send it
    forged.setData(format, "00000000-0000-0000-0000-000000000000 todo");
    QMimeData unknown;
    unknown.setData(format, real->data(format).replace("todo", "weather"));
    for (const QMimeData* data : {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&forged),
                                  static_cast<const QMimeData*>(&unknown)}) {
        EXPECT_FALSE(homeWidgetDragKind(data).has_value());
        EXPECT_FALSE(hoverGap(gap, data));
        EXPECT_FALSE(dropOnGap(gap, data));
    }
    EXPECT_EQ(drops, 0);
    // The genuine payload is still read, so the refusals above don't come from a reader that
    // refuses everything.
    EXPECT_EQ(homeWidgetDragKind(real.get()), HomeWidgetId::todo);
}

TEST(HomeDropGap, AnimatesOnlyWhileTheHoverChanges) {
    // The gap needs a shown window, because a hidden one jumps to its height without running the
    // tween.
    QWidget window;
    auto* gap = new HomeDropGap(HomeColumn::main, [](HomeWidgetId) {}, &window);
    window.show();
    // With reduced motion there would be no animation to look at, so the test stops here in that
    // case.
    ASSERT_FALSE(TlMotion::isReduced(gap));
    EXPECT_FALSE(gap->heightTween()->isRunning());  // idle: nothing runs
    const std::unique_ptr<QMimeData> data(homeWidgetDragData(HomeWidgetId::todo));
    ASSERT_TRUE(hoverGap(*gap, data.get()));
    EXPECT_TRUE(gap->heightTween()->isRunning());
    EXPECT_EQ(gap->heightTween()->lastDuration(), 160);
    // The target is compared and not the height, which is still on its way at this moment.
    EXPECT_EQ(gap->heightTween()->target(), HomeDropGap::openHeight);
}

}  // namespace
}  // namespace tallowen
