#include "features/tasks/application/comments_controller.h"

#include <stdexcept>

#include "core/utils/async.h"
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
    const AsyncValue<QList<TaskComment>> before = edit.state();
    QList<CommentMention> active = activeMentions(text, mentions);
    co_await api->create(std::move(active), key.projectId, key.taskId, text, files);
    // The comment is posted once the create succeeds; reading the thread again is a refresh. Failing the
    // post over it would let the user send the same comment twice.
    std::optional<QList<TaskComment>> reloaded =
        co_await readAfterWrite("comments", api->list(key.taskId), QStringLiteral("reload after posting failed"));
    if (!reloaded) co_return;
    QList<TaskComment> comments = std::move(*reloaded);
    // Reactions and deletions made while the post ran are shown already and may not have reached the
    // service when it answered: a comment changed here meanwhile keeps its current form.
    const AsyncValue<QList<TaskComment>>& now = edit.state();
    if (now.hasValue()) {
        const QList<TaskComment> earlier = before.hasValue() ? before.value() : QList<TaskComment>();
        const auto find = [](const QList<TaskComment>& list, const QString& id) -> const TaskComment* {
            for (const TaskComment& each : list) {
                if (each->id == id) return &each;
            }
            return nullptr;
        };
        for (TaskComment& comment : comments) {
            const TaskComment* current = find(now.value(), comment->id);
            if (!current) continue;
            const TaskComment* seen = find(earlier, comment->id);
            if (!seen || !(*seen == *current)) comment = *current;
        }
    }
    edit.setData(std::move(comments));
}

namespace {

// The list with `change` applied to every comment; empty while nothing is loaded.
template <class Change>
QList<TaskComment> changedList(const AsyncValue<QList<TaskComment>>& state, const Change& change) {
    QList<TaskComment> comments = state.hasValue() ? state.value() : QList<TaskComment>();
    for (TaskComment& comment : comments) comment = change(comment);
    return comments;
}

}  // namespace

// The optimistic writes below keep their arguments in named locals: GCC destroys temporaries of a
// co_await expression's call twice.
QCoro::Task<> CommentsController::react(TaskComment comment, ReactionType type) {
    auto edit = this->edit();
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
    const AsyncValue<QList<TaskComment>> saved = edit.state();
    edit.setData(changedList(saved, [&](const TaskComment& each) {
        return each->id == commentId ? applyReaction(each, memberId, memberName, type) : each;
    }));
    try {
        co_await api->react(commentId, taskId, type);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(saved);
        throw;
    }
}

QCoro::Task<> CommentsController::remove(TaskComment comment) {
    auto edit = this->edit();
    const auto api = container().read(commentsApiProvider);
    const QString commentId = comment->id;
    const QString taskId = key_.taskId;
    const AsyncValue<QList<TaskComment>> saved = edit.state();
    edit.setData(changedList(saved, [&](const TaskComment& each) {
        if (each->id != commentId) return each;
        return each.copyWith([](TaskCommentFields& f) {
            f.isDeleted = true;
            f.attachments.clear();
        });
    }));
    try {
        co_await api->remove(commentId, taskId);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(saved);
        throw;
    }
}

}  // namespace tallowen
