#pragma once
#include <QWidget>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlLabel;
class TlTween;

// The on/off switch: a green track when on, `muted` when off, a white thumb. It shows `value` and
// asks for a change through `changeRequested` (the caller passes the new value back); without
// interaction (setInteractive(false)) it only shows its value. While its own write runs it is busy: it
// keeps the focus, takes no new change, is drawn faded and tells assistive technology it is busy.
class TlSwitch : public TlButtonBase {
    Q_OBJECT
public:
    explicit TlSwitch(QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override { return QSize(51, 31); }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;

signals:
    void changeRequested(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return m_busy; }

private:
    bool m_value = false;
    bool m_busy = false;
    TlTween* m_position;
};

// A settings row with a switch: an optional tone tile with an icon, the title and subtitle, and the
// switch; a tap anywhere on the row toggles it exactly as the switch does. Without interaction the
// row only shows the value. `boxed` puts it on a bordered surface of its own.
class TlSwitchRow : public QWidget {
    Q_OBJECT
public:
    TlSwitchRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    bool value() const;
    void setValue(bool value);
    // New title and subtitle (a change of language), also on the switch for assistive technology.
    void setTexts(const QString& title, const QString& subtitle);
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }
    void setIcon(const TlIcon& icon, TlTone tone = TlTone::gray);
    void setBoxed(bool boxed);
    TlSwitch* switchControl() const { return m_switch; }

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class IconTile;
    IconTile* m_tile = nullptr;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    TlSwitch* m_switch;
    bool m_interactive = true;
    bool m_boxed = false;
    bool m_mouseDown = false;
};

}  // namespace tallowen
