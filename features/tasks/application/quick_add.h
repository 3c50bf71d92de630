#pragma once
// Creating a task in any project from anywhere (the quick-add sheet): the task over the realtime channel,
// optionally assigned to the signed-in user, then the project's list and the home page's list reload.
#include <QCoroTask>
#include <QDate>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/state/state.h"

namespace tallowen {

struct QuickAddRequest {
    bool assignToMe = false;
    QString description;  // Markdown as typed; may be empty
    std::optional<QDate> endDate;
    QString name;
    std::optional<QString> priorityId;
    QString projectId;
};

struct QuickAddResult {
    // The assignment's failure: the task exists, but is not assigned. None when it was assigned or not asked.
    std::exception_ptr assignError;
    QString taskId;
};

// A failure to create the task reaches the caller and invalidates nothing; a failed assignment is returned.
using QuickAdd = std::function<QCoro::Task<QuickAddResult>(QuickAddRequest)>;

// The operation; kept for the life of the scope.
extern const Provider<QuickAdd> quickAddProvider;
TALLOWEN_EXTERN_PROVIDER(quickAddProvider);

// The home page's list of the user's tasks, which task creations and edits make stale: none until the home
// page's values exist; start-up points it at that list. Only ever invalidated from here.
extern const Provider<const ProviderBase*> homeTasksTargetProvider;
TALLOWEN_EXTERN_PROVIDER(homeTasksTargetProvider);
// Invalidates the home page's task list, when there is one.
void invalidateHomeTasks(const Ref& ref);

}  // namespace tallowen
