/*
 * Replaces the task socket in tests with commands that a test settles by hand. A command turns its
 * arguments into text, stores them as a Call through record() and awaits an Answer on it; finish()
 * then lets it return its prepared reply or throw the stored error. The list, the waiting command
 * and the test share the same Call object. A suspended command resumes from the event loop, so a
 * test has to let events run between answering a call and checking what came of it. This needs a
 * running QCoreApplication.
 */
#pragma once
// A TaskSocket whose commands wait until the test answers them: each call is recorded with its arguments
// and completes when the test calls succeed() or fail() on it (or at once, in auto-answer mode).
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <utility>

#include "core/json/json_map.h"
#include "core/utils/errors.h"
#include "features/tasks/data/task_socket.h"

namespace tallowen::test {

class FakeTaskSocket final : public TaskSocket {
public:
    struct Call {
        QString command;  // "rename", "setStatus", ...
        QStringList args;
        // Goes from false to true once and never back.
        bool done = false;
        // Null while the call is open and after a success; otherwise what the waiting command
        // throws.
        std::exception_ptr error;
        // Holds one coroutine only: a second one suspending on the same open call would replace
        // the first, which would then never resume. Each command awaits just the call it recorded
        // itself.
        std::coroutine_handle<> waiter;

        void succeed() { finish(nullptr); }
        template <class E>
        void fail(E exception) {
            // The exception is stored under its static type E, so handlers for exactly that type
            // match when the command rethrows it.
            finish(std::make_exception_ptr(std::move(exception)));
        }
        void finish(std::exception_ptr failure) {
            // The first answer wins: a fail() after succeed() changes nothing, which also lets
            // failOpen() run over settled calls.
            if (done) return;
            done = true;
            error = failure;
            // Emptying the handle rules out a second resume. It is null when no coroutine has
            // suspended yet; the later await then finds done set and goes straight on.
            if (auto handle = std::exchange(waiter, {})) {
                // Queued, so the command does not continue inside succeed() or fail() but after
                // the test returns to the event loop. The coroutine must still exist by then.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                                          Qt::QueuedConnection);
            }
        }
    };

    // Waits for the test's answer to a call (it shares the call, so copies of it wait on the same).
    struct Answer {
        std::shared_ptr<Call> call;
        // True for a call that is already settled, as in auto-answer mode: the command then runs
        // on without the event loop.
        bool await_ready() const noexcept { return call->done; }
        void await_suspend(std::coroutine_handle<> handle) { call->waiter = handle; }
        void await_resume() const {
            // Throws out of the co_await inside the command, so the failure reaches whoever awaits
            // the command's task.
            if (call->error) std::rethrow_exception(call->error);
        }
    };

    FakeTaskSocket() : TaskSocket(nullptr) {}

    // Every command completes at once with success (the calls are still recorded).
    bool autoAnswer = false;
    // What create answers with.
    QString createdId = QStringLiteral("new-task");

    // Recorded by the (const) commands.
    mutable std::deque<std::shared_ptr<Call>> calls;

    // Null when nothing was recorded, so a test should make sure there is a call before using the
    // result.
    std::shared_ptr<Call> last() const { return calls.empty() ? nullptr : calls.back(); }
    // The calls of one command, in order.
    QList<std::shared_ptr<Call>> callsOf(const QString& command) const {
        // The list holds the recorded calls themselves, not copies: answering one from here
        // answers the command.
        QList<std::shared_ptr<Call>> out;
        for (const auto& call : calls) {
            if (call->command == command) out.push_back(call);
        }
        return out;
    }
    // Fails every call still open, so no coroutine is left suspended when a test ends.
    void failOpen() {
        // The resumes are queued, so no command can record a new call and disturb this loop.
        // Events must still run afterwards for the failed coroutines to unwind.
        for (const auto& call : calls) call->finish(std::make_exception_ptr(NetworkException()));
    }

    QCoro::Task<QString> create(NewTask task) const override {
        // Tests read these by position: the end date is args[7], the parent task args[8] and the
        // description args[9].
        auto call = record(QStringLiteral("create"),
                           {task.name, task.projectId, task.reporterId, task.teamId, text(task.statusId),
                            text(task.priorityId), text(task.phaseId), task.endDate ? task.endDate->toString(Qt::ISODate) : QStringLiteral("-"),
                            text(task.parentTaskId), text(task.descriptionHtml)});
        Answer answer{call};
        co_await answer;
        // Read when the command continues, so a test may still change the id after the call was
        // recorded.
        co_return createdId;
    }
    QCoro::Task<> setAssignee(bool assign, QString projectId, QString reporterId, QString taskId, QString teamId,
                              QString teamMemberId, std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setAssignee"),
                           {assign ? QStringLiteral("assign") : QStringLiteral("unassign"), projectId, reporterId,
                            taskId, teamId, teamMemberId, text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setStatus(QString taskId, QString statusId, std::optional<QString> parentTaskId,
                            QString teamId) const override {
        auto call = record(QStringLiteral("setStatus"), {taskId, statusId, text(parentTaskId), teamId});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setPriority(QString taskId, QString priorityId, std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setPriority"), {taskId, priorityId, text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setPhase(QString taskId, std::optional<QString> phaseId,
                           std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setPhase"), {taskId, text(phaseId), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setStartDate(QString taskId, std::optional<QDate> date,
                               std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setStartDate"), {taskId, day(date), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setEndDate(QString taskId, std::optional<QDate> date,
                             std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setEndDate"), {taskId, day(date), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> rename(QString taskId, QString name, std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("rename"), {taskId, name, text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    // The group move is not recorded, so a test cannot check it through args.
    QCoro::Task<> reorder(QString groupBy, QList<ReorderUpdate> updates, QString projectId, QString taskId,
                          std::optional<GroupMove>) const override {
        QStringList order;
        // Updates with sort orders 1 and 2 for tasks a and b are recorded as the single argument
        // "1:a 2:b".
        for (const ReorderUpdate& u : updates) order.push_back(QString::number(u.sortOrder) + u':' + u.taskId);
        auto call = record(QStringLiteral("reorder"), {groupBy, order.join(u' '), projectId, taskId});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> reorderSubtasks(QString parentTaskId, QList<QString> subtaskIds) const override {
        auto call = record(QStringLiteral("reorderSubtasks"), {parentTaskId, QStringList(subtaskIds).join(u' ')});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setCustomValue(QString taskId, QString columnKey, QVariant value, QString projectId) const override {
        auto call = record(QStringLiteral("setCustomValue"), {taskId, columnKey, jsonValueText(value), projectId});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setCustomColumnVisible(QString columnId, bool visible, QString projectId) const override {
        auto call = record(QStringLiteral("setCustomColumnVisible"),
                           {columnId, visible ? QStringLiteral("true") : QStringLiteral("false"), projectId});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> announceCustomColumnsChanged(QString projectId) const override {
        auto call = record(QStringLiteral("announceCustomColumnsChanged"), {projectId});
        Answer answer{call};
        co_await answer;
    }

    QCoro::Task<> setEstimate(QString taskId, std::chrono::seconds duration,
                              std::optional<QString> parentTaskId) const override {
        // Recorded in whole seconds: an hour and a half reads "5400".
        auto call = record(QStringLiteral("setEstimate"),
                           {taskId, QString::number(duration.count()), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setDescription(QString taskId, std::optional<QString> html,
                                 std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setDescription"), {taskId, text(html), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setBillable(QString taskId, bool billable) const override {
        auto call = record(QStringLiteral("setBillable"), {taskId, flag(billable)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<> setWeight(QString taskId, int weight, std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setWeight"), {taskId, QString::number(weight), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
    }
    QCoro::Task<bool> setProgress(QString taskId, int progress, std::optional<QString> parentTaskId) const override {
        auto call = record(QStringLiteral("setProgress"), {taskId, QString::number(progress), text(parentTaskId)});
        Answer answer{call};
        co_await answer;
        co_return progressPrompt;
    }
    QCoro::Task<QList<TaskLabel>> toggleLabel(QString taskId, QString labelId, std::optional<QString> parentTaskId,
                                              QString teamId) const override {
        auto call = record(QStringLiteral("toggleLabel"), {taskId, labelId, text(parentTaskId), teamId});
        Answer answer{call};
        co_await answer;
        // The same reply serves createLabel, so a test using both commands sets it anew in between
        // if they should differ.
        co_return labelsReply;
    }
    QCoro::Task<QList<TaskLabel>> createLabel(QString taskId, QString name, std::optional<QString> parentTaskId,
                                              QString teamId) const override {
        auto call = record(QStringLiteral("createLabel"), {taskId, name, text(parentTaskId), teamId});
        Answer answer{call};
        co_await answer;
        co_return labelsReply;
    }
    QCoro::Task<QList<TaskMember>> setSubscribed(bool subscribe, QString taskId, QString teamMemberId,
                                                 QString userId) const override {
        auto call = record(QStringLiteral("setSubscribed"),
                           {subscribe ? QStringLiteral("subscribe") : QStringLiteral("unsubscribe"), taskId,
                            teamMemberId, userId});
        Answer answer{call};
        co_await answer;
        co_return subscribersReply;
    }
    QCoro::Task<std::optional<QString>> toggleRecurring(QString taskId,
                                                        std::optional<QString> scheduleId) const override {
        auto call = record(QStringLiteral("toggleRecurring"), {taskId, text(scheduleId)});
        Answer answer{call};
        co_await answer;
        co_return recurringReply;
    }

    // What the commands with a result answer with.
    bool progressPrompt = false;
    QList<TaskLabel> labelsReply;
    QList<TaskMember> subscribersReply;
    std::optional<QString> recurringReply;

private:
    // A missing value becomes "-" while an empty text stays empty, so tests can tell null from "".
    // A real value "-" would look like null.
    static QString text(const std::optional<QString>& value) { return value.value_or(QStringLiteral("-")); }
    static QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // ISO form, as in "2024-03-05" for the fifth of March.
    static QString day(const std::optional<QDate>& value) {
        return value ? value->toString(Qt::ISODate) : QStringLiteral("-");
    }
    // QCoro tasks start at once, so a call is listed as soon as the command is invoked, before its
    // result is awaited.
    std::shared_ptr<Call> record(QString command, QStringList args) const {
        auto call = std::make_shared<Call>();
        call->command = std::move(command);
        call->args = std::move(args);
        // Looked at only here: switching the mode on later leaves calls already open waiting for
        // their answer.
        if (autoAnswer) call->done = true;
        calls.push_back(call);
        return call;
    }
};

}  // namespace tallowen::test
