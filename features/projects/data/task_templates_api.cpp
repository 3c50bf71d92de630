/*
 * Turns each task template operation into a single HTTP call. The reads await apiCall, unwrap the
 * reply through ApiEnvelope and build records from it. The writes prepare path, query and body,
 * then return the task of apiWrite directly, so a failed write reaches the caller through that
 * task.
 */
#include "features/projects/data/task_templates_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kTaskTemplates = QStringLiteral("/api/v1/task-templates");

// The id is encoded as one segment, so a slash inside it cannot turn the request into one for
// another path.
QString taskTemplatePath(const QString& id) {
    return kTaskTemplates + u'/' + encodePathSegment(id);
}

// Shared by create and update, so both send the same form: the trimmed name and the complete task
// trees, not a list of changes.
QByteArray contentBody(const QString& name, const QList<TemplateTask>& tasks) {
    JsonObjectWriter body;
    body.set("name", name.trimmed()).set("tasks", tasks);
    return body.toBytes();
}

}  // namespace

const Provider<std::shared_ptr<TaskTemplatesApi>> taskTemplatesApiProvider(
    [](Ref ref) { return std::make_shared<TaskTemplatesApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "taskTemplatesApiProvider"});

QCoro::Task<QList<TaskTemplateSummary>> TaskTemplatesApi::list() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTaskTemplates);
    QList<TaskTemplateSummary> out;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        if (std::optional<TaskTemplateSummary> entry = TaskTemplateSummary::fromJson(item)) out.push_back(*entry);
    }
    co_return out;
}

QCoro::Task<TaskTemplateContent> TaskTemplatesApi::detail(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", taskTemplatePath(id));
    co_return TaskTemplateContent::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> TaskTemplatesApi::create(QString name, QList<TemplateTask> tasks) const {
    return apiWrite(client_, "POST", kTaskTemplates, HttpQuery(), contentBody(name, tasks));
}

QCoro::Task<> TaskTemplatesApi::update(QString id, QString name, QList<TemplateTask> tasks) const {
    return apiWrite(client_, "PUT", taskTemplatePath(id), HttpQuery(), contentBody(name, tasks));
}

QCoro::Task<> TaskTemplatesApi::importInto(QString projectId, QString templateId, QList<TemplateTask> tasks) const {
    // The template id travels in the query and the project id in the path, because the body is the
    // bare task array and has no place for either.
    const HttpQuery query = {{QStringLiteral("templateId"), templateId}};
    return apiWrite(client_, "POST", kTaskTemplates + QStringLiteral("/import/") + encodePathSegment(projectId),
                    query, toJsonBytes(jsonOf(tasks)));
}

QCoro::Task<> TaskTemplatesApi::duplicate(QString id) const {
    return apiWrite(client_, "POST", taskTemplatePath(id) + QStringLiteral("/duplicate"));
}

// The scope is sent exactly as given; no check of its value happens here.
QCoro::Task<> TaskTemplatesApi::setScope(QString id, QString scope) const {
    JsonObjectWriter body;
    body.set("scope", scope);
    return apiWrite(client_, "PATCH", taskTemplatePath(id) + QStringLiteral("/scope"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> TaskTemplatesApi::deleteTemplate(QString id) const {
    return apiWrite(client_, "DELETE", taskTemplatePath(id));
}

}  // namespace tallowen
