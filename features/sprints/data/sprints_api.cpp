/*
 * Reads and changes a project's sprints over HTTP and turns the JSON replies into plain value
 * types. A read of sprintsProvider takes the shared SprintsApi from sprintsApiProvider and awaits
 * list(), which builds one Sprint per entry of the reply. The writing calls send the project as a
 * query value and, apart from start(), a JSON body; complete() also reads a SprintCompletion from
 * its reply. Nothing here refreshes sprintsProvider after a write, so that is left to the caller.
 */
#include "features/sprints/data/sprints_api.h"

#include <algorithm>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// The id is encoded before it is appended, so one such as "a/b" stays a single path segment
// instead of addressing another route.
QString sprintPath(const QString& sprintId) {
    return QStringLiteral("/api/v1/task-phases/") + encodePathSegment(sprintId);
}

HttpQuery projectQuery(const QString& projectId) {
    return HttpQuery{{QStringLiteral("id"), projectId}};
}

}  // namespace

QString wireText(SprintStatus status) {
    switch (status) {
        case SprintStatus::planned:
            return QStringLiteral("planned");
        case SprintStatus::active:
            return QStringLiteral("active");
        case SprintStatus::completed:
            return QStringLiteral("completed");
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast. The
    // switch has no default, so a compiler can warn when a member is added without its text.
    return QStringLiteral("planned");
}

SprintStatus sprintStatusFromWire(const QString& text) {
    if (text == QLatin1String("active")) return SprintStatus::active;
    if (text == QLatin1String("completed")) return SprintStatus::completed;
    return SprintStatus::planned;
}

Sprint Sprint::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    Sprint sprint;
    sprint.color = planning_json::optionalText(json["color_code"]);
    sprint.end = planning_json::dayPrefix(json["end_date"]);
    sprint.goal = planning_json::optionalText(json["sprint_goal"]);
    sprint.id = planning_json::idText(json["id"]);
    sprint.name = planning_json::nameText(json["name"]);
    sprint.scopeAdded = planning_json::count(json["scope_added_count"]);
    sprint.start = planning_json::dayPrefix(json["start_date"]);
    const JsonValue status = json["sprint_status"];
    // The type is tested before toString(), so a number, null or absent status becomes planned
    // without a conversion being tried.
    sprint.status = status.isString() ? sprintStatusFromWire(status.toString()) : SprintStatus::planned;
    return sprint;
}

SprintCompletion SprintCompletion::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    SprintCompletion done;
    done.archived = planning_json::count(json["archived_count"]);
    done.moved = planning_json::count(json["moved_count"]);
    const JsonValue started = json["started_sprint"];
    // Null or absent means no sprint was started and leaves startedSprint empty; a value of
    // another kind, such as a list, is reported as a failure.
    if (!started.isNullOrAbsent()) {
        if (!started.isObject()) started.failExpected("a map or null");
        done.startedSprint = planning_json::optionalText(started["name"]);
    }
    return done;
}

QList<Sprint> completionDestinations(const QList<Sprint>& sprints, const QString& completingId) {
    QList<Sprint> out;
    for (const Sprint& sprint : sprints) {
        // The completing sprint is excluded by id as well as by status, so it is never offered as
        // its own destination, even when the list still shows it as planned.
        if (sprint.id != completingId && sprint.status == SprintStatus::planned) out.push_back(sprint);
    }
    // Days in year-first form sort correctly as text, and "9999" stands in for a missing start:
    // "2025-03-01" comes before it, so undated sprints end up last. The stable sort keeps sprints
    // with equal starts in the order they were given.
    std::stable_sort(out.begin(), out.end(), [](const Sprint& a, const Sprint& b) {
        return a.start.value_or(QStringLiteral("9999")) < b.start.value_or(QStringLiteral("9999"));
    });
    return out;
}

QCoro::Task<QList<Sprint>> SprintsApi::list(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-phases"), projectQuery(projectId));
    co_return readEach<Sprint>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<> SprintsApi::create(QString projectId, QString name) const {
    JsonObjectWriter body;
    // A new sprint has only a name; its dates and goal are sent as explicit nulls rather than left
    // out of the body.
    body.set("name", name).set("start_date", nullptr).set("end_date", nullptr).set("sprint_goal", nullptr);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/task-phases"), projectQuery(projectId), body.toBytes());
}

QCoro::Task<> SprintsApi::update(QString projectId, QString sprintId, std::optional<QString> end,
                                 std::optional<QString> goal, QString name, std::optional<QString> start) const {
    JsonObjectWriter body;
    body.set("name", name).setOptional("start_date", start).setOptional("end_date", end);
    body.setOptional("sprint_goal", goal);
    return apiWrite(client_, "PUT", sprintPath(sprintId), projectQuery(projectId), body.toBytes());
}

QCoro::Task<> SprintsApi::start(QString projectId, QString sprintId) const {
    return apiWrite(client_, "POST", sprintPath(sprintId) + QStringLiteral("/start"), projectQuery(projectId));
}

QCoro::Task<SprintCompletion> SprintsApi::complete(QString projectId, QString sprintId,
                                                   std::optional<QString> destinationId) const {
    JsonObjectWriter body;
    // The field is sent in both cases: a missing destination becomes the literal "backlog" in
    // place of a sprint id.
    body.set("destination_phase_id", destinationId.value_or(QStringLiteral("backlog")));
    const HttpResponse reply = co_await apiCall(client_, "POST", sprintPath(sprintId) + QStringLiteral("/complete"),
                                                projectQuery(projectId), body.toBytes());
    co_return SprintCompletion::fromJson(ApiEnvelope::bodyMap(reply));
}

const Provider<std::shared_ptr<SprintsApi>> sprintsApiProvider(
    [](Ref ref) { return std::make_shared<SprintsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "sprintsApiProvider"});

const FutureProviderFamily<QList<Sprint>, QString> sprintsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<Sprint>> {
        // The local shared pointer lives in the coroutine's frame and keeps the SprintsApi alive
        // until list() has finished.
        const auto api = ref.watch(sprintsApiProvider);
        co_return co_await api->list(projectId);
    },
    ProviderOptions{.name = "sprintsProvider"});

}  // namespace tallowen
