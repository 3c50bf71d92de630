// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/pages/auth/desk_auth_routes.h"
#include "desktop/pages/home/home_screen.h"
#include "desktop/pages/projects/template_pictures.h"
#include "desktop/shell/desk_add_guest_dialog.h"
#include "desktop/shell/desk_shell.h"
#include "desktop/shell/desk_shell_sources.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<DeskHistory>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DeskHistory>);
TALLOWEN_STATE_CODE(std::shared_ptr<DeskRouter>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DeskRouter>);
TALLOWEN_STATE_CODE(DeskRouteTable);
TALLOWEN_PLAIN_CODE(DeskRouteTable);
TALLOWEN_STATE_CODE(DeskSidebarVisibility::State);
TALLOWEN_NOTIFIER_CODE(DeskSidebarVisibility);
TALLOWEN_STATE_CODE(DeskGuestInviter);
TALLOWEN_PLAIN_CODE(DeskGuestInviter);
TALLOWEN_STATE_CODE(DeskProjectPicker);
TALLOWEN_PLAIN_CODE(DeskProjectPicker);
TALLOWEN_STATE_CODE(QList<DeskRunningTimer>);
TALLOWEN_PLAIN_CODE(QList<DeskRunningTimer>);
TALLOWEN_STATE_CODE(int);
TALLOWEN_PLAIN_CODE(int);
TALLOWEN_STATE_CODE(std::optional<DeskOpenProject>);
TALLOWEN_PLAIN_CODE(std::optional<DeskOpenProject>);
TALLOWEN_FAMILY_CODE(deskOpenProjectProvider);
TALLOWEN_STATE_CODE(QList<DeskSavedReport>);
TALLOWEN_PLAIN_CODE(QList<DeskSavedReport>);
TALLOWEN_STATE_CODE(DeskOpeners);
TALLOWEN_PLAIN_CODE(DeskOpeners);
TALLOWEN_STATE_CODE(std::shared_ptr<TlImageCache>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TlImageCache>);
TALLOWEN_STATE_CODE(std::shared_ptr<DeskLoginDraftSlot>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DeskLoginDraftSlot>);
TALLOWEN_STATE_CODE(std::optional<HomeWidgetId>);
TALLOWEN_NOTIFIER_CODE(StateNotifier<std::optional<HomeWidgetId>>);

}  // namespace tallowen
