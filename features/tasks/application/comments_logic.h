#pragma once
// The pure functions behind the comment composer and the comment bubbles: the mention being typed, the
// mentions still present in the text, and toggling a reaction. (The plain text of comment HTML is
// `commentPlainText`, beside the records.)
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/text_utils.h"
#include "features/tasks/data/comments_api.h"
#include "features/tasks/data/task_comment.h"

namespace tallowen {

// The mention being typed at a caret is mentionQueryAt (core/utils/text_utils.h).

// The picked mentions whose "@" and name still occur in the text, in the picked order, each team member once.
QList<CommentMention> activeMentions(const QString& text, const QList<CommentMention>& picked);

// The comment with the member's reaction toggled: the member leaves every reaction it was listed under
// (reactions left without anybody go); reacting with another kind than before adds the member to that
// kind (a new kind comes last); reacting again with the same kind only removes it. Counts are recomputed.
TaskComment applyReaction(const TaskComment& comment, const QString& teamMemberId, const QString& memberName,
                          ReactionType type);

}  // namespace tallowen
