/*
 * Creates issues of a software project and changes their type, each as one JSON request through
 * the shared client. create() settles the dialog's values while it writes the body, so the subtask
 * rules hold whatever combination of fields the caller filled in.
 */
#include "features/projects/data/software_issues_api.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/api_call.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<SoftwareIssuesApi>> softwareIssuesApiProvider(
    [](Ref ref) { return std::make_shared<SoftwareIssuesApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "softwareIssuesApiProvider"});

QCoro::Task<std::optional<QString>> SoftwareIssuesApi::create(QString projectId, NewIssue issue) const {
    const bool subtask = issue.issueType == QLatin1String(kIssueSubtask);
    std::optional<QString> description;
    // A blank description counts as none, and "  fix  " is sent as "fix".
    if (issue.description && !issue.description->trimmed().isEmpty()) description = issue.description->trimmed();
    JsonObjectWriter body;
    body.set("project_id", projectId).set("name", issue.name.trimmed()).setOptional("description", description);
    body.set("issue_type", issue.issueType).setOptional("assignee_id", issue.assigneeId);
    body.setOptional("epic_id", issue.epicId).setOptional("story_points", issue.storyPoints);
    // The type decides which link survives: given both ids, a subtask passes on its parent and not
    // its phase, and a story its phase and not its parent.
    body.setOptional("phase_id", subtask ? std::nullopt : issue.phaseId).setOptional("status_id", issue.statusId);
    body.setOptional("parent_task_id", subtask ? issue.parentTaskId : std::nullopt);
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/software-issues"), HttpQuery(), body.toBytes());
    const JsonValue key = ApiEnvelope::bodyMap(reply)["task_key"];
    // The service has already accepted the issue here, so a missing key is reported as none and
    // not as a failed creation.
    if (key.isNullOrAbsent()) co_return std::nullopt;
    QString text = record_json::textFormOf(key);
    if (text.isEmpty()) co_return std::nullopt;
    co_return text;
}

QCoro::Task<> SoftwareIssuesApi::setType(QString projectId, QString taskId, QString issueType) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("issue_type", issueType);
    return apiWrite(client_, "PUT",
                    QStringLiteral("/api/v1/software-issues/") + encodePathSegment(taskId) + QStringLiteral("/type"),
                    HttpQuery(), body.toBytes());
}

}  // namespace tallowen
