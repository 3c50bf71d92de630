#pragma once
// The updates thread of a project as the service sends it: an update with its reply preview, files,
// reactions, mentions; an edit of the history; the inbox's conversation of a project; and the small values
// that requests take or give (mention candidates, stored uploads, pinned updates).
//
// Readers are strict: a text must be a string or null, a flag a boolean or null, a list an array of maps
// or null, a nested record a map. Counts are lenient (LooseInt), instants too (an unreadable one is none).
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct UpdateReplyPreviewFields {
    std::optional<QString> id;
    QString authorName;
    QString contentSnippet;
    bool isDeleted = false;

    bool operator==(const UpdateReplyPreviewFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("authorName", authorName), visit("contentSnippet", contentSnippet);
        visit("isDeleted", isDeleted);
    }
};

// The quoted update above a reply ("reply_to" of an update).
class UpdateReplyPreview : public Record<UpdateReplyPreview, UpdateReplyPreviewFields> {
public:
    static constexpr const char* kTypeName = "UpdateReplyPreview";
    using Record::Record;
    static UpdateReplyPreview fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct UpdateFileFields {
    std::optional<QString> id;
    QString name;
    QString url;
    std::optional<QString> type;  // MIME type
    int size = 0;

    bool operator==(const UpdateFileFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("url", url), visit("type", type), visit("size", size);
    }
};

// One attachment of an update.
class UpdateFile : public Record<UpdateFile, UpdateFileFields> {
public:
    static constexpr const char* kTypeName = "UpdateFile";
    using Record::Record;
    static UpdateFile fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
    // The type begins with "image/".
    bool isImage() const;
};

struct UpdateReactionUserFields {
    std::optional<QString> userId;
    QString userName;

    bool operator==(const UpdateReactionUserFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("userId", userId), visit("userName", userName);
    }
};

class UpdateReactionUser : public Record<UpdateReactionUser, UpdateReactionUserFields> {
public:
    static constexpr const char* kTypeName = "UpdateReactionUser";
    using Record::Record;
    static UpdateReactionUser fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct UpdateReactionFields {
    QString emoji;
    int count = 0;
    QList<UpdateReactionUser> users;

    bool operator==(const UpdateReactionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("emoji", emoji), visit("count", count), visit("users", users);
    }
};

// All reactions of one emoji on an update. "emoji" is required.
class UpdateReaction : public Record<UpdateReaction, UpdateReactionFields> {
public:
    static constexpr const char* kTypeName = "UpdateReaction";
    using Record::Record;
    static UpdateReaction fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
    bool isBy(const QString& userId) const;
};

struct UpdateMentionFields {
    QString userName;
    std::optional<QString> userEmail;

    bool operator==(const UpdateMentionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("userName", userName), visit("userEmail", userEmail);
    }
};

class UpdateMention : public Record<UpdateMention, UpdateMentionFields> {
public:
    static constexpr const char* kTypeName = "UpdateMention";
    using Record::Record;
    static UpdateMention fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct UpdateEditFields {
    QString previousContent;
    QString newContent;
    std::optional<QString> editedByName;
    std::optional<QDateTime> editedAt;

    bool operator==(const UpdateEditFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("previousContent", previousContent), visit("newContent", newContent);
        visit("editedByName", editedByName), visit("editedAt", editedAt);
    }
};

// One entry of an update's edit history.
class UpdateEdit : public Record<UpdateEdit, UpdateEditFields> {
public:
    static constexpr const char* kTypeName = "UpdateEdit";
    using Record::Record;
    static UpdateEdit fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ProjectUpdateFields {
    QString id;
    QString content;  // stored text: "{i}" stands for the i-th mention; may hold HTML
    std::optional<QString> userId;
    QString createdBy;
    std::optional<QString> avatarUrl;
    std::optional<QDateTime> createdAt;
    bool edited = false;
    int editCount = 0;
    std::optional<QDateTime> lastEditedAt;
    std::optional<QString> lastEditedByName;
    QList<UpdateMention> mentions;
    QList<UpdateReaction> reactions;
    bool isDeleted = false;
    std::optional<QString> replyToId;
    std::optional<UpdateReplyPreview> replyTo;
    std::optional<QDateTime> pinnedAt;  // pinned exactly when set
    std::optional<QString> pinnedByName;
    QList<UpdateFile> attachments;

    bool operator==(const ProjectUpdateFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("content", content), visit("userId", userId), visit("createdBy", createdBy);
        visit("avatarUrl", avatarUrl), visit("createdAt", createdAt), visit("edited", edited);
        visit("editCount", editCount), visit("lastEditedAt", lastEditedAt);
        visit("lastEditedByName", lastEditedByName), visit("mentions", mentions), visit("reactions", reactions);
        visit("isDeleted", isDeleted), visit("replyToId", replyToId), visit("replyTo", replyTo);
        visit("pinnedAt", pinnedAt), visit("pinnedByName", pinnedByName), visit("attachments", attachments);
    }
};

// One update of a project's thread (GET /api/v1/project-comments/project-comments/{projectId}). "id" is
// required.
class ProjectUpdate : public Record<ProjectUpdate, ProjectUpdateFields> {
public:
    static constexpr const char* kTypeName = "ProjectUpdate";
    using Record::Record;
    static ProjectUpdate fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
    // updateText of the content and mentions.
    QString text() const;
};

struct InboxConversationFields {
    QString id;  // the project's
    QString name;
    std::optional<QString> colorCode;
    std::optional<QString> lastCommentId;
    std::optional<QDateTime> lastAt;
    std::optional<QString> authorName;
    std::optional<QString> lastPreview;
    int unreadCount = 0;

    bool operator==(const InboxConversationFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode), visit("lastCommentId", lastCommentId);
        visit("lastAt", lastAt), visit("authorName", authorName), visit("lastPreview", lastPreview);
        visit("unreadCount", unreadCount);
    }
};

// The update conversation of one project (GET /api/v1/project-comments/inbox/conversations).
class InboxConversation : public Record<InboxConversation, InboxConversationFields> {
public:
    static constexpr const char* kTypeName = "InboxConversation";
    using Record::Record;
    static InboxConversation fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// A mention candidate of a project.
struct UpdatePerson {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> avatarUrl;
    friend bool operator==(const UpdatePerson&, const UpdatePerson&) = default;
};

// An attachment the service stored, not yet part of an update.
struct UpdateUpload {
    QString key;
    QString name;
    qint64 size = 0;
    std::optional<QString> type;
    QString url;
    friend bool operator==(const UpdateUpload&, const UpdateUpload&) = default;
};

// One pinned update of a project.
struct PinnedUpdate {
    QString id;
    QString author;
    QString preview;
    std::optional<QString> pinnedBy;
    std::optional<QDateTime> at;
    friend bool operator==(const PinnedUpdate&, const PinnedUpdate&) = default;
};

// The plain text an update shows: "{i}" becomes "@" and the i-th mention's name (a placeholder without a
// mention stays), line-break tags become line breaks, other tags go, and the five entities are decoded.
// Not trimmed.
QString updateText(const QString& content, const QList<UpdateMention>& mentions);

}  // namespace tallowen
