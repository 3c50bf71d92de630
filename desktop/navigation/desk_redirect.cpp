/*
 * Decides where a requested location really leads. deskRouteRedirect() asks the general guard
 * first; deskRedirect() then applies the window's own rules when the guard has no objection, or
 * when it names "/home". A result without location means that the request stands.
 */
#include "desktop/navigation/desk_redirect.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "core/utils/routes.h"
#include "desktop/navigation/desk_nav.h"
#include "features/links/application/pending_link.h"

namespace tallowen {

namespace {

// Matches whole paths only: "/account/delete" has no entry and is not caught by "/account".
std::optional<QString> alias(const QString& path) {
    static const std::pair<const char*, const char*> aliases[] = {
        {"/welcome", "/login"},
        {"/inbox", "/home/inbox"},
        {"/account", "/settings/profile"},
        {"/account/language", "/settings/language-and-region"},
        {"/account/password", "/settings/password"},
    };
    for (const auto& [from, to] : aliases) {
        if (path == QLatin1String(from)) return QString::fromLatin1(to);
    }
    return std::nullopt;
}

QString pathOf(const QString& location) {
    const qsizetype query = location.indexOf(QLatin1Char('?'));
    return query < 0 ? location : location.left(query);
}

}  // namespace

const DeskArea& deskFirstVisibleArea(const AuthUser& user) {
    const auto& areas = deskAreas();
    const auto it = std::find_if(areas.begin(), areas.end(), [&](const DeskArea& a) { return a.isVisibleTo(user); });
    // The projects area is open to everyone, so a guest kept out of home and planner lands there.
    return it == areas.end() ? deskProjects() : *it;
}

QString deskFirstArea(const AuthUser& user) {
    return deskFirstVisibleArea(user).firstLocationFor(user);
}

std::optional<QString> deskRedirect(const QString& path, const std::optional<AuthUser>& user) {
    if (auto replacement = alias(path)) return replacement;
    const QString setup = QStringLiteral("/setup");
    // Until setup is completed other paths lead to "/setup"; that path itself must pass, or the
    // redirect would repeat without end.
    if (user && !(*user)->setupCompleted) {
        if (path == setup) return std::nullopt;
        return setup;
    }
    if (path == setup) return user ? std::optional(deskFirstArea(*user)) : std::nullopt;
    if (!user) return std::nullopt;
    if (isPublicLocation(path) || path == u"/account/delete") return std::nullopt;

    QStringList segments = QUrl(path).path().split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    // "/" splits into two empty pieces; one is left after the first removal, and clearing it makes
    // "/" count as no segments.
    if (segments.size() == 1 && segments.first().isEmpty()) segments.clear();
    if (segments.isEmpty()) return deskFirstArea(*user);

    const auto& areas = deskAreas();
    const auto it = std::find_if(areas.begin(), areas.end(), [&](const DeskArea& a) { return a.id == segments.first(); });
    // Not an area, as with "/unauthorized": left to the router.
    if (it == areas.end()) return std::nullopt;
    const DeskArea& area = *it;
    if (!area.isVisibleTo(*user)) return deskFirstArea(*user);
    if (segments.size() == 1) return area.firstLocationFor(*user);
    const DeskPage* page = area.page(segments.mid(1).join(QLatin1Char('/')));
    if (page && !deskAccessAllows(page->access, *user)) return QStringLiteral("/unauthorized");
    return std::nullopt;
}

DeskRedirect deskRouteRedirect(const AsyncValue<std::optional<AuthUser>>& auth, bool introPending,
                               const QString& location) {
    const QString path = pathOf(location);
    const std::optional<AuthUser> user = auth.hasValue() ? auth.value() : std::nullopt;
    const std::optional<QString> guard = authRedirect(auth, introPending, path);
    DeskRedirect result;
    // The full location is held, query included, not the bare path used for matching.
    if (guard == u"/login" && !user && PendingLink::isLinkLocation(path)) result.heldLink = location;
    if (guard == u"/home") {
        // "/home" is not final: a member gets "/home/overview", a guest without admin rights
        // "/projects/all-projects".
        result.location = deskRedirect(*guard, user).value_or(*guard);
    } else if (guard) {
        result.location = guard;
    } else {
        result.location = deskRedirect(path, user);
    }
    return result;
}

}  // namespace tallowen
