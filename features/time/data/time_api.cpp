/*
 * Translates between the program's time records and the service. Logs and summaries go over HTTP
 * under one base path, with replies unwrapped by ApiEnvelope and then read into records; writes
 * share one body builder. Starting and stopping a timer instead send a socket command and wait for
 * a reply whose id matches the task. The object keeps only its client, commands and clock, so
 * calls do not depend on one another.
 */
#include "features/time/data/time_api.h"

#include "core/json/iso_date.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "core/realtime/socket_commands.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"

namespace tallowen {

using record_json::looseInt;
using record_json::textFormOf;

namespace {

const QString kTimeLogPath = QStringLiteral("/api/v1/task-time-log");

// Both keys are always present: a task without a parent sends an explicit null for "parent_task".
OrderedJson timerPayload(const QString& taskId, const std::optional<QString>& parentTaskId) {
    return OrderedJson{{"task_id", jsonOf(taskId)},
                       {"parent_task", parentTaskId ? jsonOf(*parentTaskId) : OrderedJson(nullptr)}};
}

// Builds the filter that picks out the reply to this request. The expected id is captured by value
// because the filter runs after this call has returned, and it goes through the same `jsonOf` as
// the "task_id" sent. A reply without "id" does not match.
SocketCommands::Accept aboutTask(const QString& taskId) {
    return [expected = jsonOf(taskId)](const OrderedJson& reply) {
        const auto id = reply.find("id");
        return id != reply.end() && *id == expected;
    };
}

}  // namespace

// Not disposed when unwatched, so controllers can `read` it for a single write without watching
// it.
const Provider<std::shared_ptr<TimeApi>> timeApiProvider(
    [](Ref ref) {
        // TimeApi keeps a plain pointer to the clock but shares ownership of the other two, so the
        // clock must outlive it.
        return std::make_shared<TimeApi>(ref.watch(dioProvider), ref.watch(socketCommandsProvider),
                                         *ref.watch(clockProvider));
    },
    ProviderOptions{.autoDispose = false, .name = "timeApiProvider"});

QByteArray TimeApi::timeLogBody(const QString& taskId, const QString& projectId,
                                std::chrono::microseconds duration, const QDateTime& start,
                                const std::optional<QString>& description) {
    JsonObjectWriter body;
    body.set("id", taskId).set("project_id", projectId).set("formatted_start", formatIsoUtc(start));
    // The cast cuts towards zero: 90.9 seconds are sent as 90.
    body.set("seconds_spent", qint64(std::chrono::duration_cast<std::chrono::seconds>(duration).count()));
    // No description and one of only spaces give the same empty text, so an update with either
    // sends an empty description.
    body.set("description", description ? description->trimmed() : QString());
    return body.toBytes();
}

QCoro::Task<QList<RunningTimer>> TimeApi::runningTimers() const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kTimeLogPath + QStringLiteral("/running-timers"));
    co_return readEach<RunningTimer>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<TaskTimeLogs> TimeApi::forTask(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kTimeLogPath + QStringLiteral("/task/") + encodePathSegment(taskId));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TaskTimeLogs result;
    result.logs = readEach<TimeLog>(asJsonList(body["logs"]));
    // Kept apart from the logs, so that a sum over them covers the task alone.
    result.subtaskSeconds = looseInt(body["subtasks_total_time_spent"]);
    co_return result;
}

QCoro::Task<> TimeApi::add(QString taskId, QString projectId, std::chrono::microseconds duration,
                           QDateTime start, std::optional<QString> description) const {
    QByteArray body = timeLogBody(taskId, projectId, duration, start, description);
    co_await apiWrite(client_, "POST", kTimeLogPath, HttpQuery(), std::move(body));
}

QCoro::Task<> TimeApi::update(QString logId, QString taskId, QString projectId,
                              std::chrono::microseconds duration, QDateTime start,
                              std::optional<QString> description) const {
    QByteArray body = timeLogBody(taskId, projectId, duration, start, description);
    // The log's id goes into the path, escaped as one segment; the "id" inside the body is the
    // task's.
    co_await apiWrite(client_, "PUT", kTimeLogPath + u'/' + encodePathSegment(logId), HttpQuery(),
                      std::move(body));
}

QCoro::Task<> TimeApi::remove(QString logId, QString taskId) const {
    // The path names the log, so the task it belongs to travels as a query parameter.
    HttpQuery query{{QStringLiteral("task"), taskId}};
    co_await apiWrite(client_, "DELETE", kTimeLogPath + u'/' + encodePathSegment(logId), std::move(query));
}

QCoro::Task<QList<WeekDayTime>> TimeApi::myWeek() const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kTimeLogPath + QStringLiteral("/my-weekly-breakdown"));
    QList<WeekDayTime> days;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        const std::optional<QDate> day = calendarDateOf(textFormOf(item["day"]));
        // An entry without a usable date is skipped and the rest are kept, so the list can be
        // shorter than the reply; callers should go by each entry's date, not its position.
        if (!day) continue;
        days.push_back(WeekDayTime{*day, looseInt(item["billable"]), looseInt(item["non_billable"])});
    }
    co_return days;
}

QCoro::Task<MyTimeSummary> TimeApi::mySummary() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTimeLogPath + QStringLiteral("/my-summary"));
    co_return MyTimeSummary::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<RecentTimeLog>> TimeApi::recentLogs() const {
    HttpQuery query{{QStringLiteral("limit"), QStringLiteral("100")}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kTimeLogPath + QStringLiteral("/recent-logs"), query);
    co_return readEach<RecentTimeLog>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<LoggableTask>> TimeApi::myTasksInProject(QString projectId, QString search) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const QString trimmed = search.trimmed();
    // A blank search leaves the parameter out altogether: "  " asks for the project's tasks
    // unfiltered, "  plan " asks for "plan".
    if (!trimmed.isEmpty()) query.append({QStringLiteral("search"), trimmed});
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kTimeLogPath + QStringLiteral("/my-tasks-in-project"), std::move(query));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        LoggableTask task;
        task.id = textFormOf(item["id"]);
        const JsonValue name = item["name"];
        // Null and missing are caught before the text conversion, so the task then has an empty
        // name.
        task.name = name.isNullOrAbsent() ? QString() : textFormOf(name);
        task.taskNo = looseInt(item["task_no"]);
        const JsonValue due = item["due_date"];
        // Anything but a string leaves the due date unset.
        if (due.isString()) task.dueDate = calendarDateOf(due.toString());
        return task;
    });
}

QCoro::Task<QDateTime> TimeApi::start(QString taskId, std::optional<QString> parentTaskId) const {
    // Both members are copied to locals before the suspension, and nothing after it touches
    // `this`. The shared pointer also keeps the commands object alive until the reply has come.
    const std::shared_ptr<SocketCommands> commands = commands_;
    Clock* clock = clock_;
    SocketCommands::RequestOptions options;
    // Set for the start only; `stop` below sends its command without an error event.
    options.errorEvent = QStringLiteral("timer-error");
    const OrderedJson reply =
        co_await commands->requestMap(SocketEvent::taskTimerStart, timerPayload(taskId, parentTaskId),
                                      aboutTask(taskId), std::move(options));
    qint64 startMs = 0;
    if (const auto it = reply.find("timer_start_time"); it != reply.end()) {
        // The reply is an OrderedJson while LooseInt reads the other JSON type, so the single
        // value is written out and parsed again.
        startMs = LooseInt::read(JsonDocument::parse(toJsonBytes(*it)).root());
    }
    // 0 stands for "no instant given", whether the key was missing or the value read as 0; taken
    // literally it would show a timer running since 1970.
    if (startMs == 0) co_return clock->now().toLocalTime();
    co_return QDateTime::fromMSecsSinceEpoch(startMs).toLocalTime();
}

// The reply's content is dropped: its arrival with the matching id is the confirmation, and
// failures come as exceptions.
QCoro::Task<> TimeApi::stop(QString taskId, std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    co_await commands->requestMap(SocketEvent::taskTimerStop, timerPayload(taskId, parentTaskId),
                                  aboutTask(taskId));
}

}  // namespace tallowen
