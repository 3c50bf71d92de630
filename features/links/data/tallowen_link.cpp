/*
 * Turns the text of a link into a location inside the application, in two steps. `parse` looks
 * only at the shape of the address and picks one of four kinds; it does not check ids or tokens.
 * `resolve` does that check, asks the service for the ids a task or comment link lacks, and builds
 * the location. An unsafe link can thus parse well and fail later, when it is resolved.
 */
#include "features/links/data/tallowen_link.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include "core/utils/routes.h"
#include "features/links/data/links_api.h"

namespace tallowen {

namespace {

// The value of a query parameter, decoded; none when the query does not name it.
std::optional<QString> queryParameter(const QUrlQuery& query, const QString& key) {
    // A parameter that is named but has no value, as in "?tab=", gives an empty text and not none.
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

// The non-empty path segments, each percent-decoded after the split (so an encoded "/" stays inside its
// segment, where the id check refuses it).
QStringList pathSegments(const QUrl& url) {
    QStringList out;
    // Taken in encoded form so that the split sees only real separators: "/t//4%2F2" gives "t" and
    // "4/2".
    const QString encoded = url.path(QUrl::FullyEncoded);
    for (const QString& piece : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        out.push_back(QUrl::fromPercentEncoding(piece.toUtf8()));
    }
    return out;
}

QString taskRoute(const QString& projectId, const QString& taskId) {
    // Ids named by the service are checked as strictly as those of links.
    link_ids::requireSafeId(projectId);
    link_ids::requireSafeId(taskId);
    return Routes::task(projectId, taskId);
}

// The coroutines take their link and the API by value: a caller may drop both while the request runs.
QCoro::Task<QString> resolveProject(ProjectLink link) {
    co_return link.route();
}

QCoro::Task<QString> resolveTask(TaskLink link, LinksApi api) {
    // The comment id goes only into the location's query, encoded.
    link_ids::requireSafeId(link.taskId);
    // Execution may pause here; afterwards the function reads only its own copies of the link and
    // the API.
    const QString projectId = co_await api.projectOfTask(link.taskId);
    co_return withComment(taskRoute(projectId, link.taskId), link.commentId);
}

QCoro::Task<QString> resolveComment(CommentLink link, LinksApi api) {
    link_ids::requireSafeId(link.commentId);
    const CommentTarget target = co_await api.taskOfComment(link.commentId);
    // The comment id goes along, so the task opens at that comment. Both ids from the reply are
    // checked in `taskRoute` first.
    co_return withComment(taskRoute(target.projectId, target.taskId), link.commentId);
}

QCoro::Task<QString> resolveInvite(InviteLink link) {
    co_return link.route();
}

}  // namespace

// Encoding keeps an id from adding parameters of its own: "a&b" becomes "?comment=a%26b". The "?"
// is added without looking, so `route` must not have a query yet.
QString withComment(const QString& route, const std::optional<QString>& commentId) {
    if (!commentId || commentId->isEmpty()) return route;
    return route + QStringLiteral("?comment=") + QString::fromLatin1(QUrl::toPercentEncoding(*commentId));
}

QString ProjectLink::route() const {
    link_ids::requireSafeId(projectId);
    if (taskId) return taskRoute(projectId, *taskId);
    const QString project = Routes::project(projectId);
    // Only a missing tab is left out; an empty one still yields "?tab=", unlike an empty comment
    // id in `withComment`.
    if (!tab) return project;
    return project + QStringLiteral("?tab=") + QString::fromLatin1(QUrl::toPercentEncoding(*tab));
}

// This is a plain function, not a coroutine: it copies the link into the coroutine it starts, so
// the link may go away once the call has returned.
QCoro::Task<QString> ProjectLink::resolve(const LinksApi&) const {
    return resolveProject(*this);
}

QCoro::Task<QString> TaskLink::resolve(const LinksApi& api) const {
    return resolveTask(*this, api);
}

QCoro::Task<QString> CommentLink::resolve(const LinksApi& api) const {
    return resolveComment(*this, api);
}

QString InviteLink::route() const {
    link_ids::requireSafeToken(token);
    return (isProject ? QStringLiteral("/invite/project/") : QStringLiteral("/invite/team/")) +
           QString::fromLatin1(QUrl::toPercentEncoding(token));
}

QCoro::Task<QString> TallowenLink::resolve(const LinksApi& api) const {
    if (const auto* project = std::get_if<ProjectLink>(&value)) return resolveProject(*project);
    if (const auto* task = std::get_if<TaskLink>(&value)) return resolveTask(*task, api);
    if (const auto* comment = std::get_if<CommentLink>(&value)) return resolveComment(*comment, api);
    // What is left after the three tests is an invitation. A kind added to the variant needs its
    // own branch above, or `std::get` throws for it.
    return resolveInvite(std::get<InviteLink>(value));
}

std::optional<TallowenLink> TallowenLink::parse(const QString& text) {
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();

    QStringList segments;
    if (scheme == u"tallowen") {
        const QString host = url.host().toLower();
        if (!host.isEmpty()) segments.push_back(host);
        segments += pathSegments(url);
    } else if (scheme == u"http" || scheme == u"https") {
        segments = pathSegments(url);
        if (segments.isEmpty()) return std::nullopt;
        // "/tallowen/projects/9" loses its prefix and becomes "projects", "9", as the other scheme
        // would give. "invite" stays, because it is itself the kind read below. The host is not
        // looked at.
        if (segments.first() == u"tallowen") {
            segments.removeFirst();
        } else if (segments.first() != u"invite") {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // From here on a kind and one further segment exist, which the indexing below relies on.
    if (segments.size() < 2) return std::nullopt;

    const QUrlQuery query(url);
    const QString& kind = segments[0];
    if (kind == u"invite") {
        // Invitations need a third segment for the token, as in "invite", "team", "abc".
        if (segments.size() < 3) return std::nullopt;
        if (segments[1] != u"team" && segments[1] != u"project") return std::nullopt;
        return TallowenLink{InviteLink{.isProject = segments[1] == u"project", .token = segments[2]}};
    }
    if (kind == u"t") {
        return TallowenLink{TaskLink{.taskId = segments[1],
                                     .commentId = queryParameter(query, QStringLiteral("comment"))}};
    }
    if (kind == u"c") return TallowenLink{CommentLink{.commentId = segments[1]}};
    if (kind == u"projects") {
        return TallowenLink{ProjectLink{.projectId = segments[1],
                                        .taskId = queryParameter(query, QStringLiteral("task")),
                                        .tab = queryParameter(query, QStringLiteral("tab"))}};
    }
    // An unknown kind is not a link. The comparison is exact, so a path segment "T" does not count
    // as "t".
    return std::nullopt;
}

}  // namespace tallowen
