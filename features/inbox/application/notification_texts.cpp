/*
 * Builds the display text of a notification and the in-app location it opens. localizeNotification
 * strips the key's prefix, looks the key up in a fixed table and calls the catalogue method stored
 * there; each table entry is a function that picks its named parameters from the map and passes
 * them through bold. Whenever the key or the parameters do not suffice, the service's own message
 * is returned unchanged. routeFor is independent of the texts and works on the ids of a target
 * alone.
 */
#include "features/inbox/application/notification_texts.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <functional>
#include <utility>

#include "core/utils/routes.h"
#include "features/links/data/tallowen_link.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The text form of a parameter: texts as they are, numbers in decimal, lists and maps as compact JSON.
QString textForm(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // Writes the fewest digits that read back as the same double: 2.5 becomes "2.5" and 3.0
        // becomes "3".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    default:
        return value.toString();
    }
}

// A parameter as it goes into the sentence: empty when missing, null or empty, else escaped and bold.
QString bold(const JsonMap& params, const char* name) {
    const QVariant value = params.value(QString::fromLatin1(name));
    // The sentence is still built when a parameter is absent, with an empty text in that place.
    // Zero and false are values, not absences, and appear as "0" and "false".
    if (!value.isValid() || value.isNull()) return QString();
    const QString text = textForm(value);
    if (text.isEmpty()) return QString();
    return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>");
}

using L = AppLocalizations;
using Build = std::function<QString(const L&, const JsonMap&)>;

// The three overloads are chosen by how many texts the catalogue method takes. The names must be
// given in the order of that method's parameters, since nothing else ties them together. The
// returned function keeps the bare name pointers, so the names have to be string literals or live
// as long as the table.
Build sentence(QString (L::*method)(const QString&, const QString&) const, const char* a, const char* b) {
    return [=](const L& l10n, const JsonMap& p) { return (l10n.*method)(bold(p, a), bold(p, b)); };
}
Build sentence(QString (L::*method)(const QString&) const, const char* a) {
    return [=](const L& l10n, const JsonMap& p) { return (l10n.*method)(bold(p, a)); };
}
Build sentence(QString (L::*method)(const QString&, const QString&, const QString&) const, const char* a,
               const char* b, const char* c) {
    return [=](const L& l10n, const JsonMap& p) { return (l10n.*method)(bold(p, a), bold(p, b), bold(p, c)); };
}

const std::pair<const char*, Build>* findKey(const QString& key) {
    // Built once, on the first call, and kept until the program ends, so the returned pointer
    // stays valid. The order of names differs between entries: "taskAdded" passes user, task,
    // project, while "addedToProject" passes project before user. A new kind needs an entry here,
    // else its notifications show the service's message.
    static const std::pair<const char*, Build> table[] = {
        {"taskAssigned", sentence(&L::notifTaskAssigned, "reporter", "task")},
        {"taskRemoved", sentence(&L::notifTaskRemoved, "reporter", "task")},
        {"taskAdded", sentence(&L::notifTaskAdded, "user", "task", "project")},
        {"taskRemovedFromProject", sentence(&L::notifTaskRemovedFromProject, "user", "task", "project")},
        {"addedToProject", sentence(&L::notifAddedToProject, "project", "user")},
        {"removedFromProject", sentence(&L::notifRemovedFromProject, "project", "user")},
        {"addedToTeam", sentence(&L::notifAddedToTeam, "team")},
        {"removedFromTeam", sentence(&L::notifRemovedFromTeam, "team", "user")},
        {"commentAdded", sentence(&L::notifCommentAdded, "user", "task")},
        {"mentionedInComment", sentence(&L::notifMentionedInComment, "user", "task")},
        {"mentionedInProjectComment", sentence(&L::notifMentionedInProjectComment, "user", "project")},
        {"mentionedInProjectDocument", sentence(&L::notifMentionedInProjectDocument, "user", "project")},
        {"phaseTaskAssigned", sentence(&L::notifPhaseTaskAssigned, "phase", "task")},
        {"orgSwapped", sentence(&L::notifOrgSwapped, "previousOrganization", "organization")},
        {"teamOwnershipChanged", sentence(&L::notifTeamOwnershipChanged, "team")},
    };
    for (const auto& entry : table) {
        if (key == QLatin1String(entry.first)) return &entry;
    }
    return nullptr;
}

}  // namespace

QString localizeNotification(const QString& message, const std::optional<QString>& messageKey,
                             const AppLocalizations& l10n, const std::optional<JsonMap>& params) {
    if (!messageKey) return message;
    QString key = *messageKey;
    const qsizetype prefix = key.indexOf(QLatin1String("notifications."));
    // sizeof counts the closing zero byte, hence the minus one: 14 characters go, and
    // "notifications.taskAdded" becomes "taskAdded".
    if (prefix >= 0) key.remove(prefix, qsizetype(sizeof("notifications.") - 1));
    const auto* entry = findKey(key);
    if (!entry) return message;
    const JsonMap values = params.value_or(JsonMap());
    // An empty map counts the same as no parameters. With an empty message there is nothing better
    // to fall back on, so the sentence is built even with its places left blank.
    if (!message.isEmpty() && values.isEmpty()) return message;
    return entry->second(l10n, values);
}

QString notificationMessage(const AppNotification& notification, const AppLocalizations& l10n) {
    return localizeNotification(notification->message, notification->messageKey, l10n,
                                notification->messageParams);
}

std::optional<QString> routeFor(const NotificationTarget& target) {
    if (!target.projectId) return std::nullopt;
    try {
        // The document is tested before the task, so a target that names both opens the document.
        // Its id goes into the query and is percent-encoded: "a b&c" becomes "a%20b%26c" and
        // cannot start another query item.
        if (target.docId) {
            return Routes::project(*target.projectId) + QStringLiteral("?tab=docs&doc=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(*target.docId));
        }
        // The comment id is used only together with a task; for a document or a bare project it is
        // ignored.
        if (target.taskId) return withComment(Routes::task(*target.projectId, *target.taskId), target.commentId);
        return Routes::project(*target.projectId);
    } catch (const InvalidPathIdError&) {
        return std::nullopt;  // an id from outside that may not stand in a location
    }
}

}  // namespace tallowen
