#include "features/tasks/application/comments_controller.h"

#include <stdexcept>

#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/comments_logic.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

const AsyncNotifierProviderFamily<CommentsController, TaskKey> commentsProvider(
    ProviderOptions{.name = "commentsProvider"});

QCoro::Task<QList<TaskComment>> CommentsController::build() {
    const Ref ref = this->ref();
    const TaskKey key = key_;
    listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
    listenForTaskUpdates(ref, key.projectId, key.taskId, SocketEvent::taskCommentsUpdated,
                         [ref] { ref.invalidateSelf(); });
    const auto api = ref.watch(commentsApiProvider);
    co_return co_await api->list(key.taskId);
}

QCoro::Task<> CommentsController::post(QString text, QList<PickedFile> files, QList<CommentMention> mentions) {
    if (text.trimmed().isEmpty() && files.isEmpty()) co_return;
    for (const PickedFile& file : files) {
        if (file.length() > kMaxCommentFileBytes) throw RequestException(std::nullopt, QStringLiteral("FILE_TOO_LARGE"));
    }
    auto edit = this->edit();
    const TaskKey key = key_;
    const auto api = container().read(commentsApiProvider);
    co_await api->create(activeMentions(text, mentions), key.projectId, key.taskId, text, files);
    QList<TaskComment> comments = co_await api->list(key.taskId);
    edit.setData(std::move(comments));
}

template <class Change>
QCoro::Task<> CommentsController::optimistic(Change change, std::function<QCoro::Task<>()> write) {
    auto edit = this->edit();
    const AsyncValue<QList<TaskComment>> saved = edit.state();
    QList<TaskComment> comments = saved.hasValue() ? saved.value() : QList<TaskComment>();
    for (TaskComment& comment : comments) comment = change(comment);
    edit.setData(std::move(comments));
    try {
        co_await write();
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(saved);
        throw;
    }
}

QCoro::Task<> CommentsController::react(TaskComment comment, ReactionType type) {
    std::optional<AuthUser> user;
    try {
        user = container().read(currentUserProvider);
    } catch (const std::logic_error&) {
        co_return;  // nobody signed in
    }
    if (!(*user)->teamMemberId) co_return;
    const QString memberId = *(*user)->teamMemberId;
    const QString memberName = (*user)->name;
    const auto api = container().read(commentsApiProvider);
    const QString commentId = comment->id;
    const QString taskId = key_.taskId;
    co_await optimistic(
        [&](const TaskComment& each) {
            return each->id == commentId ? applyReaction(each, memberId, memberName, type) : each;
        },
        [api, commentId, taskId, type] { return api->react(commentId, taskId, type); });
}

QCoro::Task<> CommentsController::remove(TaskComment comment) {
    const auto api = container().read(commentsApiProvider);
    const QString commentId = comment->id;
    const QString taskId = key_.taskId;
    co_await optimistic(
        [&](const TaskComment& each) {
            if (each->id != commentId) return each;
            return each.copyWith([](TaskCommentFields& f) {
                f.isDeleted = true;
                f.attachments.clear();
            });
        },
        [api, commentId, taskId] { return api->remove(commentId, taskId); });
}

}  // namespace tallowen
