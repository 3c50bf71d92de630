#pragma once
// Our Socket.IO v4 client (Engine.IO v4, websocket transport only, JSON payloads only), default
// namespace. It reconnects by itself after a lost connection, with a doubling delay, and tells its
// connect hooks after every (re)connect. Everything runs on the thread that owns it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "core/utils/clock.h"

class QWebSocket;

namespace tallowen {

using OrderedJson = nlohmann::ordered_json;

struct SocketOptions {
    QUrl baseUrl;                             // http(s) address of the service; ws(s) is derived from it
    QString path = QStringLiteral("/socket");
    QByteArray cookieHeader;                  // sent as "Cookie" with every handshake; empty: none
    bool reconnection = true;
    qint64 reconnectDelayMs = 1000;           // first delay; doubles per failed attempt
    qint64 reconnectDelayMaxMs = 5000;
};

class SocketIoClient : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const OrderedJson& payload)>;
    using AckCallback = std::function<void(const OrderedJson& reply)>;
    using HandlerId = quint64;

    SocketIoClient(SocketOptions options, Clock& clock, QObject* parent = nullptr);
    ~SocketIoClient() override;

    // Opens the connection (does nothing while one is open or being opened).
    void open();
    // Closes the connection for good: no reconnection, pending acknowledgements are dropped.
    void close();

    bool isConnected() const { return connected_; }
    // The address the handshake goes to.
    QUrl handshakeUrl() const;

    // Every payload of `event` goes to `handler` until `off` with the returned id. Several handlers per
    // event are fine; each gets every payload.
    HandlerId on(const QString& event, Handler handler);
    void off(HandlerId id);
    // Runs after every successful connect of the namespace, reconnects included.
    HandlerId onConnect(std::function<void()> hook);

    // Sends `event` with one argument; with `ack`, the service's acknowledgement (its first argument, or
    // null) goes to it. Returns false, sending nothing, while not connected.
    bool send(const QString& event, const OrderedJson& payload, AckCallback ack = {});

    // True while a handler or hook of this socket runs (its owner must not delete it then).
    bool dispatching() const { return dispatching_ > 0; }

signals:
    void connectedChanged(bool connected);

private:
    void openTransport();
    void onTextMessage(const QString& text);
    void onTransportClosed();
    // Writes the line of a failed or lost connection, once until it connects again.
    void reportFailure(const QString& message);
    // Drops the transport and pending acknowledgements; reconnects later unless closed.
    void loseConnection();
    void handlePacket(const QByteArray& data);
    void dispatchEvent(const QString& name, const OrderedJson& payload);
    void sendFrame(const QByteArray& frame);
    void armPingWatch();
    void scheduleReconnect();
    void setConnected(bool connected);
    void dropTransport(bool graceful = false);

    SocketOptions options_;
    Clock& clock_;
    std::unique_ptr<QWebSocket> ws_;
    bool opening_ = false;       // a transport exists, or is being opened
    bool transportOpen_ = false; // the Engine.IO handshake arrived
    bool connected_ = false;     // the namespace is connected
    bool closed_ = true;         // by close(), or never opened
    int attempts_ = 0;
    // Whether the failure of the connection was reported: a connection that keeps failing writes one line,
    // and one more when it is back.
    bool failureReported_ = false;
    qint64 pingWindowMs_ = 45000;
    TimerHandle pingWatch_;
    TimerHandle reconnectTimer_;
    HandlerId nextId_ = 1;
    qint64 nextAck_ = 0;
    int dispatching_ = 0;
    std::map<HandlerId, std::pair<QString, Handler>> handlers_;
    std::map<HandlerId, std::function<void()>> connectHooks_;
    std::map<qint64, AckCallback> acks_;
};

// Deletes a socket now, or on the next turn of the event loop when it is inside one of its callbacks.
void deleteSocketSafely(SocketIoClient* socket);

}  // namespace tallowen
