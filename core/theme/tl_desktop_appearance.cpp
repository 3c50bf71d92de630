/*
 * Turns desktop settings read over D-Bus into two cached flags, dark and reduced motion, and
 * signals only when one flips. Initial reads and later change signals both end in apply(), which
 * sends colour scheme values through setScheme() to updateDark() and passes the rest to the motion
 * parser. Until a reply arrives, or when the session bus is missing, the dark flag rests on the
 * application palette.
 */
#include "core/theme/tl_desktop_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace tallowen {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

// Portal values arrive wrapped in one or two variants.
QVariant unwrap(QVariant v) {
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

}  // namespace

TlDesktopAppearance::TlDesktopAppearance(QObject* parent) : QObject(parent) {
    updateDark();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribed before the reads, so a change made while they are in flight is still delivered.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(kAppearance, QStringLiteral("color-scheme"));
    read(kGnome, QStringLiteral("enable-animations"));
    read(kKde, QStringLiteral("AnimationDurationFactor"));
}

TlDesktopAppearance::Scheme TlDesktopAppearance::schemeFromPortal(const QVariant& value) {
    bool ok = false;
    const uint v = unwrap(value).toUInt(&ok);
    if (!ok) return Scheme::noPreference;
    if (v == 1) return Scheme::dark;
    if (v == 2) return Scheme::light;
    return Scheme::noPreference;
}

// The two keys run opposite ways: GNOME's false and KDE's factor 0 both give true, while a factor
// of 0.5 gives false. A value of an unusable type yields nullopt, which leaves the current flag
// alone.
std::optional<bool> TlDesktopAppearance::reduceMotionFromPortal(const QString& ns, const QString& key,
                                                                const QVariant& value) {
    const QVariant v = unwrap(value);
    if (ns == kGnome && key == QLatin1String("enable-animations") && v.metaType().id() == QMetaType::Bool)
        return !v.toBool();
    if (ns == kKde && key == QLatin1String("AnimationDurationFactor")) {
        bool ok = false;
        const double factor = v.toDouble(&ok);
        if (ok) return factor <= 0;
    }
    return std::nullopt;
}

void TlDesktopAppearance::read(const QString& ns, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << ns << key;
    // Asynchronous, so construction never waits for the portal; a call unanswered after 2000 ms
    // finishes as an error and the present state stays. Being a child of this object, the watcher
    // cannot outlive it.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, ns, key] {
        watcher->deleteLater();
        QDBusPendingReply<QVariant> reply = *watcher;
        if (reply.isError()) return;
        apply(ns, key, reply.value());
    });
}

void TlDesktopAppearance::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
    apply(ns, key, value.variant());
}

void TlDesktopAppearance::apply(const QString& ns, const QString& key, const QVariant& value) {
    if (ns == kAppearance && key == QLatin1String("color-scheme")) {
        setScheme(schemeFromPortal(value));
        return;
    }
    // Signals for unrelated settings also land here and drop out as nullopt.
    if (const auto reduced = reduceMotionFromPortal(ns, key, value); reduced && *reduced != m_reduceMotion) {
        m_reduceMotion = *reduced;
        emit reduceMotionChanged(m_reduceMotion);
    }
}

void TlDesktopAppearance::setScheme(Scheme scheme) {
    m_scheme = scheme;
    updateDark();
}

void TlDesktopAppearance::updateDark() {
    bool dark = false;
    if (m_scheme == Scheme::dark) {
        dark = true;
    } else if (m_scheme == Scheme::noPreference && qApp) {
        // Lightness runs from 0 to 255, so a window colour of #202020 (32) counts as dark and
        // #f0f0f0 (240) as light. An explicit light preference skips this test and stays false.
        dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }
    if (dark == m_prefersDark) return;
    m_prefersDark = dark;
    emit prefersDarkChanged(dark);
}

}  // namespace tallowen
