#pragma once
// The one client through which the program reads and writes time: time logs of tasks, the user's own time
// summaries, and the start and stop of a task's timer on the service (over the realtime channel).
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/time/data/time_records.h"

namespace tallowen {

class Clock;
class HttpClient;
class SocketCommands;

// Stateless (the timer commands are virtual so that tests can script them). REST
// replies go through the envelope rules (a "done": false reply raises RequestException),
// also where nothing is read. Timer requests wait for the service's answer on their own event: only a map
// reply about the task is taken; an error reply, a "timer-error" about the task (start) or no answer within
// 10 s fails them (RequestException, NetworkException).
class TimeApi {
public:
    TimeApi(std::shared_ptr<HttpClient> client, std::shared_ptr<SocketCommands> commands, Clock& clock)
        : client_(std::move(client)), commands_(std::move(commands)), clock_(&clock) {}
    virtual ~TimeApi() = default;

    QCoro::Task<QList<RunningTimer>> runningTimers() const;
    QCoro::Task<TaskTimeLogs> forTask(QString taskId) const;
    // The duration is sent in whole seconds (fractions dropped), the start as its UTC instant, the
    // description trimmed (empty when none).
    QCoro::Task<> add(QString taskId, QString projectId, std::chrono::microseconds duration, QDateTime start,
                      std::optional<QString> description) const;
    QCoro::Task<> update(QString logId, QString taskId, QString projectId, std::chrono::microseconds duration,
                         QDateTime start, std::optional<QString> description) const;
    QCoro::Task<> remove(QString logId, QString taskId) const;
    // Days whose "day" does not parse are left out.
    QCoro::Task<QList<WeekDayTime>> myWeek() const;
    QCoro::Task<MyTimeSummary> mySummary() const;
    // At most 100.
    QCoro::Task<QList<RecentTimeLog>> recentLogs() const;
    // "search" is sent trimmed, and only when that is not empty.
    QCoro::Task<QList<LoggableTask>> myTasksInProject(QString projectId, QString search) const;

    // The start instant in local time: the service's "timer_start_time" (milliseconds since the epoch), or
    // the clock's current time when it gives 0 or nothing.
    virtual QCoro::Task<QDateTime> start(QString taskId, std::optional<QString> parentTaskId) const;
    virtual QCoro::Task<> stop(QString taskId, std::optional<QString> parentTaskId) const;

    // The body of `add` and `update`, exactly as sent.
    static QByteArray timeLogBody(const QString& taskId, const QString& projectId,
                                  std::chrono::microseconds duration, const QDateTime& start,
                                  const std::optional<QString>& description);

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<SocketCommands> commands_;
    Clock* clock_;
};

// Rebuilt when the HTTP client, the socket commands or the clock are.
extern const Provider<std::shared_ptr<TimeApi>> timeApiProvider;
TALLOWEN_EXTERN_PROVIDER(timeApiProvider);

}  // namespace tallowen
