/*
 * Sends release requests through the shared client and judges the resulting records locally.
 * Replies that carry data are unwrapped by ApiEnvelope, then readEach or fromJson turns lists and
 * single objects into records. Progress, confidence and the suggested name are computed from those
 * records alone, without a request. The providers at the end build the api from the client
 * provider and load releases by project, and items by project and release.
 */
#include "features/releases/data/releases_api.h"

#include <QRegularExpression>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/field_numbers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// The id is encoded as one path segment, because callers append "/release" or "/items" to the
// result.
QString releasePath(const QString& releaseId) {
    return QStringLiteral("/api/v1/project-releases/") + encodePathSegment(releaseId);
}

// Writes with a body carry project_id there instead; removeItem sends no body, so it uses this
// query as the reads do.
HttpQuery projectQuery(const QString& projectId) {
    return HttpQuery{{QStringLiteral("project_id"), projectId}};
}

// Shared by create and update, so both send the same four fields. Since an absent description or
// target date clears the stored one, an update must pass the current values of both to keep them.
QByteArray releaseBody(const QString& projectId, const QString& name, const std::optional<QString>& description,
                       const std::optional<QString>& targetDate) {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("name", name).setOptional("description", description);
    body.setOptional("target_date", targetDate);
    return body.toBytes();
}

}  // namespace

ProjectRelease ProjectRelease::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectRelease release;
    release.blockedCount = planning_json::count(json["blocked_count"]);
    release.description = planning_json::optionalText(json["description"]);
    release.doneCount = planning_json::count(json["done_issue_count"]);
    release.id = planning_json::idText(json["id"]);
    const JsonValue status = json["status"];
    // Only the exact, case-sensitive text "released" counts; another status, a missing one or a
    // value that is not text leaves the release unreleased.
    release.isReleased = status.isString() && status.toString() == QLatin1String("released");
    release.issueCount = planning_json::count(json["issue_count"]);
    release.name = planning_json::nameText(json["name"]);
    release.openCriticalBugs = planning_json::count(json["open_critical_bug_count"]);
    // Kept as text here; releaseConfidence parses it as an ISO date when it needs one.
    release.targetDate = planning_json::dayPrefix(json["target_date"]);
    return release;
}

ReleaseItem ReleaseItem::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ReleaseItem item;
    item.assigneeAvatarUrl = planning_json::optionalText(json["assignee_avatar_url"]);
    item.assigneeName = planning_json::optionalText(json["assignee_name"]);
    item.epicColor = planning_json::optionalText(json["epic_color"]);
    item.epicName = planning_json::optionalText(json["epic_name"]);
    item.id = planning_json::idText(json["id"]);
    item.isBlocked = planning_json::flag(json["is_blocked"]);
    item.isDone = planning_json::flag(json["is_done"]);
    item.issueType = planning_json::nameText(json["issue_type"]);
    item.key = planning_json::nameText(json["task_key"]);
    item.name = planning_json::nameText(json["name"]);
    item.sprintName = planning_json::optionalText(json["sprint_name"]);
    item.statusColor = planning_json::optionalText(json["status_color"]);
    item.statusName = planning_json::optionalText(json["status_name"]);
    item.storyPoints = planning_json::optionalNumber(json["story_points"]);
    return item;
}

int releaseProgress(const ProjectRelease& release) {
    // Handled first because the division below needs a count other than zero.
    if (release.issueCount == 0) return release.isReleased ? 100 : 0;
    // The counts become doubles before dividing, as integer division would drop the fraction: 1
    // done of 8 gives 12.5 and so 13, not 0.
    return saturatedRoundInt(double(release.doneCount) / double(release.issueCount) * 100);
}

// The order of the checks decides the result. Released comes first, so a past target date no
// longer matters then, and finished work is tested before the date, so it is not reported as
// overdue.
ReleaseConfidence releaseConfidence(const ProjectRelease& release, QDate today) {
    if (release.isReleased) return ReleaseConfidence::released;
    // A missing date and a text that does not parse both end as an invalid QDate, which the next
    // check turns into planning.
    const QDate target =
        release.targetDate ? QDate::fromString(*release.targetDate, Qt::ISODate) : QDate();
    if (release.issueCount == 0 || !target.isValid()) return ReleaseConfidence::planning;
    const int progress = releaseProgress(release);
    if (progress == 100) return ReleaseConfidence::onTrack;
    // Counts from today to the target, so the target day itself gives 0 and is not yet overdue.
    const qint64 days = today.daysTo(target);
    if (days < 0) return ReleaseConfidence::overdue;
    // With 7 days left, 79 % is at risk while 80 % passes on to the check for bugs and blocked
    // items; with 8 days left the percentage no longer matters.
    if (days <= 7 && progress < 80) return ReleaseConfidence::atRisk;
    if (release.openCriticalBugs > 0 || release.blockedCount > 0) return ReleaseConfidence::atRisk;
    return ReleaseConfidence::onTrack;
}

// Compares versions as numbers, not as text. For "v1.9.4", "V1.10.0" and "beta" the last is
// skipped, 1.10 beats 1.9, and the result is "v1.11.0". The patch number must be present to match
// but is otherwise ignored.
QString suggestNextReleaseName(const QList<ProjectRelease>& releases) {
    static const QRegularExpression pattern(QStringLiteral(R"(^v?(\d+)\.(\d+)\.(\d+)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The greatest major and minor pair so far; empty until a name matches, which keeps "no
    // version found" apart from a real 0.0.
    std::optional<std::pair<qulonglong, qulonglong>> kept;
    for (const ProjectRelease& release : releases) {
        const QRegularExpressionMatch match = pattern.match(release.name.trimmed());
        if (!match.hasMatch()) continue;
        bool majorOk = false;
        bool minorOk = false;
        const qulonglong major = match.captured(1).toULongLong(&majorOk);
        const qulonglong minor = match.captured(2).toULongLong(&minorOk);
        // Numbers beyond 64 bits cannot be counted on; such names are skipped.
        if (!majorOk || !minorOk || minor == std::numeric_limits<qulonglong>::max()) continue;
        // The minor number counts only between equal majors, so 2.0 beats 1.15.
        if (!kept || major > kept->first || (major == kept->first && minor > kept->second)) kept = {major, minor};
    }
    if (!kept) return QStringLiteral("v1.0.0");
    // The addition cannot wrap to 0, because names with the largest possible minor number were
    // skipped in the loop.
    return QStringLiteral("v%1.%2.0").arg(kept->first).arg(kept->second + 1);
}

// The parameters of the coroutines here are taken by value, so they stay valid in the coroutine
// while it is suspended on the reply.
QCoro::Task<QList<ProjectRelease>> ReleasesApi::list(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-releases"), projectQuery(projectId));
    // withIds works on the raw list before readEach builds records from it.
    co_return readEach<ProjectRelease>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<ProjectRelease> ReleasesApi::create(QString projectId, QString name, std::optional<QString> description,
                                         std::optional<QString> targetDate) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/project-releases"),
                                                HttpQuery(), releaseBody(projectId, name, description, targetDate));
    // The reply must hold the saved release itself: its id goes through createdId, whose result is
    // dropped, before the record is built from the same object.
    const JsonValue saved = ApiEnvelope::bodyMap(reply);
    (void)planning_json::createdId(saved["id"]);
    co_return ProjectRelease::fromJson(saved);
}

QCoro::Task<ProjectRelease> ReleasesApi::update(QString projectId, QString releaseId, QString name,
                                         std::optional<QString> description, std::optional<QString> targetDate) const {
    const HttpResponse reply = co_await apiCall(client_, "PUT", releasePath(releaseId), HttpQuery(),
                                                releaseBody(projectId, name, description, targetDate));
    const JsonValue saved = ApiEnvelope::bodyMap(reply);
    (void)planning_json::createdId(saved["id"]);
    co_return ProjectRelease::fromJson(saved);
}

// Not a coroutine itself: it builds the body and returns the task of apiWrite for the caller to
// await.
QCoro::Task<> ReleasesApi::markReleased(QString projectId, QString releaseId) const {
    JsonObjectWriter body;
    body.set("project_id", projectId);
    return apiWrite(client_, "PUT", releasePath(releaseId) + QStringLiteral("/release"), HttpQuery(), body.toBytes());
}

QCoro::Task<QList<ReleaseItem>> ReleasesApi::items(QString projectId, QString releaseId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", releasePath(releaseId) + QStringLiteral("/items"), projectQuery(projectId));
    co_return readEach<ReleaseItem>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<QList<ReleaseItem>> ReleasesApi::available(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-releases/available-items"),
                                                projectQuery(projectId));
    co_return readEach<ReleaseItem>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<int> ReleasesApi::addItems(QString projectId, QString releaseId, QList<QString> taskIds) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("task_ids", QStringList(taskIds));
    const HttpResponse reply = co_await apiCall(client_, "POST", releasePath(releaseId) + QStringLiteral("/items"),
                                                HttpQuery(), body.toBytes());
    const JsonValue added = ApiEnvelope::bodyMap(reply)["added_count"];
    bool ok = false;
    // The count is parsed from its text form. A null or absent count skips the parsing and leaves
    // ok false, so the 0 given here is not what the caller gets.
    const qint64 n = added.isNullOrAbsent() ? 0 : record_json::textFormOf(added).toLongLong(&ok);
    // For three ids sent, a count of 2 gives 2 and a count of 0 gives 0, but an absent count, -1,
    // "2.5" or a number too large for int gives 3.
    co_return ok && n >= 0 && n <= INT_MAX ? int(n) : int(taskIds.size());
}

// Both ids go into the path, and the item id is encoded like the release id.
QCoro::Task<> ReleasesApi::removeItem(QString projectId, QString releaseId, QString itemId) const {
    return apiWrite(client_, "DELETE",
                    releasePath(releaseId) + QStringLiteral("/items/") + encodePathSegment(itemId),
                    projectQuery(projectId));
}

// Watching the client provider ties the api to the current client: when that provider changes, the
// api is built anew, and the families below that watch it follow.
const Provider<std::shared_ptr<ReleasesApi>> releasesApiProvider(
    [](Ref ref) { return std::make_shared<ReleasesApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "releasesApiProvider"});

// One loaded list per project id. ReleasesApi holds only the client, so reloading this list after
// a create, update or release is left to the caller.
const FutureProviderFamily<QList<ProjectRelease>, QString> releasesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<ProjectRelease>> {
        // The local shared pointer keeps the api alive while the request is awaited.
        const auto api = ref.watch(releasesApiProvider);
        co_return co_await api->list(projectId);
    },
    ProviderOptions{.name = "releasesProvider"});

// Keyed by both ids, since the request needs the project as well as the release; equal pairs share
// one loaded list.
const FutureProviderFamily<QList<ReleaseItem>, ReleaseItemsKey> releaseItemsProvider(
    [](Ref ref, ReleaseItemsKey key) -> QCoro::Task<QList<ReleaseItem>> {
        const auto api = ref.watch(releasesApiProvider);
        co_return co_await api->items(key.projectId, key.releaseId);
    },
    ProviderOptions{.name = "releaseItemsProvider"});

}  // namespace tallowen
