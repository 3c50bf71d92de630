// One step of a card drag on the portal Overview: the engine places the card for the pointer's offset from
// the layout the drag began with, the grid moves its thirteen cards (every widget shown, each with data)
// and the grid is painted offscreen at 1,376 px. Aim: within one 16 ms frame (a release build measured
// 12 ms). Beside it: the drag's first motion, which takes the cards' pictures, and the placing alone.
#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/support/themed_window_main.h"
#include "desktop/pages/client_portal/overview/cards.h"
#include "desktop/pages/client_portal/overview/slot_grid.h"

namespace tallowen {
namespace {

QWidget* benchWindow = nullptr;

using W = PortalWidget;

const QDateTime kNow(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

// Every widget's data, with a handful of rows in each list.
OverviewWidgetResult sampleOf(W widget) {
    const QDateTime at = kNow.addSecs(-3 * 3600);
    switch (widget) {
        case W::kpiAwaitingApprovals: return {AwaitingApprovalsKpi{4, 2}, std::nullopt};
        case W::kpiOpenChangeRequests: return {OpenChangeRequestsKpi{5, 1}, std::nullopt};
        case W::kpiDelayedMilestones: return {2, std::nullopt};
        case W::kpiUnreadDiscussions: return {3, std::nullopt};
        case W::kpiOverdueInvoices: return {OverdueInvoicesKpi{{{1350, "eur"}, {480, "usd"}}, 3}, std::nullopt};
        case W::pendingApprovals: {
            QList<OverviewApproval> items;
            for (int i = 0; i < 6; ++i)
                items.push_back({"Maya Lind", at, QStringLiteral("a%1").arg(i), i % 2 == 0, "Northwind Traders",
                                 QStringLiteral("APR-%1").arg(i), "Homepage hero artwork"});
            return {items, std::nullopt};
        }
        case W::changeRequests: {
            QList<OverviewChangeRequest> items;
            for (int i = 0; i < 6; ++i)
                items.push_back({QStringLiteral("CR-%1").arg(i), QStringLiteral("c%1").arg(i), "Juniper Dental",
                                 i % 3 == 0 ? "high" : "low", at, "Reminder e-mails for appointments"});
            return {items, std::nullopt};
        }
        case W::upcomingMilestones: {
            QList<OverviewMilestone> items;
            for (int i = 0; i < 6; ++i)
                items.push_back({QStringLiteral("m%1").arg(i), i == 0, "Beta launch", QString("Northwind Traders"),
                                 "Tallowen Launch", QStringLiteral("p%1").arg(i), at.addDays(i)});
            return {items, std::nullopt};
        }
        case W::latestDiscussions: {
            QList<OverviewDiscussion> items;
            for (int i = 0; i < 6; ++i)
                items.push_back({"Launch · Beta", QStringLiteral("d%1").arg(i), at.addSecs(-i * 3600),
                                 "Is the beta date still on?", "Northwind Traders", i % 2 == 0});
            return {items, std::nullopt};
        }
        case W::mentionsMe: {
            QList<OverviewMention> items;
            for (int i = 0; i < 4; ++i)
                items.push_back({at, "Maya Lind", "@Ada could you confirm the beta date?", QStringLiteral("x%1").arg(i),
                                 "Tallowen Launch", QStringLiteral("d%1").arg(i), i == 0});
            return {items, std::nullopt};
        }
        case W::approvalsByStatus: return {ApprovalStatusCounts{2, 4, 1}, std::nullopt};
        case W::crByStatus:
            return {CrStatusCounts{{{"submitted", 2}, {"under_review", 3}, {"approved", 1}, {"completed", 1}}},
                    std::nullopt};
        case W::needsAttention: {
            QList<OverviewAttentionItem> items;
            for (int i = 0; i < 6; ++i)
                items.push_back({at, "Northwind Traders", AttentionKind(i % 3), "APR-001 · Homepage hero artwork",
                                 QStringLiteral("t%1").arg(i), "approval"});
            return {items, std::nullopt};
        }
    }
    return {};
}

// The default layout with the hidden KPI shown too: all thirteen cards.
QList<OverviewSlot> thirteenCards() {
    return showOverviewWidget(defaultOverviewLayout(), W::kpiOverdueInvoices);
}

// The grid of all thirteen cards with their data, in edit mode, 1,376 px wide.
DeskCpoSlotGrid* benchGrid() {
    auto* grid = new DeskCpoSlotGrid([](CpoLayoutChange) {}, [](const OverviewSlot& slot, QWidget* existing) {
        auto* card = static_cast<DeskCpoWidgetCard*>(existing);
        if (!card) card = new DeskCpoWidgetCard(slot.key, CpoCardActions{{}, {}, {}, [] { return kNow; }});
        card->setState(slot, sampleOf(slot.key), false, true);
        return card;
    }, benchWindow);
    grid->resize(1376, 100);
    grid->setSlots(thirteenCards(), true);
    grid->show();
    return grid;
}

void BM_OverviewDragStep(benchmark::State& state) {
    DeskCpoSlotGrid* grid = benchGrid();
    // One image for every step, as tall as the grid can grow while the card moves.
    QImage frame(grid->width(), 4000, QImage::Format_ARGB32_Premultiplied);
    grid->render(&frame);  // the first paint is not a drag step

    // The first KPI dragged right one column per step and back, each step a new placement.
    grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, QPointF(0, 0));
    int step = 0;
    for (auto _ : state) {
        const int column = step % 18 < 9 ? step % 18 : 18 - step % 18;
        grid->dragTo(QPointF(column * (grid->columnWidth() + CpoGridMetrics::kGap), 0));
        grid->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        ++step;
    }
    grid->cancelDrag();
    state.counters["cards"] = double(grid->shownSlots().size());
    delete grid;
}
BENCHMARK(BM_OverviewDragStep)->Unit(benchmark::kMillisecond);

// The first motion of a drag: the cards' pictures are taken, then one step as above.
void BM_OverviewDragStart(benchmark::State& state) {
    DeskCpoSlotGrid* grid = benchGrid();
    QImage frame(grid->width(), 4000, QImage::Format_ARGB32_Premultiplied);
    grid->render(&frame);
    for (auto _ : state) {
        grid->beginDrag(W::kpiAwaitingApprovals, CpoHandle::move, QPointF(0, 0));
        grid->dragTo(QPointF(grid->columnWidth() + CpoGridMetrics::kGap, 0));
        grid->render(&frame);
        grid->cancelDrag();
    }
    delete grid;
}
BENCHMARK(BM_OverviewDragStart)->Unit(benchmark::kMillisecond);

void BM_OverviewPlace(benchmark::State& state) {
    const QList<OverviewSlot> base = thirteenCards();
    int step = 0;
    for (auto _ : state) {
        const QList<OverviewSlot> placed =
            placeOverviewWidget(base, W::kpiAwaitingApprovals, {.x = step % 10, .y = step % 7});
        benchmark::DoNotOptimize(placed.constData());
        ++step;
    }
}
BENCHMARK(BM_OverviewPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowen

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1440, 900), tallowen::benchWindow);
}
