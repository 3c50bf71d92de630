/*
 * Turns a parsed link into a location and sends the router there; a link that cannot be turned
 * into one ends in a notice instead.
 */
#include "desktop/navigation/open_tallowen_link.h"

#include <QWidget>

#include "core/state/state.h"
#include "core/utils/log.h"
#include "core/utils/routes.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_notices.h"

namespace tallowen {

namespace {

QString segment(const QString& id) {
    // Checks the raw id before it is encoded; a refusal leaves as an exception, caught in
    // openTallowenLink.
    link_ids::requireSafeId(id);
    return Routes::segment(id);
}

QString locationOf(const TallowenLink& link) {
    if (const auto* task = std::get_if<TaskLink>(&link.value)) {
        return withComment(QStringLiteral("/t/") + segment(task->taskId), task->commentId);
    }
    if (const auto* comment = std::get_if<CommentLink>(&link.value)) {
        return QStringLiteral("/c/") + segment(comment->commentId);
    }
    // Whatever is left must be a ProjectLink: std::get throws for any other alternative, so a new
    // link kind needs its own branch.
    if (const auto* invite = std::get_if<InviteLink>(&link.value)) return invite->route();
    // A project link names everything it needs: its location is made without asking the service.
    return std::get<ProjectLink>(link.value).route();
}

}  // namespace

void openTallowenLink(QWidget* context, Container& container, const TallowenLink& link) {
    QString location;
    try {
        location = locationOf(link);
    } catch (...) {
        deskShowError(context, std::current_exception());
        return;
    }
    container.read(deskRouterProvider)->go(location);
}

}  // namespace tallowen
