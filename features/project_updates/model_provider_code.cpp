// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/project_updates/application/project_updates_controller.h"
#include "features/project_updates/data/project_updates_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(ProjectUpdatesController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(ProjectUpdatesController);
TALLOWEN_FAMILY_CODE(projectUpdatesProvider);
TALLOWEN_ASYNC_CODE(QList<PinnedUpdate>);
TALLOWEN_FUTURE_CODE(QList<PinnedUpdate>);
TALLOWEN_FAMILY_CODE(pinnedUpdatesProvider);
TALLOWEN_ASYNC_CODE(QList<UpdateEdit>);
TALLOWEN_FUTURE_CODE(QList<UpdateEdit>);
TALLOWEN_FAMILY_CODE(updateHistoryProvider);
TALLOWEN_ASYNC_CODE(QList<UpdatePerson>);
TALLOWEN_FUTURE_CODE(QList<UpdatePerson>);
TALLOWEN_FAMILY_CODE(updateMentionPeopleProvider);
TALLOWEN_ASYNC_CODE(QList<InboxConversation>);
TALLOWEN_FUTURE_CODE(QList<InboxConversation>);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectUpdatesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectUpdatesApi>);

}  // namespace tallowen
