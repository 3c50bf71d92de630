#include "host/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tallowen {

namespace {

constexpr int kIdleConnectionMs = 5000;
// A starting instance holds the lock while it brings up the toolkit.
constexpr int kLockWaitMs = 5000;
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");

// Whether the process at the other end of the socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == getuid();
}

bool hasControlCharacter(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    }
    return false;
}

enum class HandOff { Taken, NotTaken, NobodyListens };

// The client side in plain POSIX calls: a later launch runs it before any Qt object exists.
HandOff handOff(const QString& path, const QStringList& links, int timeoutMs) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof(address.sun_path)) return HandOff::NobodyListens;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return HandOff::NobodyListens;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return HandOff::NobodyListens;
    }
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));

    QByteArray message;
    for (const QString& link : links) {
        if (link.isEmpty() || hasControlCharacter(link)) continue;  // a line each
        message += link.toUtf8() + '\n';
    }
    message += '\n';  // the end of the message
    if (message.size() > SingleInstance::kMaxMessage) return HandOff::NotTaken;
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return HandOff::NotTaken;
        sent += n;
    }
    QByteArray answer;
    char buffer[16];
    while (answer.size() < kAcknowledgement.size()) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        answer.append(buffer, n);
    }
    return answer.startsWith(kAcknowledgement) ? HandOff::Taken : HandOff::NotTaken;
}

}  // namespace

SingleInstance::SingleInstance(QString directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)) {}

SingleInstance::~SingleInstance() {
    close();
}

void SingleInstance::close() {
    delete server_;  // closing removes the socket file
    server_ = nullptr;
}

QString SingleInstance::defaultDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("tallowen"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tallowen-%1").arg(getuid()));
}

QString SingleInstance::socketPath() const {
    return QDir(directory_).filePath(QStringLiteral("instance.sock"));
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

bool SingleInstance::prepareDirectory() const {
    const QByteArray path = QFile::encodeName(directory_);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    // Ours, a real folder, and closed to everyone else: nobody else can place a socket or lock here.
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 0077) == 0;
}

SingleInstance::Role SingleInstance::start(const QStringList& links, int timeoutMs) {
    if (!prepareDirectory()) {
        qWarning().noquote() << "[host] cannot use" << directory_ << "for the running instance";
        return Role::Primary;
    }
    // The lock makes "look for a running instance, else listen" one step among launches at the same time.
    auto lock = std::make_unique<QLockFile>(QDir(directory_).filePath(QStringLiteral("instance.lock")));
    if (!lock->tryLock(kLockWaitMs)) return Role::Failed;

    switch (handOff(socketPath(), links, timeoutMs)) {
        case HandOff::Taken:
            return Role::HandedOff;
        case HandOff::NotTaken:
            return Role::Failed;
        case HandOff::NobodyListens:
            lock_ = std::move(lock);
            return Role::Primary;
    }
    return Role::Failed;
}

void SingleInstance::listen() {
    if (!lock_) return;
    QLocalServer::removeServer(socketPath());  // left by an instance that ended without closing it
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (server_->listen(socketPath())) {
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    } else {
        qWarning().noquote() << "[host] cannot listen for later launches:" << server_->errorString();
        delete server_;
        server_ = nullptr;
    }
    lock_.reset();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        QTimer::singleShot(kIdleConnectionMs, socket, &QLocalSocket::abort);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() > kMaxMessage) {
                socket->abort();
                return;
            }
            const qsizetype end = buffer->startsWith('\n') ? 0 : buffer->indexOf("\n\n");
            if (end < 0) return;
            QStringList links;
            for (const QByteArray& line : buffer->left(end).split('\n')) {
                if (!line.isEmpty()) links.append(QString::fromUtf8(line));
            }
            buffer->clear();
            socket->write(kAcknowledgement);
            socket->disconnectFromServer();
            if (links.isEmpty()) {
                emit activationRequested();
            } else {
                emit linksReceived(links);
            }
        });
    }
}

}  // namespace tallowen
