#pragma once
// Task imports: jobs on the service that read tasks from another project-management service (Asana, Jira,
// Trello, Monday) or take a spreadsheet's text, map its fields and fill a project.
//
// The replies of "/api/v1/imports" carry third-party credentials (the Asana access token): they are never
// stored by the response cache, and the records here have no text form that a log could print.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/json_map.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

enum class ImportSource { asana, jira, trello, monday };
QString wireText(ImportSource source);

struct ImportSourceItem {
    QString id;
    QString name;
    std::optional<QString> workspaceId;
    bool operator==(const ImportSourceItem&) const = default;
};

struct AsanaConnection {
    QString token;
    QList<ImportSourceItem> workspaces;
    QList<ImportSourceItem> projects;
    bool operator==(const AsanaConnection&) const = default;
};

struct ImportFieldMapping {
    QString source;
    QString target;  // a task field name, or the key of a custom field the import creates
    bool isRequired = false;
    bool include = false;
    bool operator==(const ImportFieldMapping&) const = default;
};

struct ImportProgress {
    QString status;  // "success" and "failed" are final
    std::optional<QString> error;
    bool operator==(const ImportProgress&) const = default;
};

// The task fields both import dialogs offer, in order, and the nine included by default.
QList<QString> importTaskFields();
bool isCoreImportField(const QString& field);
// "Story Points (est.)" gives "story_points_est"; a name without letters or digits "custom_field".
QString importCustomFieldKey(const QString& sourceField);

// A mapped column of a spreadsheet, a mapped status value and a person the file names.
struct CsvColumnMapping {
    QString sourceField;
    QString targetField;
};
struct CsvStatusMapping {
    QString sourceValue;
    QString targetStatusName;
};
struct CsvPerson {
    QString sourceUserId;
    std::optional<QString> email;  // given only when the entered text holds "@"
    bool include = false;
};

// The ingest payload of a file import; "fields", "values" and "users" only when not empty.
QByteArray csvIngestBody(const QString& csvText, const QList<CsvColumnMapping>& columns,
                         const QList<CsvStatusMapping>& statuses, const QList<CsvPerson>& people);

// The optional values of setSource, sent in this order when given.
struct ImportSourceRef {
    std::optional<QString> workspaceId;
    std::optional<QString> projectId;
    std::optional<QString> projectKey;
    std::optional<QString> projectName;
    std::optional<QString> boardId;
    std::optional<QString> boardName;
};

class ImportsApi {
public:
    // `nowMs` gives the "ts" of the connection poll (milliseconds since the epoch).
    ImportsApi(std::shared_ptr<HttpClient> client, std::function<qint64()> nowMs)
        : client_(std::move(client)), nowMs_(std::move(nowMs)) {}

    QCoro::Task<QString> createJob(ImportSource source) const;
    QCoro::Task<QString> createCsvJob() const;
    // The consent page of the source; only http and https addresses are taken.
    QCoro::Task<QUrl> asanaAuthUrl(QString job) const;
    // None until the user has finished consenting.
    QCoro::Task<std::optional<AsanaConnection>> asanaConnection(QString job) const;
    QCoro::Task<QList<ImportSourceItem>> jiraProjects(QString job, QString domain, QString email, QString token) const;
    QCoro::Task<QList<ImportSourceItem>> trelloBoards(QString job, QString key, QString token) const;
    QCoro::Task<QList<ImportSourceItem>> mondayBoards(QString job, QString token) const;
    QCoro::Task<QList<ImportFieldMapping>> autoFields(QString job) const;
    QCoro::Task<> saveFields(QString job, QList<ImportFieldMapping> fields) const;
    QCoro::Task<> setTarget(QString job, QString projectId) const;
    QCoro::Task<> setOptions(QString job, bool importMembers, bool importAttachments = false) const;
    QCoro::Task<> setSource(QString job, ImportSourceRef source) const;
    // Without mappings the automatic ones; then the automatic hierarchy, then the mappings when any.
    QCoro::Task<> autoMap(QString job, std::optional<QList<ImportFieldMapping>> fields) const;
    QCoro::Task<> ingestAndCommit(QString job, JsonMap sourceReference) const;
    QCoro::Task<> ingest(QString job, QString csvText, QList<CsvColumnMapping> columns,
                         QList<CsvStatusMapping> statuses, QList<CsvPerson> people) const;
    QCoro::Task<ImportProgress> progress(QString job) const;

private:
    std::shared_ptr<HttpClient> client_;
    std::function<qint64()> nowMs_;
};

extern const Provider<std::shared_ptr<ImportsApi>> importsApiProvider;
TALLOWEN_EXTERN_PROVIDER(importsApiProvider);

// The Jira site as the service wants it: lower case, trimmed, without "http://" or "https://" and without
// anything from the first "/".
QString jiraDomainOf(const QString& text);

}  // namespace tallowen
