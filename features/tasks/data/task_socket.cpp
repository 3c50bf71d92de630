#include "features/tasks/data/task_socket.h"

#include <QUuid>

#include "core/json/record_json.h"
#include "core/realtime/socket_commands.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {

OrderedJson optionalTextJson(const std::optional<QString>& text) {
    return text ? jsonOf(*text) : OrderedJson(nullptr);
}

OrderedJson optionalDate(const std::optional<QDate>& date) {
    return date ? jsonOf(*date) : OrderedJson(nullptr);
}

// A value of a decoded reply read as a record through the strict readers.
template <class R>
R readRecord(const OrderedJson& value) {
    const JsonDocument document = JsonDocument::parse(toJsonBytes(value));
    return R::fromJson(document.root());
}

bool isTrue(const OrderedJson& reply, const char* key) {
    return SocketCommands::fieldEquals(reply, key, OrderedJson(true));
}

SocketCommands::Accept keyEquals(const char* key, const QString& id) {
    return [key, expected = jsonOf(id)](const OrderedJson& reply) {
        return SocketCommands::fieldEquals(reply, key, expected);
    };
}

SocketCommands::Accept idEquals(const QString& id) {
    return keyEquals("id", id);
}

}  // namespace

const Provider<std::shared_ptr<TaskSocket>> taskSocketProvider(
    [](Ref ref) { return std::make_shared<TaskSocket>(ref.watch(socketCommandsProvider)); },
    ProviderOptions{.autoDispose = false, .name = "taskSocketProvider"});

OrderedJson TaskSocket::createPayload(const NewTask& task, const QString& requestId) {
    OrderedJson payload = {{"name", jsonOf(task.name.trimmed())},
                           {"project_id", jsonOf(task.projectId)},
                           {"reporter_id", jsonOf(task.reporterId)},
                           {"team_id", jsonOf(task.teamId)},
                           {"status_id", optionalTextJson(task.statusId)},
                           {"priority_id", optionalTextJson(task.priorityId)},
                           {"phase_id", optionalTextJson(task.phaseId)},
                           {"end_date", optionalDate(task.endDate)},
                           {"parent_task_id", optionalTextJson(task.parentTaskId)}};
    if (task.descriptionHtml) payload["description"] = jsonOf(*task.descriptionHtml);
    payload["request_id"] = jsonOf(requestId);
    return payload;
}

QCoro::Task<QString> TaskSocket::create(NewTask task) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    OrderedJson payload = createPayload(task, requestId);
    // Every client of the project hears every creation on this event: take only the answer to this request.
    SocketCommands::Accept accept = [name = payload["name"], project = payload["project_id"],
                                     reporter = payload["reporter_id"],
                                     request = payload["request_id"]](const OrderedJson& reply) {
        const auto id = reply.find("id");
        if (id == reply.end() || id->is_null()) return false;
        if (!SocketCommands::fieldEquals(reply, "name", name)) return false;
        if (SocketCommands::hasField(reply, "request_id")) {
            return SocketCommands::fieldEquals(reply, "request_id", request);
        }
        return SocketCommands::fieldEquals(reply, "project_id", project) &&
               SocketCommands::fieldEquals(reply, "reporter_id", reporter);
    };
    const OrderedJson reply = co_await commands->requestMap(SocketEvent::quickTask, std::move(payload), accept);
    const auto id = SocketCommands::textField(reply, "id");
    if (!id) throw ServerException();  // an id that is not a text is no id we can use
    co_return *id;
}

QCoro::Task<> TaskSocket::setAssignee(bool assign, QString projectId, QString reporterId, QString taskId,
                                                 QString teamId, QString teamMemberId,
                                                 std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"project_id", jsonOf(projectId)},
                           {"team_member_id", jsonOf(teamMemberId)},
                           {"reporter_id", jsonOf(reporterId)},
                           {"team_id", jsonOf(teamId)},
                           {"parent_task", optionalTextJson(parentTaskId)},
                           {"mode", assign ? 0 : 1}};
    SocketCommands::Accept accept = [task = jsonOf(taskId), member = jsonOf(teamMemberId)](const OrderedJson& r) {
        return SocketCommands::fieldEquals(r, "id", task) && SocketCommands::fieldEquals(r, "team_member_id", member);
    };
    co_await commands->requestMap(SocketEvent::quickAssigneesUpdate, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setStatus(QString taskId, QString statusId, std::optional<QString> parentTaskId,
                                               QString teamId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    co_await commands->changeTaskStatus(taskId, statusId, parentTaskId, teamId);
}

QCoro::Task<> TaskSocket::setPriority(QString taskId, QString priorityId,
                                                 std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"priority_id", jsonOf(priorityId)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    co_await commands->requestMap(SocketEvent::taskPriorityChange, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setPhase(QString taskId, std::optional<QString> phaseId,
                                              std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"phase_id", optionalTextJson(phaseId)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    SocketCommands::Accept accept = [task = jsonOf(taskId)](const OrderedJson& reply) {
        return SocketCommands::fieldEquals(reply, "task_id", task) && !isTrue(reply, "is_cascaded");
    };
    const SocketCommands::RequestOptions options;
    co_await commands->requestMap(SocketEvent::taskPhaseChange, std::move(payload), accept, options, false);
}

QCoro::Task<> TaskSocket::setStartDate(QString taskId, std::optional<QDate> date,
                                                  std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"start_date", optionalDate(date)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    co_await commands->requestMap(SocketEvent::taskStartDateChange, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setEndDate(QString taskId, std::optional<QDate> date,
                                                std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"end_date", optionalDate(date)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    co_await commands->requestMap(SocketEvent::taskEndDateChange, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setEstimate(QString taskId, std::chrono::seconds duration,
                                      std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() % 60;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"total_hours", hours},
                           {"total_minutes", minutes},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    co_await commands->requestMap(SocketEvent::taskTimeEstimationChange, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setDescription(QString taskId, std::optional<QString> html,
                                         std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"description", optionalTextJson(html)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    co_await commands->requestAck(SocketEvent::taskDescriptionChange, std::move(payload));
}

QCoro::Task<> TaskSocket::setBillable(QString taskId, bool billable) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)}, {"billable", billable}};
    const SocketCommands::Accept accept = idEquals(taskId);
    const OrderedJson reply = co_await commands->requestMap(SocketEvent::taskBillableChange, std::move(payload), accept);
    // The service answers a refused change with its reason under "error".
    if (const auto error = SocketCommands::textField(reply, "error")) throw RequestException(*error);
}

QCoro::Task<> TaskSocket::rename(QString taskId, QString name, std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"name", jsonOf(name.trimmed())},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    co_await commands->requestMap(SocketEvent::taskNameChange, std::move(payload), accept);
}

OrderedJson TaskSocket::reorderPayload(const QString& groupBy, const QList<ReorderUpdate>& updates,
                                       const QString& projectId, const QString& taskId,
                                       const std::optional<GroupMove>& moveGroup) {
    const char* groupKey = groupBy == QLatin1String("phase")      ? "phase_id"
                           : groupBy == QLatin1String("priority") ? "priority_id"
                                                                  : "status_id";
    OrderedJson taskUpdates = OrderedJson::array();
    for (const ReorderUpdate& update : updates) {
        OrderedJson entry = {{"task_id", jsonOf(update.taskId)}, {"sort_order", update.sortOrder}};
        if (moveGroup && update.taskId == taskId) entry[groupKey] = optionalTextJson(moveGroup->to);
        taskUpdates.push_back(std::move(entry));
    }
    OrderedJson payload = {{"project_id", jsonOf(projectId)},
                           {"group_by", jsonOf(groupBy)},
                           {"task", {{"id", jsonOf(taskId)}, {"project_id", jsonOf(projectId)}}},
                           {"task_updates", std::move(taskUpdates)}};
    if (moveGroup) {
        const auto group = [](const std::optional<QString>& id) {
            return jsonOf(id.value_or(QStringLiteral("unmapped")));
        };
        payload["from_group"] = group(moveGroup->from);
        payload["to_group"] = group(moveGroup->to);
    }
    return payload;
}

QCoro::Task<> TaskSocket::reorder(QString groupBy, QList<ReorderUpdate> updates, QString projectId, QString taskId,
                                  std::optional<GroupMove> moveGroup) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = reorderPayload(groupBy, updates, projectId, taskId, moveGroup);
    SocketCommands::Accept accept = [](const OrderedJson& reply) {
        return reply.is_array() || SocketCommands::hasField(reply, "completed_deps");
    };
    const OrderedJson reply =
        co_await commands->request(SocketEvent::taskSortOrderChange, std::move(payload), false, accept);
    if (SocketCommands::fieldEquals(reply, "completed_deps", OrderedJson(false))) {
        throw RequestException(std::nullopt, QStringLiteral("DEPENDENCIES_INCOMPLETE"));
    }
}

QCoro::Task<> TaskSocket::reorderSubtasks(QString parentTaskId, QList<QString> subtaskIds) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson updates = OrderedJson::array();
    for (qsizetype i = 0; i < subtaskIds.size(); ++i) {
        updates.push_back({{"task_id", jsonOf(subtaskIds[i])}, {"sort_order", i}});
    }
    OrderedJson payload = {{"parent_task_id", jsonOf(parentTaskId)}, {"subtask_updates", std::move(updates)}};
    SocketCommands::Accept accept = [](const OrderedJson& reply) { return SocketCommands::hasField(reply, "done"); };
    const OrderedJson reply =
        co_await commands->request(SocketEvent::subtaskSortOrderChange, std::move(payload), false, accept);
    if (!isTrue(reply, "done")) throw RequestException(std::nullopt);
}

QCoro::Task<> TaskSocket::announceCustomColumnsChanged(QString projectId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"project_id", jsonOf(projectId)}};
    co_await commands->emitEvent(SocketEvent::customColumnsChanged, std::move(payload));
}

QCoro::Task<std::optional<QString>> TaskSocket::toggleRecurring(QString taskId,
                                                                std::optional<QString> scheduleId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)}, {"schedule_id", optionalTextJson(scheduleId)}};
    const SocketCommands::Accept accept = keyEquals("task_id", taskId);
    const SocketCommands::RequestOptions options;
    const OrderedJson reply = co_await commands->requestMap(SocketEvent::taskRecurringChange, std::move(payload),
                                                            accept, options, false);
    co_return SocketCommands::textField(reply, "id");
}

QCoro::Task<> TaskSocket::setCustomValue(QString taskId, QString columnKey, QVariant value,
                                                    QString projectId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"column_key", jsonOf(columnKey)},
                           {"value", jsonOfValue(value)},
                           {"project_id", jsonOf(projectId)}};
    SocketCommands::Accept accept = [task = jsonOf(taskId), key = jsonOf(columnKey)](const OrderedJson& reply) {
        return SocketCommands::fieldEquals(reply, "task_id", task) &&
               SocketCommands::fieldEquals(reply, "column_key", key);
    };
    co_await commands->requestMap(SocketEvent::taskCustomColumnUpdate, std::move(payload), accept);
}

QCoro::Task<> TaskSocket::setWeight(QString taskId, int weight,
                                               std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {
        {"task_id", jsonOf(taskId)}, {"weight", weight}, {"parent_task_id", optionalTextJson(parentTaskId)}};
    SocketCommands::Accept accept = [task = jsonOf(taskId)](const OrderedJson& reply) {
        return SocketCommands::fieldEquals(reply, "task_id", task) && SocketCommands::hasField(reply, "weight");
    };
    const SocketCommands::RequestOptions options{.replyOn = SocketEvent::taskProgressUpdated};
    co_await commands->requestMap(SocketEvent::updateTaskWeight, std::move(payload), accept, options);
}

QCoro::Task<bool> TaskSocket::setProgress(QString taskId, int progress, std::optional<QString> parentTaskId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"progress_value", progress},
                           {"parent_task_id", optionalTextJson(parentTaskId)}};
    SocketCommands::Accept accept = [task = jsonOf(taskId)](const OrderedJson& reply) {
        return SocketCommands::fieldEquals(reply, "task_id", task) &&
               SocketCommands::hasField(reply, "progress_value");
    };
    const SocketCommands::RequestOptions options{.replyOn = SocketEvent::taskProgressUpdated};
    const OrderedJson reply =
        co_await commands->requestMap(SocketEvent::updateTaskProgress, std::move(payload), accept, options);
    co_return isTrue(reply, "should_prompt_for_done");
}

QList<TaskLabel> TaskSocket::labelsOf(const OrderedJson& reply) {
    QList<TaskLabel> labels;
    const auto all = reply.is_object() ? reply.find("all_labels") : reply.end();
    if (all == reply.end() || !all->is_array()) return labels;
    for (const OrderedJson& entry : *all) {
        if (entry.is_object()) labels.push_back(readRecord<TaskLabel>(entry));
    }
    return labels;
}

QCoro::Task<QList<TaskLabel>> TaskSocket::toggleLabel(QString taskId, QString labelId,
                                                      std::optional<QString> parentTaskId, QString teamId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"label_id", jsonOf(labelId)},
                           {"team_id", jsonOf(teamId)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    const OrderedJson reply = co_await commands->requestMap(SocketEvent::taskLabelsChange, std::move(payload), accept);
    co_return labelsOf(reply);
}

QCoro::Task<QList<TaskLabel>> TaskSocket::createLabel(QString taskId, QString name,
                                                      std::optional<QString> parentTaskId, QString teamId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"label", jsonOf(name.trimmed())},
                           {"team_id", jsonOf(teamId)},
                           {"parent_task", optionalTextJson(parentTaskId)}};
    const SocketCommands::Accept accept = idEquals(taskId);
    const OrderedJson reply = co_await commands->requestMap(SocketEvent::createLabel, std::move(payload), accept);
    co_return labelsOf(reply);
}

QCoro::Task<QList<TaskMember>> TaskSocket::setSubscribed(bool subscribe, QString taskId, QString teamMemberId,
                                                         QString userId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"user_id", jsonOf(userId)},
                           {"team_member_id", jsonOf(teamMemberId)},
                           {"mode", subscribe ? 0 : 1}};
    // The reply is the task's subscriber list; other lists can arrive on the same event (another request of
    // this client about another task). Its entries carry their task's id: take only a list whose entries
    // name this task and none other, and that shows this change made. The one list that names no task is
    // the empty one, the answer to the last subscriber leaving.
    SocketCommands::Accept accept = [task = jsonOf(taskId), member = jsonOf(teamMemberId), user = jsonOf(userId),
                                     subscribe](const OrderedJson& reply) {
        if (!reply.is_array()) return false;
        bool listed = false;
        bool entries = false;
        for (const OrderedJson& entry : reply) {
            if (!entry.is_object()) continue;
            if (SocketCommands::hasField(entry, "task_id") && !SocketCommands::fieldEquals(entry, "task_id", task)) {
                return false;
            }
            if (isTrue(entry, "end")) continue;
            if (!SocketCommands::fieldEquals(entry, "task_id", task)) return false;
            entries = true;
            const char* memberKey = SocketCommands::hasField(entry, "team_member_id") ? "team_member_id" : "id";
            if (SocketCommands::fieldEquals(entry, memberKey, member) ||
                SocketCommands::fieldEquals(entry, "user_id", user)) {
                listed = true;
            }
        }
        return entries ? listed == subscribe : !subscribe;
    };
    const OrderedJson reply =
        co_await commands->request(SocketEvent::taskSubscribersChange, std::move(payload), false, accept);
    QList<TaskMember> members;
    for (const OrderedJson& entry : reply) {
        if (entry.is_object() && !isTrue(entry, "end")) members.push_back(readRecord<TaskMember>(entry));
    }
    co_return members;
}

QCoro::Task<> TaskSocket::setCustomColumnVisible(QString columnId, bool visible,
                                                            QString projectId) const {
    const std::shared_ptr<SocketCommands> commands = commands_;
    OrderedJson payload = {
        {"column_id", jsonOf(columnId)}, {"project_id", jsonOf(projectId)}, {"is_visible", visible}};
    const SocketCommands::Accept accept = keyEquals("column_id", columnId);
    co_await commands->requestMap(SocketEvent::customColumnPinnedChange, std::move(payload), accept);
}

}  // namespace tallowen
