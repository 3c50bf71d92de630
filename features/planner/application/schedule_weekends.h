#pragma once
// The schedule's "Show weekends" switch: a setting of this computer, kept in the preference
// "planner_show_weekends" (false when it is not stored).
#include <QCoroTask>

#include "core/state/providers.h"

namespace tallowen {

inline constexpr const char* kPlannerShowWeekendsKey = "planner_show_weekends";

class PlannerShowWeekends final : public Notifier<bool> {
public:
    // Read again when the preference store is replaced.
    bool build() override;
    // Shows the new value at once, then stores it.
    QCoro::Task<> set(bool show);
};

// Not disposed automatically.
extern const NotifierProvider<PlannerShowWeekends> plannerShowWeekendsProvider;
TALLOWEN_EXTERN_NOTIFIER(plannerShowWeekendsProvider);

}  // namespace tallowen
