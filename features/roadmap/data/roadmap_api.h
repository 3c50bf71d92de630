#pragma once
// The roadmap of a project: its phases and its tasks as the roadmap reads them, with the dependencies
// between tasks, and the writes that create phases and tasks, recolour, move and reorder them.
#include <QCoroTask>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/projects/data/assignee_ref.h"

namespace tallowen {

class HttpClient;
class JsonValue;

struct RoadmapPhase {
    std::optional<QString> color;
    int doing = 0;
    int done = 0;
    std::optional<QString> end;
    QString id;
    QString name;
    std::optional<QString> start;
    int todo = 0;
    int total = 0;
    static RoadmapPhase fromJson(const JsonValue& json);
    bool operator==(const RoadmapPhase&) const = default;
};

struct RoadmapPhaseTag {
    std::optional<QString> color;
    QString id;
    QString name;
    bool operator==(const RoadmapPhaseTag&) const = default;
};

struct RoadmapSubtask {
    std::optional<QString> end;
    QString id;
    bool isDone = false;
    QString name;
    std::optional<QString> start;
    bool operator==(const RoadmapSubtask&) const = default;
};

struct RoadmapTask {
    QList<AssigneeRef> assignees;
    QList<QString> blockedBy;             // the blocking tasks, duplicates kept
    QMap<QString, QString> blockedLinks;  // blocking task id -> dependency id (the last one wins)
    std::optional<QString> end;
    QString id;
    bool isDone = false;
    QString name;
    QList<RoadmapPhaseTag> phases;
    std::optional<QString> priorityColor;
    std::optional<QString> priorityName;
    int priorityValue = 0;
    std::optional<QString> start;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;
    QList<RoadmapSubtask> subtasks;
    static RoadmapTask fromJson(const JsonValue& json);
    bool operator==(const RoadmapTask&) const = default;
};

enum class RoadmapGroup { phase, status, priority };
QString wireText(RoadmapGroup group);

// The "phase_orders" of a reorder: the id at position i of n gets the sort index n - i.
QList<std::pair<QString, int>> phaseSortIndexes(const QList<QString>& phaseIds);

class RoadmapApi {
public:
    explicit RoadmapApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<RoadmapPhase>> phases(QString projectId) const;
    QCoro::Task<QList<RoadmapTask>> tasks(QString projectId, RoadmapGroup group) const;
    QCoro::Task<> createPhase(QString projectId, QString name, QString color, std::optional<QString> start,
                              std::optional<QString> end) const;
    // Without a colour the phase keeps its own.
    QCoro::Task<> updatePhase(QString projectId, QString phaseId, QString name, std::optional<QString> color) const;
    QCoro::Task<> setPhaseDates(QString projectId, QString phaseId, QString start, QString end) const;
    // Every phase of the project, in the new order.
    QCoro::Task<> reorderPhases(QString projectId, QList<QString> phaseIds) const;
    QCoro::Task<> createTask(QString projectId, QString name, std::optional<QString> phaseId,
                             std::optional<QString> start, std::optional<QString> end) const;
    QCoro::Task<> setTaskDates(QString taskId, QString start, QString end) const;

private:
    std::shared_ptr<HttpClient> client_;
};

struct RoadmapTasksKey {
    RoadmapGroup group = RoadmapGroup::phase;
    QString projectId;
    bool operator==(const RoadmapTasksKey&) const = default;
    friend size_t qHash(const RoadmapTasksKey& k, size_t seed = 0) { return qHashMulti(seed, int(k.group), k.projectId); }
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<RoadmapApi>> roadmapApiProvider;
TALLOWEN_EXTERN_PROVIDER(roadmapApiProvider);
extern const FutureProviderFamily<QList<RoadmapPhase>, QString> roadmapPhasesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(roadmapPhasesProvider);
extern const FutureProviderFamily<QList<RoadmapTask>, RoadmapTasksKey> roadmapTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(roadmapTasksProvider);

}  // namespace tallowen
