#include "features/projects/data/project_epics_api.h"

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<ProjectEpicsApi>> projectEpicsApiProvider(
    [](Ref ref) { return std::make_shared<ProjectEpicsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "projectEpicsApiProvider"});

QCoro::Task<> ProjectEpicsApi::assign(QString projectId, QString taskId, std::optional<QString> epicId) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).setOptional("epic_id", epicId);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/project-epics/assign/") + encodePathSegment(taskId),
                    HttpQuery(), body.toBytes());
}

}  // namespace tallowen
