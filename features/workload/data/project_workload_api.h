#pragma once
// The workload tab of a project: for every member, the time logged on the project in a date range and
// what the member could have worked in it.
#include <QCoroTask>
#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

struct WorkloadQuery {
    QString projectId;
    QString firstDay;  // "yyyy-MM-dd"
    QString lastDay;
    bool operator==(const WorkloadQuery&) const = default;
    friend size_t qHash(const WorkloadQuery& q, size_t seed = 0) {
        return qHashMulti(seed, q.projectId, q.firstDay, q.lastDay);
    }
};

struct WorkloadTask {
    QString id;
    QString name;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    double loggedHours = 0;
    bool operator==(const WorkloadTask&) const = default;
};

struct WorkloadMember {
    QString id;  // the project-member id, else the team-member id
    QString name;
    std::optional<QString> avatarUrl;
    // An invitation not taken yet has no name: the screens show its address and say it is pending.
    std::optional<QString> email;
    bool isPending = false;
    bool isActive = true;
    double hoursPerDay = 8;
    double loggedHours = 0;
    bool hasAnyAssignment = true;
    // One per task, in the order the tasks first appear; a task's time logs summed up.
    QList<WorkloadTask> tasks;
    QSet<int> workingDays;  // 1 = Monday ... 7 = Sunday

    // The name, else the e-mail address, else empty.
    QString shownName() const { return name.isEmpty() ? email.value_or(QString()) : name; }

    static WorkloadMember fromJson(const JsonValue& json);
    bool operator==(const WorkloadMember&) const = default;
};

// The hours the member can work from `from` through `to`: its working days in the range times its hours
// per day; 0 when `from` lies after `to`.
double workloadCapacity(const WorkloadMember& member, QDate from, QDate to);

class ProjectWorkloadApi {
public:
    explicit ProjectWorkloadApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<WorkloadMember>> members(WorkloadQuery query) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<ProjectWorkloadApi>> projectWorkloadApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectWorkloadApiProvider);
// Keeps the project's room joined and loads again 600 ms after the project's last announcement.
extern const FutureProviderFamily<QList<WorkloadMember>, WorkloadQuery> projectWorkloadProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectWorkloadProvider);

}  // namespace tallowen
