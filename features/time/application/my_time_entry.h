#pragma once
// Logging time from the personal time pages (log time), and what reloads after it.
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "core/state/state.h"

namespace tallowen {

// Logging time from the personal time pages.
class MyTimeEntry {
public:
    explicit MyTimeEntry(Ref ref) : ref_(std::move(ref)) {}

    // Logs the time, then lets the user's summary, week, recent logs and running timers reload (not the
    // task's own logs nor the task lists).
    QCoro::Task<> log(QString taskId, QString projectId, std::chrono::microseconds duration, QDateTime start,
                      std::optional<QString> description) const;

private:
    Ref ref_;
};

extern const Provider<std::shared_ptr<MyTimeEntry>> myTimeEntryProvider;
TALLOWEN_EXTERN_PROVIDER(myTimeEntryProvider);

}  // namespace tallowen
