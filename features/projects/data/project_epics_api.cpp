/*
 * Lists a project's epics, sends changes to them, and works out an epic's colour and progress.
 * Reads go from the provider through list(), which turns the rows of the reply into ProjectEpic
 * records. Creating and updating share one body builder, so both send the same keys. The writes
 * return no epic, so a caller sees the new state only by listing again.
 */
#include "features/projects/data/project_epics_api.h"

#include <cmath>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/colour_codes.h"
#include "core/utils/field_numbers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// The epic body: trimmed name, a blank description as null, the rest unchanged.
QByteArray epicBody(const QString& projectId, const EpicDraft& epic) {
    std::optional<QString> description;
    if (epic.description && !epic.description->trimmed().isEmpty()) description = epic.description->trimmed();
    JsonObjectWriter body;
    body.set("project_id", projectId).set("name", epic.name.trimmed()).setOptional("description", description);
    body.set("color_code", epic.colorCode).setOptional("owner_id", epic.ownerId).set("is_archived", epic.isArchived);
    return body.toBytes();
}

}  // namespace

QString epicColourFor(qsizetype loadedEpicCount) {
    const QList<QString> colours = planningColourCodes();
    // A negative count is raised to 0 first, because % keeps the sign in C++ and would give a
    // negative index. With five colours, 4 gives the last one, 5 the first again and 7 the third.
    // The palette must not be empty, as its size is the divisor.
    return colours[qMax<qsizetype>(0, loadedEpicCount) % colours.size()];
}

ProjectEpic ProjectEpic::fromJson(const JsonValue& json) {
    using namespace planning_json;
    record_json::requireMap(json);
    ProjectEpic epic;
    epic.id = idText(json["id"]);
    epic.name = nameText(json["name"]);
    const JsonValue colour = json["color_code"];
    // Only a null or absent colour is replaced by the first of the palette; a colour that is
    // present is kept as text without being checked against the palette.
    epic.colorCode = colour.isNullOrAbsent() ? planningColourCodes().front() : idText(colour);
    epic.description = optionalText(json["description"]);
    epic.ownerId = optionalText(json["owner_id"]);
    epic.ownerName = optionalText(json["owner_name"]);
    epic.isArchived = flag(json["is_archived"]);
    // Counts are read as real numbers and then cut to whole ones, while the points below keep
    // their fractions.
    epic.issueCount = truncatedInt(number(json["issue_count"]));
    epic.doneIssueCount = truncatedInt(number(json["done_issue_count"]));
    epic.totalPoints = number(json["total_points"]);
    epic.donePoints = number(json["done_points"]);
    return epic;
}

int ProjectEpic::percent() const {
    // One measure is used for both parts of the ratio, never points over issues. With 3 of 8
    // points done the result is 37.5, rounded to 38, whatever the issue counts are; with no
    // points, 1 of 4 issues gives 25.
    const bool byPoints = totalPoints > 0;
    const double total = byPoints ? totalPoints : double(issueCount);
    const double done = byPoints ? donePoints : double(doneIssueCount);
    // Guards the division for an epic with neither points nor issues.
    if (total == 0) return 0;
    return saturatedRoundInt(done / total * 100);
}

const Provider<std::shared_ptr<ProjectEpicsApi>> projectEpicsApiProvider(
    [](Ref ref) { return std::make_shared<ProjectEpicsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "projectEpicsApiProvider"});

const FutureProviderFamily<QList<ProjectEpic>, QString> projectEpicsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<ProjectEpic>> {
        // The local pointer keeps the API object alive while list() is suspended; awaiting the
        // call here, instead of returning its task, is what makes the pointer last long enough.
        const auto api = ref.watch(projectEpicsApiProvider);
        co_return co_await api->list(projectId);
    },
    ProviderOptions{.name = "projectEpicsProvider"});

QCoro::Task<QList<ProjectEpic>> ProjectEpicsApi::list(QString projectId) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-epics"), std::move(query));
    co_return readEach<ProjectEpic>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<> ProjectEpicsApi::create(QString projectId, EpicDraft epic) const {
    // The shared body carries the archived flag, so it is reset before the body is built. The
    // draft was taken by value, so the caller's copy keeps its own flag.
    epic.isArchived = false;
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/project-epics"), HttpQuery(),
                    epicBody(projectId, epic));
}

QCoro::Task<> ProjectEpicsApi::update(QString projectId, QString epicId, EpicDraft epic) const {
    // The id is encoded because a slash or a question mark in it would otherwise change the path.
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/project-epics/") + encodePathSegment(epicId),
                    HttpQuery(), epicBody(projectId, epic));
}

QCoro::Task<> ProjectEpicsApi::assign(QString projectId, QString taskId, std::optional<QString> epicId) const {
    JsonObjectWriter body;
    // Without an epic the key is still sent, as null, which is how a removal differs from a body
    // that lacks the key.
    body.set("project_id", projectId).setOptional("epic_id", epicId);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/project-epics/assign/") + encodePathSegment(taskId),
                    HttpQuery(), body.toBytes());
}

}  // namespace tallowen
