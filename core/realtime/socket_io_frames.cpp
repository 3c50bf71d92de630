/*
 * Translates between wire bytes and packets for the two layers of the protocol. An incoming frame
 * loses its Engine.IO type digit in parseEnginePacket, and its remainder goes to parseOpen for a
 * handshake or to parsePacket for a message. Going out, encodeEvent builds a packet and
 * encodePacket writes both digits at once. The functions keep no state, and the parsers answer bad
 * input with none and an optional error text.
 */
#include "core/realtime/socket_io_frames.h"

#include "core/json/json_error.h"
#include "core/json/json_reader.h"

namespace tallowen::socketio {

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

std::optional<OrderedJson> parseJson(const QByteArray& bytes, QString* error) {
    // The reader reports bad JSON by throwing; the exception stops here and becomes the error
    // text.
    try {
        const JsonDocument document = JsonDocument::parse(bytes);
        return toOrderedJson(document.root());
    } catch (const std::exception& e) {
        setError(error, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

}  // namespace

std::optional<EnginePacket> parseEnginePacket(const QByteArray& frame, QString* error) {
    if (frame.isEmpty()) {
        setError(error, QStringLiteral("empty frame"));
        return std::nullopt;
    }
    const char type = frame.front();
    if (type < '0' || type > '6') {
        setError(error, QStringLiteral("unknown packet type"));
        return std::nullopt;
    }
    // The enum's values are the digit characters themselves, not the numbers 0 to 6, so the cast
    // needs no subtraction. "2probe" gives type '2' with the data "probe".
    return EnginePacket{static_cast<EnginePacket::Type>(type), frame.mid(1)};
}

std::optional<OpenInfo> parseOpen(const QByteArray& data, QString* error) {
    const auto json = parseJson(data, error);
    if (!json) return std::nullopt;
    if (!json->is_object() || !json->contains("sid") || !(*json)["sid"].is_string()) {
        setError(error, QStringLiteral("handshake without a session id"));
        return std::nullopt;
    }
    OpenInfo info;
    info.sid = QString::fromStdString((*json)["sid"].get<std::string>());
    // A missing value keeps the protocol's default; a value outside the range refuses the handshake (the
    // client adds the two, and a time of days or a negative one would drop the connection in a loop).
    const auto readMs = [&](const char* key, qint64& out) {
        const auto it = json->find(key);
        if (it == json->end()) return true;
        // The type check must come first: reading a text as a number would throw.
        if (!it->is_number_integer() || it->get<qint64>() < kMinPingMs || it->get<qint64>() > kMaxPingMs) {
            setError(error, QStringLiteral("%1 outside %2 to %3 ms")
                                .arg(QLatin1String(key))
                                .arg(kMinPingMs)
                                .arg(kMaxPingMs));
            return false;
        }
        out = it->get<qint64>();
        return true;
    };
    if (!readMs("pingInterval", info.pingIntervalMs) || !readMs("pingTimeout", info.pingTimeoutMs)) {
        return std::nullopt;
    }
    return info;
}

std::optional<Packet> parsePacket(const QByteArray& data, QString* error) {
    if (data.isEmpty() || data.front() < '0' || data.front() > '6') {
        setError(error, QStringLiteral("unknown Socket.IO packet type"));
        return std::nullopt;
    }
    Packet packet;
    packet.type = static_cast<Packet::Type>(data.front());
    // Refused before the rest is read, so such a packet reaches the client as a malformed one.
    if (packet.type == Packet::Type::BinaryEvent || packet.type == Packet::Type::BinaryAck) {
        setError(error, QStringLiteral("binary packets are not supported"));
        return std::nullopt;
    }
    qsizetype at = 1;
    // The optional parts come in a fixed order: namespace, acknowledgement id, JSON.
    // 2/admin,5["x"] gives "/admin", 5 and ["x"]. Without a comma the whole remainder is the
    // namespace and no data follows.
    if (at < data.size() && data[at] == '/') {
        const qsizetype comma = data.indexOf(',', at);
        const qsizetype end = comma < 0 ? data.size() : comma;
        packet.nsp = QString::fromUtf8(data.mid(at, end - at));
        at = comma < 0 ? data.size() : comma + 1;
    }
    qsizetype digits = at;
    while (digits < data.size() && data[digits] >= '0' && data[digits] <= '9') ++digits;
    if (digits > at) {
        // Fifteen digits always fit a qint64, so the conversion below cannot overflow.
        if (digits - at > 15) {
            setError(error, QStringLiteral("acknowledgement id too long"));
            return std::nullopt;
        }
        packet.ackId = data.mid(at, digits - at).toLongLong();
        at = digits;
    }
    // Nothing left to read is no error in itself: data stays none, and the switch below decides
    // which types require it.
    if (at < data.size()) {
        packet.data = parseJson(data.mid(at), error);
        if (!packet.data) return std::nullopt;
    }
    // The client reads an event's name and an acknowledgement's id and arguments without checking
    // again, so these conditions must hold for every packet returned.
    switch (packet.type) {
    case Packet::Type::Event:
        if (!packet.data || !packet.data->is_array() || packet.data->empty() || !(*packet.data)[0].is_string()) {
            setError(error, QStringLiteral("event without a name"));
            return std::nullopt;
        }
        break;
    case Packet::Type::Ack:
        if (!packet.ackId || !packet.data || !packet.data->is_array()) {
            setError(error, QStringLiteral("acknowledgement without id or arguments"));
            return std::nullopt;
        }
        break;
    default:
        break;
    }
    return packet;
}

QByteArray encodePacket(const Packet& packet) {
    QByteArray out;
    // The Engine.IO digit for a message, followed by the Socket.IO type. An event "22" with id 7
    // and a null payload becomes 427["22",null].
    out.append('4');
    out.append(static_cast<char>(packet.type));
    // The default namespace is left out on the wire; parsePacket likewise leaves nsp untouched
    // when none is given.
    if (packet.nsp != QStringLiteral("/")) {
        out.append(packet.nsp.toUtf8());
        out.append(',');
    }
    if (packet.ackId) out.append(QByteArray::number(*packet.ackId));
    if (packet.data) out.append(toJsonBytes(*packet.data));
    return out;
}

QByteArray encodeEvent(const QString& name, const OrderedJson& payload, std::optional<qint64> ackId) {
    Packet packet;
    packet.type = Packet::Type::Event;
    packet.ackId = ackId;
    // The explicit array() keeps the pair a list whatever the payload is; a plain braced list can
    // be taken for an object.
    packet.data = OrderedJson::array({name.toStdString(), payload});
    return encodePacket(packet);
}

}  // namespace tallowen::socketio
