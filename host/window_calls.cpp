#include "host/window_calls.h"

#include <QGuiApplication>
#include <QUuid>
#include <QWindow>

#include "host/activation.h"
#include "host/app_delegate.h"
#include "host/launcher_badge.h"
#include "host/menu_bar_timer.h"
#include "host/notification_bridge.h"

namespace tallowen {

std::optional<QMap<QString, QString>> stringMap(const QVariant& argument) {
    if (argument.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QMap<QString, QString> map;
    const QVariantMap values = argument.toMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

namespace {

void notify(NotificationBridge* notifications, const QVariant& argument) {
    const std::optional<QMap<QString, QString>> values = stringMap(argument);
    if (!values || !notifications) return;
    const QString identifier = values->contains(QStringLiteral("id"))
                                   ? values->value(QStringLiteral("id"))
                                   : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    notifications->postNotification(identifier, values->value(QStringLiteral("title")),
                                              values->value(QStringLiteral("body")),
                                              values->value(QStringLiteral("payload")));
}

void setMenuBarTimer(MenuBarTimer* timer, const QVariant& argument) {
    if (!timer) return;
    const QMap<QString, QString> values = stringMap(argument).value_or(QMap<QString, QString>{});
    const auto clock = values.constFind(QStringLiteral("clock"));
    timer->update(clock != values.cend() ? std::optional<QString>(*clock) : std::nullopt,
                                   values.value(QStringLiteral("task")),
                                   values.value(QStringLiteral("stop"), QStringLiteral("Stop")),
                                   values.value(QStringLiteral("open"), QStringLiteral("Open")));
}

void startDrag(QWidget* window) {
    // A system move needs the button that started the drag to be held still.
    if (!window || QGuiApplication::mouseButtons() == Qt::NoButton) return;
    if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
}

void zoom(QWidget* window) {
    if (!window) return;
    if (window->isMaximized()) {
        window->showNormal();
    } else {
        window->showMaximized();
    }
}

}  // namespace

void handleWindowCall(const WindowCallContext& context, const QString& method, const QVariant& argument,
                      ChannelResult result) {
    QWidget* window = context.window.data();
    if (method == QLatin1String("setBadge")) {
        if (context.badge) {
            context.badge->setLabel(argument.typeId() == QMetaType::QString
                                        ? std::optional<QString>(argument.toString())
                                        : std::nullopt);
        }
        result(ChannelReply::success());
    } else if (method == QLatin1String("takePendingLink")) {
        const std::optional<QString> link =
            context.delegate ? context.delegate->takePendingLink() : std::nullopt;
        result(ChannelReply::success(link ? QVariant(*link) : QVariant()));
    } else if (method == QLatin1String("notify")) {
        // Answered at once; posting goes on after the reply.
        result(ChannelReply::success());
        notify(context.notifications.data(), argument);
    } else if (method == QLatin1String("setMenuBarTimer")) {
        setMenuBarTimer(context.menuBarTimer.data(), argument);
        result(ChannelReply::success());
    } else if (method == QLatin1String("startDrag")) {
        startDrag(window);
        result(ChannelReply::success());
    } else if (method == QLatin1String("zoom")) {
        zoom(window);
        result(ChannelReply::success());
    } else {
        result(ChannelReply::notImplemented());
    }
}

void forwardLink(ChannelEndpoint& channel, AppDelegate& delegate, QWidget* window, const QString& link) {
    bringToFront(window);
    AppDelegate* held = &delegate;
    channel.invokeMethod(QStringLiteral("openLink"), link, [held, link](const ChannelReply& reply) {
        const bool taken =
            reply.isSuccess() && reply.value.typeId() == QMetaType::Bool && reply.value.toBool();
        if (!taken) held->setPendingLink(link);
    });
}

}  // namespace tallowen
