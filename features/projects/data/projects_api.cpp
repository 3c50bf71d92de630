/*
 * Turns each project operation into one request to the REST service and reads the reply into typed
 * values. Methods with a result await apiCall, unwrap the body through ApiEnvelope and build
 * pages, a detail record or lookup lists from it; methods without one hand back the task of
 * apiWrite. The helpers in the unnamed namespace hold what several methods share: the path of one
 * project, the current-project parameter, the reading of a page and the check that a project was
 * found.
 */
#include "features/projects/data/projects_api.h"

#include <vector>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

const QString kProjects = QStringLiteral("/api/v1/projects");

// The id is encoded so that it stays a single segment: "a/b" gives "/api/v1/projects/a%2Fb", where
// a bare slash would address another route.
QString projectPath(const QString& id) {
    return kProjects + u'/' + encodePathSegment(id);
}

HttpQuery currentProject(const QString& id) {
    return {{QStringLiteral("current_project_id"), id}};
}

// Serves page() and list(), which therefore expect the same reply shape. The total comes from the
// service and not from the rows, so 20 items can stand beside a total of 57.
ProjectPage pageOf(const HttpResponse& reply) {
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    return ProjectPage({.items = readEach<Project>(asJsonList(body["data"])),
                        .total = record_json::looseInt(body["total"])});
}

// The reply object of GET /api/v1/projects/{id}; NotFoundException when it names no project.
JsonValue projectObjectOf(const HttpResponse& reply) {
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // Checked after the envelope is unwrapped, so a reply that was accepted but carries no project
    // ends as "not found" for detail() and raw() alike, before either reads another field.
    if (body["id"].isNullOrAbsent()) throw NotFoundException();
    return body;
}

// A toggle exposed as GET: kept out of the response cache, so that offline it fails instead of being
// answered with an old success.
RequestOptions uncached() {
    RequestOptions options;
    options.noCache = true;
    return options;
}

}  // namespace

const Provider<std::shared_ptr<ProjectsApi>> projectsApiProvider(
    [](Ref ref) { return std::make_shared<ProjectsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "projectsApiProvider"});

QCoro::Task<ProjectGroupPage> ProjectsApi::grouped(ProjectListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjects + QStringLiteral("/grouped"), query.params());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    co_return ProjectGroupPage({.groups = readEach<ProjectGroup>(asJsonList(body["data"])),
                                .totalGroups = record_json::looseInt(body["total_groups"]),
                                .totalProjects = record_json::looseInt(body["total_projects"])});
}

QCoro::Task<ProjectPage> ProjectsApi::page(ProjectListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjects, query.params());
    co_return pageOf(reply);
}

QCoro::Task<ProjectPage> ProjectsApi::list(QString search) const {
    // Fixed to the first page, since this list has no paging: a project beyond the first 20 is
    // reached by narrowing the search.
    HttpQuery query = {{QStringLiteral("index"), QStringLiteral("1")},
                       {QStringLiteral("size"), QStringLiteral("20")},
                       {QStringLiteral("field"), QStringLiteral("name")},
                       {QStringLiteral("order"), QStringLiteral("ascend")},
                       {QStringLiteral("filter"), filterCode(ProjectFilter::all)}};
    const QString trimmed = search.trimmed();
    // A blank search leaves the parameter out instead of sending it empty: "  web " sends "web",
    // and three spaces send no "search" at all.
    if (!trimmed.isEmpty()) query.push_back({QStringLiteral("search"), trimmed});
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjects, std::move(query));
    co_return pageOf(reply);
}

QCoro::Task<ProjectDetail> ProjectsApi::detail(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", projectPath(projectId));
    co_return ProjectDetail::fromJson(projectObjectOf(reply));
}

QCoro::Task<JsonMap> ProjectsApi::raw(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", projectPath(projectId));
    co_return record_json::readJsonMap(projectObjectOf(reply));
}

QCoro::Task<QString> ProjectsApi::create(QString name, QString colorCode, QString statusId, bool isSoftware) const {
    JsonObjectWriter body;
    // Only the name is trimmed; the colour code and the status id go out exactly as given.
    body.set("name", name.trimmed()).set("color_code", colorCode).set("status_id", statusId);
    body.set("project_type", isSoftware ? "software" : "general");
    const HttpResponse reply = co_await apiCall(client_, "POST", kProjects, HttpQuery(), body.toBytes());
    co_return planning_json::createdId(ApiEnvelope::bodyMap(reply)["id"]);
}

// The project id travels twice, in the path and as "current_project_id" in the query; both come
// from the same argument and so cannot disagree.
QCoro::Task<> ProjectsApi::update(QString projectId, JsonMap body) const {
    const QString path = projectPath(projectId);
    return apiWrite(client_, "PUT", path, currentProject(projectId), toJsonBytes(jsonOf(body)));
}

QCoro::Task<> ProjectsApi::deleteProject(QString projectId, bool namesCurrent) const {
    return apiWrite(client_, "DELETE", projectPath(projectId), namesCurrent ? currentProject(projectId) : HttpQuery());
}

// Sending this twice restores the first state, so a caller must not repeat it blindly after a
// failure whose outcome is unknown. It names the current project in the query, which
// toggleFavorite() does not.
QCoro::Task<> ProjectsApi::toggleArchive(QString projectId) const {
    const QString path = kProjects + QStringLiteral("/archive-all/") + encodePathSegment(projectId);
    return apiWrite(client_, "GET", path, currentProject(projectId), std::nullopt, uncached());
}

QCoro::Task<> ProjectsApi::toggleFavorite(QString projectId) const {
    const QString path = kProjects + QStringLiteral("/favorite/") + encodePathSegment(projectId);
    return apiWrite(client_, "GET", path, HttpQuery(), std::nullopt, uncached());
}

QCoro::Task<QList<ProjectLookup>> ProjectsApi::priorities() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-priorities"));
    co_return readEach<ProjectLookup>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectStatus>> ProjectsApi::statuses() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-statuses"));
    co_return readEach<ProjectStatus>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectLookup>> ProjectsApi::categories() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-categories"));
    co_return readEach<ProjectLookup>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectHealthOption>> ProjectsApi::healths() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/project-healths"));
    QList<ProjectHealthOption> out;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        // An entry that fromJson() answers with none is skipped, so the result can be shorter than
        // the reply; the others keep their order.
        if (std::optional<ProjectHealthOption> health = ProjectHealthOption::fromJson(item)) out.push_back(*health);
    }
    co_return out;
}

}  // namespace tallowen
