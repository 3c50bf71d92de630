/*
 * Converts the service's JSON into the records of an updates thread and back, and turns stored
 * content into display text. A reader checks for a map, fills a plain fields struct and moves it
 * into the record; nested records and lists go through readers of the same form. The writers use
 * the readers' keys, so a new field has to be added to both. Display text is built in a fixed
 * order, mentions, then tags, then entities, and the result depends on that order.
 */
#include "features/project_updates/data/project_update.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/json/record_json.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

std::optional<QDateTime> instant(const JsonValue& value) {
    return LooseDate::read(value);
}

// A nested record: a map, or null / absent for none.
template <class R>
std::optional<R> optionalRecord(const JsonValue& value) {
    // Only null and absent mean "no record"; any other value goes to the strict reader, so a wrong
    // shape is not taken for a missing one.
    if (value.isNullOrAbsent()) return std::nullopt;
    return R::fromJson(value);
}

}  // namespace

UpdateReplyPreview UpdateReplyPreview::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateReplyPreviewFields f;
    f.id = json["id"].toOptionalString();
    f.authorName = json["author_name"].toStringOr(QString());
    f.contentSnippet = json["content_snippet"].toStringOr(QString());
    f.isDeleted = json["is_deleted"].toBoolOr(false);
    return UpdateReplyPreview(std::move(f));
}

JsonObjectWriter UpdateReplyPreview::toJson() const {
    const UpdateReplyPreviewFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("id", f.id).set("author_name", f.authorName).set("content_snippet", f.contentSnippet);
    json.set("is_deleted", f.isDeleted);
    return json;
}

UpdateFile UpdateFile::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateFileFields f;
    f.id = json["id"].toOptionalString();
    f.name = json["name"].toStringOr(QString());
    f.url = json["url"].toStringOr(QString());
    f.type = json["type"].toOptionalString();
    f.size = record_json::looseInt(json["size"]);
    return UpdateFile(std::move(f));
}

JsonObjectWriter UpdateFile::toJson() const {
    const UpdateFileFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("id", f.id).set("name", f.name).set("url", f.url).setOptional("type", f.type);
    json.set("size", f.size);
    return json;
}

// A file without a type is not an image. The comparison is case-sensitive: "image/png" passes,
// "IMAGE/PNG" does not.
bool UpdateFile::isImage() const {
    return (*this)->type.value_or(QString()).startsWith(QLatin1String("image/"));
}

UpdateReactionUser UpdateReactionUser::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateReactionUserFields f;
    f.userId = json["user_id"].toOptionalString();
    f.userName = json["user_name"].toStringOr(QString());
    return UpdateReactionUser(std::move(f));
}

JsonObjectWriter UpdateReactionUser::toJson() const {
    JsonObjectWriter json;
    json.setOptional("user_id", (*this)->userId).set("user_name", (*this)->userName);
    return json;
}

UpdateReaction UpdateReaction::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateReactionFields f;
    // Read without a default, unlike the user names, because a reaction without its emoji has no
    // meaning.
    f.emoji = json["emoji"].toString();
    // The count is taken as sent and not derived from the users, so the two can differ.
    f.count = record_json::looseInt(json["count"]);
    f.users = record_json::readList<UpdateReactionUser>(json["users"]);
    return UpdateReaction(std::move(f));
}

JsonObjectWriter UpdateReaction::toJson() const {
    JsonObjectWriter json;
    json.set("emoji", (*this)->emoji).set("count", (*this)->count).set("users", (*this)->users);
    return json;
}

// Scans the users one by one. A user without an id matches nobody, since an empty optional never
// equals a string.
bool UpdateReaction::isBy(const QString& userId) const {
    const QList<UpdateReactionUser>& users = (*this)->users;
    return std::any_of(users.cbegin(), users.cend(), [&](const UpdateReactionUser& u) { return u->userId == userId; });
}

UpdateMention UpdateMention::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateMentionFields f;
    f.userName = json["user_name"].toStringOr(QString());
    f.userEmail = json["user_email"].toOptionalString();
    return UpdateMention(std::move(f));
}

JsonObjectWriter UpdateMention::toJson() const {
    JsonObjectWriter json;
    json.set("user_name", (*this)->userName).setOptional("user_email", (*this)->userEmail);
    return json;
}

UpdateEdit UpdateEdit::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    UpdateEditFields f;
    f.previousContent = json["previous_content"].toStringOr(QString());
    f.newContent = json["new_content"].toStringOr(QString());
    f.editedByName = json["edited_by_name"].toOptionalString();
    f.editedAt = instant(json["edited_at"]);
    return UpdateEdit(std::move(f));
}

JsonObjectWriter UpdateEdit::toJson() const {
    const UpdateEditFields& f = **this;
    JsonObjectWriter json;
    json.set("previous_content", f.previousContent).set("new_content", f.newContent);
    json.setOptional("edited_by_name", f.editedByName).setOptional("edited_at", LooseDate::write(f.editedAt));
    return json;
}

ProjectUpdate ProjectUpdate::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectUpdateFields f;
    // The one field here read without a default: pinning, editing, removing and reacting all
    // address an update by this id.
    f.id = json["id"].toString();
    f.content = json["content"].toStringOr(QString());
    f.userId = json["user_id"].toOptionalString();
    f.createdBy = json["created_by"].toStringOr(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.createdAt = instant(json["created_at"]);
    f.edited = json["edited"].toBoolOr(false);
    f.editCount = record_json::looseInt(json["edit_count"]);
    f.lastEditedAt = instant(json["last_edited_at"]);
    f.lastEditedByName = json["last_edited_by_name"].toOptionalString();
    // The order must stay as received, because "{i}" in the content is an index into this list;
    // sorting or dropping entries would put the wrong names into the text.
    f.mentions = record_json::readList<UpdateMention>(json["mentions"]);
    f.reactions = record_json::readList<UpdateReaction>(json["reactions"]);
    f.isDeleted = json["is_deleted"].toBoolOr(false);
    // The id and the preview are read independently, so an update can name the one it replies to
    // and still have no preview to show.
    f.replyToId = json["reply_to_id"].toOptionalString();
    f.replyTo = optionalRecord<UpdateReplyPreview>(json["reply_to"]);
    f.pinnedAt = instant(json["pinned_at"]);
    f.pinnedByName = json["pinned_by_name"].toOptionalString();
    f.attachments = record_json::readList<UpdateFile>(json["attachments"]);
    return ProjectUpdate(std::move(f));
}

JsonObjectWriter ProjectUpdate::toJson() const {
    const ProjectUpdateFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("content", f.content).setOptional("user_id", f.userId).set("created_by", f.createdBy);
    json.setOptional("avatar_url", f.avatarUrl).setOptional("created_at", LooseDate::write(f.createdAt));
    json.set("edited", f.edited).set("edit_count", f.editCount);
    json.setOptional("last_edited_at", LooseDate::write(f.lastEditedAt)).setOptional("last_edited_by_name", f.lastEditedByName);
    json.set("mentions", f.mentions).set("reactions", f.reactions).set("is_deleted", f.isDeleted);
    json.setOptional("reply_to_id", f.replyToId).setOptional("reply_to", f.replyTo);
    json.setOptional("pinned_at", LooseDate::write(f.pinnedAt)).setOptional("pinned_by_name", f.pinnedByName);
    json.set("attachments", f.attachments);
    return json;
}

// Worked out again on each call. The content itself keeps its placeholders, which an edit has to
// send back, so this result is for showing and not for storing.
QString ProjectUpdate::text() const {
    return updateText((*this)->content, (*this)->mentions);
}

InboxConversation InboxConversation::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    InboxConversationFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.colorCode = json["color_code"].toOptionalString();
    // This and the other values about the last comment are optional one by one, so a conversation
    // that has no comment yet can still be read.
    f.lastCommentId = json["last_comment_id"].toOptionalString();
    f.lastAt = instant(json["last_at"]);
    f.authorName = json["author_name"].toOptionalString();
    f.lastPreview = json["last_preview"].toOptionalString();
    f.unreadCount = record_json::looseInt(json["unread_count"]);
    return InboxConversation(std::move(f));
}

JsonObjectWriter InboxConversation::toJson() const {
    const InboxConversationFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode);
    json.setOptional("last_comment_id", f.lastCommentId).setOptional("last_at", LooseDate::write(f.lastAt));
    json.setOptional("author_name", f.authorName).setOptional("last_preview", f.lastPreview);
    json.set("unread_count", f.unreadCount);
    return json;
}

// Works in three passes: placeholders, then tags, then entities. With one mention named Ana, "Hi
// {0}<br>1 &lt; 2" first becomes "Hi @Ana<br>1 &lt; 2", then has its tag turned into a line break,
// and ends as "Hi @Ana", a line break and "1 < 2".
QString updateText(const QString& content, const QList<UpdateMention>& mentions) {
    // The patterns are static so that they are compiled once and not for each update shown.
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\d+)\})"));
    static const QRegularExpression lineBreak(QStringLiteral(R"(<br\s*/?>)"), QRegularExpression::CaseInsensitiveOption);
    // Needs a closing ">", so a lone "<" as in "1 < 2" stays in the text.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Matches these spellings in lower case only; other entities, such as "&nbsp;", stay as they
    // are.
    static const QRegularExpression entity(QStringLiteral("&(amp|lt|gt|quot|#39);"));

    // One pass each, so that a name holding "{1}" or text holding "&amp;lt;" is not read twice.
    QString text;
    text.reserve(content.size());
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        // A number too large for 64 bits gives 0 with ok false. Without the check on ok, such a
        // placeholder would show the first mention's name.
        const qsizetype index = m.captured(1).toLongLong(&ok);
        text += QStringView(content).mid(from, m.capturedStart() - from);
        if (ok && index >= 0 && index < mentions.size()) text += u'@' + mentions.at(index)->userName;
        else text += m.captured(0);
        // Marks how far the content has been copied; the next round, or the line after the loop,
        // continues from here.
        from = m.capturedEnd();
    }
    text += QStringView(content).mid(from);

    // Has to come before the tags are removed, since the tag pattern matches "<br>" too and the
    // line break would be lost.
    text.replace(lineBreak, QStringLiteral("\n"));
    // Has to come before the entities are decoded: "&lt;b&gt;" is text that should show as "<b>",
    // and decoding first would let this pass delete it.
    text.remove(tag);

    QString out;
    // Decoding only shortens the text, so this capacity is enough for the whole result.
    out.reserve(text.size());
    from = 0;
    // Writes into a second string because the match positions refer to the text as it was;
    // replacing in place would shift them.
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QStringView name = m.capturedView(1);
        // The capture leaves out "&" and ";". The pattern admits five names, so the last branch is
        // reached only by "#39", the apostrophe.
        if (name == u"amp") out += u'&';
        else if (name == u"lt") out += u'<';
        else if (name == u"gt") out += u'>';
        else if (name == u"quot") out += u'"';
        else out += u'\'';
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace tallowen
