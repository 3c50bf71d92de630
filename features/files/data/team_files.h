#pragma once
// The records of the team files page: uploaded and attached files, saved web links, their pages and
// queries, and the helpers for web addresses.
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

enum class TeamFilesKind { project, task, links };
// "project-files", "all-attachments", "links".
QString pathSegment(TeamFilesKind kind);

struct TeamFilesQuery {
    TeamFilesKind kind = TeamFilesKind::project;
    int page = 1;
    int size = 20;
    QString search;
    std::optional<QString> projectId;
    std::optional<QString> fileType;
    std::optional<QString> uploadedBy;  // a user id

    QList<std::pair<QString, QString>> params() const;
    bool operator==(const TeamFilesQuery&) const = default;
    friend size_t qHash(const TeamFilesQuery& q, size_t seed = 0) {
        return qHashMulti(seed, int(q.kind), q.page, q.size, q.search, q.projectId.value_or(QString()),
                          q.fileType.value_or(QString()), q.uploadedBy.value_or(QString()));
    }
};

struct ProjectFilesQuery {
    QString projectId;
    int page = 1;
    int size = 20;
    QString search;
    QString sort = QStringLiteral("created_at");  // or "name", "size", "uploaded_by"
    bool isAscending = false;

    QList<std::pair<QString, QString>> params() const;
    bool operator==(const ProjectFilesQuery&) const = default;
    friend size_t qHash(const ProjectFilesQuery& q, size_t seed = 0) {
        return qHashMulti(seed, q.projectId, q.page, q.size, q.search, q.sort, q.isAscending);
    }
};

struct TeamFile {
    QString id;
    QString name;
    qint64 size = 0;
    QString type;
    std::optional<QDateTime> createdAt;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> uploadedBy;
    std::optional<QString> taskId;
    std::optional<QString> taskKey;
    std::optional<QString> taskName;

    // An entry of the team-wide listing.
    static TeamFile fromJson(const JsonValue& json);
    // An entry of a project's own listing: the project is the query's, no task, an empty uploader is none.
    static TeamFile fromProjectJson(const JsonValue& json, const QString& projectId);
    bool operator==(const TeamFile&) const = default;
};

struct TeamLink {
    QString id;
    QString title;
    QString url;
    std::optional<QString> description;
    QString sourceType;  // "manual" for a link added by hand
    std::optional<QString> sourceTaskId;
    std::optional<QString> sourceTaskKey;
    std::optional<QString> sourceTaskName;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> addedBy;
    std::optional<QDateTime> createdAt;

    static TeamLink fromJson(const JsonValue& json);
    bool operator==(const TeamLink&) const = default;
};

struct TeamFilesPage {
    QList<TeamFile> files;
    QList<TeamLink> links;
    int total = 0;
    bool operator==(const TeamFilesPage&) const = default;
};

struct ProjectFilesPage {
    QList<TeamFile> files;
    int total = 0;
    qint64 storageUsed = 0;
    int fileCount = 0;
    bool operator==(const ProjectFilesPage&) const = default;
};

struct Uploader {
    QString userId;
    QString name;
    bool operator==(const Uploader&) const = default;
};

// The team members who may appear as uploaders: no guests, no member without a user id, each user once
// (the first entry wins).
QList<Uploader> uploadersOf(const std::vector<JsonValue>& members);

// The address trimmed, with "https://" in front when it names no scheme.
QString normalizeUrl(const QString& text);
// Whether the normalised address is http or https with a host.
bool isHttpUrl(const QString& text);

}  // namespace tallowen
