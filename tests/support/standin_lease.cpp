#include "tests/support/standin_lease.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "tests/support/wait_scale.h"

namespace tallowen::test {

namespace {

// The hub is asked while other programs lease too: each new stand-in costs it about a tenth of a second.
constexpr int kReplyTimeoutSeconds = 30;

// Zero seconds removes the limit, so reads block without end again.
void setReceiveTimeout(int fd, int seconds) {
    timeval timeout{};
    timeout.tv_sec = seconds;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

// Written before the watcher thread is created, which only reads it.
int programPort = 0;

// Waits on the program's lease; its end means the stand-in is gone.
void* watchLease(void* arg) {
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(arg));
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got > 0 || (got < 0 && errno == EINTR)) continue;
        break;
    }
    std::fprintf(stderr,
                 "[stand-in] the stand-in of this test program (127.0.0.1:%d) went away while it ran (its hub "
                 "stopped): the test fails here\n",
                 programPort);
    std::fflush(stderr);
    // _Exit runs no static destructors, which would otherwise tear down objects the main thread is
    // still using. It need not flush streams either, hence the flush before it.
    std::_Exit(1);
}

// The parent of process `pid`, or 0.
long parentOf(long pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray stat = file.readAll();
    // Cut after the last ")": "42 (a) b) S 7 1" leaves "S 7 1", whose second field, 7, is the
    // parent.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLong() : 0;
}

// The ctest run that started this program: its parent, or its parent's parent when the batch runner
// (tests/support/run_cases.py, which names it) stands between them.
long ctestPid() {
    const long parent = static_cast<long>(::getppid());
    bool parsed = false;
    const long named = qEnvironmentVariable("TALLOWEN_CTEST_PID").toLong(&parsed);
    // The named id counts only if it really is the grandparent, so a value inherited from another
    // run is ignored and the direct parent is used.
    if (parsed && named > 0 && parentOf(parent) == named) return named;
    return parent;
}

}  // namespace

StandinLease StandinLease::take(const QString& stateDir) {
    StandinLease lease;
    // Each run has its own directory, for example run-40/port for ctest process 40.
    const QString portFile = QStringLiteral("%1/run-%2/port").arg(stateDir).arg(ctestPid());
    QFile file(portFile);
    if (!file.open(QIODevice::ReadOnly)) {
        lease.error_ = QStringLiteral("the fixture \"standin\" started no stand-in hub for this ctest run (no %1); "
                                      "run the test through ctest, with FIXTURES standin in its add_app_test")
                           .arg(portFile);
        return lease;
    }
    bool parsed = false;
    const int hubPort = file.readAll().trimmed().toInt(&parsed);
    if (!parsed || hubPort <= 0 || hubPort > 65535) {
        lease.error_ = QStringLiteral("bad port file %1").arg(portFile);
        return lease;
    }

    // Close-on-exec, because a child process that inherited the descriptor would hold the lease
    // open after this program ended.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lease.error_ = QStringLiteral("no socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return lease;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(hubPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Closes the socket on each failure after this point. `lease.fd_` is still -1 then, so the
    // destructor does not close it a second time.
    const auto fail = [&](const QString& what) {
        lease.error_ = QStringLiteral("the stand-in hub at 127.0.0.1:%1 (%2) %3").arg(hubPort).arg(portFile, what);
        ::close(fd);
        return std::move(lease);
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail(QStringLiteral("does not answer: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    static constexpr char kRequest[] = "lease\n";
    // Sends the six characters without the terminating zero. MSG_NOSIGNAL turns a closed
    // connection into an error return instead of a SIGPIPE that would end the program.
    if (::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kRequest - 1)) {
        return fail(QStringLiteral("took no request"));
    }
    setReceiveTimeout(fd, scaledMs(kReplyTimeoutSeconds * 1000) / 1000);
    QByteArray reply;
    char chunk[16];
    // The answer may come in pieces, so it is read up to the newline; a port has at most five
    // digits, and 16 bytes without a newline end the loop.
    while (!reply.contains('\n') && reply.size() < 16) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return fail(QStringLiteral("gave no stand-in"));
        reply.append(chunk, got);
    }
    const int port = reply.trimmed().toInt(&parsed);
    if (!parsed || port <= 0 || port > 65535) return fail(QStringLiteral("answered %1").arg(QString::fromUtf8(reply)));
    // The watcher's read has to last as long as the program; a leftover limit would make it fail
    // and look like the hub's end.
    setReceiveTimeout(fd, 0);

    lease.fd_ = fd;
    lease.base_.setScheme(QStringLiteral("http"));
    lease.base_.setHost(QStringLiteral("127.0.0.1"));
    lease.base_.setPort(port);
    return lease;
}

const StandinLease& StandinLease::ofThisProgram(const QString& stateDir) {
    // Never given back: the system ends the lease with the program, after the last static is gone.
    static const StandinLease* const lease = [&] {
        // Runs on the first call only: later calls return the same lease, even with another
        // `stateDir`.
        auto* taken = new StandinLease(take(stateDir));
        if (taken->ok()) {
            programPort = taken->base_.port();
            pthread_t watcher{};
            if (pthread_create(&watcher, nullptr, watchLease, reinterpret_cast<void*>(std::intptr_t{taken->fd_})) ==
                0) {
                pthread_detach(watcher);
            }
        }
        return taken;
    }();
    return *lease;
}

StandinLease StandinLease::another(const QString& stateDir) {
    // Not watched, and given back when the returned object is destroyed.
    return take(stateDir);
}

// The source is left with -1, so only one object closes the descriptor.
StandinLease::StandinLease(StandinLease&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), base_(std::move(other.base_)), error_(std::move(other.error_)) {}

StandinLease::~StandinLease() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tallowen::test
