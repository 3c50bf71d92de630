#pragma once
#include "core/widgets/tl_button_base.h"

class QVariantAnimation;

namespace tallowen {

class TlTween;

// The round animated check of tasks and to-dos: a 24-pixel circle inside a 44-pixel target, green
// with a white tick when checked, an `idleColor` ring when not. It does not change itself: a tap
// emits `clicked` and the caller passes the new state back with setChecked(); turning checked
// plays a green pulse ring (not with reduced motion). Without interaction (setInteractive(false))
// it neither reacts to taps nor shrinks when pressed.
class TlCheck : public TlButtonBase {
    Q_OBJECT
public:
    explicit TlCheck(bool checked = false, QWidget* parent = nullptr);

    void setChecked(bool checked);
    void setIdleColor(const QColor& color);
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }
    void setSemanticLabel(const QString& label) { setAccessibleName(label); }

    QSize sizeHint() const override { return QSize(44, 44); }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    qreal circleScale() const;
    bool isPulsing() const;
    qreal fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressedChanged(bool pressed) override;
    bool inputBlocked() const override { return !m_interactive; }
    void nextCheckState() override {}

private:
    QColor m_idle;
    bool m_interactive = true;
    TlTween* m_press;
    TlTween* m_fill;
    QVariantAnimation* m_pulse;
};

// The square selection box of multi-select lists: `primary` with a white tick when checked, a
// 2-wide `muted` border when not. It has no tap handling: the row around it takes the taps. Assistive
// technology reads it as a check box with its state.
class TlCheckBox : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit TlCheckBox(bool checked = false, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    QSize sizeHint() const override { return QSize(24, 24); }
    qreal fill() const;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override {
        state.checkable = true;
        state.checked = m_checked;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_checked;
    TlTween* m_fill;
};

}  // namespace tallowen
