/*
 * Reads a task's comments from JSON, writes them back, and answers questions about a comment's
 * text and reactions. The reactions come as a JSON map, are held as a list of key and reaction
 * entries, and become a map again in toJson. Their keys stay texts, so a kind that ReactionType
 * lacks is kept, and reactionOf translates a key only when asked. The plain text is likewise
 * worked out from the stored HTML on each call.
 */
#include "features/tasks/data/task_comment.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/json/record_json.h"
#include "core/utils/text_utils.h"

namespace tallowen {

namespace {

// reactionTypeFromWire finds only the types listed here, so a new type needs an entry here as well
// as a case in wireName.
constexpr ReactionType kReactionTypes[] = {ReactionType::like,       ReactionType::love,
                                           ReactionType::celebrate,  ReactionType::support,
                                           ReactionType::insightful, ReactionType::curious};

}  // namespace

QString wireName(ReactionType type) {
    switch (type) {
        case ReactionType::like:
            return QStringLiteral("like");
        case ReactionType::love:
            return QStringLiteral("love");
        case ReactionType::celebrate:
            return QStringLiteral("celebrate");
        case ReactionType::support:
            return QStringLiteral("support");
        case ReactionType::insightful:
            return QStringLiteral("insightful");
        case ReactionType::curious:
            return QStringLiteral("curious");
    }
    // Every declared type has returned by now; this covers a value outside the enum.
    return QStringLiteral("like");
}

std::optional<ReactionType> reactionTypeFromWire(const QString& text) {
    for (ReactionType type : kReactionTypes) {
        // Compares through wireName, so the names are written in one place and both directions
        // agree.
        if (wireName(type) == text) return type;
    }
    return std::nullopt;
}

QString fieldText(ReactionType type) {
    return wireName(type);
}

QString commentPlainText(const QString& html) {
    // Matches <br>, <BR />, and also </br>. A br with attributes counts as an ordinary tag and
    // goes with the others below.
    static const QRegularExpression lineBreak(QStringLiteral(R"(<\s*/?\s*br\s*/?\s*>)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Needs a closing tag followed by an opening one, so the first <p> and the last </p> add no
    // line break.
    static const QRegularExpression paragraphBoundary(QStringLiteral(R"(</p>\s*<p>)"),
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // The order matters. Breaks and paragraph boundaries must become newlines before the general
    // pattern removes their tags, and entities are decoded last, so that a "<" that comes from an
    // entity is not taken for the start of a tag. "<p>a</p><p>b<br>c</p>" ends as a, b and c on
    // three lines.
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(paragraphBoundary, QStringLiteral("\n"));
    text.remove(tag);
    return decodeHtmlEntities(text).trimmed();
}

CommentReaction CommentReaction::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CommentReactionFields f;
    // The count is kept as the service gave it and is not compared with the lengths of the two
    // lists.
    f.count = record_json::looseInt(json["count"]);
    f.reactedMemberIds = record_json::readTexts(json["reacted_member_ids"]);
    f.reactedMembers = record_json::readTexts(json["reacted_members"]);
    return CommentReaction(std::move(f));
}

JsonObjectWriter CommentReaction::toJson() const {
    const CommentReactionFields& f = **this;
    JsonObjectWriter json;
    json.set("count", f.count)
        .set("reacted_member_ids", f.reactedMemberIds)
        .set("reacted_members", f.reactedMembers);
    return json;
}

CommentAttachment CommentAttachment::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CommentAttachmentFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.type = json["type"].toOptionalString();
    const JsonValue size = json["size"];
    // Null or missing stays none; a number 2048 is held as "2048" and is a text from then on, also
    // in toJson.
    if (!size.isNullOrAbsent()) f.size = record_json::textFormOf(size);
    return CommentAttachment(std::move(f));
}

JsonObjectWriter CommentAttachment::toJson() const {
    const CommentAttachmentFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("type", f.type).setOptional("size", f.size);
    return json;
}

TaskComment TaskComment::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskCommentFields f;
    f.id = json["id"].toString();
    f.rawContent = json["rawContent"].toStringOr(QString());
    f.userId = json["user_id"].toOptionalString();
    f.teamMemberId = json["team_member_id"].toOptionalString();
    f.memberName = json["member_name"].toStringOr(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.isEdited = json["is_edited"].toBoolOr(false);
    f.isDeleted = json["is_deleted"].toBoolOr(false);
    // Each key once (a key written twice reads as its last value).
    for (const JsonField field : json["reactions"].fieldsOrEmpty()) {
        // Built from pointer and length, so the key need not end in a zero byte.
        const QString key = QString::fromUtf8(field.key.data(), qsizetype(field.key.size()));
        f.reactions.push_back(CommentReactionEntry({.key = key, .reaction = CommentReaction::fromJson(field.value)}));
    }
    f.attachments = record_json::readList<CommentAttachment>(json["attachments"]);
    return TaskComment(std::move(f));
}

JsonObjectWriter TaskComment::toJson() const {
    const TaskCommentFields& f = **this;
    // Filled apart from the comment's own writer and moved into it near the end; it must not be
    // used after that move.
    JsonObjectWriter reactions;
    for (const CommentReactionEntry& entry : f.reactions)
        reactions.set(entry->key.toStdString(), entry->reaction);
    JsonObjectWriter json;
    json.set("id", f.id).set("rawContent", f.rawContent).setOptional("user_id", f.userId);
    json.setOptional("team_member_id", f.teamMemberId).set("member_name", f.memberName);
    json.setOptional("avatar_url", f.avatarUrl).setOptional("created_at", f.createdAt);
    json.set("is_edited", f.isEdited).set("is_deleted", f.isDeleted);
    json.setObject("reactions", std::move(reactions)).set("attachments", f.attachments);
    return json;
}

QString TaskComment::text() const {
    return commentPlainText((*this)->rawContent);
}

std::optional<ReactionType> TaskComment::reactionOf(const std::optional<QString>& teamMemberId) const {
    if (!teamMemberId) return std::nullopt;
    for (const CommentReactionEntry& entry : (*this)->reactions) {
        // The first entry that lists the member ends the search even if its key is unknown: a
        // member listed under "wow" and later under "like" gives none, not like.
        if (entry->reaction->reactedMemberIds.contains(*teamMemberId))
            return reactionTypeFromWire(entry->key);
    }
    return std::nullopt;
}

const CommentReaction* TaskComment::reactionUnder(const QString& key) const {
    for (const CommentReactionEntry& entry : (*this)->reactions) {
        // The address points into this comment's own list, so a caller must not hold it longer
        // than the comment's data lives. The key may be one that ReactionType does not know.
        if (entry->key == key) return &entry->reaction;
    }
    return nullptr;
}

}  // namespace tallowen
