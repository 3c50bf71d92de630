/*
 * Turns raw TCP bytes into single-request HTTP exchanges: accept() takes each pending socket,
 * read() collects bytes until the blank line that ends the head, then calls the handler and writes
 * one reply. The state of a connection lives in two dynamic properties of its socket, "head" for a
 * partial head and "answered" once a complete one was seen. close() uses "answered" to choose
 * between aborting a socket and letting its reply drain.
 */
#include "features/auth/application/loopback_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tallowen {

namespace {

// A request head larger than this is not a browser's answer: the connection is dropped.
constexpr qsizetype kMaxHead = 16 * 1024;
// How long an answer that is still being sent may outlive the closed server.
constexpr int kFlushMs = 2000;

QByteArray reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

LoopbackServer::~LoopbackServer() {
    close();
}

bool LoopbackServer::listen() {
    return server_->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackServer::isListening() const {
    return server_->isListening();
}

quint16 LoopbackServer::port() const {
    return server_->serverPort();
}

void LoopbackServer::close() {
    server_->close();
    // The list is emptied first and each socket's signals to this object are cut, because abort()
    // emits disconnected at once and that handler would otherwise change sockets_ and schedule the
    // deletion as well.
    const QList<QPointer<QTcpSocket>> open = std::exchange(sockets_, {});
    for (const QPointer<QTcpSocket>& socket : open) {
        if (!socket) continue;
        socket->disconnect(this);
        if (socket->property("answered").toBool() && socket->state() != QAbstractSocket::UnconnectedState) {
            // An answer on its way out is let go on its own, for a short while: the browser gets its page.
            socket->setParent(nullptr);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The socket is the timer's context, so once it has disconnected and been deleted the
            // lambda no longer runs on its pointer.
            QTimer::singleShot(kFlushMs, socket, [s = socket.data()] {
                s->abort();
                s->deleteLater();
            });
            continue;
        }
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackServer::accept() {
    // One newConnection signal may stand for several queued connections, so the queue is drained.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        sockets_.push_back(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            sockets_.removeAll(QPointer<QTcpSocket>(socket));
            socket->deleteLater();
        });
    }
}

void LoopbackServer::read(QTcpSocket* socket) {
    if (socket->property("answered").toBool()) {
        socket->readAll();  // a request body after the head: not read
        return;
    }
    // The end mark may be split between reads: "\r\n\r" and a later "\n" match only in the joined
    // bytes.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxHead) {
            socket->abort();
            return;
        }
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("answered", true);
    socket->setProperty("head", QVariant());

    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    Reply reply{400, {}};
    // "GET /?code=a HTTP/1.1" gives three parts and the target "/?code=a"; a line of another shape
    // keeps the 400 and never reaches the handler.
    if (parts.size() == 3 && parts[1].startsWith('/')) {
        const Request request{parts[0], QUrl::fromEncoded(parts[1], QUrl::StrictMode)};
        if (request.target.isValid()) reply = handler_(request);
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    out += "Content-Type: text/html; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

}  // namespace tallowen
