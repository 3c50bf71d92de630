#pragma once
// The sentence a notification shows, and the location it leads to.
//
// The service sends a ready-made English sentence and, for known kinds, a message key with parameters;
// the sentence is then built from the catalogue in the user's language, with each parameter in a bold
// run ("<b>Ann</b> has assigned you to <b>Fix the login</b>"). Parameters are escaped before they are
// wrapped, so a name such as "a < b" reads as written once the runs are split (boldRuns decodes it).
#include <QString>
#include <optional>

#include "core/json/json_map.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

class AppLocalizations;

// The catalogue's sentence for `messageKey` (a leading "notifications." is ignored) with the parameters
// of `params`; the service's `message` when the key is unknown, or when the message is not empty and
// there are no parameters.
QString localizeNotification(const QString& message, const std::optional<QString>& messageKey,
                             const AppLocalizations& l10n, const std::optional<JsonMap>& params);
QString notificationMessage(const AppNotification& notification, const AppLocalizations& l10n);

// The location of a target: a document of a project ("?tab=docs&doc="), a task (with "?comment=" when a
// comment is named) or a project; none without a project, or when an id may not stand in a location.
std::optional<QString> routeFor(const NotificationTarget& target);

}  // namespace tallowen
