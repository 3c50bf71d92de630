/*
 * Sends the template requests through the shared HTTP client and turns the replies into records or
 * a new project's id. The path helpers choose between built-in and library templates, and
 * JsonObjectWriter collects the request bodies. Operations with a result are coroutines that await
 * the reply and then read it; those without one hand back the task of apiWrite. Both ways of
 * creating a project end in createdProjectId, so they treat a reply without an id alike.
 */
#include "features/projects/data/project_templates_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kTemplates = QStringLiteral("/api/v1/project-templates");

// Only the id goes through encodePathSegment. Suffixes such as "/scope" are added to the finished
// path, since their slash would otherwise be handled as part of the id.
QString customTemplatePath(const QString& id) {
    return kTemplates + QStringLiteral("/custom-template/") + encodePathSegment(id);
}

// The two kinds live under different path segments, so a wrong isCustom looks the id up in the
// other collection.
QString projectTemplatePath(const QString& id, bool isCustom) {
    return isCustom ? customTemplatePath(id)
                    : kTemplates + QStringLiteral("/tallowen-templates/") + encodePathSegment(id);
}

OrderedJson flagsJson(const IncludeFlags& flags) {
    // Starting from an explicit object makes an empty flag list go out as {} instead of null.
    OrderedJson object = OrderedJson::object();
    // Assigning by key means that a flag listed twice keeps its first place and takes its last
    // value.
    for (const auto& [key, on] : flags) object[key.toStdString()] = on;
    return object;
}

// The new project's id of a creation reply, in text form; a reply without one fails, since nothing could
// open the project it speaks of.
QString createdProjectId(const HttpResponse& reply) {
    const JsonValue id = ApiEnvelope::bodyMap(reply)["project_id"];
    if (id.isNullOrAbsent()) id.failExpected("the new project's id");
    // textFormOf is used instead of a strict text read, so the reply may carry the id as another
    // JSON kind, such as a number.
    return record_json::textFormOf(id);
}

}  // namespace

const Provider<std::shared_ptr<ProjectTemplatesApi>> projectTemplatesApiProvider(
    [](Ref ref) { return std::make_shared<ProjectTemplatesApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "projectTemplatesApiProvider"});

QCoro::Task<QList<ProjectTemplate>> ProjectTemplatesApi::tallowen() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTemplates + QStringLiteral("/tallowen-templates"));
    co_return readEach<ProjectTemplate>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectTemplate>> ProjectTemplatesApi::library() const {
    // The list has the plural "custom-templates" in its path, while a single library template is
    // reached under "custom-template/".
    const HttpResponse reply = co_await apiCall(client_, "GET", kTemplates + QStringLiteral("/custom-templates"));
    co_return readEach<ProjectTemplate>(ApiEnvelope::bodyList(reply));
}

// The id is taken by value, so the coroutine frame owns it and does not depend on the caller's
// string while the request is pending.
QCoro::Task<TemplatePreview> ProjectTemplatesApi::detail(QString id, bool isCustom) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", projectTemplatePath(id, isCustom));
    co_return TemplatePreview::fromJson(ApiEnvelope::bodyMap(reply));
}

// Requests the same path as detail() and differs only in how the reply is read. For a library
// template librarySettings() uses that path too, so calling all three sends three requests for one
// resource.
QCoro::Task<TemplateDefinition> ProjectTemplatesApi::definition(QString id, bool isCustom) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", projectTemplatePath(id, isCustom));
    co_return TemplateDefinition::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<LibrarySettings> ProjectTemplatesApi::librarySettings(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", customTemplatePath(id));
    co_return LibrarySettings::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> ProjectTemplatesApi::updateDefinition(QString id, TemplateDefinition definition) const {
    // There is no co_await, so this is a plain function: the body is built during the call, and
    // the caller awaits the task that apiWrite returns.
    return apiWrite(client_, "PUT", customTemplatePath(id), HttpQuery(), definition.toPayload().toBytes());
}

QCoro::Task<> ProjectTemplatesApi::copyFromTallowen(QString tallowenTemplateId, TemplateDefinition definition) const {
    JsonObjectWriter body;
    body.set("tallowen_template_id", tallowenTemplateId).set("templateName", definition.name.trimmed());
    // The payload needs a name of its own, because the loop below walks through its JSON and a
    // temporary writer could be destroyed before the first pass.
    const JsonObjectWriter payload = definition.toPayload();
    // The definition's fields are placed at the top level of the body, beside the template id and
    // name, not nested under a key.
    for (const auto& [key, value] : payload.json().items()) body.set(key, value);
    return apiWrite(client_, "POST", kTemplates + QStringLiteral("/custom-template/from-tallowen"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> ProjectTemplatesApi::createFromProject(QString templateName, QString projectId,
                                                     IncludeFlags projectIncludes,
                                                     IncludeFlags projectSettingsIncludes,
                                                     IncludeFlags taskIncludes) const {
    bool customColumns = false;
    for (const auto& [key, on] : projectIncludes) {
        // The flag is sent twice, inside "projectIncludes" and as "includeCustomColumns". It stays
        // false when the caller does not list it.
        if (key == QLatin1String("customColumns")) customColumns = on;
    }
    OrderedJson tasks = flagsJson(taskIncludes);
    // This also overrides the caller: taskIncludes with "dateOffsets" set to false still sends
    // true.
    tasks["dateOffsets"] = true;  // in place when given, else last
    JsonObjectWriter body;
    body.set("project_id", projectId).set("templateName", templateName.trimmed());
    body.set("projectIncludes", flagsJson(projectIncludes));
    body.set("projectSettingsIncludes", flagsJson(projectSettingsIncludes));
    body.set("taskIncludes", std::move(tasks)).set("includeCustomColumns", customColumns);
    return apiWrite(client_, "POST", kTemplates + QStringLiteral("/custom-template"), HttpQuery(), body.toBytes());
}

QCoro::Task<QString> ProjectTemplatesApi::createFromTallowen(QString templateId, QString colorCode,
                                                             QString projectName) const {
    JsonObjectWriter body;
    body.set("template_id", templateId);
    const QString name = projectName.trimmed();
    // Testing the trimmed text makes a name of blanks count as no name, and the key is then left
    // out of the body.
    if (!name.isEmpty()) body.set("project_name", name);
    body.set("color_code", colorCode);
    const HttpResponse reply = co_await apiCall(client_, "POST", kTemplates + QStringLiteral("/import-template"),
                                                HttpQuery(), body.toBytes());
    co_return createdProjectId(reply);
}

QCoro::Task<QString> ProjectTemplatesApi::createFromLibrary(QString templateId, QString colorCode,
                                                            QString projectName,
                                                            std::optional<JsonMap> settingsOverrides,
                                                            QDate startDate) const {
    JsonObjectWriter body;
    // Here "project_name" is in the body even when trimming leaves it empty, unlike in
    // createFromTallowen.
    body.set("template_id", templateId).set("project_name", projectName.trimmed()).set("color_code", colorCode);
    body.set("start_date", startDate);
    // The optional is tested first because an absent one has no map to ask. An empty map is what
    // librarySettingsOverrides returns when no group is included.
    if (settingsOverrides && !settingsOverrides->isEmpty()) body.set("settings_overrides", *settingsOverrides);
    const HttpResponse reply = co_await apiCall(
        client_, "POST", kTemplates + QStringLiteral("/import-custom-template"), HttpQuery(), body.toBytes());
    co_return createdProjectId(reply);
}

QCoro::Task<> ProjectTemplatesApi::rename(QString id, QString name) const {
    JsonObjectWriter body;
    // Sends the name alone as a partial update, while updateDefinition puts the whole definition.
    body.set("name", name.trimmed());
    return apiWrite(client_, "PATCH", customTemplatePath(id), HttpQuery(), body.toBytes());
}

QCoro::Task<> ProjectTemplatesApi::setScope(QString id, QString scope) const {
    JsonObjectWriter body;
    // The text is sent as given, so callers have to pass one of the two kTemplateScope constants.
    body.set("scope", scope);
    return apiWrite(client_, "PATCH", customTemplatePath(id) + QStringLiteral("/scope"), HttpQuery(),
                    body.toBytes());
}

// The task carries no result, so a caller who needs the copy or its id has to load library()
// again.
QCoro::Task<> ProjectTemplatesApi::duplicate(QString id) const {
    return apiWrite(client_, "POST", customTemplatePath(id) + QStringLiteral("/duplicate"));
}

// The path comes from customTemplatePath, as in rename, setScope and duplicate, so these
// operations address library templates and not built-in ones.
QCoro::Task<> ProjectTemplatesApi::deleteTemplate(QString id) const {
    return apiWrite(client_, "DELETE", customTemplatePath(id));
}

}  // namespace tallowen
