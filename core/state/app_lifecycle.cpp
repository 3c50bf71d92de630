/*
 * Defines the two counters that announce a resume and a hide; they keep counting while nobody
 * listens, since neither is disposed automatically.
 */
#include "core/state/app_lifecycle.h"

namespace tallowen {

const NotifierProvider<AppResumed> appResumedProvider(ProviderOptions{.autoDispose = false,
                                                                      .name = "appResumedProvider"});
const NotifierProvider<AppHidden> appHiddenProvider(ProviderOptions{.autoDispose = false,
                                                                    .name = "appHiddenProvider"});

}  // namespace tallowen
