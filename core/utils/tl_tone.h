#pragma once

namespace tallowen {

// The named colour tones of badges, icon tiles, notices and dated texts. The kit (core/theme/tl_tones.h)
// gives each tone its colours; code without a display names tones only.
enum class TlTone { blue, green, amber, red, crit, violet, gray };

}  // namespace tallowen
