#pragma once
// The task domain's REST client: task lists, one task's detail and its sections, bulk edits of selected
// rows, and a project's labels, members, statuses, phases and priorities. Single-field edits of one task go
// over the realtime channel instead.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "core/utils/record.h"
#include "features/tasks/data/custom_column.h"
#include "features/tasks/data/task_activity.h"
#include "features/tasks/data/task_columns.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"
#include "features/tasks/data/task_query.h"
#include "features/tasks/data/recurring_schedule.h"

namespace tallowen {

class HttpClient;
class HttpResponse;

struct StatusCategoryFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;

    bool operator==(const StatusCategoryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
    }
};

// A status category (to do, doing, done). Given by GET /api/v1/statuses/categories.
class StatusCategory : public Record<StatusCategory, StatusCategoryFields> {
public:
    static constexpr const char* kTypeName = "StatusCategory";
    using Record::Record;
};

// Stateless: every operation is one request through the shared HTTP client. A failed request raises the
// client's AppException, a reply that does not read raises JsonError; nothing is retried here. Ids from
// outside go into paths percent-encoded. Each operation keeps the client alive until it completes, so an
// operation outlives the TasksApi it was started from.
class TasksApi {
public:
    explicit TasksApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Task lists and single tasks.
    QCoro::Task<QList<TaskGroup>> list(QString projectId, TaskQuery query) const;
    QCoro::Task<QList<TaskItem>> subtaskRows(QString projectId, QString parentTaskId, TaskQuery query) const;
    QCoro::Task<QList<TaskRef>> search(QString projectId, QString searchQuery, QString taskId) const;
    // NotFoundException when the reply holds no task.
    QCoro::Task<TaskDetail> detail(QString taskId, QString projectId) const;
    QCoro::Task<> deleteTask(QString taskId) const;
    QCoro::Task<QList<Subtask>> subtasks(QString taskId) const;
    QCoro::Task<QList<TaskMember>> subscribers(QString taskId) const;
    QCoro::Task<TaskActivity> activity(QString taskId) const;
    // `options`: what to copy along ("subtasks", "attachments", "dates", ...), in the dialog's order.
    QCoro::Task<> duplicate(QString taskId, QString projectId, QList<std::pair<QString, bool>> options) const;

    // Sub-tasks, conversions and dependencies.
    QCoro::Task<> moveSubtask(QString projectId, QString taskId, QString parentTaskId) const;
    QCoro::Task<> convertToTask(QString projectId, QString taskId) const;
    QCoro::Task<> convertToSubtask(QString projectId, QString taskId, QString parentTaskId,
                                   std::optional<QString> toGroupId) const;
    QCoro::Task<QList<TaskDependency>> dependencies(QString taskId) const;
    QCoro::Task<> addDependency(QString taskId, QString relatedTaskId) const;
    QCoro::Task<> removeDependency(QString dependencyId) const;

    // Bulk edits of selected rows; a missing date clears it.
    QCoro::Task<> bulkStartDate(QString projectId, QStringList taskIds, std::optional<QDate> date) const;
    QCoro::Task<> bulkDueDate(QString projectId, QStringList taskIds, std::optional<QDate> date) const;
    QCoro::Task<> bulkLabels(QString projectId, QStringList taskIds, QStringList labelIds) const;
    QCoro::Task<> bulkMembers(QString projectId, QStringList taskIds, QStringList teamMemberIds) const;
    QCoro::Task<> bulkDelete(QString projectId, QStringList taskIds) const;
    QCoro::Task<> bulkArchive(QString projectId, QStringList taskIds, bool unarchive) const;
    QCoro::Task<> bulkAssignToMe(QString projectId, QStringList taskIds) const;
    QCoro::Task<> bulkPhase(QString projectId, QStringList taskIds, QString phaseId) const;
    QCoro::Task<> bulkPriority(QString projectId, QStringList taskIds, QString priorityId) const;
    QCoro::Task<> bulkStatus(QString projectId, QStringList taskIds, QString statusId) const;

    // A project's options.
    QCoro::Task<QList<TaskLabel>> labels(QString projectId) const;
    // Without members whose invitation is pending.
    QCoro::Task<QList<TaskMember>> teamMembers(QString projectId) const;
    QCoro::Task<QList<PhaseOption>> phases(QString projectId) const;
    QCoro::Task<QList<PriorityOption>> priorities() const;
    QCoro::Task<QList<StatusOption>> statuses(QString projectId) const;
    QCoro::Task<QList<StatusCategory>> statusCategories() const;

    // A project's statuses and phases.
    QCoro::Task<> createStatus(QString categoryId, QString name, QString projectId) const;
    QCoro::Task<> updateStatus(QString categoryId, QString name, QString projectId, QString statusId) const;
    // Tasks of the deleted status move to the replacement.
    QCoro::Task<> deleteStatus(std::optional<QString> replacementId, QString projectId,
                               QString statusId) const;
    QCoro::Task<> reorderStatuses(QString projectId, QStringList statusIds) const;
    QCoro::Task<> createPhase(QString projectId, QString name) const;
    QCoro::Task<> renamePhase(QString projectId, QString phaseId, QString name) const;
    QCoro::Task<> setPhaseColor(QString projectId, QString phaseId, QString colorCode) const;
    QCoro::Task<> deletePhase(QString projectId, QString phaseId) const;
    QCoro::Task<> reorderPhases(QString projectId, QStringList phaseIds, int fromIndex, int toIndex) const;

    // The task table's built-in columns that the service keeps per project.
    QCoro::Task<QList<TaskColumnSetting>> columns(QString projectId) const;
    QCoro::Task<> setColumn(QString projectId, TaskColumn column, bool visible) const;

    // A project's custom columns. A new column is 120 wide and visible; an update keeps the column's own
    // width and visibility (a column never comes back un-hidden or resized from an edit of its name).
    QCoro::Task<QList<CustomColumn>> customColumns(QString projectId) const;
    QCoro::Task<> createCustomColumn(QString projectId, CustomColumnForm form, QString key) const;
    QCoro::Task<> updateCustomColumn(CustomColumn column, CustomColumnForm form) const;
    QCoro::Task<> deleteCustomColumn(QString columnId) const;

    // Estimation and flags of one task. The scale comes back as the service stored it.
    QCoro::Task<QList<double>> setStoryPointScale(QString projectId, QList<double> scale) const;
    QCoro::Task<> setStoryPoints(QString projectId, QString taskId, std::optional<double> points) const;
    QCoro::Task<> setRelease(QString projectId, QString taskId, std::optional<QString> releaseId) const;
    QCoro::Task<> setBlocked(QString projectId, QString taskId, bool isBlocked) const;

    // A task's recurring schedule; an empty reply reads as the default schedule.
    QCoro::Task<RecurringSchedule> recurringSchedule(QString scheduleId) const;
    // Saves the schedule of the task; the body names the task, the path the schedule.
    QCoro::Task<> saveRecurringSchedule(QString scheduleId, QString taskId, RecurringSchedule schedule) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The one TasksApi, over the shared HTTP client; rebuilt when the client is.
extern const Provider<std::shared_ptr<TasksApi>> tasksApiProvider;
TALLOWEN_EXTERN_PROVIDER(tasksApiProvider);

}  // namespace tallowen
