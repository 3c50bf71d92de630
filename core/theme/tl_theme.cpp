#include "core/theme/tl_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "core/theme/tl_desktop_appearance.h"
#include "core/theme/tl_scope.h"
#include "core/theme/tl_tween.h"

namespace tallowen {

QString tlThemeModeKey(TlThemeMode mode) {
    switch (mode) {
        case TlThemeMode::light:
            return QStringLiteral("light");
        case TlThemeMode::dark:
            return QStringLiteral("dark");
        case TlThemeMode::system:
            break;
    }
    return QStringLiteral("system");
}

TlThemeMode tlThemeModeFromKey(const QString& key) {
    if (key == QLatin1String("light")) return TlThemeMode::light;
    if (key == QLatin1String("dark")) return TlThemeMode::dark;
    return TlThemeMode::system;
}

namespace {

// Qt hands a palette down to child widgets but not to child windows: menus, context menus and popups of
// a themed tree would keep the application's (light) palette. This filter gives each such window its
// theme's palette before it is first shown; a theme change sets it again (TlTheme::setColors).
class WindowPaletteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || !widget->parentWidget()) return false;
        if (TlTheme* theme = TlTheme::find(widget); theme && theme->root() != widget) {
            widget->setPalette(theme->palette());
        }
        return false;
    }
};

void installWindowPaletteFilter() {
    static QPointer<WindowPaletteFilter> filter;
    if (filter || !QCoreApplication::instance()) return;
    filter = new WindowPaletteFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

// Registers the embedded fonts once the root's first frame is painted: what that frame needs of fonts (the
// splash draws pictures) does not wait for them.
class FontsAfterFirstFrame final : public QObject {
public:
    explicit FontsAfterFirstFrame(QWidget* root) : QObject(root) { root->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Once the frame is done.
            QTimer::singleShot(0, this, [this] {
                tlEnsureFonts();
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

TlThemeChangeEvent::TlThemeChangeEvent() : QEvent(eventType()) {}

QEvent::Type TlThemeChangeEvent::eventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TlTheme::TlTheme() : QObject(QCoreApplication::instance()) {
    setColors(TlColors::light());
}

TlTheme::TlTheme(QWidget* root) : QObject(root), m_root(root) {
    if (root) new FontsAfterFirstFrame(root);
    setColors(TlColors::light());
    if (root) {
        TlScopeRegistry<TlTheme>::add(root, this);
        root->setFont(tlFont(15, 400));
        root->setPalette(palette());
        installWindowPaletteFilter();
    }
}

TlTheme::~TlTheme() {
    if (m_root) TlScopeRegistry<TlTheme>::remove(m_root, this);
}

TlTheme& TlTheme::of(const QWidget* widget) {
    if (TlTheme* theme = find(widget)) return *theme;
    static TlTheme* fallback = new TlTheme();
    return *fallback;
}

TlTheme* TlTheme::find(const QWidget* widget) {
    return TlScopeRegistry<TlTheme>::find(widget);
}

void TlTheme::setMode(TlThemeMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    updateBrightness();
}

void TlTheme::setSystemDark(bool dark) {
    if (dark == m_systemDark) return;
    m_systemDark = dark;
    updateBrightness();
}

void TlTheme::follow(TlDesktopAppearance* desktop) {
    if (m_desktop) disconnect(m_desktop, nullptr, this, nullptr);
    m_desktop = desktop;
    if (!desktop) return;
    connect(desktop, &TlDesktopAppearance::prefersDarkChanged, this, &TlTheme::setSystemDark);
    connect(desktop, &TlDesktopAppearance::reduceMotionChanged, this, &TlTheme::setReduceMotion);
    setReduceMotion(desktop->reduceMotion());
    setSystemDark(desktop->prefersDark());
}

void TlTheme::setReduceMotion(bool reduced) {
    if (reduced == m_reduceMotion) return;
    m_reduceMotion = reduced;
    if (reduced && m_root) {
        // Whatever still moves jumps to its end. Loops (spinners, shimmers, live dots) stop on the
        // theme change event; an open dialog keeps the motion it opened with.
        QList<QPointer<QVariantAnimation>> running;
        for (QVariantAnimation* a : m_root->findChildren<QVariantAnimation*>()) running.append(a);
        for (const QPointer<QVariantAnimation>& a : running) {
            if (!a || a->state() != QAbstractAnimation::Running || a->loopCount() != 1) continue;
            if (a->property("tlKeepsDuration").toBool() ||
                (a->parent() && a->parent()->property("tlKeepsDuration").toBool()))
                continue;
            a->setCurrentTime(a->totalDuration());
        }
    }
    emit reduceMotionChanged(reduced);
    broadcast();
}

void TlTheme::updateBrightness() {
    const bool dark = m_mode == TlThemeMode::dark || (m_mode == TlThemeMode::system && m_systemDark);
    if (dark == m_dark) return;
    m_dark = dark;
    const TlColors& target = dark ? TlColors::dark() : TlColors::light();
    const int ms = m_reduceMotion || !m_root ? 0 : TlDurations::themeChange;
    if (ms == 0) {
        if (m_blend) m_blend->jumpTo(1);
        setColors(target);
        return;
    }
    m_from = m_colors;
    if (!m_blend) {
        m_blend = new TlTween(0, this);
        connect(m_blend, &TlTween::changed, this, [this](qreal t) {
            const TlColors& to = m_dark ? TlColors::dark() : TlColors::light();
            setColors(t >= 1 ? to : m_from.lerp(&to, t));
        });
    }
    m_blend->jumpTo(0);
    m_blend->animateTo(1, ms, TlCurves::linear());
}

void TlTheme::setColors(const TlColors& colors) {
    m_colors = colors;
    m_text = TlTextTheme::from(m_colors);
    m_scheme = TlColorScheme::from(m_colors, m_dark);
    m_components = TlComponentThemes::from(m_colors, m_dark, m_text);
    if (m_root) {
        const QPalette shown = palette();
        m_root->setPalette(shown);
        for (QWidget* w : m_root->findChildren<QWidget*>())
            if (w->isWindow()) w->setPalette(shown);
    }
    broadcast();
    emit changed();
}

void TlTheme::broadcast() {
    if (!m_root) return;
    // A widget may remake its children when it hears of the change (a list built with the palette's
    // colours), so every widget is held by a guard and one deleted meanwhile is passed over.
    const QList<QWidget*> found = m_root->findChildren<QWidget*>();
    QList<QPointer<QWidget>> widgets;
    widgets.reserve(found.size() + 1);
    widgets.append(m_root);
    for (QWidget* w : found) widgets.append(w);
    for (const QPointer<QWidget>& w : widgets) {
        if (!w) continue;
        TlThemeChangeEvent event;
        QCoreApplication::sendEvent(w, &event);
        if (w) w->update();
    }
}

}  // namespace tallowen
