#pragma once
// Time off as the calendar and the time-off dialog read it: the member's own in the calendar's range, any
// member's around today, and MyTimeOff, which saves and deletes the member's own.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/time/data/time_off.h"

namespace tallowen {

// The signed-in member's time off in the calendar's range; an empty list, asking nothing, for a user
// without a team member id. Disposed when nothing watches it.
extern const FutureProvider<QList<TimeOffEntry>> calendarTimeOffProvider;
TALLOWEN_EXTERN_FUTURE(calendarTimeOffProvider);
// A member's time off from 31 days before today to 366 days after; by team member id.
extern const FutureProviderFamily<QList<TimeOffEntry>, QString> memberTimeOffProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberTimeOffProvider);

class MyTimeOff {
public:
    explicit MyTimeOff(Ref ref) : ref_(std::move(ref)) {}
    // Creates (no id) or changes the member's own entry, then reloads the calendar's time off. A new entry
    // while the user has no team member id sends nothing and gives false.
    QCoro::Task<bool> save(TimeOffValues values, std::optional<QString> entryId) const;
    QCoro::Task<> remove(QString entryId) const;
    // Another member's entry, created (no id) or changed with the signed-in user's time zone; then the
    // member's time off and the calendar's load again.
    QCoro::Task<> saveFor(QString teamMemberId, TimeOffValues values, std::optional<QString> entryId) const;
    QCoro::Task<> removeFor(QString teamMemberId, QString entryId) const;

private:
    Ref ref_;
};

// Kept for the life of the application.
extern const Provider<std::shared_ptr<MyTimeOff>> myTimeOffProvider;
TALLOWEN_EXTERN_PROVIDER(myTimeOffProvider);

}  // namespace tallowen
