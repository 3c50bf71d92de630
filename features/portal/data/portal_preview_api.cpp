/*
 * Fetches the staff-side portal preview and turns its JSON into plain value structs. Each request
 * coroutine builds a path under kPreview, awaits apiCall, unwraps the envelope and passes the
 * payload to a static reader, so the reading can also run on JSON alone. The readers lean on one
 * small function per kind of entry, applied to lists through mapEach. A project is read by
 * projectOf both in the full preview and in the project detail, so the two agree on keys and
 * fallbacks. Nothing is kept between calls except the shared HTTP client.
 */
#include "features/portal/data/portal_preview_api.h"

#include <algorithm>

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

// Has no slash at the end; each path built from it adds its own separator.
const QString kPreview = QStringLiteral("/api/v1/clients/portal/v2/preview");

bool previewTextIs(const JsonValue& value, const char* text) {
    // The kind is tested before the text, so a number, a null or a missing value is simply no
    // match. The comparison is case-sensitive: "Approved" does not match "approved".
    return value.isString() && value.toString() == QLatin1String(text);
}

// True unless the value is the boolean false (absent counts as true).
bool notFalse(const JsonValue& value) {
    // Only a boolean can turn this off: null, 0 and the text "false" all count as true.
    return !(value.isBool() && !value.toBool());
}

// The text form, "" when absent.
QString textOrEmpty(const JsonValue& value) {
    // Tests isAbsent alone, not isNullOrAbsent as estimateOf does, so an explicit null is left to
    // portalId.
    return value.isAbsent() ? QString() : portalId(value);
}

std::optional<QList<QString>> textList(const JsonValue& value) {
    // None means the value was no array, which callers can tell apart from a list that was sent
    // empty.
    if (!value.isArray()) return std::nullopt;
    return portalIds(value);
}

std::optional<double> estimateOf(const JsonValue& estimate, const char* key) {
    // Keeps "no estimate" apart from an estimate of zero: {"cost": 0, "hours": null} gives a cost
    // that is set and hours that are none. The object test comes first because `estimate` is
    // passed in unchecked.
    if (!estimate.isObject() || estimate[key].isNullOrAbsent()) return std::nullopt;
    return portalAmount(estimate[key]);
}

// Accepts any JSON kind: a value that is no object is read as an empty one, so every field takes
// its reader's fallback. That lets it serve raw list entries and the "project" of the detail
// alike.
PreviewProject projectOf(const JsonValue& value) {
    const JsonValue item = value.isObject() ? value : emptyJsonObject();
    PreviewProject p;
    p.allowUploads = portalFlag(item["allow_uploads"]);
    p.expectedCompletion = portalDate(item["expected_completion"]);
    // The files, milestones and tasks figures sit in this nested object, while the open approvals
    // and change requests come from the project itself.
    const JsonValue counts = portalMap(item["shared_counts"]);
    p.files = portalInt(portalField(counts, "files"));
    p.id = portalId(item["id"]);
    const JsonValue update = item["latest_update"];
    // Only the body of the latest update is kept. Without an update object the optional stays
    // none.
    if (update.isObject()) p.latestUpdate = portalOptionalText(update["body"]);
    p.milestones = portalInt(portalField(counts, "milestones"));
    p.name = portalText(item["name"]);
    p.openApprovals = portalInt(item["open_approvals"]);
    p.openChangeRequests = portalInt(item["open_change_requests"]);
    p.phase = portalOptionalText(item["phase"]);
    p.primaryContact = portalOptionalText(item["primary_contact"]);
    p.progress = portalAmount(item["progress"]);
    p.startDate = portalDate(item["start_date"]);
    p.status = parseClientProjectStatus(item["status"]);
    p.summary = portalText(item["summary"]);
    p.tasks = portalInt(portalField(counts, "tasks"));
    return p;
}

PreviewApproval previewApprovalOf(const JsonValue& item) {
    PreviewApproval a;
    a.approverName = portalText(item["approver_name"]);
    a.canDecide = portalFlag(item["can_decide"]);
    const JsonValue decision = item["decision"];
    if (decision.isObject()) {
        // Any outcome other than "approved" is stored as not approved. Callers must therefore look
        // at whether `decision` is set first: none means undecided, while a decision with
        // `approved` false means decided otherwise.
        a.decision = PreviewDecision{previewTextIs(decision["outcome"], "approved"),
                                     portalText(decision["decided_by"]), portalText(decision["comment"])};
    }
    a.dueDate = portalDate(item["due_date"]);
    a.id = portalId(item["id"]);
    a.isOverdue = portalFlag(item["is_overdue"]);
    const JsonValue linked = portalMap(item["linked_item"]);
    // An approval whose linked item carries no "available" flag counts as available; only an
    // explicit false marks the item as gone.
    a.linkedAvailable = notFalse(portalField(linked, "available"));
    a.linkedName = portalText(portalField(linked, "name"));
    a.projectName = portalText(item["project_name"]);
    a.refNo = portalText(item["ref_no"]);
    a.requestedAt = portalDate(item["requested_at"]);
    a.requestedBy = portalText(item["requested_by"]);
    a.revision = portalInt(item["revision"]);
    a.status = parseApprovalStatus(item["status"]);
    a.title = portalText(item["title"]);
    return a;
}

PreviewChangeRequest previewChangeRequestOf(const JsonValue& item) {
    PreviewChangeRequest c;
    const JsonValue estimate = item["estimate"];
    // Both figures come from the same object but stand alone, so a request can have hours and no
    // cost, or the reverse.
    c.estimateCost = estimateOf(estimate, "cost");
    c.estimateHours = estimateOf(estimate, "hours");
    c.id = portalId(item["id"]);
    c.needsReply = portalFlag(item["needs_your_reply"]);
    c.priority = parseChangeRequestPriority(item["priority"]);
    c.projectName = portalText(item["project_name"]);
    c.refNo = portalText(item["cr_no"]);
    c.requesterName = portalText(item["requester_name"]);
    c.response = portalText(item["response"]);
    c.status = parseChangeRequestStatus(item["status"]);
    c.submittedAt = portalDate(item["submitted_at"]);
    c.title = portalText(item["title"]);
    return c;
}

PreviewMessage previewMessageOf(const JsonValue& item) {
    PreviewMessage m;
    m.at = portalDate(item["at"]);
    // Reduces each attachment object to its name, in the order sent.
    m.attachments = mapEach(asJsonList(item["attachments"]), [](const JsonValue& a) { return portalText(a["name"]); });
    m.author = portalText(item["author"]);
    // A missing or unknown visibility gives false here, so a message is marked client-only just
    // when the service says exactly that.
    m.clientOnly = previewTextIs(item["visibility"], "client_only");
    m.deleted = portalFlag(item["deleted"]);
    m.edited = portalFlag(item["edited"]);
    m.id = portalId(item["id"]);
    m.isClient = previewTextIs(item["side"], "client");
    m.mine = portalFlag(item["mine"]);
    m.text = portalText(item["text"]);
    return m;
}

PreviewThread threadOf(const JsonValue& item) {
    // The label and type sit one level down in "context"; the remaining fields come from the
    // thread itself. The values below are matched to PreviewThread by position, so they must
    // follow its field order.
    const JsonValue context = portalMap(item["context"]);
    return PreviewThread{portalText(portalField(context, "label")),
                         parseThreadContextType(portalField(context, "type")),
                         portalId(item["id"]),
                         mapEach(asJsonList(item["messages"]), previewMessageOf),
                         portalText(item["project_name"]),
                         portalText(item["ref_no"]),
                         portalFlag(item["unread"])};
}

// Expects what portalMap returns and looks keys up with portalField; the list entries inside are
// plain items read with []. Each list is mapped separately, so one list missing does not touch the
// others.
PreviewDashboard dashboardOf(const JsonValue& map) {
    PreviewDashboard d;
    d.activeProjects = portalInt(portalField(map, "active_projects"));
    d.activity = mapEach(asJsonList(portalField(map, "recent_activity")), [](const JsonValue& item) {
        return PreviewActivity{portalDate(item["at"]), portalText(item["text"])};
    });
    d.milestones = mapEach(asJsonList(portalField(map, "upcoming_milestones")), [](const JsonValue& item) {
        // The status keeps the service's own text instead of an enum, and the project id goes
        // through textOrEmpty because a milestone may come without one.
        return PreviewDashboardMilestone{portalDate(item["target_date"]), portalText(item["name"]),
                                         textOrEmpty(item["project_id"]), portalText(item["project_name"]),
                                         portalId(item["status"])};
    });
    d.needsAction = mapEach(asJsonList(portalField(map, "needs_action")), [](const JsonValue& item) {
        // "kind" becomes one flag: "approval" gives true and any other kind gives false.
        return PreviewActionItem{portalDate(item["due_date"]),
                                 portalId(item["id"]),
                                 previewTextIs(item["kind"], "approval"),
                                 portalText(item["project_name"]),
                                 portalText(item["ref_no"]),
                                 portalText(item["title"])};
    });
    d.pendingActions = portalInt(portalField(map, "pending_actions"));
    const JsonValue unpaid = portalField(map, "unpaid_amount");
    // Left unset when the amount is null or missing, so that "not told" is not shown as an amount
    // of 0.
    if (!unpaid.isNullOrAbsent()) d.unpaid = portalAmount(unpaid);
    d.waiting = mapEach(asJsonList(portalField(map, "waiting_on_others")), [](const JsonValue& item) {
        return PreviewWaitingItem{portalText(item["ref_no"]), portalText(item["title"]), portalText(item["waiting_for"])};
    });
    return d;
}

}  // namespace

// ref.watch ties this object to the client's provider, which is how a new client leads to a new
// PortalPreviewApi.
const Provider<std::shared_ptr<PortalPreviewApi>> portalPreviewApiProvider(
    [](Ref ref) { return std::make_shared<PortalPreviewApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalPreviewApiProvider"});

QList<PreviewUser> PortalPreviewApi::readUsers(const JsonValue& body) {
    return mapEach(asJsonList(body), [](const JsonValue& item) {
        // Positional initialization: the values follow the field order of PreviewUser. Most are
        // QString, so reordering the struct without this line would still compile and mix up the
        // fields.
        return PreviewUser{portalText(item["email"]), portalId(item["id"]), portalText(item["name"]),
                           portalId(item["organization_id"]), portalText(item["organization_name"]),
                           parseClientRole(item["role"])};
    });
}

std::optional<QList<PreviewLayoutWidget>> PortalPreviewApi::readLayout(const JsonValue& value) {
    // None makes the dashboard fall back to its default, whereas an empty "widgets" array gives an
    // empty list, a layout without widgets.
    if (!value.isObject() || !value["widgets"].isArray()) return std::nullopt;
    QList<PreviewLayoutWidget> widgets;
    for (const JsonValue item : value["widgets"].items()) {
        // Skips an entry that is no object instead of turning it into a widget of default size, so
        // the result can be shorter than the array sent.
        if (!item.isObject()) continue;
        const JsonValue settings = portalMap(item["settings"]);
        PreviewLayoutWidget w;
        w.cardFields = textList(portalField(settings, "cardFields"));
        w.compact = previewTextIs(portalField(settings, "view"), "compact");
        // Forces the height into 1..60, so 0 becomes 1 and 75 becomes 60.
        w.h = std::clamp(portalInt(item["h"]), 1, 60);
        w.hidden = portalFlag(item["hidden"]);
        w.projectIds = textList(portalField(settings, "projectIds"));
        w.type = portalId(item["type"]);
        // Forces the width into the twelve columns: 0 becomes 1 and 20 becomes 12. The position is
        // not adjusted to match, so x 8 with w 12 passes through and the drawing code has to cope
        // with a widget reaching beyond column 12.
        w.w = std::clamp(portalInt(item["w"]), 1, 12);
        w.x = portalInt(item["x"]);
        w.y = portalInt(item["y"]);
        widgets.push_back(std::move(w));
    }
    return widgets;
}

ClientPreview PortalPreviewApi::readPreview(const JsonValue& body) {
    // Replaces a body that is no object with an empty one, so the lookups below run on an object
    // in either case.
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    const JsonValue user = portalMap(map["user"]);
    ClientPreview p;
    p.approvals = mapEach(asJsonList(map["approvals"]), previewApprovalOf);
    p.changeRequests = mapEach(asJsonList(map["change_requests"]), previewChangeRequestOf);
    p.dashboard = dashboardOf(portalMap(map["dashboard"]));
    const JsonValue hidden = portalMap(map["hidden"]);
    // Assigned by position in the order of PreviewHiddenCounts: draft approvals, files,
    // milestones, tasks. All four are int, so a swap would not be caught at compile time.
    p.hidden = {portalInt(portalField(hidden, "draft_approvals")), portalInt(portalField(hidden, "files")),
                portalInt(portalField(hidden, "milestones")), portalInt(portalField(hidden, "tasks"))};
    p.layout = readLayout(map["dashboard_layout"]);
    p.manageUsersEnabled = notFalse(map["manage_users_enabled"]);
    p.projects = mapEach(asJsonList(map["projects"]), projectOf);
    // Two different values share the word role: this one is the user's own role inside "user",
    // while the top-level "role" below is an object that describes a role.
    p.role = parseClientRole(portalField(user, "role"));
    const JsonValue role = map["role"];
    if (role.isObject()) p.roleDefinition = PortalRoleDefinition::fromJson(role);
    p.threads = mapEach(asJsonList(map["threads"]), threadOf);
    p.userName = portalText(portalField(user, "name"));
    return p;
}

PreviewProjectDetail PortalPreviewApi::readProjectDetail(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    PreviewProjectDetail d;
    d.files = mapEach(asJsonList(map["files"]), [](const JsonValue& item) {
        return PreviewProjectFile{portalText(item["category"]),    previewTextIs(item["source"], "client"),
                                  portalText(item["name"]),        portalText(item["size_label"]),
                                  portalDate(item["uploaded_at"]), portalInt(item["version"])};
    });
    d.milestones = mapEach(asJsonList(map["milestones"]), [](const JsonValue& item) {
        return PreviewProjectMilestone{portalText(item["completion_note"]), portalFlag(item["date_moved"]),
                                       portalText(item["description"]), portalText(item["name"]),
                                       portalId(item["status"]), portalDate(item["target_date"])};
    });
    // Goes through portalMap and then projectOf, so a missing "project" still gives a
    // PreviewProject, with fallback values.
    d.project = projectOf(portalMap(map["project"]));
    d.tasks = mapEach(asJsonList(map["tasks"]), [](const JsonValue& item) {
        return PreviewProjectTask{portalDate(item["due_date"]), portalText(item["key"]), portalId(item["status"]),
                                  portalText(item["title"])};
    });
    return d;
}

QCoro::Task<QList<PreviewUser>> PortalPreviewApi::users() const {
    const QString path = kPreview + QStringLiteral("/users");
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    // Uses body rather than bodyMap because the payload here is a list, not an object.
    co_return readUsers(ApiEnvelope::body(reply));
}

// The id is taken by value so that the coroutine frame owns it; the caller's string may go away
// while the request is under way.
QCoro::Task<ClientPreview> PortalPreviewApi::preview(QString userId) const {
    const QString path = kPreview + u'/' + encodePathSegment(userId);
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readPreview(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PreviewProjectDetail> PortalPreviewApi::project(QString userId, QString projectId) const {
    // Each id is encoded on its own and the separators are added around the results. User "u1"
    // with project "p2" gives "/api/v1/clients/portal/v2/preview/u1/projects/p2".
    const QString path = kPreview + u'/' + encodePathSegment(userId) + QStringLiteral("/projects/") +
                         encodePathSegment(projectId);
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readProjectDetail(ApiEnvelope::bodyMap(reply));
}

}  // namespace tallowen
