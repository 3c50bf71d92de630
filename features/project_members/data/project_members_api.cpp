#include "features/project_members/data/project_members_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kProjectMembers = QStringLiteral("/api/v1/project-members");

}  // namespace

const Provider<std::shared_ptr<ProjectMembersApi>> projectMembersApiProvider(
    [](Ref ref) { return std::make_shared<ProjectMembersApi>(ref.watch(dioProvider)); },
    ProviderOptions{true, "projectMembersApiProvider"});

QCoro::Task<ProjectMemberPage> ProjectMembersApi::page(ProjectMemberPageQuery query) const {
    const HttpQuery params = {
        {QStringLiteral("index"), QString::number(query->page)},
        {QStringLiteral("size"), QString::number(query->size)},
        {QStringLiteral("field"), query->field},
        {QStringLiteral("order"), query->isAscending ? QStringLiteral("ascend") : QStringLiteral("descend")},
        {QStringLiteral("search"), query->search.trimmed()},
    };
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/projects/members/") + encodePathSegment(query->projectId), params);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    QList<ProjectMemberRow> rows;
    for (const JsonValue& item : asJsonList(body["data"])) {
        if (std::optional<ProjectMemberRow> row = ProjectMemberRow::fromJson(item)) rows.push_back(*row);
    }
    co_return ProjectMemberPage({.rows = std::move(rows), .total = record_json::looseInt(body["total"])});
}

QCoro::Task<QList<ProjectMember>> ProjectMembersApi::list(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProjectMembers + u'/' + encodePathSegment(projectId));
    co_return readEach<ProjectMember>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> ProjectMembersApi::add(QString projectId, QString teamMemberId) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("team_member_id", teamMemberId);
    const HttpQuery query = {{QStringLiteral("current_project_id"), projectId}};
    return apiWrite(client_, "POST", kProjectMembers, query, body.toBytes());
}

QCoro::Task<> ProjectMembersApi::remove(QString projectId, QString projectMemberId) const {
    const HttpQuery query = {{QStringLiteral("current_project_id"), projectId}};
    return apiWrite(client_, "DELETE", kProjectMembers + u'/' + encodePathSegment(projectMemberId), query);
}

QCoro::Task<> ProjectMembersApi::invite(QString projectId, QString email) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("email", email.trimmed());
    return apiWrite(client_, "POST", kProjectMembers + QStringLiteral("/invite"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ProjectMembersApi::inviteGuest(QString projectId, QString email) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("email", email.trimmed()).set("role_name", "Member");
    body.set("is_admin", false).set("access_level", "GUEST");
    return apiWrite(client_, "POST", kProjectMembers + QStringLiteral("/invite"), HttpQuery(), body.toBytes());
}

}  // namespace tallowen
