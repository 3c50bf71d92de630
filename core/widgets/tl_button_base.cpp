#include "core/widgets/tl_button_base.h"

#include <QKeyEvent>
#include <QPointer>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_pressable.h"

namespace tallowen {

namespace {
QWidget* prepared(QWidget* parent) {
    tlEnsureAccessibility();
    tlTrackFocusVisibility();
    return parent;
}
}  // namespace

TlButtonBase::TlButtonBase(qreal pressScale, QWidget* parent) : QAbstractButton(prepared(parent)) {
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
    return TlInkState{underMouse() && isEnabled() && !inputBlocked(), isDown(), tlShowsFocusMark(this)};
}

bool TlButtonBase::isActivationKey(const QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select);
}

void TlButtonBase::accessibleState(QAccessible::State& state) const {
    if (inputBlocked()) state.disabled = true;
    if (isCheckable()) {
        state.checkable = true;
        state.checked = isChecked();
    }
}

QStringList TlButtonBase::accessibleActions() const {
    if (!isEnabled() || inputBlocked()) return {};
    if (isCheckable()) return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()};
    return {QAccessibleActionInterface::pressAction()};
}

void TlButtonBase::doAccessibleAction(const QString& name) {
    if (!isEnabled() || inputBlocked()) return;
    if (name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::toggleAction())
        click();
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
                e->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // Only the keys that would activate the control stop here; Tab moves focus on.
                if (isActivationKey(static_cast<QKeyEvent*>(e))) {
                    e->accept();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    // deleteLater(): the object is gone once the base has handled it.
    if (e->type() == QEvent::DeferredDelete) return QAbstractButton::event(e);
    // A press or click may take the button away (a list made again from its own entry's click): nothing
    // of it is touched once its handler has deleted it.
    const QPointer<TlButtonBase> self(this);
    const bool handled = QAbstractButton::event(e);
    if (!self) return handled;
    // `down` changes with the mouse, Space and programmatic setDown(); follow it after every event
    // but a paint (the press state never changes the layer from inside painting).
    if (e->type() != QEvent::Paint) syncPressed();
    return handled;
}

void TlButtonBase::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isActivationKey(event)) {
        // Once per key press: a held key repeats without acting again.
        if (!event->isAutoRepeat()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TlButtonBase::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void TlButtonBase::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

}  // namespace tallowen
