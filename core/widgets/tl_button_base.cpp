#include "core/widgets/tl_button_base.h"

#include <QKeyEvent>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_pressable.h"

namespace tallowen {

TlButtonBase::TlButtonBase(qreal pressScale, QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (pressScale != 1) m_pressable = new TlPressable(this, pressScale, false);
}

bool TlButtonBase::isPressed() const {
    return m_shownPressed;
}

void TlButtonBase::pressedChanged(bool) {
    update();
}

TlInkState TlButtonBase::inkState() const {
    return TlInkState{underMouse() && isEnabled(), isDown(), m_keyboardFocus && hasFocus()};
}

void TlButtonBase::syncPressed() {
    const bool down = isDown() && isEnabled() && !inputBlocked();
    if (down == m_shownPressed) return;
    m_shownPressed = down;
    if (m_pressable) m_pressable->setPressed(down);
    pressedChanged(down);
}

bool TlButtonBase::event(QEvent* e) {
    if (e->type() == TlThemeChangeEvent::eventType()) {
        themeChanged();
        update();
        return true;
    }
    if (inputBlocked()) {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                e->accept();
                return true;
            default:
                break;
        }
    }
    const bool handled = QAbstractButton::event(e);
    // `down` changes with the mouse, Space and programmatic setDown(); follow it after every event
    // but a paint (the press state never changes the layer from inside painting).
    if (e->type() != QEvent::Paint) syncPressed();
    return handled;
}

void TlButtonBase::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TlButtonBase::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = tlIsKeyboardFocus(event);
    QAbstractButton::focusInEvent(event);
    update();
}

void TlButtonBase::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

}  // namespace tallowen
