#pragma once
#include <QAbstractButton>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

class TlPressable;

// The common behaviour of the kit's self-painting buttons: press feedback through the widget's
// layer (the button's `down` state, from the mouse or the keyboard, shrinks it to the press scale),
// hover ink and the focus mark, activation with Space, Return and the keypad's Enter (once per key
// press, never per auto-repeat), the pointing-hand cursor, a repaint on every theme change, and what
// assistive technology reads: a button named by its text with a press action that acts exactly as a
// click (a control that does not change itself reports the click and keeps its state).
//
// A blocked control (a loading button, a display-only check) takes no pointer input and ignores the
// keys that activate it, but lets Tab and every other key pass, so focus moves on.
class TlButtonBase : public QAbstractButton, public TlAccessibleControl {
    Q_OBJECT
public:
    // `pressScale` 1 for no press feedback.
    explicit TlButtonBase(qreal pressScale, QWidget* parent = nullptr);

    bool isPressed() const;
    TlPressable* pressable() const { return m_pressable; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

    // Whether a key event activates a button: Space, Return or the keypad's Enter without modifiers.
    static bool isActivationKey(const QKeyEvent* event);

protected:
    // Called when the theme or reduce-motion setting changes (after which the widget repaints).
    virtual void themeChanged() {}
    // Called when the pressed state changes.
    virtual void pressedChanged(bool pressed);
    // Refuses pointer input and activation keys while true (a loading button).
    virtual bool inputBlocked() const { return false; }

    TlInkState inkState() const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncPressed();

    TlPressable* m_pressable = nullptr;
    bool m_shownPressed = false;
};

}  // namespace tallowen
