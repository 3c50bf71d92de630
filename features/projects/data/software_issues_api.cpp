#include "features/projects/data/software_issues_api.h"

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<SoftwareIssuesApi>> softwareIssuesApiProvider(
    [](Ref ref) { return std::make_shared<SoftwareIssuesApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "softwareIssuesApiProvider"});

QCoro::Task<> SoftwareIssuesApi::setType(QString projectId, QString taskId, QString issueType) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("issue_type", issueType);
    return apiWrite(client_, "PUT",
                    QStringLiteral("/api/v1/software-issues/") + encodePathSegment(taskId) + QStringLiteral("/type"),
                    HttpQuery(), body.toBytes());
}

}  // namespace tallowen
