#pragma once
// The pictures of template cards: fetched without session credentials (they often live on other hosts),
// only over http and https, and kept on disk beside the response cache ("template_pictures"), so a card
// shows its picture at once the next time. Long-lived; without a cache directory (tests) memory only.
#include <memory>

#include "core/state/state.h"

namespace tallowen {

class TlImageCache;

extern const Provider<std::shared_ptr<TlImageCache>> templatePicturesProvider;
TALLOWEN_EXTERN_PROVIDER(templatePicturesProvider);

}  // namespace tallowen
