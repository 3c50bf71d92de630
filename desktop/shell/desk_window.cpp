/*
 * Sends the application's requests to the host through one process-wide endpoint and turns the
 * host's own calls into text events. Requests go out through `call`, which only logs a failure;
 * `takePendingLink` talks to the endpoint itself because it needs the reply. Incoming calls meet a
 * single handler that queues their text on one of three static streams. Reading a stream installs
 * that handler, and a flag remembers the wish, so `attach` and the first read may come in either
 * order.
 */
#include "desktop/shell/desk_window.h"

#include <QDebug>
#include <QVariantMap>

#include "host/window_channel.h"

namespace tallowen {

namespace {

// Does not own the endpoint. The QPointer turns null when the endpoint is destroyed, so users test
// it before each use.
QPointer<ChannelEndpoint>& channel() {
    static QPointer<ChannelEndpoint> attached;
    return attached;
}

enum class Stream { Links, Taps, MenuBarActions };

// Kept for the whole run: created on first use, never destroyed before the process ends.
DeskWindowStream& stream(Stream which) {
    // Indexed by the enum's value, so a new enumerator needs a matching element here. All three
    // objects belong to the thread that first calls this function, and their queued deliveries run
    // there.
    static DeskWindowStream* const streams[3] = {new DeskWindowStream, new DeskWindowStream,
                                                 new DeskWindowStream};
    return *streams[static_cast<int>(which)];
}

// Set once a stream was read: the handler then follows the channel to whichever end is attached.
bool handlerWanted = false;

}  // namespace

DeskWindowStream::Subscription DeskWindowStream::listen(QObject* context,
                                                        std::function<void(const QString&)> listener) {
    // `context` is the receiver of the connection, so Qt cuts it when that object is destroyed,
    // even if the subscription is still held.
    return Subscription(connect(this, &DeskWindowStream::delivered, context,
                                [listener = std::move(listener)](const QString& value) { listener(value); }));
}

bool DeskWindowStream::hasListeners() const {
    // Counts connections by the signal's text signature. The compiler does not check that text, so
    // a change to `delivered` must be repeated here.
    return receivers(SIGNAL(delivered(QString))) > 0;
}

void DeskWindowStream::add(const QString& value) {
    // The lambda holds its own copy of the value, since the caller's reference may be gone when
    // the queued call runs.
    QMetaObject::invokeMethod(
        this, [this, value] { emit delivered(value); }, Qt::QueuedConnection);
}

void DeskWindow::attach(ChannelEndpoint* endpoint) {
    // The endpoint being replaced loses its handler first, or it could go on feeding the streams
    // beside the new one. Attaching the same endpoint again skips this.
    if (channel() && channel() != endpoint) channel()->setMethodCallHandler({});
    channel() = endpoint;
    // The flag survives a detach: after `attach(nullptr)` nothing is installed, and the next real
    // endpoint gets the handler here.
    if (handlerWanted) installHandler();
}

// 0 and negative counts give no text, 99 gives "99" and 100 gives "99+".
std::optional<QString> DeskWindow::badgeText(int count) {
    if (count < 1) return std::nullopt;
    if (count > 99) return QStringLiteral("99+");
    return QString::number(count);
}

void DeskWindow::call(const QString& method, const QVariant& argument) {
    ChannelEndpoint* endpoint = channel();
    if (!endpoint) return;
    // The reply may come after this method has returned, so the lambda keeps a copy of the method
    // name for the log.
    endpoint->invokeMethod(method, argument, [method](const ChannelReply& reply) {
        // A host without this method answers NotImplemented, which is fine; anything else is a fault.
        if (reply.kind == ChannelReply::Kind::Error) {
            qWarning().noquote() << "[shell] host call" << method << "failed:" << reply.errorCode
                                 << reply.errorMessage;
        }
    });
}

void DeskWindow::startDrag() {
    call(QStringLiteral("startDrag"));
}
void DeskWindow::zoom() {
    call(QStringLiteral("zoom"));
}
void DeskWindow::focus() {
    call(QStringLiteral("focus"));
}

void DeskWindow::setBadge(int count) {
    const std::optional<QString> text = badgeText(count);
    // With a count of 0 the call still goes out, carrying an invalid QVariant, so the host hears
    // that the badge has no text.
    call(QStringLiteral("setBadge"), text ? QVariant(*text) : QVariant());
}

void DeskWindow::notify(const QString& id, const QString& title, const QString& body,
                        const QString& payload) {
    call(QStringLiteral("notify"), QVariantMap{{QStringLiteral("id"), id},
                                               {QStringLiteral("title"), title},
                                               {QStringLiteral("body"), body},
                                               {QStringLiteral("payload"), payload}});
}

void DeskWindow::setMenuBarTimer(const std::optional<QString>& clock, const QString& task,
                                 const QString& stop, const QString& open) {
    // Removal is the same method sent without an argument; `task`, `stop` and `open` are then
    // ignored.
    if (!clock) {
        call(QStringLiteral("setMenuBarTimer"));
        return;
    }
    call(QStringLiteral("setMenuBarTimer"), QVariantMap{{QStringLiteral("clock"), *clock},
                                                        {QStringLiteral("task"), task},
                                                        {QStringLiteral("stop"), stop},
                                                        {QStringLiteral("open"), open}});
}

void DeskWindow::takePendingLink(QObject* context, std::function<void(std::optional<QString>)> done) {
    QPointer<QObject> owner(context);
    // A null QPointer alone cannot tell a context that has ended from one that was never given.
    // `hasOwner` keeps them apart: without a context `done` still runs.
    auto finish = [owner, hasOwner = context != nullptr,
                   done = std::move(done)](const std::optional<QString>& link) {
        if (hasOwner && !owner) return;
        if (done) done(link);
    };
    ChannelEndpoint* endpoint = channel();
    if (!endpoint) {
        // Answered in a later turn, as a host would.
        QMetaObject::invokeMethod(
            &stream(Stream::Links), [finish = std::move(finish)]() mutable { finish(std::nullopt); },
            Qt::QueuedConnection);
        return;
    }
    // A failed call is logged and still ends in `done`, so the requester is not left waiting.
    endpoint->invokeMethod(
        QStringLiteral("takePendingLink"), QVariant(),
        [finish = std::move(finish)](const ChannelReply& reply) mutable {
            if (reply.kind == ChannelReply::Kind::Error) {
                qWarning().noquote() << "[shell] takePendingLink failed:" << reply.errorCode;
            }
            // A success without a value, or with one that is not a string, counts as no link.
            const bool isLink = reply.isSuccess() && reply.value.typeId() == QMetaType::QString;
            finish(isLink ? std::optional<QString>(reply.value.toString()) : std::nullopt);
        });
}

DeskWindowStream& DeskWindow::links() {
    installHandler();
    return stream(Stream::Links);
}

DeskWindowStream& DeskWindow::taps() {
    installHandler();
    return stream(Stream::Taps);
}

DeskWindowStream& DeskWindow::menuBarActions() {
    installHandler();
    return stream(Stream::MenuBarActions);
}

void DeskWindow::installHandler() {
    // Set before the endpoint is tested, so a stream read before `attach` is remembered.
    handlerWanted = true;
    ChannelEndpoint* endpoint = channel();
    if (!endpoint) return;
    // Captures nothing and works on the static streams, so installing it again on each stream read
    // changes nothing.
    endpoint->setMethodCallHandler([](const QString& method, const QVariant& argument, ChannelResult result) {
        const bool isText = argument.typeId() == QMetaType::QString;
        if (method == QLatin1String("notificationTapped")) {
            if (isText) stream(Stream::Taps).add(argument.toString());
        } else if (method == QLatin1String("openLink")) {
            // The host holds a link nobody took and hands it over again with "takePendingLink".
            if (isText && stream(Stream::Links).hasListeners()) {
                stream(Stream::Links).add(argument.toString());
                // The value `true` marks the link as taken. With no listener the answer below is a
                // success without a value, and the link is not queued.
                result(ChannelReply::success(true));
                return;
            }
        } else if (method == QLatin1String("menuBarStop")) {
            stream(Stream::MenuBarActions).add(QStringLiteral("stop"));
        } else if (method == QLatin1String("menuBarOpen")) {
            stream(Stream::MenuBarActions).add(QStringLiteral("open"));
        }
        // Reached also for unknown methods and for arguments of the wrong type, so each call gets
        // exactly one answer.
        result(ChannelReply::success());
    });
}

}  // namespace tallowen

#include "moc_desk_window.cpp"
