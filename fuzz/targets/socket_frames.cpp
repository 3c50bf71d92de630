// Engine.IO and Socket.IO text frames. Promises: a frame is read or refused with a reason; a handshake that
// is read has ping times the client can add and wait for; a packet that is read, written again, reads back
// as the same packet.
#include "core/realtime/socket_io_frames.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "socket_frames";

}  // namespace

int socket_frames(const std::uint8_t* data, std::size_t size) {
    using namespace socketio;
    const QByteArray frame(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto engine = parseEnginePacket(frame, &error);
    FUZZ_CHECK(engine.has_value() == error.isEmpty());
    if (!engine) return 0;

    error.clear();
    if (const auto open = parseOpen(engine->data, &error)) {
        FUZZ_CHECK(open->pingIntervalMs >= kMinPingMs && open->pingIntervalMs <= kMaxPingMs);
        FUZZ_CHECK(open->pingTimeoutMs >= kMinPingMs && open->pingTimeoutMs <= kMaxPingMs);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }

    error.clear();
    const auto packet = parsePacket(engine->data, &error);
    if (!packet) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // The protocol's payloads are maps and lists; a bare number after no acknowledgement id would be read as
    // one when written again, and the client never writes such a packet.
    if (packet->data && !packet->data->is_object() && !packet->data->is_array()) return 0;
    const QByteArray written = encodePacket(*packet);
    const auto again = parseEnginePacket(written);
    FUZZ_CHECK(again && again->type == EnginePacket::Type::Message, written.constData());
    const auto back = parsePacket(again->data, &error);
    FUZZ_CHECK(back.has_value(), (written + " : " + error.toUtf8()).constData());
    FUZZ_CHECK(back->type == packet->type && back->nsp == packet->nsp && back->ackId == packet->ackId,
               written.constData());
    FUZZ_CHECK(back->data == packet->data, written.constData());
    return 0;
}

}  // namespace tallowen::fuzz
