#pragma once
// The portal Overview's widgets and their arrangement on a grid of twelve columns: the closed catalogue
// of widgets with their sizes, the slot record, the stored form of a layout, and the layout engine, pure
// functions over lists of slots that repair a stored layout and make every edit the Overview offers.
//
// A layout holds at most one slot per widget. Its list order is the stored order, not the visual one: the
// reading order sorts the visible slots by row, then column. Every edit returns the slots in the order of
// its input; nothing here talks to the service.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace tallowen {

class JsonObjectWriter;
class JsonValue;

// Declaration order is the index order; `overviewOrder` is the default order.
enum class PortalWidget {
    kpiAwaitingApprovals,   // "kpi_awaiting_approvals"
    kpiOpenChangeRequests,  // "kpi_open_change_requests"
    kpiDelayedMilestones,   // "kpi_delayed_milestones"
    kpiUnreadDiscussions,   // "kpi_unread_discussions"
    kpiOverdueInvoices,     // "kpi_overdue_invoices"
    pendingApprovals,       // "pending_approvals"
    changeRequests,         // "change_requests"
    upcomingMilestones,     // "upcoming_milestones"
    latestDiscussions,      // "latest_discussions"
    mentionsMe,             // "mentions_me"
    approvalsByStatus,      // "approvals_by_status"
    crByStatus,             // "cr_by_status"
    needsAttention,         // "needs_attention"
};

inline constexpr std::array kPortalWidgets = {
    PortalWidget::kpiAwaitingApprovals, PortalWidget::kpiOpenChangeRequests, PortalWidget::kpiDelayedMilestones,
    PortalWidget::kpiUnreadDiscussions, PortalWidget::kpiOverdueInvoices,    PortalWidget::pendingApprovals,
    PortalWidget::changeRequests,       PortalWidget::upcomingMilestones,    PortalWidget::latestDiscussions,
    PortalWidget::mentionsMe,           PortalWidget::approvalsByStatus,     PortalWidget::crByStatus,
    PortalWidget::needsAttention};

// The name of a widget in the stored layout, in the "widgets" query of the overview call and in the keys
// of its reply.
QString wireKey(PortalWidget widget);
// The widget of a wire key, compared exactly; none for a key that names no widget ("crByStatus" is none).
std::optional<PortalWidget> portalWidgetOf(QStringView wireKey);
// The five KPI tiles (the values named "kpi...").
bool isKpi(PortalWidget widget);

struct PortalWidgetSize {
    int h = 0;  // rows
    int w = 0;  // columns
    friend bool operator==(const PortalWidgetSize&, const PortalWidgetSize&) = default;
};

struct PortalWidgetMeta {
    bool hiddenByDefault = false;
    PortalWidgetSize min;   // the smallest height and width
    PortalWidgetSize size;  // the default height and width
};

// KPIs: min 2 x 3, size 3 x 3 (width x height); lists: min 3 x 4, size 6 x 9; charts: min 3 x 6, size
// 6 x 8; only the overdue invoices KPI is hidden by default.
const PortalWidgetMeta& widgetMeta(PortalWidget widget);
// The widgets in their default order: the four visible KPIs, the six lists, the two charts, then the
// overdue invoices KPI (which differs from the declaration order).
const QList<PortalWidget>& overviewOrder();

// One widget's place: columns [x, x + w), rows [y, y + h). A hidden slot keeps its last place and size.
struct OverviewSlot {
    int h = 0;            // min.h to 60
    bool hidden = false;
    PortalWidget key = PortalWidget::kpiAwaitingApprovals;
    int w = 0;            // min.w to 12
    int x = 0;            // 0 to 12 - w
    int y = 0;            // 0 to 10000
    friend bool operator==(const OverviewSlot&, const OverviewSlot&) = default;
};

// A slot without its place, which packing gives it.
struct UnplacedSlot {
    int h = 0;
    bool hidden = false;
    PortalWidget key = PortalWidget::kpiAwaitingApprovals;
    int w = 0;
    friend bool operator==(const UnplacedSlot&, const UnplacedSlot&) = default;
};

// The stored form {"version": 1, "widgets": [{"key", "x", "y", "w", "h", "hidden"}, ...]}, one object per
// slot in list order, hidden ones included. Call from a .cpp that includes core/json/json_writer.h.
JsonObjectWriter overviewLayoutJson(const QList<OverviewSlot>& layout);

// ---- The engine ----

// A stored layout (the decoded JSON, absent or null included) made valid, with one slot per widget. The
// current form (a map with "version" the number 1 and a list under "widgets") keeps the stored places,
// clamped; the legacy form (a bare list of {"key", "size": "s" | "m" | "l", "visible"}) is packed in its
// order with the default heights; anything else gives the default layout. Elements that are no map, name
// no widget or repeat a widget are dropped; widgets still missing are added hidden in their default size
// at column 0 under every slot read.
QList<OverviewSlot> reconcileOverviewLayout(const JsonValue& stored);
// The widgets of `overviewOrder` in their default sizes, packed.
QList<OverviewSlot> defaultOverviewLayout();
// Places the slots left to right in rows, a new row when the next one does not fit; hidden slots go to
// 0, 0 and take no room.
QList<OverviewSlot> packOverviewSlots(const QList<UnplacedSlot>& unplaced);
// The visible slots by row, then column (stable).
QList<OverviewSlot> readingOrder(const QList<OverviewSlot>& layout);
// The widgets of the visible slots, in list order.
QList<PortalWidget> visibleWidgets(const QList<OverviewSlot>& layout);

// Where to place a widget; a missing value keeps the slot's own.
struct OverviewPlace {
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> w;
    std::optional<int> h;
};
// The widget (which must have a slot) clamped into place and shown; the other visible slots are taken in
// reading order with it put before the first of them whose row is not above its own, and each is moved up
// as far as it goes free of those before it, then down until it overlaps none of them. Columns never move.
QList<OverviewSlot> placeOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, OverviewPlace place);
// The widget shown in its default size at column 0 under every visible slot.
QList<OverviewSlot> showOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget);
// The widget hidden, keeping its place; nothing else moves.
QList<OverviewSlot> hideOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget);
// The widget's width set (clamped to its minimum and 12) and its column kept within the grid; nothing else
// moves, so it may overlap its neighbours.
QList<OverviewSlot> resizeOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, int width);
// The widget's place swapped with that of its neighbour in reading order (`step` -1 earlier, +1 later),
// each keeping its size; unchanged at the ends and for a hidden or missing widget.
QList<OverviewSlot> moveOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, int step);

}  // namespace tallowen
