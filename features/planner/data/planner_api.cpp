/*
 * Connects the planner to its service: reads send a GET and turn the unwrapped reply into records,
 * and writes send a JSON body with PUT. The providers load through the shared PlannerApi and watch
 * it, so a new HTTP client leads to a new PlannerApi and to fresh loads. Nothing here reloads a
 * provider after a write, so callers have to see to that. The default estimate stands apart, as it
 * lives in the local preferences and not on the service.
 */
#include "features/planner/data/planner_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

const QString kBase = QStringLiteral("/api/v1/schedule-gannt-v2");

// Shared by the task and project writes, so both send the two ends together under the same names.
QByteArray datesBody(const QString& start, const QString& end) {
    JsonObjectWriter body;
    body.set("start_date", start).set("end_date", end);
    return body.toBytes();
}

}  // namespace

QCoro::Task<QList<PlannerTask>> PlannerApi::tasks(PlannerQuery query) const {
    HttpQuery params = query.params();
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/tasks"), std::move(params));
    co_return readEach<PlannerTask>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<QList<PlannerMember>> PlannerApi::members() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/members"));
    std::vector<JsonValue> members;
    for (const JsonValue& member : ApiEnvelope::bodyList(reply)) {
        // PlannerMember::fromJson takes its id from either of these fields, so an item with
        // neither would become a member without a usable id.
        if (!member["team_member_id"].isNullOrAbsent() || !member["id"].isNullOrAbsent()) members.push_back(member);
    }
    co_return readEach<PlannerMember>(members);
}

QCoro::Task<QList<TimelineProject>> PlannerApi::projects() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/timeline/projects"));
    co_return readEach<TimelineProject>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<PlannerCapacity> PlannerApi::capacity(PlannerQuery query) const {
    // Built by hand because query.params() would add the project and member filters.
    HttpQuery params{{QStringLiteral("startDate"), query.firstDay}, {QStringLiteral("endDate"), query.lastDay}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kBase + QStringLiteral("/capacity/daily"), std::move(params));
    co_return PlannerCapacity::fromJson(ApiEnvelope::bodyList(reply));
}

QCoro::Task<PlannerSettings> PlannerApi::settings() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/settings"));
    co_return PlannerSettings::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PlannerApi::saveSettings(PlannerSettings settings) const {
    JsonObjectWriter body;
    // These are the two keys PlannerSettings::fromJson reads back. The day names go out in weekday
    // order, so the same set gives the same body.
    body.set("workingDays", QStringList(settings.workingDayNames())).set("workingHours", settings.hoursPerDay);
    return apiWrite(client_, "PUT", kBase + QStringLiteral("/settings"), HttpQuery(), body.toBytes());
}

QCoro::Task<> PlannerApi::setTaskDates(QString taskId, QString start, QString end) const {
    // The id is encoded because a character such as "/" in it would change the path.
    return apiWrite(client_, "PUT", kBase + QStringLiteral("/tasks/") + encodePathSegment(taskId) +
                    QStringLiteral("/dates"), HttpQuery(), datesBody(start, end));
}

QCoro::Task<> PlannerApi::setProjectDates(QString projectId, QString start, QString end) const {
    return apiWrite(client_, "PUT", kBase + QStringLiteral("/timeline/projects/") + encodePathSegment(projectId) +
                    QStringLiteral("/dates"), HttpQuery(), datesBody(start, end));
}

const Provider<std::shared_ptr<PlannerApi>> plannerApiProvider(
    [](Ref ref) { return std::make_shared<PlannerApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "plannerApiProvider"});

const FutureProviderFamily<QList<PlannerTask>, PlannerQuery> plannerTasksProvider(
    [](Ref ref, PlannerQuery query) -> QCoro::Task<QList<PlannerTask>> {
        // The local pointer keeps the PlannerApi alive while the request is under way, since its
        // coroutine works through `this`. The other loading providers below do the same.
        const auto api = ref.watch(plannerApiProvider);
        co_return co_await api->tasks(query);
    },
    ProviderOptions{.name = "plannerTasksProvider"});

const FutureProviderFamily<PlannerCapacity, PlannerQuery> plannerCapacityProvider(
    [](Ref ref, PlannerQuery query) -> QCoro::Task<PlannerCapacity> {
        const auto api = ref.watch(plannerApiProvider);
        co_return co_await api->capacity(query);
    },
    ProviderOptions{.name = "plannerCapacityProvider"});

const FutureProvider<QList<PlannerMember>> plannerMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<PlannerMember>> {
        const auto api = ref.watch(plannerApiProvider);
        co_return co_await api->members();
    },
    ProviderOptions{.name = "plannerMembersProvider"});

const FutureProvider<QList<TimelineProject>> plannerProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<TimelineProject>> {
        const auto api = ref.watch(plannerApiProvider);
        co_return co_await api->projects();
    },
    ProviderOptions{.name = "plannerProjectsProvider"});

const FutureProvider<PlannerSettings> plannerSettingsProvider(
    [](Ref ref) -> QCoro::Task<PlannerSettings> {
        const auto api = ref.watch(plannerApiProvider);
        co_return co_await api->settings();
    },
    ProviderOptions{.name = "plannerSettingsProvider"});

double PlannerDefaultEstimate::build() {
    const auto preferences = ref().watch(sharedPreferencesProvider);
    bool ok = false;
    const double stored = preferences->value(QString::fromLatin1(kDefaultEstimateKey)).toDouble(&ok);
    // A missing or unreadable preference gives 2 hours. A stored 0 is a readable number and stays
    // 0.
    return ok ? stored : 2.0;
}

QCoro::Task<> PlannerDefaultEstimate::set(double hours) {
    // Set before the write is awaited, so listeners need not wait for the store. If storing fails,
    // the error reaches the caller and the new value stays in the state.
    setState(hours);
    const auto preferences = ref().read(sharedPreferencesProvider);
    co_await preferences->setString(QString::fromLatin1(kDefaultEstimateKey), QString::number(hours, 'g', 17));
}

const NotifierProvider<PlannerDefaultEstimate> plannerDefaultEstimateProvider(
    ProviderOptions{.autoDispose = false, .name = "plannerDefaultEstimateProvider"});

}  // namespace tallowen
