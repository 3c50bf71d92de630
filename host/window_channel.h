#pragma once
// The boundary between the host program and the application library.
//
// Host and library exchange calls only over one named method channel, "tallowen/window". The host creates
// the channel and hands the library's end to the library's entry; each end sends calls to the other end
// and installs the handler for the calls that arrive from it. Only Qt value types cross the boundary, and
// every argument and reply is encoded on sending and decoded on arrival, so each side gets its own copy.
//
// This file is header-only on purpose: both the host and the library include it, and neither links the
// other's code.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class QMainWindow;

namespace tallowen {

inline constexpr char kWindowChannelName[] = "tallowen/window";

// The answer to one call.
struct ChannelReply {
    enum class Kind {
        Success,         // the handler answered `value` (null when it has nothing to say)
        Error,           // the call could not be delivered or the handler failed
        NotImplemented,  // the other end has no handler for this method
    };

    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;

    static ChannelReply success(QVariant value = {}) {
        ChannelReply reply;
        reply.kind = Kind::Success;
        reply.value = std::move(value);
        return reply;
    }
    static ChannelReply error(QString code, QString message = {}) {
        ChannelReply reply;
        reply.kind = Kind::Error;
        reply.errorCode = std::move(code);
        reply.errorMessage = std::move(message);
        return reply;
    }
    static ChannelReply notImplemented() { return ChannelReply{}; }

    bool isSuccess() const { return kind == Kind::Success; }
    bool isNotImplemented() const { return kind == Kind::NotImplemented; }
};

// Takes the answer of one call; a handler calls it exactly once, now or later.
using ChannelResult = std::function<void(ChannelReply)>;
// Handles one call from the other end.
using ChannelHandler =
    std::function<void(const QString& method, const QVariant& argument, ChannelResult result)>;

// One end of the channel. Values that may travel: null (an invalid QVariant), booleans, whole numbers,
// floating-point numbers, strings, lists of these and maps from string to these. Anything else is refused:
// the call is not delivered and the sender gets an Error reply with the code "invalid-argument".
//
// Calls are delivered, and replies returned, in a later turn of the event loop of the thread that owns the
// end, never inside `invokeMethod`, and in the order they were sent.
class ChannelEndpoint : public QObject {
public:
    using QObject::QObject;
    ~ChannelEndpoint() override = default;

    virtual QString name() const = 0;

    // Sends a call to the other end. `onReply`, when given, runs once with the answer; when this end is
    // destroyed first it never runs.
    virtual void invokeMethod(const QString& method, const QVariant& argument = {},
                              ChannelResult onReply = {}) = 0;

    // Installs the handler for calls from the other end, replacing any earlier one. An empty handler
    // removes it: calls are then answered with NotImplemented.
    virtual void setMethodCallHandler(ChannelHandler handler) = 0;
};

}  // namespace tallowen

// The library's entry, resolved by name by the host: starts the application on the host's running
// QApplication and returns at once (0 when it started). `channel` is the library's end of
// "tallowen/window" and `window` the host's main window, whose contents the library provides; the host
// keeps both alive until the event loop has ended. Either may be null when the library runs without a host.
using TallowenAppStart = int (*)(int argc, char** argv, tallowen::ChannelEndpoint* channel,
                                 QMainWindow* window);
inline constexpr char kTallowenAppStartSymbol[] = "tallowen_app_start";
