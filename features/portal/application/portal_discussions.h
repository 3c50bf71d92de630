#pragma once
// The observable values over the portal's discussions and its preview as one client user: thread pages per
// query, one thread, a project's thread options; the users who can be previewed, one user's preview and one
// project as that user sees it. Each is fetched when first watched and dropped when nothing watches it.
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/portal/data/portal_discussions_api.h"
#include "features/portal/data/portal_preview_api.h"

namespace tallowen {

extern const FutureProviderFamily<ThreadPage, ThreadQuery> portalThreadsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalThreadsProvider);
// By thread id.
extern const FutureProviderFamily<PortalThread, QString> portalThreadProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalThreadProvider);
// By project id.
extern const FutureProviderFamily<ThreadOptions, QString> portalThreadOptionsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalThreadOptionsProvider);

extern const FutureProvider<QList<PreviewUser>> portalPreviewUsersProvider;
TALLOWEN_EXTERN_FUTURE(portalPreviewUsersProvider);
// By client user id.
extern const FutureProviderFamily<ClientPreview, QString> portalPreviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalPreviewProvider);
extern const FutureProviderFamily<PreviewProjectDetail, PreviewProjectKey> portalPreviewProjectProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalPreviewProjectProvider);

}  // namespace tallowen
