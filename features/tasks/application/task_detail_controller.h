#pragma once
// One task in full, for the screens that show and edit a single task (the task panel, the all-fields
// page): loaded for (project, task), reloaded 600 ms after the project's last change announcement, and the
// one place through which those screens change the task.
//
// Edits are optimistic: the record changes at once, the change is sent (over the realtime channel, or over
// REST for the planning fields and deletion), and a refusal takes the change back and reaches the caller.
// When nothing else changed the record meanwhile, the state from before the edit is put back exactly; when
// a later edit did (two edits overlapping), only this edit's own fields go back, and only where they still
// hold its value, so a failed earlier edit never erases a later one. After a successful edit the project's
// task list and the home task list are invalidated once each. An edit while nothing is loaded sends nothing.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/tasks/application/optimistic_rows.h"
#include "features/tasks/data/recurring_schedule.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

struct TaskDetailKey {
    QString projectId;
    QString taskId;

    bool operator==(const TaskDetailKey&) const = default;
    friend size_t qHash(const TaskDetailKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, key.taskId);
    }
};

class TaskDetailController : public OptimisticRows<TaskDetail> {
public:
    explicit TaskDetailController(TaskDetailKey key) : key_(std::move(key)) {}

    QCoro::Task<TaskDetail> build() override;

    // A blank name, or the current one once trimmed, sends nothing; the name is sent and kept trimmed.
    QCoro::Task<> rename(QString name);
    // Refused with "DEPENDENCIES_INCOMPLETE" or "PHASE_GUARD" (its message the phase's assignee).
    QCoro::Task<> setStatus(StatusOption status);
    QCoro::Task<> setPriority(PriorityOption priority);
    // None clears the field (phase, dates, epic, release, story points).
    QCoro::Task<> setPhase(std::optional<QString> phaseId);
    QCoro::Task<> setStartDate(std::optional<QDateTime> date);
    QCoro::Task<> setEndDate(std::optional<QDateTime> date);
    QCoro::Task<> setEstimate(std::chrono::minutes estimate);
    // None clears the description.
    QCoro::Task<> setDescriptionHtml(std::optional<QString> html);
    QCoro::Task<> setBillable(bool billable);
    // Whether the service suggests marking the task done; false when nothing was sent.
    QCoro::Task<bool> setProgress(int percent);
    // A null value removes the key (and is sent as null).
    QCoro::Task<> setCustomValue(QString columnKey, QVariant value);
    QCoro::Task<> toggleAssignee(TaskMember member);
    // After the reply the record holds the service's label list.
    QCoro::Task<> toggleLabel(TaskLabel label);
    // Not optimistic: the label list comes from the reply; the project's label choices reload.
    QCoro::Task<> createLabel(QString name);
    // Not optimistic (the record has no weight).
    QCoro::Task<> setWeight(int weight);
    QCoro::Task<> setStoryPoints(std::optional<double> points);
    QCoro::Task<> setIssueType(QString issueType);
    QCoro::Task<> setEpic(std::optional<QString> epicId);
    QCoro::Task<> setRelease(std::optional<QString> releaseId);
    QCoro::Task<> setBlocked(bool blocked);
    // Deletes the task; it leaves the project's loaded list at once. The record itself stays as it is.
    QCoro::Task<> deleteTask();

    // Recurrence on or off; the record takes the schedule id the service answers with. Nothing is sent
    // when no record is loaded or the task already is as asked.
    QCoro::Task<> setRecurring(bool on);
    // Saves the task's schedule (nothing without one) and lets it reload.
    QCoro::Task<> saveRecurring(RecurringSchedule schedule);

    const TaskDetailKey& key() const { return key_; }

private:
    using Apply = std::function<TaskDetail(const TaskDetail&)>;

    // The optimistic edit: false (and nothing sent) when no record is loaded.
    QCoro::Task<bool> change(Apply apply, Write send);
    // Puts values the service returned into the record; nothing without a record.
    static void replace(Edit& edit, const Apply& apply);
    // Invalidates the project's task list and the home task list.
    void syncLists();
    // The loaded record's parent task; none without a record.
    std::optional<QString> parent() const;

    TaskDetailKey key_;
};

// By (project id, task id); disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<TaskDetailController, TaskDetailKey> taskDetailProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(taskDetailProvider);

// A recurring schedule by its id; loaded once, reloaded only when invalidated (after a save).
extern const FutureProviderFamily<RecurringSchedule, QString> recurringScheduleProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(recurringScheduleProvider);

}  // namespace tallowen
