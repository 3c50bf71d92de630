// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "core/network/blob_storage.h"
#include "core/network/network_providers.h"
#include "core/realtime/socket_commands.h"
#include "core/realtime/socket_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/state/composer_drafts.h"
#include "core/storage/storage_providers.h"
#include "core/utils/file_picker.h"

namespace tallowen {

// Explicitly instantiates provider templates and runs nothing itself. A STATE line compiles the
// element base that holds a value and its listeners; the PLAIN, FUTURE or NOTIFIER line adds the
// element that builds the value and the recipe that creates that element. Lines go by type, not by
// provider, so providers of one value type share them.
TALLOWEN_STATE_CODE(BlobStorageConfig);
TALLOWEN_PLAIN_CODE(BlobStorageConfig);
TALLOWEN_STATE_CODE(std::shared_ptr<BlobStorage>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<BlobStorage>);
TALLOWEN_STATE_CODE(TaskWritesSignal::State);
TALLOWEN_NOTIFIER_CODE(TaskWritesSignal);
// No STATE line goes with this one: its state type must already have one, and instantiating the
// same StateElement twice is an error.
TALLOWEN_NOTIFIER_CODE(SessionExpiredSignal);
TALLOWEN_STATE_CODE(IsOffline::State);
TALLOWEN_NOTIFIER_CODE(IsOffline);
TALLOWEN_STATE_CODE(HttpClientConfig);
TALLOWEN_PLAIN_CODE(HttpClientConfig);
TALLOWEN_STATE_CODE(std::shared_ptr<HttpTransport>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<HttpTransport>);
TALLOWEN_STATE_CODE(std::shared_ptr<CookieJar>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<CookieJar>);
TALLOWEN_STATE_CODE(std::shared_ptr<HttpClient>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<HttpClient>);
TALLOWEN_STATE_CODE(std::shared_ptr<SocketCommands>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SocketCommands>);
TALLOWEN_STATE_CODE(std::optional<QString>);
TALLOWEN_PLAIN_CODE(std::optional<QString>);
// The element holds a bare pointer: it does not own the clock, and a rebuild notifies only when
// the address differs.
TALLOWEN_STATE_CODE(Clock*);
TALLOWEN_PLAIN_CODE(Clock*);
TALLOWEN_STATE_CODE(SocketOptions);
TALLOWEN_PLAIN_CODE(SocketOptions);
// Also instantiates StateElement<AsyncValue<SocketPtr>>, so a separate STATE line for that type
// would be a duplicate.
TALLOWEN_ASYNC_CODE(SocketPtr);
TALLOWEN_FUTURE_CODE(SocketPtr);
TALLOWEN_STATE_CODE(std::shared_ptr<SocketEventStream>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SocketEventStream>);
// Takes the family variable, not a type. It compiles member lookup and sweeping; the members'
// elements need their own lines.
TALLOWEN_FAMILY_CODE(socketEventProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<Preferences>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<Preferences>);
TALLOWEN_STATE_CODE(std::shared_ptr<SessionStore>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SessionStore>);
TALLOWEN_STATE_CODE(std::shared_ptr<ResponseCache>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ResponseCache>);
TALLOWEN_STATE_CODE(ThemeModeController::State);
TALLOWEN_NOTIFIER_CODE(ThemeModeController);
TALLOWEN_STATE_CODE(LocaleController::State);
TALLOWEN_NOTIFIER_CODE(LocaleController);
TALLOWEN_NOTIFIER_CODE(AppResumed);
TALLOWEN_NOTIFIER_CODE(AppHidden);
TALLOWEN_STATE_CODE(std::shared_ptr<ComposerDrafts>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ComposerDrafts>);
// Held by value: if the type has no ==, every rebuild counts as a change.
TALLOWEN_STATE_CODE(DesktopFilePicker);
TALLOWEN_PLAIN_CODE(DesktopFilePicker);

}  // namespace tallowen
