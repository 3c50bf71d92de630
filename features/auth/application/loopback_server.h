#pragma once
// A small HTTP listener on the IPv4 loopback address for the answer of a sign-in in the browser. Each
// request is handed to the handler once its head has arrived (the body is never read); the handler's
// status and HTML body go back with "Connection: close". `close` stops listening and drops every open
// connection at once, so the port is free again.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tallowen {

class LoopbackServer final : public QObject {
public:
    struct Request {
        QByteArray method;
        // The request target as an address relative to the server: path and query.
        QUrl target;
    };
    struct Reply {
        int status = 404;
        QByteArray body;  // sent as "text/html; charset=utf-8"
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackServer() override;

    // Listens on 127.0.0.1 on a port the system chooses; false when that fails.
    bool listen();
    bool isListening() const;
    quint16 port() const;
    // Stops listening and aborts every open connection. Safe to call more than once.
    void close();

private:
    void accept();
    void read(QTcpSocket* socket);

    Handler handler_;
    QTcpServer* server_;
    QList<QPointer<QTcpSocket>> sockets_;
};

}  // namespace tallowen
