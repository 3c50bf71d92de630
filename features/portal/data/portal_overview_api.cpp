/*
 * Loads the widgets of the portal overview and reads, saves or resets their layout. One request
 * names the wanted widgets by wire key, and the reply holds one entry per key. An entry becomes
 * either an error text or data, which is read by the shape belonging to that widget and returned
 * as one common type. Two free functions turn a widget list into a sorted text key and back. The
 * calls share nothing but the HTTP client.
 */
#include "features/portal/data/portal_overview_api.h"

#include <QStringList>
#include <algorithm>

#include "core/json/json_error.h"
#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

using record_json::textFormOf;

namespace {

const QString kOverview = QStringLiteral("/api/v1/clients/portal/v2/overview");
const QString kLayout = QStringLiteral("/api/v1/clients/portal/v2/overview/layout");

// Reads the entries under "items" one by one and keeps their order. `R` appears only in the return
// type, so it cannot be deduced and each call has to name it.
template <class R, class Read>
QList<R> itemsOf(const JsonValue& data, Read read) {
    QList<R> out;
    for (const JsonValue& item : asJsonList(data["items"])) out.push_back(read(item));
    return out;
}

// The struct is filled by position, here and in the readers below. The order must follow the field
// order of its declaration: two texts swapped by mistake would still compile.
OverviewApproval overviewApprovalOf(const JsonValue& item) {
    return {portalText(item["approver_name"]), portalDate(item["due_date"]),    portalId(item["id"]),
            portalFlag(item["is_overdue"]),    portalText(item["organization_name"]), portalText(item["ref_no"]),
            portalText(item["title"])};
}

OverviewChangeRequest overviewChangeRequestOf(const JsonValue& item) {
    return {portalText(item["cr_no"]),         portalId(item["id"]),           portalText(item["organization_name"]),
            textFormOf(item["priority"]),      portalDate(item["submitted_at"]), portalText(item["title"])};
}

OverviewMilestone milestoneOf(const JsonValue& item) {
    // Read once and tested first, so that a null or absent organization stays unset instead of
    // becoming a text.
    const JsonValue organization = item["organization_name"];
    return {portalId(item["id"]),
            portalFlag(item["is_late"]),
            portalText(item["name"]),
            organization.isNullOrAbsent() ? std::nullopt : std::optional<QString>(portalText(organization)),
            portalText(item["project_name"]),
            portalId(item["project_id"]),
            portalDate(item["target_date"])};
}

OverviewDiscussion discussionOf(const JsonValue& item) {
    return {portalText(item["context_label"]), portalId(item["id"]),   portalDate(item["last_at"]),
            portalText(item["last_text"]),     portalText(item["organization_name"]), portalFlag(item["unread"])};
}

OverviewMention mentionOf(const JsonValue& item) {
    return {portalDate(item["at"]),        portalText(item["author_name"]), portalText(item["excerpt"]),
            portalId(item["id"]),          portalText(item["project_name"]), portalId(item["thread_id"]),
            portalFlag(item["unread"])};
}

// A kind that is unknown, absent or not a string counts as a late milestone, so the item stays in
// the list. A new kind needs its own comparison here, or it will be shown as that one.
AttentionKind attentionKindOf(const JsonValue& kind) {
    if (kind.isString()) {
        const QString text = kind.toString();
        if (text == QLatin1String("approval_overdue")) return AttentionKind::approvalOverdue;
        if (text == QLatin1String("change_request_review")) return AttentionKind::changeRequestReview;
    }
    return AttentionKind::milestoneLate;
}

OverviewAttentionItem attentionOf(const JsonValue& item) {
    const JsonValue target = item["target"];
    // The one strict place of the reply: a target is a map or nothing.
    if (!target.isNullOrAbsent() && !target.isObject()) target.failExpected("a map or null");
    // `portalField` is used for the target because it may be null or absent here; the check above
    // lets both through.
    return {portalDate(item["at"]),
            portalText(item["detail"]),
            attentionKindOf(item["kind"]),
            portalText(item["label"]),
            portalId(portalField(target, "id")),
            portalId(portalField(target, "type"))};
}

// Keeps one entry per status, in the order of first appearance. A repeated status replaces the
// count and does not add to it: "open" 2, "closed" 1, "open" 5 gives "open" 5, "closed" 1.
CrStatusCounts crCountsOf(const JsonValue& data) {
    CrStatusCounts counts;
    for (const JsonValue& item : asJsonList(data["items"])) {
        const QString status = textFormOf(item["status"]);
        const int count = portalInt(item["count"]);
        auto it = std::find_if(counts.entries.begin(), counts.entries.end(),
                               [&](const std::pair<QString, int>& entry) { return entry.first == status; });
        if (it != counts.entries.end()) it->second = count;
        else counts.entries.push_back({status, count});
    }
    return counts;
}

}  // namespace

// Gives 0 both for a status that is not listed and for one listed with 0; only `entries` tells the
// two apart.
int CrStatusCounts::count(const QString& status) const {
    for (const auto& [key, value] : entries)
        if (key == status) return value;
    return 0;
}

const Provider<std::shared_ptr<PortalOverviewApi>> portalOverviewApiProvider(
    [](Ref ref) { return std::make_shared<PortalOverviewApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalOverviewApiProvider"});

// The widget alone decides which keys are read; the data is not examined to find out what it is.
// Delayed milestones and unread discussions both come back as a plain integer, so a caller needs
// the widget as well to know what a result means.
OverviewWidgetData PortalOverviewApi::parse(PortalWidget widget, const JsonValue& data) {
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals:
            return AwaitingApprovalsKpi{portalInt(data["awaiting"]), portalInt(data["overdue"])};
        case PortalWidget::kpiOpenChangeRequests:
            return OpenChangeRequestsKpi{portalInt(data["needs_review"]), portalInt(data["waiting_on_client"])};
        case PortalWidget::kpiDelayedMilestones:
            return portalInt(data["delayed"]);
        case PortalWidget::kpiUnreadDiscussions:
            return portalInt(data["unread"]);
        // The braces give `kpi` a scope of its own. Without them the case labels below would jump
        // past its initialization, which C++ does not allow.
        case PortalWidget::kpiOverdueInvoices: {
            OverdueInvoicesKpi kpi;
            for (const JsonValue& item : asJsonList(data["by_currency"]))
                kpi.byCurrency.push_back({portalAmount(item["amount"]), textFormOf(item["currency"])});
            kpi.count = portalInt(data["count"]);
            return kpi;
        }
        case PortalWidget::pendingApprovals:
            return itemsOf<OverviewApproval>(data, overviewApprovalOf);
        case PortalWidget::changeRequests:
            return itemsOf<OverviewChangeRequest>(data, overviewChangeRequestOf);
        case PortalWidget::upcomingMilestones:
            return itemsOf<OverviewMilestone>(data, milestoneOf);
        case PortalWidget::latestDiscussions:
            return itemsOf<OverviewDiscussion>(data, discussionOf);
        case PortalWidget::mentionsMe:
            return itemsOf<OverviewMention>(data, mentionOf);
        case PortalWidget::approvalsByStatus:
            return ApprovalStatusCounts{portalInt(data["approved"]), portalInt(data["awaiting"]),
                                        portalInt(data["changes_requested"])};
        case PortalWidget::crByStatus:
            return crCountsOf(data);
        case PortalWidget::needsAttention:
            return itemsOf<OverviewAttentionItem>(data, attentionOf);
    }
    // Only a widget without a case above gets here, and its result is a plain count of 0.
    return 0;
}

// The result covers only widgets that were asked for and answered. Other keys in the reply are
// ignored, and a widget whose entry is absent or not a map is left out, so a caller must expect
// missing widgets.
OverviewData PortalOverviewApi::readOverview(const JsonValue& body, const QList<PortalWidget>& widgets) {
    OverviewData result;
    if (!body.isObject()) return result;
    for (const PortalWidget widget : widgets) {
        // The view on the next line points into these bytes, so they have to stay alive during the
        // lookup.
        const QByteArray key = wireKey(widget).toUtf8();
        const JsonValue entry = body[std::string_view(key.constData(), size_t(key.size()))];
        if (!entry.isObject()) continue;
        OverviewWidgetResult answer;
        const JsonValue error = entry["error"];
        // An error wins: when both are present the data is not read. With no error and no data
        // map, the answer is still inserted with its fields at their defaults, which keeps
        // "answered without data" apart from "not answered".
        if (error.isNullOrAbsent()) {
            const JsonValue data = entry["data"];
            if (data.isObject()) answer.data = parse(widget, data);
        } else {
            answer.error = textFormOf(error);
        }
        result.insert(widget, std::move(answer));
    }
    return result;
}

OverviewLayout PortalOverviewApi::readLayout(const JsonValue& body) {
    const JsonValue stored = portalField(body, "layout");
    // The first value is true when no layout is stored. The layout is reconciled in either case,
    // so this flag, not the list, tells a caller whether the user has a stored one.
    return OverviewLayout{stored.isNullOrAbsent(), reconcileOverviewLayout(stored)};
}

QByteArray PortalOverviewApi::saveBody(const QList<OverviewSlot>& layout) {
    JsonObjectWriter body;
    body.setObject("layout", overviewLayoutJson(layout));
    return body.toBytes();
}

// The list is taken by value because it is needed again after the wait: the coroutine keeps its
// own copy, where a reference could outlive the caller's list.
QCoro::Task<OverviewData> PortalOverviewApi::overview(QList<PortalWidget> widgets) const {
    QStringList keys;
    for (const PortalWidget widget : widgets) keys.push_back(wireKey(widget));
    // The keys keep the caller's order here, unlike in `overviewKey`. An empty list still makes a
    // request, with an empty "widgets" value.
    const HttpQuery query{{QStringLiteral("widgets"), keys.join(u',')}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview, query);
    co_return readOverview(ApiEnvelope::bodyMap(reply), widgets);
}

QCoro::Task<OverviewLayout> PortalOverviewApi::layout() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kLayout);
    co_return readLayout(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalOverviewApi::saveLayout(QList<OverviewSlot> layout) const {
    return apiWrite(client_, "PUT", kLayout, {}, saveBody(layout));
}

// The task brings no layout back; `layout` has to be called again to see what applies after the
// reset.
QCoro::Task<> PortalOverviewApi::resetLayout() const {
    return apiWrite(client_, "DELETE", kLayout);
}

// Sorting gives the same key for the same widgets in whatever order they come. Duplicates are
// kept, so a widget listed twice makes a different key than one listed once.
QString overviewKey(const QList<PortalWidget>& widgets) {
    QStringList keys;
    for (const PortalWidget widget : widgets) keys.push_back(wireKey(widget));
    // Wire keys are ASCII, so comparing UTF-16 units is comparing character codes.
    std::sort(keys.begin(), keys.end());
    return keys.join(u',');
}

// Undoes `overviewKey` except for the order, which is now that of the sorted wire keys. Parts that
// name no widget are dropped, and skipping empty parts makes an empty key give an empty list.
QList<PortalWidget> overviewKeyWidgets(const QString& key) {
    QList<PortalWidget> widgets;
    for (const QStringView part : QStringView(key).split(u',', Qt::SkipEmptyParts))
        if (const std::optional<PortalWidget> widget = portalWidgetOf(part)) widgets.push_back(*widget);
    return widgets;
}

}  // namespace tallowen
