/*
 * Turns a location into a DeskRouteMatch: the query is cut off, then the path is tried against the
 * outside routes and after them the shell routes, one segment at a time. The match points at a
 * route inside the table it was given, so that table must outlive the match and keep its route
 * lists unchanged. The match also supplies the page key by which a screen is kept or replaced.
 */
#include "desktop/navigation/desk_route.h"

#include <QStringList>
#include <QUrl>

namespace tallowen {

const Provider<DeskRouteTable> deskRouteTableProvider([](Ref) { return DeskRouteTable{}; },
                                                      ProviderOptions{false, "deskRouteTableProvider"});

namespace {

// "/a/b" splits into "", "a", "b" and loses the empty first piece; "/" ends with no segments. A
// trailing slash keeps an empty last segment, so "/a/" has two and does not match "/a".
QStringList segmentsOf(const QString& path) {
    QStringList segments = path.split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    if (segments.size() == 1 && segments.first().isEmpty()) segments.clear();
    return segments;
}

QString joined(const QString& parent, const QString& child) {
    if (parent.isEmpty()) return child;
    if (child.isEmpty()) return parent;
    return parent.endsWith(QLatin1Char('/')) ? parent + child : parent + QLatin1Char('/') + child;
}

// Depth first: a parent before its nested routes, so the parent's own path is its own match.
const DeskRoute* findIn(const std::vector<DeskRoute>& routes, const QString& parent, const QString& path,
                        QHash<QString, QString>& params) {
    for (const DeskRoute& route : routes) {
        const QString pattern = joined(parent, route.pattern);
        // The parameters are written only on a match, so a failed candidate leaves nothing behind
        // in them.
        if (auto found = deskMatchPattern(pattern, path)) {
            params = *found;
            return &route;
        }
        if (const DeskRoute* nested = findIn(route.routes, pattern, path, params)) return nested;
    }
    return nullptr;
}

}  // namespace

std::optional<QHash<QString, QString>> deskMatchPattern(const QString& pattern, const QString& path) {
    const QStringList want = segmentsOf(pattern);
    const QStringList have = segmentsOf(path);
    if (want.size() != have.size()) return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            if (have[i].isEmpty()) return std::nullopt;
            // Decoding comes after the split, so an encoded slash ("%2F") stays inside its
            // parameter instead of making another segment.
            params.insert(want[i].mid(1), QUrl::fromPercentEncoding(have[i].toUtf8()));
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return params;
}

std::optional<QString> DeskRouteMatch::queryParam(const QString& name) const {
    if (!query.hasQueryItem(name)) return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QString DeskRouteMatch::pageKey() const {
    if (!route) return QStringLiteral("none:") + path;
    if (route->keyedByLocation) return QStringLiteral("location:") + location;
    if (route->kind == DeskPageKind::pageWithoutKey) {
        // The route's address is the key: "/client-portal/projects/1" and
        // "/client-portal/projects/2" share one, while another pattern with the same builder has
        // its own.
        return QStringLiteral("route:") + QString::number(quintptr(route), 16);
    }
    return QStringLiteral("path:") + path;
}

DeskRouteMatch deskMatchRoute(const DeskRouteTable& table, const QString& location) {
    DeskRouteMatch match;
    match.location = location;
    const qsizetype mark = location.indexOf(QLatin1Char('?'));
    match.path = mark < 0 ? location : location.left(mark);
    if (match.path.isEmpty()) match.path = QStringLiteral("/");
    if (mark >= 0) match.query = QUrlQuery(location.mid(mark + 1));
    if ((match.route = findIn(table.outside, {}, match.path, match.params))) return match;
    match.inShell = true;
    match.route = findIn(table.shell, {}, match.path, match.params);
    return match;
}

}  // namespace tallowen
