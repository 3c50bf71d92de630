#pragma once
// Engine.IO v4 and Socket.IO v4 text frames (JSON payloads only; binary packets are not spoken).
// Include from .cpp files: it brings in nlohmann::json.
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/json/json_writer.h"

namespace tallowen::socketio {

// One Engine.IO packet of the websocket transport: a type digit followed by its data.
struct EnginePacket {
    enum class Type : char { Open = '0', Close = '1', Ping = '2', Pong = '3', Message = '4', Upgrade = '5', Noop = '6' };
    Type type = Type::Noop;
    QByteArray data;
};

// The handshake of the "open" packet. Its ping interval and time-out must each lie in this range (a missing
// one keeps the default); the client waits their sum for the next ping.
inline constexpr qint64 kMinPingMs = 1;
inline constexpr qint64 kMaxPingMs = 3600 * 1000;
struct OpenInfo {
    QString sid;
    qint64 pingIntervalMs = 25000;
    qint64 pingTimeoutMs = 20000;
};

// One Socket.IO packet, carried as the data of an Engine.IO message.
struct Packet {
    enum class Type : char {
        Connect = '0',
        Disconnect = '1',
        Event = '2',
        Ack = '3',
        ConnectError = '4',
        BinaryEvent = '5',
        BinaryAck = '6',
    };
    Type type = Type::Event;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> ackId;
    std::optional<OrderedJson> data;  // none when the packet has no data
};

// Parsers give none for anything malformed; `error` (when given) then says what was wrong.
std::optional<EnginePacket> parseEnginePacket(const QByteArray& frame, QString* error = nullptr);
std::optional<OpenInfo> parseOpen(const QByteArray& data, QString* error = nullptr);
std::optional<Packet> parsePacket(const QByteArray& data, QString* error = nullptr);

// The complete websocket frame of a Socket.IO packet ("4" + packet).
QByteArray encodePacket(const Packet& packet);
// An event with one argument, optionally asking for an acknowledgement.
QByteArray encodeEvent(const QString& name, const OrderedJson& payload, std::optional<qint64> ackId = {});

}  // namespace tallowen::socketio
