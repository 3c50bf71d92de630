/*
 * Runs one Socket.IO connection over a replaceable websocket. Incoming text passes through the
 * Engine.IO layer in onTextMessage, then the Socket.IO layer in handlePacket, and ends in event
 * handlers, acknowledgement callbacks or connection state. A transport is usable only after two
 * steps: the Open packet, answered with "40", and then the namespace's Connect packet, which lets
 * send() through. Losses meet in loseConnection, which clears the transport and the waiting
 * acknowledgements before a retry is planned. Handlers and hooks stay registered across
 * reconnects.
 */
#include "core/realtime/socket_io_client.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <vector>

#include "core/realtime/socket_io_frames.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

// Counts a running callback, so the socket's owner defers its deletion meanwhile.
class DispatchScope {
public:
    // A count rather than a flag, because callbacks can nest: an event handler that calls close()
    // also triggers connectedChanged, taking the depth to 2, and the socket stays marked as
    // dispatching until the outer one returns.
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& depth_;
};

void logSocket(const QString& message) {
    logLine(log_area::socket, message);
}

}  // namespace

SocketIoClient::SocketIoClient(SocketOptions options, Clock& clock, QObject* parent)
    : QObject(parent), options_(std::move(options)), clock_(clock) {}

// Sets the flag and aborts the transport without the closing frame or the connectedChanged signal
// that close() gives.
SocketIoClient::~SocketIoClient() {
    closed_ = true;
    dropTransport();
}

QUrl SocketIoClient::handshakeUrl() const {
    QUrl url = options_.baseUrl;
    // Any scheme but https becomes ws. With an https base and the path "/socket" the result is
    // wss, "/socket/" and the query EIO=4&transport=websocket; a path or query in the base address
    // is replaced.
    url.setScheme(url.scheme() == QStringLiteral("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QString path = options_.path;
    if (!path.endsWith(u'/')) path += u'/';
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

void SocketIoClient::open() {
    closed_ = false;
    // opening_ stays true after the handshake until the transport is dropped, so it covers open
    // connections too. A pending retry keeps its delay; calling open() does not shorten it.
    if (opening_ || reconnectTimer_.isActive()) return;
    openTransport();
}

void SocketIoClient::close() {
    closed_ = true;
    reconnectTimer_.cancel();
    // Must come before dropTransport, which takes ws_ away and would turn sendFrame into a no-op.
    if (ws_ && transportOpen_) sendFrame(QByteArrayLiteral("41"));  // leave the namespace politely
    dropTransport(true);
    acks_.clear();
    // Comes last, so a slot that reacts to the signal finds the old transport and acknowledgements
    // already gone and may call open() again.
    setConnected(false);
}

void SocketIoClient::openTransport() {
    // Also resets opening_, so the flag has to be set after this call.
    dropTransport();
    opening_ = true;
    ws_ = std::make_unique<QWebSocket>();
    QWebSocket* ws = ws_.get();
    connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
        // A signal from a transport that has since been replaced must not act on the new one; the
        // captured pointer tells them apart.
        if (ws == ws_.get()) onTextMessage(text);
    });
    connect(ws, &QWebSocket::binaryMessageReceived, this, [this, ws](const QByteArray&) {
        if (ws == ws_.get()) logSocket(QStringLiteral("dropped a binary frame"));
    });
    connect(ws, &QWebSocket::disconnected, this, [this, ws] {
        if (ws == ws_.get()) onTransportClosed();
    });
    QNetworkRequest request(handshakeUrl());
    if (!options_.cookieHeader.isEmpty()) request.setRawHeader("Cookie", options_.cookieHeader);
    ws->open(request);
}

void SocketIoClient::dropTransport(bool graceful) {
    pingWatch_.cancel();
    transportOpen_ = false;
    opening_ = false;
    if (!ws_) return;
    // Emptying ws_ and disconnecting its signals first keeps the abort or close below from coming
    // back through onTransportClosed and planning a second reconnect.
    std::unique_ptr<QWebSocket> ws = std::move(ws_);
    ws->disconnect(this);
    QWebSocket* raw = ws.release();
    if (graceful && raw->state() == QAbstractSocket::ConnectedState) {
        // Let the frames already written (the sign-out event) reach the service before the socket goes.
        QObject::connect(raw, &QWebSocket::disconnected, raw, &QObject::deleteLater);
        // Fallback for a peer that never completes the close: the websocket is deleted after two
        // seconds at the latest. It is the timer's context object, so an earlier deletion cancels
        // the timer.
        QTimer::singleShot(2000, raw, &QObject::deleteLater);
        raw->close();
        return;
    }
    raw->abort();
    // The websocket may be inside one of its own signals: let the event loop delete it.
    raw->deleteLater();
}

void SocketIoClient::onTransportClosed() {
    // Without a handshake this was a failed attempt and is logged; a drop after the handshake adds
    // no line here. The error text must be read before loseConnection releases the websocket.
    if (!transportOpen_) reportFailure(QStringLiteral("connect error: ") + (ws_ ? ws_->errorString() : QString()));
    loseConnection();
}

void SocketIoClient::reportFailure(const QString& message) {
    if (failureReported_) return;
    failureReported_ = true;
    logSocket(message);
}

void SocketIoClient::loseConnection() {
    dropTransport();
    // The waiting callbacks are destroyed without being called, so whoever waits for an
    // acknowledgement needs a timeout of its own.
    acks_.clear();
    setConnected(false);
    if (!closed_ && options_.reconnection) scheduleReconnect();
}

void SocketIoClient::scheduleReconnect() {
    if (reconnectTimer_.isActive()) return;
    // With the default options the delays are 1000, 2000, 4000 and then 5000 ms, as 1000 << 3 =
    // 8000 exceeds the maximum. attempts_ keeps growing while the service is away, so the cap on
    // the shift prevents an overflow.
    const int shift = std::min(attempts_, 20);
    const qint64 delay = std::min(options_.reconnectDelayMs << shift, options_.reconnectDelayMaxMs);
    ++attempts_;
    reconnectTimer_ = clock_.singleShot(delay, [this] {
        // Checked again when the timer fires, since the socket may have been closed during the
        // wait.
        if (!closed_) openTransport();
    });
}

// Started by the handshake and restarted by each ping, so it fires only when a whole window passes
// without one. The handshake has arrived by then, so onTransportClosed logs nothing itself and the
// line is written here.
void SocketIoClient::armPingWatch() {
    pingWatch_ = clock_.singleShot(pingWindowMs_, [this] {
        // The service went quiet: treat the connection as lost.
        reportFailure(QStringLiteral("ping timeout"));
        onTransportClosed();
    });
}

void SocketIoClient::sendFrame(const QByteArray& frame) {
    if (ws_) ws_->sendTextMessage(QString::fromUtf8(frame));
}

void SocketIoClient::onTextMessage(const QString& text) {
    QString error;
    const QByteArray frame = text.toUtf8();
    const auto packet = socketio::parseEnginePacket(frame, &error);
    if (!packet) {
        logSocket(QStringLiteral("dropped a malformed frame (%1): %2").arg(error, text.left(200)));
        return;
    }
    using Type = socketio::EnginePacket::Type;
    switch (packet->type) {
    case Type::Open: {
        const auto info = socketio::parseOpen(packet->data, &error);
        if (!info) {
            // Nothing can be spoken over this transport: drop it and try again after the usual delay.
            logSocket(QStringLiteral("refused a malformed handshake: ") + error);
            loseConnection();
            return;
        }
        transportOpen_ = true;
        // The longest silence allowed between two pings: an interval of 25000 and a timeout of
        // 20000 give 45000 ms.
        pingWindowMs_ = info->pingIntervalMs + info->pingTimeoutMs;
        armPingWatch();
        sendFrame(QByteArrayLiteral("40"));
        return;
    }
    case Type::Ping:
        if (!transportOpen_) return;
        armPingWatch();
        // The pong returns whatever data the ping carried.
        sendFrame(QByteArrayLiteral("3") + packet->data);
        return;
    case Type::Close:
        onTransportClosed();
        return;
    case Type::Message:
        if (!transportOpen_) {
            logSocket(QStringLiteral("dropped a message before the handshake"));
            return;
        }
        handlePacket(packet->data);
        return;
    case Type::Pong:
    case Type::Upgrade:
    case Type::Noop:
        return;
    }
}

void SocketIoClient::handlePacket(const QByteArray& data) {
    QString error;
    auto packet = socketio::parsePacket(data, &error);
    if (!packet) {
        logSocket(QStringLiteral("dropped a malformed packet (%1): %2")
                      .arg(error, QString::fromUtf8(data.left(200))));
        return;
    }
    if (packet->nsp != QStringLiteral("/")) return;  // only the default namespace is ours
    using Type = socketio::Packet::Type;
    switch (packet->type) {
    case Type::Connect:
        // Reset here and not at the handshake, so a service that accepts the websocket but refuses
        // the namespace still meets growing delays.
        attempts_ = 0;
        if (failureReported_) logSocket(QStringLiteral("connected again"));
        failureReported_ = false;
        setConnected(true);
        return;
    case Type::ConnectError: {
        QString message;
        // A refusal without a text message is still reported, with nothing after the colon.
        if (packet->data && packet->data->is_object() && packet->data->contains("message") &&
            (*packet->data)["message"].is_string()) {
            message = QString::fromStdString((*packet->data)["message"].get<std::string>());
        }
        reportFailure(QStringLiteral("connect error: ") + message);
        // The namespace was refused: start over after the usual delay.
        loseConnection();
        return;
    }
    case Type::Disconnect:
        // The service ended the session on purpose: like Socket.IO's own client, do not reconnect.
        closed_ = true;
        loseConnection();
        return;
    case Type::Event: {
        // parsePacket lets an event through only as a non-empty array that starts with a text, so
        // neither the data nor args[0] needs a check. Arguments after the first payload are
        // ignored, and a missing payload becomes null.
        const OrderedJson& args = *packet->data;
        const QString name = QString::fromStdString(args[0].get<std::string>());
        dispatchEvent(name, args.size() > 1 ? args[1] : OrderedJson());
        return;
    }
    case Type::Ack: {
        const auto it = acks_.find(*packet->ackId);
        if (it == acks_.end()) return;
        // Taken out of the map before the call, so the callback may send or close, both of which
        // change acks_, and a repeated acknowledgement finds nothing.
        AckCallback callback = std::move(it->second);
        acks_.erase(it);
        DispatchScope scope(dispatching_);
        const OrderedJson& args = *packet->data;
        callback(args.empty() ? OrderedJson() : args[0]);
        return;
    }
    case Type::BinaryEvent:
    case Type::BinaryAck:
        return;
    }
}

void SocketIoClient::dispatchEvent(const QString& name, const OrderedJson& payload) {
    // Handlers may call on() or off() while they run, so the ids are collected first and looked up
    // again one by one. They run in order of registration, and one added meanwhile misses this
    // payload.
    std::vector<HandlerId> ids;
    for (const auto& [id, entry] : handlers_) {
        if (entry.first == name) ids.push_back(id);
    }
    DispatchScope scope(dispatching_);
    for (const HandlerId id : ids) {
        const auto it = handlers_.find(id);
        if (it == handlers_.end()) continue;  // removed by an earlier handler
        // A copy, so a handler that removes itself does not destroy the function being executed.
        Handler handler = it->second.second;
        handler(payload);
    }
}

void SocketIoClient::setConnected(bool connected) {
    // Only real changes pass: repeated failures while disconnected emit no further signals.
    if (connected_ == connected) return;
    connected_ = connected;
    if (connected) {
        std::vector<HandlerId> ids;
        for (const auto& entry : connectHooks_) ids.push_back(entry.first);
        DispatchScope scope(dispatching_);
        // Hooks run before connectedChanged, with connected_ already true, so they can send. The
        // ids are collected first for the same reason as in dispatchEvent.
        for (const HandlerId id : ids) {
            const auto it = connectHooks_.find(id);
            if (it == connectHooks_.end()) continue;
            auto hook = it->second;
            hook();
        }
    }
    DispatchScope scope(dispatching_);
    emit connectedChanged(connected);
}

SocketIoClient::HandlerId SocketIoClient::on(const QString& event, Handler handler) {
    const HandlerId id = nextId_++;
    handlers_.emplace(id, std::make_pair(event, std::move(handler)));
    return id;
}

void SocketIoClient::off(HandlerId id) {
    handlers_.erase(id);
    // Handlers and hooks draw their ids from one counter, so an id is found in at most one of the
    // two maps.
    connectHooks_.erase(id);
}

SocketIoClient::HandlerId SocketIoClient::onConnect(std::function<void()> hook) {
    const HandlerId id = nextId_++;
    connectHooks_.emplace(id, std::move(hook));
    return id;
}

bool SocketIoClient::send(const QString& event, const OrderedJson& payload, AckCallback ack) {
    if (!connected_ || !ws_) return false;
    std::optional<qint64> ackId;
    if (ack) {
        // Ids are not restarted on a reconnect, so a late acknowledgement cannot match a newer
        // request.
        ackId = nextAck_++;
        acks_.emplace(*ackId, std::move(ack));
    }
    sendFrame(socketio::encodeEvent(event, payload, ackId));
    // True means the frame was handed to the websocket, not that the service received it.
    return true;
}

void deleteSocketSafely(SocketIoClient* socket) {
    if (!socket) return;
    if (socket->dispatching()) {
        // Closing at once stops the traffic, while the object itself outlives the callback that is
        // still on the stack.
        socket->close();
        socket->deleteLater();
    } else {
        delete socket;
    }
}

}  // namespace tallowen
