#pragma once
// A stream of the payloads of one realtime event: listeners get every payload added while they listen.
#include <nlohmann/json_fwd.hpp>

#include "core/utils/broadcast_stream.h"

namespace tallowen {

using OrderedJson = nlohmann::ordered_json;

using SocketEventStream = BroadcastStream<OrderedJson>;

}  // namespace tallowen
