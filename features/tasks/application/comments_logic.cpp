/*
 * Filters picked mentions against the text being posted and rebuilds a comment's reactions around
 * one member's choice. Both functions build new lists and leave their arguments alone, so the
 * controller can apply a reaction to the shown list while holding the earlier state for a refusal.
 */
#include "features/tasks/application/comments_logic.h"

#include <QSet>
#include <algorithm>

namespace tallowen {

QList<CommentMention> activeMentions(const QString& text, const QList<CommentMention>& picked) {
    QList<CommentMention> kept;
    QSet<QString> members;
    for (const CommentMention& mention : picked) {
        if (members.contains(mention.teamMemberId)) continue;
        if (!text.contains(u'@' + mention.name)) continue;
        // Recorded only when an entry is kept, so a pick whose name has left the text does not
        // block a later pick of the same member under a name that is still there.
        members.insert(mention.teamMemberId);
        kept.push_back(mention);
    }
    return kept;
}

TaskComment applyReaction(const TaskComment& comment, const QString& teamMemberId, const QString& memberName,
                          ReactionType type) {
    // Empty when the member had not reacted, which differs from every kind, so the comparison
    // below then adds.
    const std::optional<ReactionType> previous = comment.reactionOf(teamMemberId);
    QList<CommentReactionEntry> reactions;
    for (const CommentReactionEntry& entry : comment->reactions) {
        QList<QString> ids = entry->reaction->reactedMemberIds;
        QList<QString> names = entry->reaction->reactedMembers;
        const qsizetype at = ids.indexOf(teamMemberId);
        if (at >= 0) {
            ids.removeAt(at);
            // Names pair with ids by position; the size check covers a name list shorter than the
            // id list.
            if (names.size() > at) names.removeAt(at);
        }
        if (ids.isEmpty()) continue;
        const int count = int(ids.size());
        reactions.push_back(CommentReactionEntry(
            {.key = entry->key,
             .reaction =
                 CommentReaction({.count = count, .reactedMemberIds = ids, .reactedMembers = names})}));
    }
    if (previous != type) {
        const QString key = wireName(type);
        auto it = std::find_if(reactions.begin(), reactions.end(),
                               [&](const CommentReactionEntry& entry) { return entry->key == key; });
        // The loop above already took the member out, so with two others left under this kind the
        // count goes from 2 to 3.
        const CommentReaction base = it != reactions.end() ? (*it)->reaction : CommentReaction();
        const CommentReaction added = base.copyWith([&](CommentReactionFields& f) {
            f.reactedMemberIds.push_back(teamMemberId);
            f.reactedMembers.push_back(memberName);
            f.count += 1;
        });
        const CommentReactionEntry entry({.key = key, .reaction = added});
        if (it != reactions.end()) {
            *it = entry;
        } else {
            reactions.push_back(entry);
        }
    }
    return comment.copyWith([&](TaskCommentFields& f) { f.reactions = reactions; });
}

}  // namespace tallowen
