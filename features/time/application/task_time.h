#pragma once
// The state behind the time screens: a task's time logs with adding, editing and deleting, logging time
// from the personal time pages, and the personal values those pages show.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "core/state/state.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/tasks/data/task_key.h"
#include "features/time/data/time_records.h"

namespace tallowen {

// The time logs of one task, reloaded 600 ms after the project's last change announcement.
class TaskTimeController : public AsyncNotifier<TaskTimeLogs> {
public:
    explicit TaskTimeController(TaskKey key) : key_(std::move(key)) {}

    QCoro::Task<TaskTimeLogs> build() override;

    // Each waits for the service, then loads the logs again and lets the project's task list and the home
    // page's list reload. A refusal reaches the caller and changes nothing; once the service took the
    // change, a failed reload of the logs is a failed refresh (the logs shown stay), not a failure.
    QCoro::Task<> add(std::optional<QString> description, std::chrono::microseconds duration, QDateTime start);
    QCoro::Task<> edit(TimeLog log, std::optional<QString> description, std::chrono::microseconds duration,
                       QDateTime start);
    // Gone from the list at once (nothing happens while no list is loaded); back in its place when the
    // service refuses. On success the lists reload; the logs are not loaded again.
    QCoro::Task<> remove(TimeLog log);

    const TaskKey& key() const { return key_; }

private:
    QCoro::Task<> reload();
    void syncLists();

    TaskKey key_;
};

// By (project id, task id); disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<TaskTimeController, TaskKey> taskTimeProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(taskTimeProvider);

// The time logged on the task itself (its sub-tasks' seconds are not counted).
std::chrono::seconds totalLogged(const TaskTimeLogs& logs);

// The user's own values; each disposed when nothing watches it.
extern const FutureProvider<MyTimeSummary> myTimeSummaryProvider;
TALLOWEN_EXTERN_FUTURE(myTimeSummaryProvider);
extern const FutureProvider<QList<WeekDayTime>> myWeekProvider;
TALLOWEN_EXTERN_FUTURE(myWeekProvider);
// At most 100, as the service gives them.
extern const FutureProvider<QList<RecentTimeLog>> recentTimeLogsProvider;
TALLOWEN_EXTERN_FUTURE(recentTimeLogsProvider);

// The signed-in user logged time (an entry, a stopped timer): the figures that count it load again, the
// user's summary, week and recent logs, and the Home's focus time.
void refreshLoggedTime(Container& container);

// The projects the user can log time on: the calendar's list of the team's projects, the same value.
inline const FutureProvider<QList<TeamProjectLookup>>& loggableProjectsProvider = calendarProjectsProvider;

struct LoggableTasksKey {
    QString projectId;
    QString search;

    bool operator==(const LoggableTasksKey&) const = default;
    friend size_t qHash(const LoggableTasksKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, key.search);
    }
};

// The tasks of a project the user can log time on, found by a search text (blank: all).
extern const FutureProviderFamily<QList<LoggableTask>, LoggableTasksKey> loggableTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(loggableTasksProvider);

}  // namespace tallowen
