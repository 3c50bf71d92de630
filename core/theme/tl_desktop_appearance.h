#pragma once
#include <QObject>
#include <QVariant>
#include <optional>

class QDBusVariant;

namespace tallowen {

// The desktop's colour scheme and reduce-motion setting. It asks the XDG desktop portal
// (org.freedesktop.portal.Settings: "org.freedesktop.appearance" "color-scheme"; GNOME's
// "enable-animations" and KDE's "AnimationDurationFactor") and follows its SettingChanged signal.
// Without a portal, or while the portal reports no preference, the colour scheme is read once from
// the lightness of the application palette's window colour.
class TlDesktopAppearance : public QObject {
    Q_OBJECT
public:
    explicit TlDesktopAppearance(QObject* parent = nullptr);

    bool prefersDark() const { return m_prefersDark; }
    bool reduceMotion() const { return m_reduceMotion; }

    // The meaning of a portal "color-scheme" value: 1 dark, 2 light, otherwise no preference.
    enum class Scheme { noPreference, dark, light };
    static Scheme schemeFromPortal(const QVariant& value);
    // Whether a portal setting asks to reduce motion; empty when the key says nothing about it.
    static std::optional<bool> reduceMotionFromPortal(const QString& ns, const QString& key,
                                                      const QVariant& value);

signals:
    void prefersDarkChanged(bool dark);
    void reduceMotionChanged(bool reduced);

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& ns, const QString& key);
    void apply(const QString& ns, const QString& key, const QVariant& value);
    void setScheme(Scheme scheme);
    void updateDark();

    Scheme m_scheme = Scheme::noPreference;
    bool m_prefersDark = false;
    bool m_reduceMotion = false;
};

}  // namespace tallowen
