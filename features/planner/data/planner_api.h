#pragma once
// The client of the planner endpoints under "/api/v1/schedule-gannt-v2" (the service spells it so), its
// loaded values and the default estimate of tasks without one.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/planner/data/planner_records.h"

namespace tallowen {

class HttpClient;

class PlannerApi {
public:
    explicit PlannerApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~PlannerApi() = default;

    QCoro::Task<QList<PlannerTask>> tasks(PlannerQuery query) const;
    QCoro::Task<QList<PlannerMember>> members() const;
    QCoro::Task<QList<TimelineProject>> projects() const;
    // Sends only the query's days.
    QCoro::Task<PlannerCapacity> capacity(PlannerQuery query) const;
    QCoro::Task<PlannerSettings> settings() const;
    QCoro::Task<> saveSettings(PlannerSettings settings) const;
    // Virtual so that tests of task moves can script it.
    virtual QCoro::Task<> setTaskDates(QString taskId, QString start, QString end) const;
    QCoro::Task<> setProjectDates(QString projectId, QString start, QString end) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<PlannerApi>> plannerApiProvider;
TALLOWEN_EXTERN_PROVIDER(plannerApiProvider);
extern const FutureProviderFamily<QList<PlannerTask>, PlannerQuery> plannerTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(plannerTasksProvider);
extern const FutureProviderFamily<PlannerCapacity, PlannerQuery> plannerCapacityProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(plannerCapacityProvider);
extern const FutureProvider<QList<PlannerMember>> plannerMembersProvider;
TALLOWEN_EXTERN_FUTURE(plannerMembersProvider);
extern const FutureProvider<QList<TimelineProject>> plannerProjectsProvider;
TALLOWEN_EXTERN_FUTURE(plannerProjectsProvider);
extern const FutureProvider<PlannerSettings> plannerSettingsProvider;
TALLOWEN_EXTERN_FUTURE(plannerSettingsProvider);

// The hours given to planner tasks without an estimate: the preference "planner_default_estimate_hours",
// 2 when it is not stored. `set` shows the new value at once, then stores it.
inline constexpr const char* kDefaultEstimateKey = "planner_default_estimate_hours";

class PlannerDefaultEstimate final : public Notifier<double> {
public:
    double build() override;
    QCoro::Task<> set(double hours);
};

// Not disposed automatically; read again when the preference store changes.
extern const NotifierProvider<PlannerDefaultEstimate> plannerDefaultEstimateProvider;
TALLOWEN_EXTERN_NOTIFIER(plannerDefaultEstimateProvider);

}  // namespace tallowen
