#pragma once
// The epics of a software project: the epic record with its progress, and the client that lists, creates,
// edits and archives epics and moves a task into an epic or out of it.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The colour of an epic the create-issue dialog makes: position n modulo 5 of the choices, n being the
// number of epics in the project's loaded list (archived ones included).
QString epicColourFor(qsizetype loadedEpicCount);

// One epic of a project, as the service reads it. Changes go through the request bodies of the API.
struct ProjectEpic {
    QString id;
    QString name;
    QString colorCode;  // "#722ed1" when the service gives none
    std::optional<QString> description;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    bool isArchived = false;
    int issueCount = 0;
    int doneIssueCount = 0;
    double totalPoints = 0;
    double donePoints = 0;

    // Counts and points never fail (0 when unreadable); a description or owner that is neither text nor
    // null fails the read.
    static ProjectEpic fromJson(const JsonValue& json);

    // Done points over total points when there are points, else done issues over issues, as a percent
    // rounded half away from zero; 0 without any; not clamped.
    int percent() const;

    bool operator==(const ProjectEpic&) const = default;
};

// The editable values of an epic, sent whole by create and update.
struct EpicDraft {
    QString name;
    std::optional<QString> description;
    QString colorCode;
    std::optional<QString> ownerId;
    bool isArchived = false;
};

// Stateless, like every API class.
class ProjectEpicsApi {
public:
    explicit ProjectEpicsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<ProjectEpic>> list(QString projectId) const;
    // The archived flag is always sent false by create.
    QCoro::Task<> create(QString projectId, EpicDraft epic) const;
    // Archiving and restoring are updates with every current value and the flag inverted.
    QCoro::Task<> update(QString projectId, QString epicId, EpicDraft epic) const;
    // Puts the task into the epic; none takes it out of its epic.
    QCoro::Task<> assign(QString projectId, QString taskId, std::optional<QString> epicId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared HTTP client is.
extern const Provider<std::shared_ptr<ProjectEpicsApi>> projectEpicsApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectEpicsApiProvider);
// The epics of a project, by project id.
extern const FutureProviderFamily<QList<ProjectEpic>, QString> projectEpicsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectEpicsProvider);

}  // namespace tallowen
