/*
 * Fetches the backlinks of a task from the server and turns the JSON reply into TaskBacklink
 * values. The provider sends the request by task id and passes each item to readTaskBacklink,
 * which returns none for an item it cannot use, so the others are still listed. A failed request
 * is logged and gives an empty list.
 */
#include "features/docs/application/task_backlinks.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

std::optional<TaskBacklink> readTaskBacklink(const JsonValue& item) {
    if (!item.isObject()) return std::nullopt;
    const JsonValue id = item["id"];
    const JsonValue project = item["project_id"];
    // Id and project are required, but the title is not: an item without one is kept with an empty
    // title.
    if (id.isNullOrAbsent() || project.isNullOrAbsent()) return std::nullopt;
    TaskBacklink link{record_json::textFormOf(id), record_json::textFormOf(project), QString()};
    const JsonValue title = item["title"];
    if (!title.isNullOrAbsent()) link.title = record_json::textFormOf(title);
    if (link.id.isEmpty() || link.projectId.isEmpty()) return std::nullopt;
    return link;
}

const FutureProviderFamily<QList<TaskBacklink>, QString> taskBacklinksProvider(
    [](Ref ref, QString taskId) -> QCoro::Task<QList<TaskBacklink>> {
        const std::shared_ptr<HttpClient> client = ref.watch(dioProvider);
        QList<TaskBacklink> links;
        try {
            const HttpResponse reply = co_await apiCall(
                client, "GET", QStringLiteral("/api/v1/project-documents/task-backlinks/") + encodePathSegment(taskId));
            const JsonValue body = ApiEnvelope::body(reply);
            // A body that is not an array leaves the list empty and logs nothing.
            if (body.isArray()) {
                for (const JsonValue& item : body.items())
                    if (std::optional<TaskBacklink> link = readTaskBacklink(item)) links.append(*link);
            }
        } catch (const CancelledException&) {
            // Passed on, so that a cancelled request is neither logged as a failure nor taken for
            // an empty result.
            throw;
        } catch (...) {
            logLine("docs", QStringLiteral("task backlinks: %1").arg(describeError(std::current_exception())));
            co_return QList<TaskBacklink>();
        }
        co_return links;
    },
    ProviderOptions{.name = "taskBacklinksProvider"});

}  // namespace tallowen
