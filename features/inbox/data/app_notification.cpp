/*
 * Converts notifications and their settings between JSON and records, and works out which project,
 * task, document or comment a notification points to. Targets come from two sources with different
 * layouts: targetOf reads a loaded record, while targetFromData reads a raw payload whose ids may
 * sit at the top level or under "params". Message parameters pass through one parser for both,
 * which accepts an object as well as a text holding one. Unusable parameters count as none and do
 * not fail the read.
 */
#include "features/inbox/data/app_notification.h"

#include "core/json/record_json.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {

// A text key: a text, or none for absent and null; any other type fails the read.
std::optional<QString> optionalText(const JsonValue& json, std::string_view key) {
    return json[key].toOptionalString();
}

// A non-empty text, else none.
std::optional<QString> nonEmptyText(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Unlike nonEmptyText, this keeps an empty text as a value.
std::optional<QString> textOf(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

}  // namespace

AppNotification AppNotification::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    AppNotificationFields f;
    // The id is read without a fallback, whereas a notification without a message gets an empty
    // one and a missing read mark means unread.
    f.id = json["id"].toString();
    f.message = json["message"].toStringOr(QString());
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.read = json["read"].toBoolOr(false);
    f.team = optionalText(json, "team");
    f.teamId = optionalText(json, "team_id");
    f.project = optionalText(json, "project");
    // The field and the key have different names here; toJson writes the same "color" key, and the
    // two must stay in step.
    f.projectColor = optionalText(json, "color");
    f.projectId = optionalText(json, "project_id");
    f.taskId = optionalText(json, "task_id");
    f.commentId = optionalText(json, "comment_id");
    f.releaseId = optionalText(json, "release_id");
    f.messageKey = optionalText(json, "message_key");
    // Goes through the tolerant parser, so parameters in an unexpected form leave the rest of the
    // notification readable.
    f.messageParams = readMessageParams(json);
    f.notificationTypeKey = optionalText(json, "notification_type_key");
    f.url = optionalText(json, "url");
    return AppNotification(std::move(f));
}

JsonObjectWriter AppNotification::toJson() const {
    const AppNotificationFields& f = **this;
    // Uses the same keys as fromJson; a field added to one has to be added to the other, or it is
    // lost when a record is written and read back.
    JsonObjectWriter json;
    json.set("id", f.id).set("message", f.message).setOptional("created_at", f.createdAt).set("read", f.read);
    json.setOptional("team", f.team).setOptional("team_id", f.teamId).setOptional("project", f.project);
    json.setOptional("color", f.projectColor).setOptional("project_id", f.projectId);
    json.setOptional("task_id", f.taskId).setOptional("comment_id", f.commentId);
    json.setOptional("release_id", f.releaseId).setOptional("message_key", f.messageKey);
    json.setOptional("message_params", f.messageParams);
    json.setOptional("notification_type_key", f.notificationTypeKey).setOptional("url", f.url);
    return json;
}

NotificationSettings NotificationSettings::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    NotificationSettingsFields f;
    // A setting absent from the answer reads as off. This differs from defaults(), which turns
    // three of the four on and serves when no settings have been loaded at all.
    f.emailNotificationsEnabled = json["email_notifications_enabled"].toBoolOr(false);
    f.popupNotificationsEnabled = json["popup_notifications_enabled"].toBoolOr(false);
    f.showUnreadItemsCount = json["show_unread_items_count"].toBoolOr(false);
    f.dailyDigestEnabled = json["daily_digest_enabled"].toBoolOr(false);
    return NotificationSettings(std::move(f));
}

JsonObjectWriter NotificationSettings::toJson() const {
    const NotificationSettingsFields& f = **this;
    JsonObjectWriter json;
    json.set("email_notifications_enabled", f.emailNotificationsEnabled);
    json.set("popup_notifications_enabled", f.popupNotificationsEnabled);
    json.set("show_unread_items_count", f.showUnreadItemsCount);
    json.set("daily_digest_enabled", f.dailyDigestEnabled);
    return json;
}

NotificationSettings NotificationSettings::defaults() {
    return NotificationSettings({.emailNotificationsEnabled = true,
                                 .popupNotificationsEnabled = true,
                                 .showUnreadItemsCount = true,
                                 .dailyDigestEnabled = false});
}

QString inboxFilterQuery(InboxFilter filter) {
    // Any filter other than `read` gives "Unread", so a new filter value would need its own case
    // here.
    return filter == InboxFilter::read ? QStringLiteral("Read") : QStringLiteral("Unread");
}

std::optional<JsonMap> parseMessageParams(const JsonValue& raw) {
    // The parameters may arrive as JSON wrapped in a text: the text {"task":"Fix"} and the plain
    // object of that form give the same map. A text such as [1] parses but is no object, so it
    // gives none.
    if (raw.isString()) {
        const std::string_view text = raw.toStringView();
        try {
            const JsonDocument decoded = JsonDocument::parse(text);
            const JsonValue root = decoded.root();
            if (!root.isObject()) return std::nullopt;
            return record_json::readJsonMap(root);
        } catch (const JsonError&) {
            return std::nullopt;  // text that is not JSON: no parameters
        }
    }
    if (!raw.isObject()) return std::nullopt;
    return record_json::readJsonMap(raw);
}

std::optional<JsonMap> readMessageParams(const JsonValue& notification) {
    return parseMessageParams(notification["message_params"]);
}

NotificationTarget targetOf(const AppNotification& notification) {
    NotificationTarget target;
    target.teamId = notification->teamId;
    target.projectId = notification->projectId;
    target.taskId = notification->taskId;
    target.commentId = notification->commentId;
    // The document id is taken only for this one kind of notification, and only from its
    // parameters. An absent type key compares unequal, so such a notification gets no document.
    if (notification->notificationTypeKey == QStringLiteral("PROJECT_DOCUMENT_MENTION") &&
        notification->messageParams) {
        const QVariant doc = notification->messageParams->value(QStringLiteral("documentId"));
        // Only a text is accepted; a missing "documentId" gives an invalid variant, whose type is
        // not a text, and leaves the target without a document.
        if (doc.typeId() == QMetaType::QString) target.docId = doc.toString();
    }
    return target;
}

NotificationTarget targetFromData(const JsonValue& data) {
    NotificationTarget target;
    if (!data.isObject()) return target;
    const JsonValue params = data["params"];
    // Looks a key up under "params" and gives none when "params" is missing or is not an object,
    // so the fallbacks below need no check of their own.
    const auto param = [&](std::string_view key) -> std::optional<QString> {
        if (!params.isObject()) return std::nullopt;
        return textOf(params[key]);
    };
    target.teamId = nonEmptyText(data["team_id"]);
    target.projectId = nonEmptyText(data["project_id"]);
    target.taskId = nonEmptyText(data["task_id"]);
    // The top-level id wins, and an empty one counts as missing: with "task_id" empty and "task"
    // set to "t7" under "params", the target's task is "t7". The comment id below follows the same
    // order.
    if (!target.taskId) target.taskId = param("task");
    // A document id is looked for only under "params", and here without regard to the kind of
    // notification, unlike in targetOf.
    target.docId = param("doc");
    target.commentId = nonEmptyText(data["comment_id"]);
    if (!target.commentId) target.commentId = param("comment");
    return target;
}

}  // namespace tallowen
