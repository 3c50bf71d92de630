#pragma once
// Sprints: task phases of a software project that carry dates, a goal, a sprint status and the scope added
// after the start. SprintsApi holds five calls on "/api/v1/task-phases"; the project travels as "id".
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

enum class SprintStatus { planned, active, completed };
QString wireText(SprintStatus status);
// The member named exactly by the value; anything else (another case, null, absent) is `planned`.
SprintStatus sprintStatusFromWire(const QString& text);

struct Sprint {
    std::optional<QString> color;
    std::optional<QString> end;
    std::optional<QString> goal;
    QString id;
    QString name;
    int scopeAdded = 0;
    std::optional<QString> start;
    SprintStatus status = SprintStatus::planned;

    // "color_code" and "sprint_goal" must be text or null; the rest never fails.
    static Sprint fromJson(const JsonValue& json);
    bool operator==(const Sprint&) const = default;
};

struct SprintCompletion {
    int archived = 0;
    int moved = 0;
    std::optional<QString> startedSprint;

    static SprintCompletion fromJson(const JsonValue& json);
    bool operator==(const SprintCompletion&) const = default;
};

// The destinations a sprint's unfinished items can go to when it completes: the other planned sprints of
// the project by start date, undated ones last (the backlog is offered besides them).
QList<Sprint> completionDestinations(const QList<Sprint>& sprints, const QString& completingId);

class SprintsApi {
public:
    explicit SprintsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<Sprint>> list(QString projectId) const;
    QCoro::Task<> create(QString projectId, QString name) const;
    // Sends all four values; none goes as null, so a caller that changes one passes the others as they are.
    QCoro::Task<> update(QString projectId, QString sprintId, std::optional<QString> end, std::optional<QString> goal,
                         QString name, std::optional<QString> start) const;
    QCoro::Task<> start(QString projectId, QString sprintId) const;
    // Without a destination the unfinished items go to the backlog.
    QCoro::Task<SprintCompletion> complete(QString projectId, QString sprintId,
                                           std::optional<QString> destinationId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<SprintsApi>> sprintsApiProvider;
TALLOWEN_EXTERN_PROVIDER(sprintsApiProvider);
// The sprints of a project, by project id.
extern const FutureProviderFamily<QList<Sprint>, QString> sprintsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(sprintsProvider);

}  // namespace tallowen
