#pragma once
// Single-task edits sent as requests over the realtime channel. Everything else about tasks goes over REST
// (TasksApi). Each command waits for the service's answer through SocketCommands: a reply that its accept
// rule takes (ids compared as JSON values), an acknowledgement, a refusal, or the 10 s time-out.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class SocketCommands;
using OrderedJson = nlohmann::ordered_json;

// What `TaskSocket::create` makes: a task, or a sub-task when `parentTaskId` is given.
struct NewTask {
    QString name;  // sent trimmed
    QString projectId;
    QString reporterId;
    QString teamId;
    std::optional<QString> statusId;
    std::optional<QString> priorityId;
    std::optional<QString> phaseId;
    std::optional<QDate> endDate;
    std::optional<QString> parentTaskId;
    std::optional<QString> descriptionHtml;  // no "description" key at all when none
};

// A group move that a reorder carries: the source and destination group ids (none: the unmapped group).
struct GroupMove {
    std::optional<QString> from;
    std::optional<QString> to;
};

// One row's new place: its sort order (position from 0) and id.
struct ReorderUpdate {
    int sortOrder = 0;
    QString taskId;
};

// Holds only the command sender (the commands are virtual so that tests can put a scripted socket in its
// place). Commands whose accepted reply carries nothing the client uses complete
// without a result. A command on a socket that is not connected fails at once with
// NetworkException; a refusal fails with RequestException (codes "DEPENDENCIES_INCOMPLETE", "PHASE_GUARD");
// no accepted reply within 10 s fails with NetworkException.
class TaskSocket {
public:
    explicit TaskSocket(std::shared_ptr<SocketCommands> commands) : commands_(std::move(commands)) {}
    virtual ~TaskSocket() = default;

    // The new task's id. The request carries a fresh "request_id", and only a reply about this very
    // request is taken: the same "request_id", or (when the reply carries none) the same trimmed name,
    // project and reporter. Another person's task of the same name never completes this one.
    virtual QCoro::Task<QString> create(NewTask task) const;
    virtual QCoro::Task<> setAssignee(bool assign, QString projectId, QString reporterId, QString taskId,
                                         QString teamId, QString teamMemberId,
                                         std::optional<QString> parentTaskId = std::nullopt) const;
    virtual QCoro::Task<> setStatus(QString taskId, QString statusId, std::optional<QString> parentTaskId,
                                       QString teamId) const;
    virtual QCoro::Task<> setPriority(QString taskId, QString priorityId,
                                         std::optional<QString> parentTaskId) const;
    // None clears the phase. Replies marked "is_cascaded" (the change reaching the task's sub-tasks) are
    // not the answer.
    virtual QCoro::Task<> setPhase(QString taskId, std::optional<QString> phaseId,
                                      std::optional<QString> parentTaskId) const;
    virtual QCoro::Task<> setStartDate(QString taskId, std::optional<QDate> date,
                                          std::optional<QString> parentTaskId) const;
    virtual QCoro::Task<> setEndDate(QString taskId, std::optional<QDate> date,
                                        std::optional<QString> parentTaskId) const;
    virtual QCoro::Task<> setEstimate(QString taskId, std::chrono::seconds duration,
                              std::optional<QString> parentTaskId) const;
    // A null description clears it.
    virtual QCoro::Task<> setDescription(QString taskId, std::optional<QString> html,
                                         std::optional<QString> parentTaskId) const;
    virtual QCoro::Task<> setBillable(QString taskId, bool billable) const;
    virtual QCoro::Task<> rename(QString taskId, QString name, std::optional<QString> parentTaskId) const;
    // `groupBy` is the grouping's wire text ("status", "priority", "phase").
    virtual QCoro::Task<> reorder(QString groupBy, QList<ReorderUpdate> updates, QString projectId, QString taskId,
                          std::optional<GroupMove> moveGroup = std::nullopt) const;
    virtual QCoro::Task<> reorderSubtasks(QString parentTaskId, QList<QString> subtaskIds) const;
    // The schedule id after the change (none when the task no longer repeats).
    virtual QCoro::Task<std::optional<QString>> toggleRecurring(QString taskId, std::optional<QString> scheduleId) const;
    // `value` is a JSON value as JsonMap holds them (null clears the value).
    virtual QCoro::Task<> setCustomValue(QString taskId, QString columnKey, QVariant value,
                                            QString projectId) const;
    virtual QCoro::Task<> setWeight(QString taskId, int weight, std::optional<QString> parentTaskId) const;
    // Whether the service suggests marking the task done.
    virtual QCoro::Task<bool> setProgress(QString taskId, int progress, std::optional<QString> parentTaskId) const;
    // The task's labels after the change.
    virtual QCoro::Task<QList<TaskLabel>> toggleLabel(QString taskId, QString labelId, std::optional<QString> parentTaskId,
                                              QString teamId) const;
    virtual QCoro::Task<QList<TaskLabel>> createLabel(QString taskId, QString name, std::optional<QString> parentTaskId,
                                              QString teamId) const;
    // The task's subscribers after the change: the first list that names no other task and shows the
    // member subscribed (or no longer subscribed) as asked.
    virtual QCoro::Task<QList<TaskMember>> setSubscribed(bool subscribe, QString taskId, QString teamMemberId,
                                                 QString userId) const;
    virtual QCoro::Task<> setCustomColumnVisible(QString columnId, bool visible, QString projectId) const;

    // Tells the project's other clients that its custom columns changed ("61"); sends nothing while the
    // socket is not connected, and waits for no answer.
    virtual QCoro::Task<> announceCustomColumnsChanged(QString projectId) const;

    // The payloads, exactly as sent (for the golden tests and the stand-in's checks).
    static OrderedJson createPayload(const NewTask& task, const QString& requestId);
    static OrderedJson reorderPayload(const QString& groupBy, const QList<ReorderUpdate>& updates,
                                      const QString& projectId, const QString& taskId,
                                      const std::optional<GroupMove>& moveGroup);
    // The labels of a reply's "all_labels" (map entries only; anything else gives none).
    static QList<TaskLabel> labelsOf(const OrderedJson& reply);

private:
    std::shared_ptr<SocketCommands> commands_;
};

// The one TaskSocket over the one SocketCommands; kept for the life of the scope.
extern const Provider<std::shared_ptr<TaskSocket>> taskSocketProvider;
TALLOWEN_EXTERN_PROVIDER(taskSocketProvider);

}  // namespace tallowen
