#pragma once
// Helpers of the host's tests: waiting for replies and a private D-Bus bus per test.

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "host/window_channel.h"

namespace tallowen::test {

// Sends a call and waits (at most 5 s) for its reply; none on time-out.
std::optional<ChannelReply> callAndWait(ChannelEndpoint& from, const QString& method,
                                        const QVariant& argument = {});

// Runs the work already posted to the event loop, and what that posts in turn, without waiting.
void drainEvents();

// Records the calls that arrive at an end of the channel and answers them with `reply`.
struct CallRecorder {
    explicit CallRecorder(ChannelEndpoint& end, ChannelReply reply = ChannelReply::success());
    std::vector<std::pair<QString, QVariant>> calls;
};

// A D-Bus daemon of the test's own, so that tests running side by side never share bus names. It offers
// no service activation: a name is served only while a test owns it.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isUp() const { return !address_.isEmpty(); }
    const QString& error() const { return error_; }

    // A new connection to the bus under a name unique to this bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString error_;
    QStringList names_;
};

}  // namespace tallowen::test
