/*
 * Turns stored layout JSON into slots that fit the grid, and computes each edit as a new list of
 * slots. Reconciling reads the elements, clamps or packs them, then appends the widgets that did
 * not appear, so the edits can find a slot for every widget by its key. The edits keep no state:
 * each works on a copy and hands the input back unchanged when the widget has no slot. Only
 * placing a widget resettles the other visible cards; showing, hiding and resizing change one
 * slot, and moving swaps the places of two. The size table below feeds clamping, packing and
 * showing alike.
 */
#include "features/portal/data/portal_overview_layout.h"

#include <algorithm>
#include <set>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

constexpr int kColumns = 12;
constexpr int kMaxHeight = 60;
// Together with the height limit this keeps y + h of a clamped slot at 10060 or less, far from
// integer overflow in the overlap sums.
constexpr int kMaxRow = 10000;

// Both sizes are written height first, following the member order of PortalWidgetSize: {3, 2} is
// three rows by two columns.
constexpr PortalWidgetMeta kKpi{false, {3, 2}, {3, 3}};
constexpr PortalWidgetMeta kList{false, {4, 3}, {9, 6}};
constexpr PortalWidgetMeta kChart{false, {6, 3}, {8, 6}};
constexpr PortalWidgetMeta kHiddenKpi{true, {3, 2}, {3, 3}};

// The clamp rule, in this order: the width, the column with that width, the row, the height.
OverviewSlot clamped(OverviewSlot slot) {
    const PortalWidgetMeta& meta = widgetMeta(slot.key);
    // The width must be final before the column, whose upper limit depends on it: a list read with
    // w 1 and x 11 gets w 3, then x 9. Since w never exceeds 12, that limit is never negative,
    // which std::clamp needs.
    slot.w = std::clamp(slot.w, meta.min.w, kColumns);
    slot.x = std::clamp(slot.x, 0, kColumns - slot.w);
    slot.y = std::clamp(slot.y, 0, kMaxRow);
    slot.h = std::clamp(slot.h, meta.min.h, kMaxHeight);
    return slot;
}

// The intervals are half-open, so cards that only touch do not overlap: x 0 with w 3 ends where x
// 3 begins.
bool columnsOverlap(const OverviewSlot& a, const OverviewSlot& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w;
}

bool overlaps(const OverviewSlot& a, const OverviewSlot& b) {
    return columnsOverlap(a, b) && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The callers take -1 as "no slot" and return their input untouched, so the check must come before
// any indexing.
qsizetype indexOf(const QList<OverviewSlot>& layout, PortalWidget widget) {
    for (qsizetype i = 0; i < layout.size(); ++i)
        if (layout[i].key == widget) return i;
    return -1;
}

// The bottom of the slots that `counts` takes: the largest y + h, 0 when none.
template <class Counts>
int bottomOf(const QList<OverviewSlot>& layout, Counts counts) {
    int bottom = 0;
    for (const OverviewSlot& slot : layout)
        if (counts(slot)) bottom = std::max(bottom, slot.y + slot.h);
    return bottom;
}

// The slot moved up row by row while the row above is free of `placed` (and it is below row 0), then down
// row by row while it overlaps any of them. Computed by intervals, with the result of the single steps.
OverviewSlot settle(OverviewSlot slot, const QList<OverviewSlot>& placed) {
    if (slot.y > 0) {
        // Moving up stops at the first row r below the slot's own (scanning upward) at which it would
        // overlap a placed slot q: r lies in [q.y - h + 1, q.y + q.h - 1].
        int blocked = -1;
        for (const OverviewSlot& q : placed) {
            if (!columnsOverlap(slot, q)) continue;
            // The highest and lowest rows above the slot where q is in the way. With the slot at y
            // 10, h 2 and q at y 0, h 3, these are 2 and 0, so the slot stops at row 3. For a q
            // lying wholly below the slot, low exceeds high and q is ignored.
            const int high = std::min(slot.y - 1, q.y + q.h - 1);
            const int low = std::max(0, q.y - slot.h + 1);
            if (high >= low) blocked = std::max(blocked, high);
        }
        // With nothing in the way `blocked` is still -1, which puts the slot on row 0.
        slot.y = blocked + 1;
    }
    // Every row up to the bottom of an overlapped slot overlaps it too, so jump past it and look again.
    for (bool moved = true; moved;) {
        moved = false;
        for (const OverviewSlot& q : placed) {
            if (overlaps(slot, q)) {
                // An overlap means slot.y is less than q.y + q.h, so each jump goes strictly down
                // and the loop ends. The scan repeats because the new row may hit a slot already
                // passed in this round.
                slot.y = q.y + q.h;
                moved = true;
            }
        }
    }
    return slot;
}

// Stored numbers are taken as they come and clamped at the end, so an out-of-range place is pulled
// into the grid instead of losing the slot. Overlaps between stored slots are left alone here.
OverviewSlot readCurrent(const JsonValue& item, PortalWidget widget) {
    OverviewSlot slot;
    slot.key = widget;
    slot.w = portalInt(item["w"]);
    slot.x = portalInt(item["x"]);
    slot.y = portalInt(item["y"]);
    slot.h = portalInt(item["h"]);
    slot.hidden = portalFlag(item["hidden"]);
    return clamped(slot);
}

// The legacy form has no place and no height: the height comes from the size table and packing
// supplies the place. A size that is missing, not a string or an unknown text leaves the default
// width, and "visible" is inverted into `hidden`.
UnplacedSlot readLegacy(const JsonValue& item, PortalWidget widget) {
    const PortalWidgetMeta& meta = widgetMeta(widget);
    const JsonValue size = item["size"];
    int w = meta.size.w;
    if (size.isString()) {
        const QString text = size.toString();
        if (text == QLatin1String("s")) w = 3;
        else if (text == QLatin1String("m")) w = 6;
        else if (text == QLatin1String("l")) w = 12;
        // The current minimum widths are 2 and 3, so 3, 6 and 12 pass unchanged; the clamp matters
        // once a minimum rises above 3.
        w = std::clamp(w, meta.min.w, kColumns);
    }
    return UnplacedSlot{meta.size.h, !portalFlag(item["visible"]), widget, w};
}

// Compares as a double, so 1 and 1.0 both count, while the string "1" does not.
bool isVersionOne(const JsonValue& version) {
    return version.isNumber() && version.toDouble() == 1.0;
}

}  // namespace

// These texts are stored with users' layouts. If one changed, reconciling would no longer
// recognise the stored element and would add that widget back hidden, in its default size.
QString wireKey(PortalWidget widget) {
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals: return QStringLiteral("kpi_awaiting_approvals");
        case PortalWidget::kpiOpenChangeRequests: return QStringLiteral("kpi_open_change_requests");
        case PortalWidget::kpiDelayedMilestones: return QStringLiteral("kpi_delayed_milestones");
        case PortalWidget::kpiUnreadDiscussions: return QStringLiteral("kpi_unread_discussions");
        case PortalWidget::kpiOverdueInvoices: return QStringLiteral("kpi_overdue_invoices");
        case PortalWidget::pendingApprovals: return QStringLiteral("pending_approvals");
        case PortalWidget::changeRequests: return QStringLiteral("change_requests");
        case PortalWidget::upcomingMilestones: return QStringLiteral("upcoming_milestones");
        case PortalWidget::latestDiscussions: return QStringLiteral("latest_discussions");
        case PortalWidget::mentionsMe: return QStringLiteral("mentions_me");
        case PortalWidget::approvalsByStatus: return QStringLiteral("approvals_by_status");
        case PortalWidget::crByStatus: return QStringLiteral("cr_by_status");
        case PortalWidget::needsAttention: return QStringLiteral("needs_attention");
    }
    return {};
}

// Searches kPortalWidgets through wireKey, so the two directions cannot disagree, but a widget
// left out of that array is never found.
std::optional<PortalWidget> portalWidgetOf(QStringView key) {
    for (const PortalWidget widget : kPortalWidgets)
        if (wireKey(widget) == key) return widget;
    return std::nullopt;
}

bool isKpi(PortalWidget widget) {
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals:
        case PortalWidget::kpiOpenChangeRequests:
        case PortalWidget::kpiDelayedMilestones:
        case PortalWidget::kpiUnreadDiscussions:
        case PortalWidget::kpiOverdueInvoices:
            return true;
        default:
            return false;
    }
}

// The references point to constants of static storage and stay valid. A new widget with no case
// here, and none in isKpi, gets the list sizes.
const PortalWidgetMeta& widgetMeta(PortalWidget widget) {
    switch (widget) {
        case PortalWidget::kpiOverdueInvoices:
            return kHiddenKpi;
        case PortalWidget::approvalsByStatus:
        case PortalWidget::crByStatus:
            return kChart;
        default:
            return isKpi(widget) ? kKpi : kList;
    }
}

// Both the default layout and the filling-in of absent widgets walk this list, so a widget left
// out of it would appear in neither.
const QList<PortalWidget>& overviewOrder() {
    static const QList<PortalWidget> order = {
        PortalWidget::kpiAwaitingApprovals, PortalWidget::kpiOpenChangeRequests, PortalWidget::kpiDelayedMilestones,
        PortalWidget::kpiUnreadDiscussions, PortalWidget::pendingApprovals,      PortalWidget::changeRequests,
        PortalWidget::upcomingMilestones,   PortalWidget::needsAttention,        PortalWidget::latestDiscussions,
        PortalWidget::mentionsMe,           PortalWidget::approvalsByStatus,     PortalWidget::crByStatus,
        PortalWidget::kpiOverdueInvoices};
    return order;
}

JsonObjectWriter overviewLayoutJson(const QList<OverviewSlot>& layout) {
    JsonObjectWriter stored;
    // Must agree with isVersionOne: a layout stored under another number would be read back as the
    // default layout.
    stored.set("version", 1);
    stored.setArray("widgets", layout, [](const OverviewSlot& slot) {
        JsonObjectWriter item;
        item.set("key", wireKey(slot.key)).set("x", slot.x).set("y", slot.y).set("w", slot.w).set("h", slot.h);
        item.set("hidden", slot.hidden);
        return std::move(item).take();
    });
    return stored;
}

// Expects widths of at most 12. In the default layout the four KPIs fill row 0, the six lists go
// in pairs to rows 3, 12 and 21, the charts to row 30, and the hidden KPI to 0, 0.
QList<OverviewSlot> packOverviewSlots(const QList<UnplacedSlot>& unplaced) {
    QList<OverviewSlot> out;
    out.reserve(unplaced.size());
    int cursor = 0;
    int rowTop = 0;
    int rowHeight = 0;
    for (const UnplacedSlot& slot : unplaced) {
        if (slot.hidden) {
            // The initialiser follows the member order h, hidden, key, w, x, y; swapped integers
            // would still compile.
            out.push_back(OverviewSlot{slot.h, true, slot.key, slot.w, 0, 0});
            continue;
        }
        // A slot ending exactly at column 12 still fits: 9 + 3 stays in the row, 9 + 6 starts a
        // new one.
        if (cursor + slot.w > kColumns) {
            rowTop += rowHeight;
            rowHeight = 0;
            cursor = 0;
        }
        out.push_back(OverviewSlot{slot.h, false, slot.key, slot.w, cursor, rowTop});
        cursor += slot.w;
        // The next row starts under the tallest slot of this one, so cards of different heights
        // never collide.
        rowHeight = std::max(rowHeight, slot.h);
    }
    return out;
}

QList<OverviewSlot> defaultOverviewLayout() {
    QList<UnplacedSlot> layout;
    for (const PortalWidget widget : overviewOrder()) {
        const PortalWidgetMeta& meta = widgetMeta(widget);
        layout.push_back(UnplacedSlot{meta.size.h, meta.hiddenByDefault, widget, meta.size.w});
    }
    return packOverviewSlots(layout);
}

// An empty list is a valid stored form, not a reason for the default layout: it yields all widgets
// hidden at 0, 0.
QList<OverviewSlot> reconcileOverviewLayout(const JsonValue& stored) {
    JsonValue elements;
    bool legacy = false;
    if (stored.isArray()) {
        elements = stored;
        legacy = true;
    } else if (stored.isObject() && isVersionOne(stored["version"]) && stored["widgets"].isArray()) {
        elements = stored["widgets"];
    } else {
        return defaultOverviewLayout();
    }

    QList<OverviewSlot> layout;
    QList<UnplacedSlot> unplaced;
    std::set<PortalWidget> seen;
    for (const JsonValue item : elements.items()) {
        if (!item.isObject()) continue;
        const JsonValue key = item["key"];
        if (!key.isString()) continue;
        const std::optional<PortalWidget> widget = portalWidgetOf(key.toString());
        // The first element of a widget wins. The unknown key is tested first, because the insert
        // dereferences the optional.
        if (!widget || !seen.insert(*widget).second) continue;
        if (legacy) unplaced.push_back(readLegacy(item, *widget));
        else layout.push_back(readCurrent(item, *widget));
    }
    if (legacy) layout = packOverviewSlots(unplaced);

    // Taken once, before anything is appended, and with hidden slots counted. The added widgets
    // therefore all share one place, which is harmless while hidden, as showing one computes a new
    // place.
    const int bottom = bottomOf(layout, [](const OverviewSlot&) { return true; });
    for (const PortalWidget widget : overviewOrder()) {
        if (seen.count(widget)) continue;
        const PortalWidgetMeta& meta = widgetMeta(widget);
        layout.push_back(OverviewSlot{meta.size.h, true, widget, meta.size.w, 0, bottom});
    }
    return layout;
}

QList<OverviewSlot> readingOrder(const QList<OverviewSlot>& layout) {
    QList<OverviewSlot> visible;
    for (const OverviewSlot& slot : layout)
        if (!slot.hidden) visible.push_back(slot);
    // Stability matters when two visible slots share a row and column: they keep their list order,
    // so repeated calls agree on who is whose neighbour.
    std::stable_sort(visible.begin(), visible.end(), [](const OverviewSlot& a, const OverviewSlot& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return visible;
}

QList<PortalWidget> visibleWidgets(const QList<OverviewSlot>& layout) {
    QList<PortalWidget> widgets;
    for (const OverviewSlot& slot : layout)
        if (!slot.hidden) widgets.push_back(slot.key);
    return widgets;
}

QList<OverviewSlot> placeOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, OverviewPlace place) {
    const qsizetype at = indexOf(layout, widget);
    if (at < 0) return layout;
    const OverviewSlot& current = layout[at];
    OverviewSlot moved = current;
    moved.x = place.x.value_or(current.x);
    moved.y = place.y.value_or(current.y);
    moved.w = place.w.value_or(current.w);
    moved.h = place.h.value_or(current.h);
    // The requested place may lie outside the grid, so it is clamped before its row decides the
    // position in the sequence.
    moved = clamped(moved);
    moved.hidden = false;

    QList<OverviewSlot> sequence;
    bool inserted = false;
    for (const OverviewSlot& other : readingOrder(layout)) {
        if (other.key == widget) continue;
        // Cards on the same row go after the moved one, even those to its left, so the moved card
        // settles first. With A at row 0 and B at row 9, both 9 high in the same columns, placing
        // B at row 0 keeps B there and pushes A to row 9.
        if (!inserted && other.y >= moved.y) {
            sequence.push_back(moved);
            inserted = true;
        }
        sequence.push_back(other);
    }
    if (!inserted) sequence.push_back(moved);

    QList<OverviewSlot> placed;
    placed.reserve(sequence.size());
    // Each slot is settled only against those already placed, so the order of the sequence decides
    // who gives way.
    for (const OverviewSlot& slot : sequence) placed.push_back(settle(slot, placed));

    // Results are written back by key into a copy of the input, which keeps the list order and
    // leaves the other hidden slots as they were.
    QList<OverviewSlot> out = layout;
    for (OverviewSlot& slot : out) {
        for (const OverviewSlot& done : placed) {
            if (done.key == slot.key) {
                slot = done;
                break;
            }
        }
    }
    return out;
}

QList<OverviewSlot> showOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget) {
    const qsizetype at = indexOf(layout, widget);
    if (at < 0) return layout;
    // Hidden slots take no room, so they do not push the shown card further down.
    const int bottom = bottomOf(layout, [](const OverviewSlot& slot) { return !slot.hidden; });
    const PortalWidgetMeta& meta = widgetMeta(widget);
    QList<OverviewSlot> out = layout;
    out[at] = OverviewSlot{meta.size.h, false, widget, meta.size.w, 0, bottom};
    return out;
}

QList<OverviewSlot> hideOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget) {
    const qsizetype at = indexOf(layout, widget);
    if (at < 0) return layout;
    QList<OverviewSlot> out = layout;
    // The rows it filled stay empty until a later placeOverviewWidget lets the cards below move
    // up.
    out[at].hidden = true;
    return out;
}

QList<OverviewSlot> resizeOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, int width) {
    const qsizetype at = indexOf(layout, widget);
    if (at < 0) return layout;
    QList<OverviewSlot> out = layout;
    OverviewSlot& slot = out[at];
    slot.w = std::clamp(width, widgetMeta(widget).min.w, kColumns);
    // A card at x 6 widened from 6 to 8 columns moves to x 4, so that it still ends at column 12.
    slot.x = std::clamp(slot.x, 0, kColumns - slot.w);
    return out;
}

QList<OverviewSlot> moveOverviewWidget(const QList<OverviewSlot>& layout, PortalWidget widget, int step) {
    const QList<OverviewSlot> order = readingOrder(layout);
    qsizetype i = -1;
    for (qsizetype k = 0; k < order.size(); ++k)
        if (order[k].key == widget) i = k;
    if (i < 0) return layout;
    const qsizetype j = i + step;
    if (j < 0 || j >= order.size()) return layout;
    QList<OverviewSlot> out = layout;
    // Positions in the reading order are not positions in the stored list, so both slots are
    // looked up again by key.
    const qsizetype a = indexOf(out, widget);
    const qsizetype b = indexOf(out, order[j].key);
    std::swap(out[a].x, out[b].x);
    std::swap(out[a].y, out[b].y);
    return out;
}

}  // namespace tallowen
