/*
 * Carries out the calls of one portal project's workspace: who has access, the overview, updates,
 * tasks, milestones and files. Static readers turn reply JSON into records and static builders
 * make the request bodies, while the asynchronous methods join address, body, call and reader.
 * Uploads take three steps in a fixed order: a presign call that yields an address and an id, a
 * PUT of the bytes through the separate storage client, and a confirm call with that id. A failure
 * at any step leaves by exception, so the steps after it do not run.
 */
#include "features/portal/data/portal_workspace_api.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/file_kinds.h"
#include "core/utils/files.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

// 250 * 1024 * 1024 bytes. The limit itself is still allowed.
constexpr qint64 kMostBytes = 262'144'000;

// Ends with a slash, so the path helpers append their first segment without one.
const QString kWorkspaceV2 = QStringLiteral("/api/v1/clients/portal/v2/");

// Encodes the project id, so a slash inside it cannot open a new path segment, but appends the
// tail as written. An id that belongs in the tail must be encoded by the caller, as removeUser
// does. Project p1 with the tail "/access" gives "/api/v1/clients/portal/v2/projects/p1/access".
QString workspaceProjectPath(const QString& projectId, const char* tail) {
    return kWorkspaceV2 + QStringLiteral("projects/") + encodePathSegment(projectId) + QLatin1String(tail);
}

QString filePath(const QString& fileId, const char* tail = "") {
    return kWorkspaceV2 + QStringLiteral("files/") + encodePathSegment(fileId) + QLatin1String(tail);
}

QString milestonePath(const QString& milestoneId, const char* tail = "") {
    return kWorkspaceV2 + QStringLiteral("milestones/") + encodePathSegment(milestoneId) +
           QLatin1String(tail);
}

// The text form unchanged, "" for null or absent.
QString workspaceRawText(const JsonValue& value) {
    return portalOptionalRawText(value).value_or(QString());
}

// A JSON number as it is; anything else (a numeric text too) is none.
std::optional<double> jsonNumber(const JsonValue& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.toDouble();
    // A number too large for a double, infinite once converted, counts as none too, so callers get
    // a finite value or nothing.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

ProjectAccessUser accessUserOf(const JsonValue& item) {
    ProjectAccessUser user;
    user.email = workspaceRawText(item["email"]);
    user.id = portalId(item["id"]);
    user.lastAccessAt = portalDate(item["last_access_at"]);
    user.name = portalText(item["name"]);
    user.role = parseClientRole(item["role"]);
    user.status = parseClientUserStatus(item["status"]);
    return user;
}

PortalProjectUpdate updateOf(const JsonValue& item) {
    PortalProjectUpdate update;
    const JsonValue author = item["author"];
    if (author.isObject()) {
        const JsonValue shortName = author["short_name"];
        // The full name steps in only when the short one is null or absent; an empty short name is
        // still taken as given.
        update.author = portalText(shortName.isNullOrAbsent() ? author["name"] : shortName);
    }
    update.body = workspaceRawText(item["body"]);
    update.id = portalId(item["id"]);
    update.publishedAt = portalDate(item["published_at"]);
    return update;
}

QList<QString> linkedIds(const JsonValue& linked, std::string_view key) {
    return portalIds(portalField(linked, key));
}

// The match is exact and case-sensitive, and a value that is not a text never matches. For
// visibility this means that only "client" reads as shared: "Client", null or an unknown word all
// read as internal.
bool workspaceTextIs(const JsonValue& value, const char* text) {
    return value.isString() && value.toString() == QLatin1String(text);
}

// The writing side of the visibility test the readers make with workspaceTextIs; the word "client"
// must stay the same in both.
QString visibilityText(bool clientVisible) {
    return clientVisible ? QStringLiteral("client") : QStringLiteral("internal");
}

// The size and media type every upload declares: the picker's type unless it says nothing useful, else
// the type of the name's extension.
struct UploadFacts {
    qint64 size = 0;
    QString mimeType;
};

// Taken once per upload, before the file is moved into putBytes, so that the presign and the PUT
// declare the same size and media type.
UploadFacts factsOf(const PickedFile& file) {
    return {file.length(), Files::mimeType(file.fileName(), file.mimeType.value_or(QString()))};
}

// Returned unfinished, so each upload can add its own keys, such as category or visibility, before
// turning it into bytes.
JsonObjectWriter presignBody(const PickedFile& file, const UploadFacts& facts) {
    JsonObjectWriter body;
    body.set("filename", file.fileName()).set("size", facts.size).set("mime_type", facts.mimeType);
    return body;
}

// The presign's names of what it made, as text; an upload the service did not name cannot be confirmed,
// so its bytes are never sent.
QString presignedId(const JsonValue& body, std::string_view key) {
    std::optional<QString> id = record_json::recordIdOf(body[key]);
    if (!id) throw ServerException(QStringLiteral("the presign named no upload"));
    return *id;
}

// The PUT of the bytes through the storage client, stopped by `cancel` alone. Its failures come as the
// storage client reports them: a time-out or lost connection as NetworkException, a refused status as the
// exception of that status, an address that is no web address as ServerException (nothing is sent).
QCoro::Task<> putBytes(std::shared_ptr<BlobStorage> storage, QString uploadUrl, PickedFile file, UploadFacts facts,
                       std::function<void(double)> progress, std::shared_ptr<UploadCancel> cancel) {
    // Strict parsing makes a malformed address invalid, where the tolerant mode would try to
    // repair it and might send the bytes to an address the service never gave.
    const QUrl url(uploadUrl, QUrl::StrictMode);
    // Hands the token on as the abort type that the storage client takes. It stays null for
    // uploads that cannot be stopped.
    const std::shared_ptr<BlobAbort> abort = cancel;
    // The size and type travel beside the file because they were fixed at the presign.
    co_await storage->put(url, std::move(file), facts.size, facts.mimeType, std::move(progress), abort);
    // A stop that came as the storage answered: the file is not confirmed either.
    if (cancel && cancel->isCancelled()) throw CancelledException();
}

}  // namespace

// Reports the first problem only, and a blocked extension comes before the size: a blocked file of
// 0 bytes is blockedType, not empty. Sizes from 1 to 262144000 pass and 262144001 is tooLarge. The
// upload methods below do not call this, so callers ask before starting one.
std::optional<UploadProblem> uploadProblem(const QString& name, qint64 size) {
    if (isBlockedUploadExtension(uploadExtension(name))) return UploadProblem::blockedType;
    if (size < 1) return UploadProblem::empty;
    if (size > kMostBytes) return UploadProblem::tooLarge;
    return std::nullopt;
}

const Provider<std::shared_ptr<PortalProjectWorkspaceApi>> portalProjectWorkspaceApiProvider(
    [](Ref ref) {
        // Watches both clients: one for the service's own calls, one for the bytes sent to
        // storage. An upload already under way keeps the pair it started with.
        return std::make_shared<PortalProjectWorkspaceApi>(ref.watch(dioProvider), ref.watch(storageDioProvider));
    },
    ProviderOptions{.autoDispose = false, .name = "portalProjectWorkspaceApiProvider"});

// ---- Access, overview, updates ------------------------------------------------------------------------

QString wireText(MilestoneStatus value) {
    // There is no default case, so a compiler can warn when a new status lacks its text. The
    // return after the switch only serves a value outside the enumeration.
    switch (value) {
    case MilestoneStatus::upcoming: return QStringLiteral("upcoming");
    case MilestoneStatus::inProgress: return QStringLiteral("in_progress");
    case MilestoneStatus::completed: return QStringLiteral("completed");
    case MilestoneStatus::delayed: return QStringLiteral("delayed");
    }
    return QStringLiteral("upcoming");
}

MilestoneStatus parseMilestoneStatus(const JsonValue& value) {
    if (!value.isString()) return MilestoneStatus::upcoming;
    const QString text = value.toString();
    // Searches through wireText, so the texts stand in one place and reading stays the inverse of
    // writing. A new status must also be in kMilestoneStatuses, or its text would be read as
    // upcoming like any unknown one.
    for (MilestoneStatus status : kMilestoneStatuses) {
        if (wireText(status) == text) return status;
    }
    return MilestoneStatus::upcoming;
}

ProjectAccess PortalProjectWorkspaceApi::readAccess(const JsonValue& body) {
    ProjectAccess access;
    access.assignable = mapEach(asJsonList(portalField(body, "assignable")), accessUserOf);
    access.assigned = mapEach(asJsonList(portalField(body, "assigned")), accessUserOf);
    access.organizationId = portalOptionalRawText(portalField(body, "organization_id"));
    return access;
}

ClientProjectOverview PortalProjectWorkspaceApi::readOverview(const JsonValue& body) {
    // A body that is no map is replaced by an empty one, so every field below reads as absent and
    // the indexing needs no further checks.
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    ClientProjectOverview overview;
    overview.allowClientUploads = portalFlag(map["allow_client_uploads"]);
    overview.clientSummary = workspaceRawText(map["client_summary"]);
    overview.expectedCompletion = portalOptionalRawText(map["expected_completion"]);
    overview.internalNotes = workspaceRawText(map["internal_notes"]);
    // Assigned only from a JSON number. For null, a missing key or a text such as "40" the field
    // keeps its initial value, so no progress is made up.
    if (const JsonValue progress = map["manual_progress"]; progress.isNumber()) {
        overview.manualProgress = portalInt(progress);
    }
    // The two source fields fall back in opposite ways: an unknown milestone source counts as
    // manual, while an unknown progress source, read further down, counts as not manual.
    overview.milestonesFromTallowen = workspaceTextIs(map["milestone_source"], "tallowen");
    overview.phase = portalOptionalRawText(map["phase"]);
    overview.primaryContactId = portalOptionalRawText(map["primary_contact_id"]);
    overview.progressManual = workspaceTextIs(map["progress_source"], "manual");
    overview.startDate = portalOptionalRawText(map["start_date"]);
    overview.status = parseClientProjectStatus(map["status"]);
    overview.updates = mapEach(asJsonList(map["updates"]), updateOf);
    overview.tallowenEndDate = portalOptionalRawText(map["tallowen_end_date"]);
    overview.tallowenProgress = portalAmount(map["tallowen_progress"]);
    overview.tallowenStartDate = portalOptionalRawText(map["tallowen_start_date"]);
    return overview;
}

// Builds the body of the overview form. Internal notes and the milestone source are left out on
// purpose of the form: saveNotes and setMilestoneSource write them by themselves, so saving the
// form cannot send a stale copy of either.
QByteArray PortalProjectWorkspaceApi::overviewBody(const ClientOverviewEdit& edit) {
    // Keeps an empty text as an empty text; only a missing one becomes null.
    const auto orNull = [](const std::optional<QString>& text) -> OrderedJson {
        return text ? jsonOf(*text) : OrderedJson(nullptr);
    };
    // For the date fields, where an emptied input arrives as "" and has to go out as null, the
    // same as no date at all.
    const auto emptyAsNull = [&](const std::optional<QString>& text) -> OrderedJson {
        return text && !text->isEmpty() ? jsonOf(*text) : OrderedJson(nullptr);
    };
    JsonObjectWriter body;
    body.set("status", wireText(edit.status));
    body.set("phase", orNull(edit.phase));
    body.set("progress_source", edit.progressManual ? QStringLiteral("manual") : QStringLiteral("tallowen"));
    // A number goes out only while progress is manual. If the edit still holds 40 after a switch
    // to the other source, null is sent and the 40 is dropped.
    if (edit.progressManual && edit.manualProgress) body.set("manual_progress", *edit.manualProgress);
    else body.set("manual_progress", nullptr);
    body.set("start_date", emptyAsNull(edit.startDate));
    body.set("expected_completion", emptyAsNull(edit.expectedCompletion));
    body.set("primary_contact_id", orNull(edit.primaryContactId));
    body.set("client_summary", edit.clientSummary);
    body.set("allow_client_uploads", edit.allowClientUploads);
    return body.toBytes();
}

QCoro::Task<ProjectAccess> PortalProjectWorkspaceApi::access(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", workspaceProjectPath(projectId, "/access"));
    co_return readAccess(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalProjectWorkspaceApi::assignUser(QString projectId, QString userId) const {
    JsonObjectWriter body;
    body.set("user_id", userId);
    return apiWrite(client_, "POST", workspaceProjectPath(projectId, "/access"), HttpQuery(), body.toBytes());
}

// The user is named in the address, not in a body, so the id is encoded here and added after the
// finished tail.
QCoro::Task<> PortalProjectWorkspaceApi::removeUser(QString projectId, QString userId) const {
    return apiWrite(client_, "DELETE",
                    workspaceProjectPath(projectId, "/access/") + encodePathSegment(userId));
}

QCoro::Task<> PortalProjectWorkspaceApi::linkClient(QString projectId, QString organizationId) const {
    JsonObjectWriter body;
    body.set("organization_id", organizationId);
    return apiWrite(client_, "POST", workspaceProjectPath(projectId, "/link-client"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<ClientProjectOverview> PortalProjectWorkspaceApi::overview(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", workspaceProjectPath(projectId, "/overview"));
    co_return readOverview(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalProjectWorkspaceApi::saveOverview(QString projectId, ClientOverviewEdit edit) const {
    return apiWrite(client_, "PUT", workspaceProjectPath(projectId, "/overview"), HttpQuery(),
                    overviewBody(edit));
}

QCoro::Task<> PortalProjectWorkspaceApi::saveNotes(QString projectId, QString notes) const {
    JsonObjectWriter body;
    // Sends this one key to the address that saveOverview writes to. The text goes out untrimmed,
    // and an empty one is sent as "" rather than null.
    body.set("internal_notes", notes);
    return apiWrite(client_, "PUT", workspaceProjectPath(projectId, "/overview"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> PortalProjectWorkspaceApi::setMilestoneSource(QString projectId, bool fromTallowen) const {
    JsonObjectWriter body;
    // Uses the same two words for the source that readOverview tests for, so a saved choice reads
    // back as the same flag.
    body.set("milestone_source", fromTallowen ? QStringLiteral("tallowen") : QStringLiteral("manual"));
    return apiWrite(client_, "PUT", workspaceProjectPath(projectId, "/overview"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> PortalProjectWorkspaceApi::publishUpdate(QString projectId, QString text) const {
    JsonObjectWriter body;
    body.set("body", text);
    return apiWrite(client_, "POST", workspaceProjectPath(projectId, "/updates"), HttpQuery(),
                    body.toBytes());
}

// ---- Tasks and milestones -----------------------------------------------------------------------------

HttpQuery PortalProjectWorkspaceApi::taskQuery(const PortalTaskQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    // Without a chosen visibility the key is left out altogether, instead of being sent empty.
    if (query.visibility) out.append({QStringLiteral("visibility"), *query.visibility});
    return out;
}

PortalTask PortalProjectWorkspaceApi::readTask(const JsonValue& item) {
    PortalTask task;
    const JsonValue assignee = item["assignee"];
    if (assignee.isObject()) task.assignee = portalOptionalRawText(assignee["name"]);
    task.attachedFileIds = portalIds(item["attached_file_ids"]);
    task.clientDescription = workspaceRawText(item["client_description"]);
    task.clientTitle = workspaceRawText(item["client_title"]);
    task.clientVisible = workspaceTextIs(item["visibility"], "client");
    task.dueDate = portalDate(item["due_date"]);
    // The team-only figures come in a group of their own, apart from the fields a client may see.
    const JsonValue internal = portalMap(item["never_shared"]);
    // Hours stay optional, so a task without an estimate differs from one estimated at 0. The
    // comment count below is a plain number instead.
    task.estimateHours = jsonNumber(portalField(internal, "estimate_hours"));
    task.id = portalId(item["id"]);
    task.internalComments = portalInt(portalField(internal, "internal_comments"));
    task.key = workspaceRawText(item["key"]);
    task.loggedHours = jsonNumber(portalField(internal, "logged_hours"));
    task.status = portalId(item["status"]);
    task.title = portalText(item["title"]);
    return task;
}

PortalTaskPage PortalProjectWorkspaceApi::readTaskPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    const JsonValue counts = portalMap(map["counts"]);
    PortalTaskPage page;
    page.all = portalInt(portalField(counts, "all"));
    page.client = portalInt(portalField(counts, "client"));
    page.internal = portalInt(portalField(counts, "internal"));
    page.items = mapEach(asJsonList(map["items"]), &PortalProjectWorkspaceApi::readTask);
    // Taken from the reply and not counted from the items, since those are just one page of the
    // list.
    page.total = portalInt(map["total"]);
    return page;
}

PortalMilestone PortalProjectWorkspaceApi::readMilestone(const JsonValue& item) {
    PortalMilestone milestone;
    milestone.clientVisible = workspaceTextIs(item["visibility"], "client");
    milestone.completedAt = portalDate(item["completed_at"]);
    milestone.completionNote = workspaceRawText(item["completion_note"]);
    milestone.description = workspaceRawText(item["description"]);
    milestone.id = portalId(item["id"]);
    milestone.internalNote = workspaceRawText(item["internal_note"]);
    const JsonValue linked = portalMap(item["linked"]);
    milestone.linkedFileIds = linkedIds(linked, "file_ids");
    milestone.linkedTaskIds = linkedIds(linked, "task_ids");
    milestone.linkedTotal = portalInt(item["linked_total_count"]);
    milestone.linkedVisible = portalInt(item["linked_visible_count"]);
    milestone.name = portalText(item["name"]);
    milestone.readOnly = portalFlag(item["read_only"]);
    milestone.status = parseMilestoneStatus(item["status"]);
    const QString target = workspaceRawText(item["target_date"]);
    // Cuts a time part off and keeps the day: in YYYY-MM-DDT00:00Z the T is at index 10, so the
    // first 10 characters remain. Without a T indexOf gives -1, and left returns the whole text
    // for a negative length, so a bare day or an empty text passes unchanged.
    milestone.targetDate = target.left(target.indexOf(u'T'));
    return milestone;
}

// Orders by target day. The days compare as text, which matches time order because year, month and
// day stand from largest to smallest with fixed widths, and because readMilestone has removed the
// time part. Milestones without a day have an empty text and come first; the stable sort keeps
// those of the same day in the order of the reply.
QList<PortalMilestone> PortalProjectWorkspaceApi::readMilestones(const std::vector<JsonValue>& items) {
    QList<PortalMilestone> milestones = mapEach(items, &PortalProjectWorkspaceApi::readMilestone);
    std::stable_sort(milestones.begin(), milestones.end(),
                     [](const PortalMilestone& a, const PortalMilestone& b) { return a.targetDate < b.targetDate; });
    return milestones;
}

// Makes the full body for both creating and updating, so every key is present each time, including
// empty texts and empty link lists. Only the name is trimmed. The completion note is not part of
// it; that one goes through completionBody.
QByteArray PortalProjectWorkspaceApi::milestoneBody(const MilestoneForm& form) {
    JsonObjectWriter linked;
    linked.set("task_ids", form.linkedTaskIds).set("file_ids", form.linkedFileIds);
    JsonObjectWriter body;
    body.set("name", form.name.trimmed()).set("description", form.description).set("target_date", form.targetDate);
    body.set("status", wireText(form.status)).set("visibility", visibilityText(form.clientVisible));
    body.set("internal_note", form.internalNote).setObject("linked", std::move(linked));
    return body.toBytes();
}

QByteArray PortalProjectWorkspaceApi::completionBody(const QString& note) {
    JsonObjectWriter body;
    const QString trimmed = note.trimmed();
    // A blank note leaves the key out, so the body is an empty object; "  done " is sent as
    // "done".
    if (!trimmed.isEmpty()) body.set("completion_note", trimmed);
    return body.toBytes();
}

QCoro::Task<PortalTaskPage> PortalProjectWorkspaceApi::tasks(PortalTaskQuery query) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", workspaceProjectPath(query.projectId, "/tasks"), taskQuery(query));
    co_return readTaskPage(ApiEnvelope::bodyMap(reply));
}

// Sends the map exactly as given, so its keys must already be the service's names, such as
// "client_title", and should be only those to change. patchMilestone and patchFile work the same
// way.
QCoro::Task<> PortalProjectWorkspaceApi::patchTask(QString taskId, JsonMap changes) const {
    const QString path = kWorkspaceV2 + QStringLiteral("tasks/") + encodePathSegment(taskId);
    return apiWrite(client_, "PUT", path, HttpQuery(), toJsonBytes(jsonOf(changes)));
}

QCoro::Task<QList<PortalMilestone>> PortalProjectWorkspaceApi::milestones(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", workspaceProjectPath(projectId, "/milestones"));
    co_return readMilestones(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> PortalProjectWorkspaceApi::createMilestone(QString projectId, MilestoneForm form) const {
    return apiWrite(client_, "POST", workspaceProjectPath(projectId, "/milestones"), HttpQuery(),
                    milestoneBody(form));
}

QCoro::Task<> PortalProjectWorkspaceApi::updateMilestone(QString milestoneId, MilestoneForm form) const {
    return apiWrite(client_, "PUT", milestonePath(milestoneId), HttpQuery(), milestoneBody(form));
}

// Shares address and verb with updateMilestone but carries only the given keys, where that one
// sends the whole form.
QCoro::Task<> PortalProjectWorkspaceApi::patchMilestone(QString milestoneId, JsonMap changes) const {
    return apiWrite(client_, "PUT", milestonePath(milestoneId), HttpQuery(), toJsonBytes(jsonOf(changes)));
}

QCoro::Task<> PortalProjectWorkspaceApi::completeMilestone(QString milestoneId, QString note) const {
    return apiWrite(client_, "POST", milestonePath(milestoneId, "/complete"), HttpQuery(), completionBody(note));
}

QCoro::Task<> PortalProjectWorkspaceApi::deleteMilestone(QString milestoneId) const {
    return apiWrite(client_, "DELETE", milestonePath(milestoneId));
}

// ---- Files --------------------------------------------------------------------------------------------

PortalFile PortalProjectWorkspaceApi::readFile(const JsonValue& item) {
    PortalFile file;
    const JsonValue category = item["category"];
    // Only a null or missing category becomes "Other"; anything else is read as the text the
    // service gave.
    file.category = category.isNullOrAbsent() ? QStringLiteral("Other") : portalId(category);
    file.clientVisible = workspaceTextIs(item["visibility"], "client");
    file.currentVersion = portalInt(item["current_version"]);
    file.fromClient = workspaceTextIs(item["source"], "client");
    file.id = portalId(item["id"]);
    file.name = portalText(item["name"]);
    file.sizeLabel = portalOptionalRawText(item["size_label"]).value_or(QString());
    file.uploadedAt = portalDate(item["uploaded_at"]);
    file.uploadedBy = portalText(item["uploaded_by"]);
    file.versionCount = portalInt(item["version_count"]);
    return file;
}

PortalFileVersion PortalProjectWorkspaceApi::readFileVersion(const JsonValue& item) {
    // Filled by position, so this order must follow the member order of PortalFileVersion.
    return {portalOptionalRawText(item["approval_ref_no"]), portalFlag(item["is_current"]), portalDate(item["uploaded_at"]),
            portalText(item["uploaded_by"]), portalInt(item["version"])};
}

QCoro::Task<QList<PortalFile>> PortalProjectWorkspaceApi::files(QString projectId,
                                                                std::optional<QString> category) const {
    HttpQuery query;
    // No category means no filter: the key is not sent at all.
    if (category) query.append({QStringLiteral("category"), *category});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", workspaceProjectPath(projectId, "/files"), query);
    co_return mapEach(ApiEnvelope::bodyList(reply), &PortalProjectWorkspaceApi::readFile);
}

QCoro::Task<> PortalProjectWorkspaceApi::patchFile(QString fileId, JsonMap changes) const {
    return apiWrite(client_, "PUT", filePath(fileId), HttpQuery(), toJsonBytes(jsonOf(changes)));
}

QCoro::Task<QString> PortalProjectWorkspaceApi::downloadUrl(QString fileId, std::optional<int> version) const {
    HttpQuery query;
    // The version is sent only when one is asked for; otherwise the choice is left to the service.
    if (version) query.append({QStringLiteral("version"), QString::number(*version)});
    const HttpResponse reply = co_await apiCall(client_, "GET", filePath(fileId, "/download"), query);
    // An empty text means that the reply named no address, so callers must test for it before
    // opening the result.
    co_return ApiEnvelope::bodyMap(reply)["url"].toStringOr(QString());
}

QCoro::Task<QList<PortalFileVersion>> PortalProjectWorkspaceApi::versions(QString fileId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", filePath(fileId, "/versions"));
    co_return mapEach(ApiEnvelope::bodyList(reply), &PortalProjectWorkspaceApi::readFileVersion);
}

QCoro::Task<> PortalProjectWorkspaceApi::uploadFile(QString projectId, PickedFile file, QString category,
                                                    bool clientVisible, std::function<void(double)> progress) const {
    // Local copies of both clients keep them alive through the awaits, and the steps after the
    // first one no longer touch this object, which may be replaced while a long upload runs.
    const std::shared_ptr<HttpClient> client = client_;
    const std::shared_ptr<BlobStorage> storage = storage_;
    const UploadFacts facts = factsOf(file);
    JsonObjectWriter presign = presignBody(file, facts);
    presign.set("category", category).set("visibility", visibilityText(clientVisible));
    const QByteArray presignBytes = presign.toBytes();
    const HttpResponse presigned = co_await apiCall(
        client, "POST", workspaceProjectPath(projectId, "/files/presign"), HttpQuery(), presignBytes);
    const JsonValue body = ApiEnvelope::bodyMap(presigned);
    const QString uploadUrl = portalId(body["upload_url"]);
    // Read before any byte is sent, so a reply without an id ends the upload here and not after a
    // long transfer.
    const QString fileId = presignedId(body, "file_id");

    // Throws unless the storage took the bytes, so the confirm below cannot name a file that never
    // arrived. The null token means this upload has no stop.
    co_await putBytes(storage, uploadUrl, std::move(file), facts, std::move(progress), nullptr);

    JsonObjectWriter confirm;
    confirm.set("file_id", fileId);
    const QByteArray confirmBytes = confirm.toBytes();
    co_await apiWrite(client, "POST", workspaceProjectPath(projectId, "/files/confirm"), HttpQuery(),
                      confirmBytes);
}

// Follows the steps of uploadFile with addresses under the file itself, and sends neither category
// nor visibility with the presign.
QCoro::Task<int> PortalProjectWorkspaceApi::uploadVersion(QString fileId, PickedFile file,
                                                          std::function<void(double)> progress) const {
    const std::shared_ptr<HttpClient> client = client_;
    const std::shared_ptr<BlobStorage> storage = storage_;
    const UploadFacts facts = factsOf(file);
    const QByteArray presignBytes = presignBody(file, facts).toBytes();
    const HttpResponse presigned =
        co_await apiCall(client, "POST", filePath(fileId, "/versions/presign"), HttpQuery(), presignBytes);
    const JsonValue body = ApiEnvelope::bodyMap(presigned);
    const QString uploadUrl = portalId(body["upload_url"]);
    const QString versionId = presignedId(body, "version_id");
    // The number is given out at the presign, but it reaches the caller only after the confirm has
    // succeeded.
    const int version = portalInt(body["version"]);

    co_await putBytes(storage, uploadUrl, std::move(file), facts, std::move(progress), nullptr);

    JsonObjectWriter confirm;
    confirm.set("version_id", versionId);
    const QByteArray confirmBytes = confirm.toBytes();
    co_await apiWrite(client, "POST", filePath(fileId, "/versions/confirm"), HttpQuery(), confirmBytes);
    co_return version;
}

// Like uploadFile, but it can be stopped and returns the id for the message that will carry the
// file. A stop is looked for after the presign, during and after the PUT, and once more after the
// confirm; each time it leaves as CancelledException.
QCoro::Task<QString> PortalProjectWorkspaceApi::uploadMessageFile(QString portalProjectId, PickedFile file,
                                                                  std::function<void(double)> progress,
                                                                  std::shared_ptr<UploadCancel> cancel) const {
    // A caller that offers no stop gets a private token that nobody cancels, so the checks below
    // need no null test.
    if (!cancel) cancel = std::make_shared<UploadCancel>();
    const std::shared_ptr<HttpClient> client = client_;
    const std::shared_ptr<BlobStorage> storage = storage_;
    const UploadFacts facts = factsOf(file);
    JsonObjectWriter presign = presignBody(file, facts);
    // The category is fixed for message files, and unlike uploadFile no visibility is sent.
    presign.set("category", "Supporting Document");
    const QByteArray presignBytes = presign.toBytes();
    const HttpResponse presigned = co_await apiCall(
        client, "POST", workspaceProjectPath(portalProjectId, "/files/presign"), HttpQuery(), presignBytes);
    const JsonValue body = ApiEnvelope::bodyMap(presigned);
    const QString uploadUrl = portalId(body["upload_url"]);
    const QString fileId = presignedId(body, "file_id");
    // A stop during the presign ends here, before any byte goes to storage and without a confirm.
    if (cancel->isCancelled()) throw CancelledException();

    co_await putBytes(storage, uploadUrl, std::move(file), facts, std::move(progress), cancel);

    JsonObjectWriter confirm;
    confirm.set("file_id", fileId);
    const QByteArray confirmBytes = confirm.toBytes();
    co_await apiWrite(client, "POST", workspaceProjectPath(portalProjectId, "/files/confirm"), HttpQuery(),
                      confirmBytes);
    // Stopped while the confirm ran: the service keeps the file, and there is no call that takes a stored
    // file back. The stop still wins here: the id goes to nobody, so no message ever carries the file.
    if (cancel->isCancelled()) throw CancelledException();
    co_return fileId;
}

}  // namespace tallowen
