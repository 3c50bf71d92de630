#pragma once
#include <QAbstractButton>

#include "core/widgets/tl_paint.h"

namespace tallowen {

class TlPressable;

// The common behaviour of the kit's self-painting buttons: press feedback through the widget's
// layer (the button's `down` state, from the mouse or the keyboard, shrinks it to the press scale),
// hover and keyboard-focus ink, activation with Space, Enter and Return, the pointing-hand cursor,
// and a repaint on every theme change.
class TlButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    // `pressScale` 1 for no press feedback.
    explicit TlButtonBase(qreal pressScale, QWidget* parent = nullptr);

    bool isPressed() const;
    TlPressable* pressable() const { return m_pressable; }

protected:
    // Called when the theme or reduce-motion setting changes (after which the widget repaints).
    virtual void themeChanged() {}
    // Called when the pressed state changes.
    virtual void pressedChanged(bool pressed);
    // Refuses every pointer and key input while true (a loading button).
    virtual bool inputBlocked() const { return false; }

    TlInkState inkState() const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncPressed();

    TlPressable* m_pressable = nullptr;
    bool m_keyboardFocus = false;
    bool m_shownPressed = false;
};

}  // namespace tallowen
