#pragma once
// The member's notifications as records: one notification of the lists, the notification settings, where a
// notification leads, and one notification that arrived over the realtime socket.
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/json_map.h"
#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct AppNotificationFields {
    QString id;
    QString message;  // the service's ready-made sentence; may hold <b> runs
    std::optional<QDateTime> createdAt;
    bool read = false;
    std::optional<QString> team;  // the team's name
    std::optional<QString> teamId;
    std::optional<QString> project;       // the project's name
    std::optional<QString> projectColor;  // a hex colour, JSON "color"
    std::optional<QString> projectId;
    std::optional<QString> taskId;
    std::optional<QString> commentId;
    std::optional<QString> releaseId;
    std::optional<QString> messageKey;
    std::optional<JsonMap> messageParams;
    std::optional<QString> notificationTypeKey;  // "PROJECT_DOCUMENT_MENTION", "CLIENT_PORTAL_..."
    std::optional<QString> url;                  // kept and written back

    bool operator==(const AppNotificationFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("message", message), visit("createdAt", createdAt), visit("read", read);
        visit("team", team), visit("teamId", teamId), visit("project", project);
        visit("projectColor", projectColor), visit("projectId", projectId), visit("taskId", taskId);
        visit("commentId", commentId), visit("releaseId", releaseId), visit("messageKey", messageKey);
        visit("messageParams", messageParams), visit("notificationTypeKey", notificationTypeKey);
        visit("url", url);
    }
};

// One notification of the member. Given by GET /api/v1/notifications.
class AppNotification : public Record<AppNotification, AppNotificationFields> {
public:
    static constexpr const char* kTypeName = "AppNotification";
    using Record::Record;

    // "id" is required; every other text is a text or null (another type fails the read).
    static AppNotification fromJson(const JsonValue& json);
    // All sixteen keys, always, in the service's order.
    JsonObjectWriter toJson() const;
};

struct NotificationSettingsFields {
    bool emailNotificationsEnabled = false;
    bool popupNotificationsEnabled = false;
    bool showUnreadItemsCount = false;
    bool dailyDigestEnabled = false;

    bool operator==(const NotificationSettingsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("emailNotificationsEnabled", emailNotificationsEnabled);
        visit("popupNotificationsEnabled", popupNotificationsEnabled);
        visit("showUnreadItemsCount", showUnreadItemsCount), visit("dailyDigestEnabled", dailyDigestEnabled);
    }
};

// The member's notification settings. Given and saved at /api/v1/settings/notifications.
class NotificationSettings : public Record<NotificationSettings, NotificationSettingsFields> {
public:
    static constexpr const char* kTypeName = "NotificationSettings";
    using Record::Record;

    // Absent or null keys read as false.
    static NotificationSettings fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    // Every setting off: the value while nobody is signed in.
    static NotificationSettings allOff() { return NotificationSettings(); }
    // What applies before the settings have loaded: e-mail, pop-ups and the unread count on.
    static NotificationSettings defaults();
};

// The two lists of the inbox, in this order. On the wire "Unread" and "Read".
enum class InboxFilter { unread, read };
QString inboxFilterQuery(InboxFilter filter);

// Where a notification leads.
struct NotificationTarget {
    std::optional<QString> commentId;
    std::optional<QString> docId;
    std::optional<QString> projectId;
    std::optional<QString> taskId;
    std::optional<QString> teamId;
    bool operator==(const NotificationTarget&) const = default;
};

// One notification that arrived over the realtime socket.
struct IncomingNotification {
    QString message;  // never empty
    std::optional<QString> messageKey;
    std::optional<JsonMap> messageParams;
    NotificationTarget target;
    std::optional<QString> team;  // the team's name
    bool operator==(const IncomingNotification&) const = default;
};

// The permission to post push messages; the host asks the system itself, so only `notAsked` is used.
enum class PushPermission { notAsked, granted, denied };

// The message parameters of a raw JSON value: a text is decoded as JSON first (text that is not JSON gives
// none); a JSON object gives its map, anything else none.
std::optional<JsonMap> parseMessageParams(const JsonValue& raw);
// parseMessageParams of the value under "message_params" of a notification's object.
std::optional<JsonMap> readMessageParams(const JsonValue& notification);

// Where a listed notification leads: its own team, project, task and comment; the document only for a
// document mention ("PROJECT_DOCUMENT_MENTION" with a text "documentId" among its parameters).
NotificationTarget targetOf(const AppNotification& notification);
// Where a realtime payload or the payload of a clicked desktop notification leads ("team_id",
// "project_id", "task_id", "comment_id", and "params" with "task", "doc" and "comment").
NotificationTarget targetFromData(const JsonValue& data);

}  // namespace tallowen
