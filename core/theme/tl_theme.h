#pragma once
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_components.h"
#include "core/theme/tl_text_theme.h"

class QWidget;

namespace tallowen {

class TlDesktopAppearance;
class TlTween;

// The user's theme choice, stored under the preference "theme_mode".
enum class TlThemeMode { system, light, dark };

// "system", "light", "dark".
QString tlThemeModeKey(TlThemeMode mode);
// The mode of a stored key; anything else (also a missing key) is `system`.
TlThemeMode tlThemeModeFromKey(const QString& key);

// The look and motion of one window tree: the theme mode and the brightness it picks, the palette,
// text styles and component themes, and the reduce-motion switch. Create one as a child of the root
// window (`new TlTheme(window)`); every kit control finds it through TlTheme::of(widget).
//
// A change of brightness blends the palette from the old to the new one (200 ms, instant with
// reduced motion). On every step the root's QPalette is replaced (stock widgets) and every widget of
// the tree, separate windows included, receives a TlThemeChangeEvent, on which kit controls drop
// cached pixmaps and repaint.
class TlTheme : public QObject {
    Q_OBJECT
public:
    explicit TlTheme(QWidget* root);
    ~TlTheme() override;

    // The theme of the nearest themed ancestor. A widget outside every themed tree (not yet
    // parented) gets a built-in light theme, so measuring it works; it repaints once parented.
    static TlTheme& of(const QWidget* widget);
    static TlTheme* find(const QWidget* widget);

    QWidget* root() const { return m_root; }

    TlThemeMode mode() const { return m_mode; }
    void setMode(TlThemeMode mode);

    // The desktop's colour scheme, used in `system` mode.
    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark);

    // Follows the desktop's colour scheme and reduce-motion setting (owned by the caller).
    void follow(TlDesktopAppearance* desktop);

    // The brightness the mode picks (not the blend in between).
    bool isDark() const { return m_dark; }
    // The palette to paint with now: the light or dark palette, or a blend while the theme changes.
    const TlColors& colors() const { return m_colors; }
    const TlTextTheme& text() const { return m_text; }
    const TlColorScheme& scheme() const { return m_scheme; }
    const TlComponentThemes& components() const { return m_components; }
    const TlMetrics& metrics() const { return m_metrics; }
    QPalette palette() const { return tlPaletteFor(m_colors, m_dark); }

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduced);

signals:
    // The palette or brightness changed (once per blend step).
    void changed();
    void reduceMotionChanged(bool reduced);

private:
    TlTheme();  // the built-in fallback
    void updateBrightness();
    void setColors(const TlColors& colors);
    void broadcast();

    QPointer<QWidget> m_root;
    TlThemeMode m_mode = TlThemeMode::system;
    bool m_systemDark = false;
    bool m_dark = false;
    bool m_reduceMotion = false;
    TlColors m_colors;
    TlColors m_from;
    TlTextTheme m_text;
    TlColorScheme m_scheme;
    TlComponentThemes m_components;
    TlMetrics m_metrics;
    TlTween* m_blend = nullptr;
    QPointer<TlDesktopAppearance> m_desktop;
};

// Sent to every widget of a themed tree when its palette or motion setting changes.
class TlThemeChangeEvent : public QEvent {
public:
    TlThemeChangeEvent();
    static QEvent::Type eventType();
};

// The accessors every kit control and screen uses to reach the look of its window.
namespace TlContext {
inline const TlColors& tl(const QWidget* w) {
    return TlTheme::of(w).colors();
}
inline const TlTextTheme& text(const QWidget* w) {
    return TlTheme::of(w).text();
}
inline bool isDark(const QWidget* w) {
    return TlTheme::of(w).isDark();
}
}  // namespace TlContext

}  // namespace tallowen
