#pragma once
// The comments of a task: the comment, its reactions and its attached files.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// The kinds of reaction, in the service's order; on the wire each is its own name.
enum class ReactionType { like, love, celebrate, support, insightful, curious };

// "like", "love", ...
QString wireName(ReactionType type);
// The type whose name is exactly `text`; none for anything else.
std::optional<ReactionType> reactionTypeFromWire(const QString& text);
QString fieldText(ReactionType type);

// The plain text of comment HTML: line-break tags and paragraph boundaries become line breaks, other tags
// go, the service's entities are decoded, and the ends are trimmed.
QString commentPlainText(const QString& html);

struct CommentReactionFields {
    int count = 0;
    QList<QString> reactedMemberIds;  // team-member ids
    QList<QString> reactedMembers;    // their names, position for position

    bool operator==(const CommentReactionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("count", count), visit("reactedMemberIds", reactedMemberIds),
            visit("reactedMembers", reactedMembers);
    }
};

// The reactions of one kind on one comment. A value of a comment's "reactions" map.
class CommentReaction : public Record<CommentReaction, CommentReactionFields> {
public:
    static constexpr const char* kTypeName = "CommentReaction";
    using Record::Record;

    // "count" is a lenient integer; the lists are lists of texts; missing or null reads as empty.
    static CommentReaction fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct CommentReactionEntryFields {
    QString key;  // the reaction's wire name as the service keyed it (not necessarily a known type)
    CommentReaction reaction;

    bool operator==(const CommentReactionEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("key", key), visit("reaction", reaction);
    }
};

// One entry of a comment's reactions map, in the reply's order.
class CommentReactionEntry : public Record<CommentReactionEntry, CommentReactionEntryFields> {
public:
    static constexpr const char* kTypeName = "CommentReactionEntry";
    using Record::Record;
};

struct CommentAttachmentFields {
    QString id;
    QString name;
    std::optional<QString> type;  // MIME type
    std::optional<QString> size;  // as the service wrote it: 2048 reads as "2048"

    bool operator==(const CommentAttachmentFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("type", type), visit("size", size);
    }
};

// A file attached to a comment. Given by the comments' "attachments".
class CommentAttachment : public Record<CommentAttachment, CommentAttachmentFields> {
public:
    static constexpr const char* kTypeName = "CommentAttachment";
    using Record::Record;

    // "id" is a required text; "size" may be any JSON value and is kept as its text form.
    static CommentAttachment fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskCommentFields {
    QString id;
    QString rawContent;  // HTML
    std::optional<QString> userId;
    std::optional<QString> teamMemberId;  // the author's
    QString memberName;
    std::optional<QString> avatarUrl;
    std::optional<QDateTime> createdAt;
    bool isEdited = false;
    bool isDeleted = false;
    QList<CommentReactionEntry> reactions;  // a map from wire name to reaction, in the reply's order
    QList<CommentAttachment> attachments;

    bool operator==(const TaskCommentFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("rawContent", rawContent), visit("userId", userId);
        visit("teamMemberId", teamMemberId), visit("memberName", memberName), visit("avatarUrl", avatarUrl);
        visit("createdAt", createdAt), visit("isEdited", isEdited), visit("isDeleted", isDeleted);
        visit("reactions", reactions), visit("attachments", attachments);
    }
};

// One comment of a task. Given by GET /api/v1/task-comments/{taskId} and POST /api/v1/task-comments.
class TaskComment : public Record<TaskComment, TaskCommentFields> {
public:
    static constexpr const char* kTypeName = "TaskComment";
    using Record::Record;

    // "id" is required; "rawContent" (camel case) and "member_name" read missing or null as empty;
    // "created_at" must be ISO-8601 text or null; "reactions" must be a map (or missing, or null).
    static TaskComment fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    // The plain text of the comment's HTML.
    QString text() const;
    // The kind of reaction the member gave: the first entry, in map order, that lists the member decides;
    // none without a member id, without such an entry, or when its key names no known kind.
    std::optional<ReactionType> reactionOf(const std::optional<QString>& teamMemberId) const;
    // The reaction under a wire name, if any.
    const CommentReaction* reactionUnder(const QString& key) const;
};

}  // namespace tallowen
