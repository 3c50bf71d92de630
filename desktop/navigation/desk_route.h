#pragma once
// Routes: location patterns and the screens they show. A pattern segment that starts with ":" matches any
// one segment and names it as a path parameter; query parameters are read by name. Nested routes extend
// their parent's pattern ("/projects/:projectId" with "settings"). The first route that matches the whole
// path wins.
//
// A screen is built by a function of the match and the root scope:
//
//   DeskRoute{"/client-portal/quotes/:id", DeskPageKind::page,
//             [](const DeskRouteMatch& m, Container& c) { return new DeskCpQuotePage(c, m.param("id")); }}
#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <vector>

#include "core/state/providers.h"

class QWidget;

namespace tallowen {

class Container;
class DeskRouteMatch;
class DeskShellFrame;

// How a route shows its screen:
// - page: the screen's content slides into place (DeskRoutePage) and is built anew for each new path;
// - pageWithoutKey: the same, but a screen of the same route is kept when only its parameters change;
// - plain: the page transition of the theme, built anew for each new path.
enum class DeskPageKind { plain, page, pageWithoutKey };

using DeskScreenBuilder = std::function<QWidget*(const DeskRouteMatch& match, Container& container)>;

struct DeskRoute {
    QString pattern;
    DeskPageKind kind = DeskPageKind::page;
    DeskScreenBuilder build;
    // A new screen for every location, query included (the link pages).
    bool keyedByLocation = false;
    std::vector<DeskRoute> routes;  // nested routes; their patterns are relative ("tasks/:taskId")
};

// The whole table: routes shown without the window frame, and those shown inside it.
struct DeskRouteTable {
    std::vector<DeskRoute> outside;
    std::vector<DeskRoute> shell;
    // Makes the frame of the shell routes; kept while the locations stay inside it.
    std::function<DeskShellFrame*(Container& container)> frame;
    // The screen of a location that matches no route; shown inside the frame.
    DeskScreenBuilder notFound;
};

// The table the router matches against. It holds none of the application's routes until start-up puts in
// the route table (deskRouteTableOverride, desk_routes.h), so the router knows no page; a test puts in its own.
extern const Provider<DeskRouteTable> deskRouteTableProvider;
TALLOWEN_EXTERN_PROVIDER(deskRouteTableProvider);

// A location matched against the table: what a screen reads its parameters from.
class DeskRouteMatch {
public:
    QString location;  // as navigated: path and query
    QString path;      // without query
    QUrlQuery query;
    QHash<QString, QString> params;  // path parameters, percent-decoded
    const DeskRoute* route = nullptr;  // the innermost route; null when nothing matched
    bool inShell = false;

    // The path parameter of that name; empty when the pattern has none.
    QString param(const QString& name) const { return params.value(name); }
    // The query parameter of that name, decoded; none when the query lacks it.
    std::optional<QString> queryParam(const QString& name) const;
    // The identity of the page: equal keys keep the screen (a pageWithoutKey route, or the same path of any
    // other), a new key builds a new one.
    QString pageKey() const;
};

// The match of a location (path with optional query); `route` is null when no route matches (then
// `inShell` is true: such locations show inside the frame).
DeskRouteMatch deskMatchRoute(const DeskRouteTable& table, const QString& location);

// The matcher on its own: the parameters when `pattern` ("/a/:id", or a nested "b/:x" joined with its
// parent's) matches all of `path`, else none.
std::optional<QHash<QString, QString>> deskMatchPattern(const QString& pattern, const QString& path);

}  // namespace tallowen
