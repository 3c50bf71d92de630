#include "features/imports/data/imports_api.h"

#include <QRegularExpression>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "features/projects/data/planning_json.h"
#include "features/projects/data/service_address.h"

namespace tallowen {

namespace {

QString jobPath(const QString& job) {
    return QStringLiteral("/api/v1/imports/") + encodePathSegment(job);
}

// Credentials travel in these replies: never through the response cache.
RequestOptions uncached() {
    RequestOptions options;
    options.noCache = true;
    return options;
}

QList<ImportSourceItem> sourceItems(const JsonValue& value, const char* idKey, bool withWorkspace = false) {
    QList<ImportSourceItem> out;
    for (const JsonValue& item : planning_json::withIds(planning_json::list(value), idKey)) {
        const JsonValue id = item[idKey];
        const JsonValue name = item["name"];
        out.push_back(ImportSourceItem{
            .id = planning_json::idText(id),
            .name = planning_json::idText(name.isNullOrAbsent() ? id : name),
            .workspaceId = withWorkspace ? planning_json::optionalText(item["workspaceId"]) : std::nullopt});
    }
    return out;
}

}  // namespace

QString wireText(ImportSource source) {
    switch (source) {
        case ImportSource::asana:
            return QStringLiteral("asana");
        case ImportSource::jira:
            return QStringLiteral("jira");
        case ImportSource::trello:
            return QStringLiteral("trello");
        case ImportSource::monday:
            return QStringLiteral("monday");
    }
    return {};
}

QList<QString> importTaskFields() {
    return {QStringLiteral("key"),          QStringLiteral("description"), QStringLiteral("progress"),
            QStringLiteral("status"),       QStringLiteral("assignees"),   QStringLiteral("labels"),
            QStringLiteral("phase"),        QStringLiteral("priority"),    QStringLiteral("timeTracking"),
            QStringLiteral("estimation"),   QStringLiteral("startDate"),   QStringLiteral("dueDate"),
            QStringLiteral("dueTime"),      QStringLiteral("completedDate"), QStringLiteral("createdDate"),
            QStringLiteral("lastUpdated"),  QStringLiteral("reporter")};
}

bool isCoreImportField(const QString& field) {
    static const QList<QString> core{QStringLiteral("key"),      QStringLiteral("description"),
                                     QStringLiteral("status"),   QStringLiteral("assignees"),
                                     QStringLiteral("labels"),   QStringLiteral("priority"),
                                     QStringLiteral("progress"), QStringLiteral("startDate"),
                                     QStringLiteral("dueDate")};
    return core.contains(field);
}

QString importCustomFieldKey(const QString& sourceField) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edges(QStringLiteral("^_+|_+$"));
    QString key = sourceField.trimmed().toLower().replace(others, QStringLiteral("_")).remove(edges);
    return key.isEmpty() ? QStringLiteral("custom_field") : key;
}

QString jiraDomainOf(const QString& text) {
    QString domain = text.trimmed().toLower();
    if (domain.startsWith(QLatin1String("https://"))) {
        domain = domain.mid(8);
    } else if (domain.startsWith(QLatin1String("http://"))) {
        domain = domain.mid(7);
    }
    const qsizetype slash = domain.indexOf(u'/');
    return slash >= 0 ? domain.left(slash) : domain;
}

QByteArray csvIngestBody(const QString& csvText, const QList<CsvColumnMapping>& columns,
                         const QList<CsvStatusMapping>& statuses, const QList<CsvPerson>& people) {
    JsonObjectWriter body;
    body.set("csvText", csvText).set("sourceReference", OrderedJson{{"provider", "csv"}});
    if (!columns.isEmpty()) {
        body.setArray("fields", columns, [](const CsvColumnMapping& c) {
            return OrderedJson{{"source_field", jsonOf(c.sourceField)}, {"target_field", jsonOf(c.targetField)},
                               {"include", true}};
        });
    }
    if (!statuses.isEmpty()) {
        body.setArray("values", statuses, [](const CsvStatusMapping& s) {
            return OrderedJson{{"source_value", jsonOf(s.sourceValue)},
                               {"target_worktype", jsonOf(s.targetStatusName)},
                               {"include", true}};
        });
    }
    if (!people.isEmpty()) {
        body.setArray("users", people, [](const CsvPerson& p) {
            return OrderedJson{{"source_user_id", jsonOf(p.sourceUserId)},
                               {"source_email", p.email ? jsonOf(*p.email) : OrderedJson(nullptr)},
                               {"target_user_id", nullptr},
                               {"resolution", p.email ? "pending" : "unresolved"},
                               {"include", p.email.has_value() && p.include}};
        });
    }
    return body.toBytes();
}

QCoro::Task<QString> ImportsApi::createJob(ImportSource source) const {
    JsonObjectWriter body;
    body.set("provider", wireText(source)).set("flowType", "direct");
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/imports"), HttpQuery(), body.toBytes(), uncached());
    co_return planning_json::createdId(ApiEnvelope::bodyMap(reply)["id"]);
}

QCoro::Task<QString> ImportsApi::createCsvJob() const {
    JsonObjectWriter body;
    body.set("provider", "csv").set("flowType", "csv");
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/imports"), HttpQuery(), body.toBytes(), uncached());
    co_return planning_json::createdId(ApiEnvelope::bodyMap(reply)["id"]);
}

QCoro::Task<QUrl> ImportsApi::asanaAuthUrl(QString job) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", jobPath(job) + QStringLiteral("/auth/asana/start"),
                                                HttpQuery(), std::nullopt, uncached());
    co_return requireWebAddress(record_json::textFormOf(ApiEnvelope::bodyMap(reply)["authUrl"]));
}

QCoro::Task<std::optional<AsanaConnection>> ImportsApi::asanaConnection(QString job) const {
    HttpQuery query{{QStringLiteral("ts"), QString::number(nowMs_())}};
    const HttpResponse reply = co_await apiCall(client_, "GET", jobPath(job), std::move(query), std::nullopt, uncached());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    const JsonValue reference = body["source_reference"];
    if (!reference.isObject()) co_return std::nullopt;
    const JsonValue auth = reference["auth"];
    if (!auth.isObject()) co_return std::nullopt;
    const JsonValue asana = auth["asana"];
    if (!asana.isObject() || asana["access_token"].isNullOrAbsent()) co_return std::nullopt;
    co_return AsanaConnection{.token = record_json::textFormOf(asana["access_token"]),
                              .workspaces = sourceItems(asana["workspaces"], "id"),
                              .projects = sourceItems(asana["projects"], "id", true)};
}

QCoro::Task<QList<ImportSourceItem>> ImportsApi::jiraProjects(QString job, QString domain, QString email,
                                                              QString token) const {
    JsonObjectWriter body;
    body.set("token", token).set("email", email).set("domain", domain);
    const HttpResponse reply = co_await apiCall(client_, "POST", jobPath(job) + QStringLiteral("/auth/jira/validate"),
                                                HttpQuery(), body.toBytes(), uncached());
    co_return sourceItems(ApiEnvelope::bodyMap(reply)["projects"], "key");
}

QCoro::Task<QList<ImportSourceItem>> ImportsApi::trelloBoards(QString job, QString key, QString token) const {
    JsonObjectWriter body;
    body.set("key", key).set("token", token);
    const HttpResponse reply = co_await apiCall(client_, "POST", jobPath(job) + QStringLiteral("/auth/trello/validate"),
                                                HttpQuery(), body.toBytes(), uncached());
    co_return sourceItems(ApiEnvelope::bodyMap(reply)["boards"], "id");
}

QCoro::Task<QList<ImportSourceItem>> ImportsApi::mondayBoards(QString job, QString token) const {
    JsonObjectWriter body;
    body.set("token", token);
    const HttpResponse reply = co_await apiCall(client_, "POST", jobPath(job) + QStringLiteral("/auth/monday/validate"),
                                                HttpQuery(), body.toBytes(), uncached());
    co_return sourceItems(ApiEnvelope::bodyMap(reply)["boards"], "id");
}

QCoro::Task<QList<ImportFieldMapping>> ImportsApi::autoFields(QString job) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", jobPath(job) + QStringLiteral("/fields/auto"),
                                                HttpQuery(), std::nullopt, uncached());
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& f) {
        const JsonValue source = f["source_field"];
        const JsonValue target = f["target_field"];
        const JsonValue include = f["include"];
        const bool required = planning_json::flag(f["required"]);
        const QString targetText = target.isNullOrAbsent() ? QString() : record_json::textFormOf(target);
        return ImportFieldMapping{
            .source = source.isNullOrAbsent() ? QString() : record_json::textFormOf(source),
            .target = targetText,
            .isRequired = required,
            .include = include.isBool() ? include.toBool() : (required || isCoreImportField(targetText))};
    });
}

QCoro::Task<> ImportsApi::saveFields(QString job, QList<ImportFieldMapping> fields) const {
    JsonObjectWriter body;
    body.setArray("fields", fields, [](const ImportFieldMapping& f) {
        return OrderedJson{{"source_field", jsonOf(f.source)},
                           {"target_field", jsonOf(f.target)},
                           {"required", f.isRequired},
                           {"include", f.isRequired || f.include}};
    });
    return apiWrite(client_, "POST", jobPath(job) + QStringLiteral("/fields"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ImportsApi::setTarget(QString job, QString projectId) const {
    JsonObjectWriter body;
    body.set("targetProjectId", projectId).set("targetSpaceType", "general").set("targetTemplate", "blank");
    return apiWrite(client_, "POST", jobPath(job) + QStringLiteral("/target"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ImportsApi::setOptions(QString job, bool importMembers, bool importAttachments) const {
    JsonObjectWriter body;
    body.set("importMembers", importMembers).set("importAttachments", importAttachments);
    return apiWrite(client_, "POST", jobPath(job) + QStringLiteral("/source"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ImportsApi::setSource(QString job, ImportSourceRef source) const {
    JsonObjectWriter body;
    body.setOptional("workspaceId", source.workspaceId, NoneAs::Omitted);
    body.setOptional("projectId", source.projectId, NoneAs::Omitted);
    body.setOptional("projectKey", source.projectKey, NoneAs::Omitted);
    body.setOptional("projectName", source.projectName, NoneAs::Omitted);
    body.setOptional("boardId", source.boardId, NoneAs::Omitted);
    body.setOptional("boardName", source.boardName, NoneAs::Omitted);
    return apiWrite(client_, "POST", jobPath(job) + QStringLiteral("/source"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ImportsApi::autoMap(QString job, std::optional<QList<ImportFieldMapping>> fields) const {
    const std::shared_ptr<HttpClient> client = client_;
    QList<ImportFieldMapping> mappings;
    if (fields) {
        mappings = *fields;
    } else {
        mappings = co_await autoFields(job);
    }
    // Only a failed request stops here: the reply is not unwrapped.
    co_await apiCall(client, "POST", jobPath(job) + QStringLiteral("/hierarchy/auto"), HttpQuery(), std::nullopt,
                     uncached());
    if (mappings.isEmpty()) co_return;
    JsonObjectWriter body;
    body.setArray("fields", mappings, [](const ImportFieldMapping& f) {
        return OrderedJson{{"source_field", jsonOf(f.source)},
                           {"target_field", jsonOf(f.target)},
                           {"required", f.isRequired},
                           {"include", f.isRequired || f.include}};
    });
    co_await apiWrite(client, "POST", jobPath(job) + QStringLiteral("/fields"), HttpQuery(), body.toBytes());
}

QCoro::Task<> ImportsApi::ingestAndCommit(QString job, JsonMap sourceReference) const {
    const std::shared_ptr<HttpClient> client = client_;
    JsonObjectWriter body;
    body.set("sourceReference", jsonOf(sourceReference));
    co_await apiWrite(client, "POST", jobPath(job) + QStringLiteral("/ingest"), HttpQuery(), body.toBytes());
    co_await apiWrite(client, "POST", jobPath(job) + QStringLiteral("/commit"));
}

QCoro::Task<> ImportsApi::ingest(QString job, QString csvText, QList<CsvColumnMapping> columns,
                                 QList<CsvStatusMapping> statuses, QList<CsvPerson> people) const {
    return apiWrite(client_, "POST", jobPath(job) + QStringLiteral("/ingest"), HttpQuery(),
                    csvIngestBody(csvText, columns, statuses, people));
}

QCoro::Task<ImportProgress> ImportsApi::progress(QString job) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", jobPath(job) + QStringLiteral("/progress"), HttpQuery(),
                                                std::nullopt, uncached());
    const JsonValue found = ApiEnvelope::bodyMap(reply)["job"];
    if (!found.isObject()) co_return ImportProgress{};
    const JsonValue status = found["status"];
    co_return ImportProgress{.status = status.isNullOrAbsent() ? QString() : record_json::textFormOf(status),
                             .error = planning_json::optionalText(found["error_message"])};
}

const Provider<std::shared_ptr<ImportsApi>> importsApiProvider(
    [](Ref ref) {
        Clock* clock = ref.watch(clockProvider);
        return std::make_shared<ImportsApi>(ref.watch(dioProvider),
                                            [clock] { return clock->now().toMSecsSinceEpoch(); });
    },
    ProviderOptions{false, "importsApiProvider"});

}  // namespace tallowen
