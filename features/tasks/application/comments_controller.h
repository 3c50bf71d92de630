#pragma once
// The comments of one task: loaded, reloaded when the service announces a change, posted with mentions
// and files, reacted to and deleted.
#include <QCoroTask>
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "core/utils/picked_file.h"
#include "features/tasks/data/comments_api.h"
#include "features/tasks/data/task_comment.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

// The largest file a comment takes: 25 MiB.
inline constexpr qint64 kMaxCommentFileBytes = 26'214'400;

class CommentsController : public AsyncNotifier<QList<TaskComment>> {
public:
    explicit CommentsController(TaskKey key) : key_(std::move(key)) {}

    // Reloads 600 ms after the last change announcement of the project, or of the task's comments ("5").
    QCoro::Task<QList<TaskComment>> build() override;

    // Posts the text with the mentions still in it and the files, then loads the list again. Nothing
    // happens for blank text without files; a file over 25 MiB fails with RequestException
    // "FILE_TOO_LARGE" before anything is sent. The list keeps its earlier state until the reload; the post
    // succeeds once the service took the comment, and a failed reload only writes a "[comments]" line.
    QCoro::Task<> post(QString text, QList<PickedFile> files, QList<CommentMention> mentions);
    // Toggles the signed-in member's reaction of that kind at once; back as it was when the service
    // refuses. Nothing happens for a user without a team-member id.
    QCoro::Task<> react(TaskComment comment, ReactionType type);
    // Marks the comment deleted (it stays in the list, without its files) at once; back when refused.
    QCoro::Task<> remove(TaskComment comment);

    const TaskKey& key() const { return key_; }

private:
    TaskKey key_;
};

// By (project id, task id); disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<CommentsController, TaskKey> commentsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(commentsProvider);

}  // namespace tallowen
