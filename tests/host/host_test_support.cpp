/*
 * Gives the host's tests their asynchronous plumbing. Channel helpers send a call and wait for its
 * reply, or stand at the receiving end and log what arrives. The private bus writes a
 * configuration into a temporary folder, starts a daemon on it and reads the address that later
 * connections use. A failed start leaves a text in `error_` and no address, so isUp() must be
 * checked before connecting.
 */
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <memory>

namespace tallowen::test {

std::optional<ChannelReply> callAndWait(ChannelEndpoint& from, const QString& method,
                                        const QVariant& argument) {
    // The callback shares ownership of the slot, so a reply arriving after the 5 s time-out still
    // writes to live memory and not to a finished stack frame.
    auto reply = std::make_shared<std::optional<ChannelReply>>();
    from.invokeMethod(method, argument, [reply](ChannelReply answer) { *reply = std::move(answer); });
    (void)test::waitUntil([&] { return reply->has_value(); }, 5000);
    return *reply;
}

void drainEvents() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

CallRecorder::CallRecorder(ChannelEndpoint& end, ChannelReply reply) {
    // The handler keeps `this`, so the recorder must stay at its address and outlive the calls
    // that can reach it.
    end.setMethodCallHandler(
        [this, reply](const QString& method, const QVariant& argument, ChannelResult result) {
            calls.emplace_back(method, argument);
            result(reply);
        });
}

namespace {
const char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}  // namespace

PrivateBus::PrivateBus() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString::fromLatin1(kConfig).arg(dir_.path()).toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // Closing flushes the buffered text; the daemon must find the whole file when it starts.
    file.close();
    // With --nofork the daemon stays the process that `daemon_` tracks, so the destructor can kill
    // it. The configuration names only a folder, so the actual address has to come from
    // --print-address.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted(5000)) {
        error_ = QStringLiteral("dbus-daemon cannot be started: ") + daemon_.errorString();
        return;
    }
    // The address may arrive in pieces, so reading goes on to the line end or until 5 s pass
    // without output.
    QByteArray line;
    while (!line.contains('\n') && daemon_.waitForReadyRead(5000)) line += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(line).trimmed();
    if (address_.isEmpty()) error_ = QStringLiteral("dbus-daemon printed no address");
}

PrivateBus::~PrivateBus() {
    for (const QString& name : std::as_const(names_)) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // Qt keeps connections by name for the whole process and returns the existing one for a known
    // name. Adding the address keeps "app" on one bus apart from "app" on another.
    const QString unique = name + QLatin1Char('@') + address_;
    names_.append(unique);
    return QDBusConnection::connectToBus(address_, unique);
}

}  // namespace tallowen::test
