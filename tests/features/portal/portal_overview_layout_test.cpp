// The Overview's layout engine: stored layouts of every form and shape made valid, the default layout,
// the drag's placing with its compaction, and the edits of the edit bar and the add menu.
#include "features/portal/data/portal_overview_layout.h"

#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"

namespace tallowen {
namespace {

using W = PortalWidget;

QList<OverviewSlot> reconciled(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray("{\"v\": ") + json + "}");
    return reconcileOverviewLayout(doc.root()["v"]);
}

const OverviewSlot& slotOf(const QList<OverviewSlot>& layout, W widget) {
    for (const OverviewSlot& slot : layout)
        if (slot.key == widget) return slot;
    static const OverviewSlot none{};
    ADD_FAILURE() << "no slot for " << qPrintable(wireKey(widget));
    return none;
}

// x, y, w, h of a slot, for short expectations.
std::array<int, 4> placeOf(const QList<OverviewSlot>& layout, W widget) {
    const OverviewSlot& s = slotOf(layout, widget);
    return {s.x, s.y, s.w, s.h};
}

TEST(PortalOverviewLayout, CatalogueAndDefaultLayout) {
    // Wire keys round-trip; value names are no keys.
    for (const W widget : kPortalWidgets) EXPECT_EQ(portalWidgetOf(wireKey(widget)), widget);
    EXPECT_EQ(wireKey(W::crByStatus), "cr_by_status");
    EXPECT_EQ(wireKey(W::needsAttention), "needs_attention");
    EXPECT_EQ(portalWidgetOf(u"crByStatus"), std::nullopt);
    EXPECT_EQ(overviewOrder().size(), 13);
    EXPECT_EQ(overviewOrder().last(), W::kpiOverdueInvoices);
    EXPECT_EQ(int(W::kpiOverdueInvoices), 4);
    int kpis = 0;
    for (const W widget : kPortalWidgets) kpis += isKpi(widget);
    EXPECT_EQ(kpis, 5);

    const struct {
        W widget;
        int x, y, w, h;
        bool hidden;
    } table[] = {
        {W::kpiAwaitingApprovals, 0, 0, 3, 3, false}, {W::kpiOpenChangeRequests, 3, 0, 3, 3, false},
        {W::kpiDelayedMilestones, 6, 0, 3, 3, false}, {W::kpiUnreadDiscussions, 9, 0, 3, 3, false},
        {W::pendingApprovals, 0, 3, 6, 9, false},     {W::changeRequests, 6, 3, 6, 9, false},
        {W::upcomingMilestones, 0, 12, 6, 9, false},  {W::needsAttention, 6, 12, 6, 9, false},
        {W::latestDiscussions, 0, 21, 6, 9, false},   {W::mentionsMe, 6, 21, 6, 9, false},
        {W::approvalsByStatus, 0, 30, 6, 8, false},   {W::crByStatus, 6, 30, 6, 8, false},
        {W::kpiOverdueInvoices, 0, 0, 3, 3, true},
    };
    const QList<OverviewSlot> layout = defaultOverviewLayout();
    ASSERT_EQ(layout.size(), 13);
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const auto& row = table[i];
        EXPECT_EQ(layout[i], (OverviewSlot{row.h, row.hidden, row.widget, row.w, row.x, row.y})) << i;
    }
    EXPECT_EQ(visibleWidgets(layout), overviewOrder().mid(0, 12));
    EXPECT_EQ(reconciled("null"), layout);
}

TEST(PortalOverviewLayout, StoredLayoutsOfEveryShape) {
    const QList<OverviewSlot> defaults = defaultOverviewLayout();
    for (const char* json : {"null", "7", "\"[]\"", "{\"version\": 2, \"widgets\": []}",
                             "{\"version\": \"1\", \"widgets\": []}", "{\"widgets\": []}",
                             "{\"version\": 1, \"widgets\": {}}", "{\"version\": 1}"}) {
        EXPECT_EQ(reconciled(json), defaults) << json;
    }

    // Version 1 with nothing in it: every widget hidden at 0, 0 in its default size, in the default order.
    const QList<OverviewSlot> empty = reconciled("{\"version\": 1, \"widgets\": []}");
    ASSERT_EQ(empty.size(), 13);
    for (qsizetype i = 0; i < 13; ++i) {
        const W widget = overviewOrder()[i];
        const PortalWidgetMeta& meta = widgetMeta(widget);
        EXPECT_EQ(empty[i], (OverviewSlot{meta.size.h, true, widget, meta.size.w, 0, 0})) << i;
    }

    // Clamped, read with the integer rule; the missing widgets go hidden under the read ones.
    const QList<OverviewSlot> one = reconciled(
        R"({"version": 1.0, "widgets": [{"key": "needs_attention", "x": 11, "y": -2, "w": 1, "h": "7"}]})");
    ASSERT_EQ(one.size(), 13);
    EXPECT_EQ(one[0], (OverviewSlot{7, false, W::needsAttention, 3, 9, 0}));
    for (qsizetype i = 1; i < 13; ++i) {
        EXPECT_TRUE(one[i].hidden);
        EXPECT_EQ(one[i].x, 0);
        EXPECT_EQ(one[i].y, 7);
    }

    // Repeats, unknown keys and elements that are no map are dropped; absent numbers take the minimum.
    const QList<OverviewSlot> mixed = reconciled(R"({"version": 1, "widgets": [
        5, {"key": "crByStatus", "x": 1}, {"key": "mentions_me", "x": 2.5, "y": 100, "w": 20, "h": 100,
        "hidden": true}, {"key": "mentions_me", "x": 0}, {"key": "kpi_overdue_invoices", "hidden": "true"}]})");
    EXPECT_EQ(mixed[0], (OverviewSlot{60, true, W::mentionsMe, 12, 0, 100}));
    EXPECT_EQ(mixed[1], (OverviewSlot{3, false, W::kpiOverdueInvoices, 2, 0, 0}));
    EXPECT_EQ(mixed.size(), 13);
    EXPECT_EQ(mixed[2].y, 160);  // under the hidden slot too

    // The legacy form: sizes s/m/l, visible only when true, packed in array order with default heights.
    const QList<OverviewSlot> legacy = reconciled(R"([{"key": "pending_approvals", "size": "s", "visible": true},
        {"key": "change_requests", "size": "l", "visible": true}, {"key": "mentions_me", "size": "xl"},
        {"key": "kpi_unread_discussions", "size": "s", "visible": 1}])");
    EXPECT_EQ(legacy[0], (OverviewSlot{9, false, W::pendingApprovals, 3, 0, 0}));
    EXPECT_EQ(legacy[1], (OverviewSlot{9, false, W::changeRequests, 12, 0, 9}));
    EXPECT_EQ(legacy[2], (OverviewSlot{9, true, W::mentionsMe, 6, 0, 0}));
    EXPECT_EQ(legacy[3], (OverviewSlot{3, true, W::kpiUnreadDiscussions, 3, 0, 0}));
    for (qsizetype i = 4; i < legacy.size(); ++i) EXPECT_EQ(legacy[i].y, 18) << i;
}

TEST(PortalOverviewLayout, StoredFormWritesEverySlot) {
    EXPECT_EQ(overviewLayoutJson({}).toBytes(), R"({"version":1,"widgets":[]})");
    const QList<OverviewSlot> layout = {{7, true, W::needsAttention, 3, 9, 40}, {3, false, W::kpiAwaitingApprovals, 2, 0, 0}};
    EXPECT_EQ(overviewLayoutJson(layout).toBytes(),
              R"({"version":1,"widgets":[{"key":"needs_attention","x":9,"y":40,"w":3,"h":7,"hidden":true},)"
              R"({"key":"kpi_awaiting_approvals","x":0,"y":0,"w":2,"h":3,"hidden":false}]})");
    // What is written reads back the same.
    const QByteArray bytes = overviewLayoutJson(defaultOverviewLayout()).toBytes();
    const JsonDocument doc = JsonDocument::parse(bytes);
    EXPECT_EQ(reconcileOverviewLayout(doc.root()), defaultOverviewLayout());
}

TEST(PortalOverviewLayout, PlacingCompactsTheOthersInReadingOrder) {
    const QList<OverviewSlot> defaults = defaultOverviewLayout();
    const QList<OverviewSlot> placed = placeOverviewWidget(defaults, W::kpiUnreadDiscussions, {.x = 0, .y = 0});
    using P = std::array<int, 4>;
    EXPECT_EQ(placeOf(placed, W::kpiUnreadDiscussions), (P{0, 0, 3, 3}));
    EXPECT_EQ(placeOf(placed, W::kpiAwaitingApprovals), (P{0, 3, 3, 3}));
    EXPECT_EQ(placeOf(placed, W::pendingApprovals), (P{0, 6, 6, 9}));
    EXPECT_EQ(placeOf(placed, W::upcomingMilestones), (P{0, 15, 6, 9}));
    EXPECT_EQ(placeOf(placed, W::latestDiscussions), (P{0, 24, 6, 9}));
    EXPECT_EQ(placeOf(placed, W::approvalsByStatus), (P{0, 33, 6, 8}));
    for (const W kept : {W::kpiOpenChangeRequests, W::kpiDelayedMilestones, W::changeRequests, W::needsAttention,
                         W::mentionsMe, W::crByStatus, W::kpiOverdueInvoices}) {
        EXPECT_EQ(slotOf(placed, kept), slotOf(defaults, kept)) << qPrintable(wireKey(kept));
    }
    // The list order is the input's.
    for (qsizetype i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i].key, defaults[i].key);

    // Far below the board it rises until a slot in its columns blocks it.
    EXPECT_EQ(placeOf(placeOverviewWidget(defaults, W::crByStatus, {.y = 500}), W::crByStatus), (P{6, 30, 6, 8}));
    // Clamps: the minimum width, the largest height, the column within the grid; a hidden one is shown.
    EXPECT_EQ(slotOf(placeOverviewWidget(defaults, W::mentionsMe, {.w = 1}), W::mentionsMe).w, 3);
    EXPECT_EQ(slotOf(placeOverviewWidget(defaults, W::mentionsMe, {.h = 100}), W::mentionsMe).h, 60);
    EXPECT_EQ(placeOf(placeOverviewWidget(defaults, W::mentionsMe, {.x = 12, .w = 6}), W::mentionsMe)[0], 6);
    const QList<OverviewSlot> shown = placeOverviewWidget(defaults, W::kpiOverdueInvoices, {.x = 9, .y = 0});
    EXPECT_FALSE(slotOf(shown, W::kpiOverdueInvoices).hidden);
    EXPECT_EQ(placeOf(shown, W::kpiUnreadDiscussions), (P{9, 3, 3, 3}));
    // Placed where it stands, a compact layout comes back unchanged; gaps close, overlaps come apart.
    EXPECT_EQ(placeOverviewWidget(defaults, W::pendingApprovals, {}), defaults);
    QList<OverviewSlot> gappy = defaults;
    gappy[4].y = 6;   // pending approvals three rows lower
    gappy[11].y = 3;  // the pipeline over the change requests
    const QList<OverviewSlot> mended = placeOverviewWidget(gappy, W::kpiAwaitingApprovals, {});
    EXPECT_EQ(slotOf(mended, W::pendingApprovals).y, 3);
    EXPECT_EQ(slotOf(mended, W::changeRequests).y, 3);  // first in list order of the two at 6, 3
    EXPECT_EQ(slotOf(mended, W::crByStatus).y, 12);
    EXPECT_EQ(slotOf(mended, W::needsAttention).y, 20);
}

TEST(PortalOverviewLayout, EditBarAndAddMenuEdits) {
    const QList<OverviewSlot> defaults = defaultOverviewLayout();
    // Shown at column 0 under every visible slot, in its default size; nothing compacted.
    QList<OverviewSlot> resized = resizeOverviewWidget(defaults, W::kpiAwaitingApprovals, 2);
    const QList<OverviewSlot> shown = showOverviewWidget(hideOverviewWidget(defaults, W::crByStatus), W::kpiOverdueInvoices);
    EXPECT_EQ(slotOf(shown, W::kpiOverdueInvoices), (OverviewSlot{3, false, W::kpiOverdueInvoices, 3, 0, 38}));
    // Hidden keeps its place and moves nothing.
    const QList<OverviewSlot> hidden = hideOverviewWidget(defaults, W::pendingApprovals);
    EXPECT_TRUE(slotOf(hidden, W::pendingApprovals).hidden);
    EXPECT_EQ(placeOf(hidden, W::pendingApprovals), placeOf(defaults, W::pendingApprovals));
    EXPECT_EQ(placeOf(hidden, W::upcomingMilestones), placeOf(defaults, W::upcomingMilestones));
    // Widths: clamped to the minimum and 12; the column kept within the grid; no neighbour moves.
    EXPECT_EQ(slotOf(resized, W::kpiAwaitingApprovals).w, 2);
    EXPECT_EQ(placeOf(resizeOverviewWidget(defaults, W::changeRequests, 12), W::changeRequests),
              (std::array<int, 4>{0, 3, 12, 9}));
    EXPECT_EQ(slotOf(resizeOverviewWidget(defaults, W::changeRequests, 1), W::changeRequests).w, 3);
    EXPECT_EQ(slotOf(resizeOverviewWidget(defaults, W::changeRequests, 12), W::pendingApprovals),
              slotOf(defaults, W::pendingApprovals));
    // Moves swap places with the reading-order neighbour; the ends, hidden and absent widgets change nothing.
    const QList<OverviewSlot> later = moveOverviewWidget(defaults, W::kpiAwaitingApprovals, +1);
    EXPECT_EQ(placeOf(later, W::kpiAwaitingApprovals), (std::array<int, 4>{3, 0, 3, 3}));
    EXPECT_EQ(placeOf(later, W::kpiOpenChangeRequests), (std::array<int, 4>{0, 0, 3, 3}));
    EXPECT_EQ(moveOverviewWidget(later, W::kpiAwaitingApprovals, -1), defaults);
    const QList<OverviewSlot> mixed = moveOverviewWidget(defaults, W::kpiUnreadDiscussions, +1);
    EXPECT_EQ(placeOf(mixed, W::pendingApprovals), (std::array<int, 4>{9, 0, 6, 9}));  // sizes kept: overlaps stay
    EXPECT_EQ(moveOverviewWidget(defaults, W::kpiAwaitingApprovals, -1), defaults);
    EXPECT_EQ(moveOverviewWidget(defaults, W::crByStatus, +1), defaults);
    EXPECT_EQ(moveOverviewWidget(defaults, W::kpiOverdueInvoices, +1), defaults);
    EXPECT_EQ(moveOverviewWidget({}, W::kpiOverdueInvoices, +1), QList<OverviewSlot>{});
    // Reading order: by row, then column, stable.
    QList<OverviewSlot> tie = {{3, false, W::mentionsMe, 3, 3, 0}, {3, false, W::crByStatus, 3, 3, 0},
                               {3, false, W::needsAttention, 3, 0, 0}, {3, true, W::kpiOverdueInvoices, 3, 0, 0}};
    const QList<OverviewSlot> order = readingOrder(tie);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[0].key, W::needsAttention);
    EXPECT_EQ(order[1].key, W::mentionsMe);
    EXPECT_EQ(order[2].key, W::crByStatus);
}

}  // namespace
}  // namespace tallowen
