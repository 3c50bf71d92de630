/*
 * Turns a text label into a count and broadcasts it as a D-Bus signal, which has no reply. Without
 * a bus connection the label is stored but nothing is sent.
 */
#include "host/launcher_badge.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace tallowen {

LauncherBadge::LauncherBadge(QDBusConnection bus, QString desktopId)
    : bus_(std::move(bus)), appUri_(QStringLiteral("application://") + desktopId) {}

std::optional<qint64> LauncherBadge::countOf(const std::optional<QString>& label) {
    if (!label || label->isEmpty()) return std::nullopt;
    QString digits = *label;
    const bool more = digits.endsWith(u'+');
    if (more) digits.chop(1);
    // Nine digits at most, so the number cannot overflow; a lone "+" leaves no digits and gives no
    // count.
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    const qint64 n = digits.toLongLong();
    return more ? n + 1 : n;
}

void LauncherBadge::setLabel(const std::optional<QString>& label) {
    label_ = (label && !label->isEmpty()) ? label : std::nullopt;
    if (!bus_.isConnected()) return;
    const std::optional<qint64> count = countOf(label_);
    QVariantMap properties;
    // No count sends 0 with "count-visible" false, while the label "0" sends 0 with it true.
    properties.insert(QStringLiteral("count"), count.value_or(0));
    properties.insert(QStringLiteral("count-visible"), count.has_value());
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("Update"));
    signal << appUri_ << properties;
    bus_.send(signal);
}

}  // namespace tallowen
