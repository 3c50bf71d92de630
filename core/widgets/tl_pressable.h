#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

namespace tallowen {

class TlTween;

// Press feedback for any widget: while a pointer is held down on the widget (or on a child that
// leaves the press to it) the widget and its subtree shrink to `scale` (through its TlLayer), and
// grow back on release, over 160 ms on the standard curve (at once with reduced motion).
// The pressable does not handle taps: the widget does. Attach with `new TlPressable(widget, 0.98)`;
// it is a child of the widget.
class TlPressable : public QObject {
    Q_OBJECT
public:
    // `trackPointer` false: the owner drives the state through setPressed() (buttons, whose `down`
    // state already follows the mouse and the keyboard).
    TlPressable(QWidget* target, qreal scale, bool trackPointer = true);

    // A disabled pressable ignores presses; disabling it while held releases it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    qreal pressedScale() const { return m_scale; }

    bool isPressed() const { return m_pressed; }
    // Sets the state directly (controls that also take presses from the keyboard). Ignored while
    // disabled, unless releasing.
    void setPressed(bool pressed);
    // The scale animation, for tests.
    TlTween* tween() const { return m_tween; }

signals:
    void pressedChanged(bool pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_target;
    qreal m_scale;
    bool m_enabled = true;
    bool m_pressed = false;
    TlTween* m_tween;
};

}  // namespace tallowen
