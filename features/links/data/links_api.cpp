/*
 * Looks up the project of a task, or the project and task of a comment, with one request each.
 * Both methods check the id, await the reply and accept it only when the ids in it are texts.
 */
#include "features/links/data/links_api.h"

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/links/data/link_ids.h"

namespace tallowen {

const Provider<std::shared_ptr<LinksApi>> linksApiProvider(
    [](Ref ref) { return std::make_shared<LinksApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "linksApiProvider"});

QCoro::Task<QString> LinksApi::projectOfTask(QString taskId) const {
    // Must stay ahead of the request. It runs inside the coroutine, so the exception reaches the
    // caller on awaiting the task.
    link_ids::requireSafeId(taskId);
    HttpQuery query;
    query.push_back({QStringLiteral("task_id"), taskId});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/tasks/info"), std::move(query));
    const JsonValue task = ApiEnvelope::bodyMap(reply)["task"];
    // The map is tested before its key is read. A project id sent as a number counts as not found
    // too, since no conversion is made.
    if (!task.isObject() || !task["project_id"].isString()) throw NotFoundException();
    co_return task["project_id"].toString();
}

QCoro::Task<CommentTarget> LinksApi::taskOfComment(QString commentId) const {
    link_ids::requireSafeId(commentId);
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/task-comments/resolve/") + encodePathSegment(commentId));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    const JsonValue projectId = body["project_id"];
    const JsonValue taskId = body["task_id"];
    // Half an answer is refused: a location needs both ids.
    if (!projectId.isString() || !taskId.isString()) throw NotFoundException();
    co_return CommentTarget{projectId.toString(), taskId.toString()};
}

}  // namespace tallowen
