#pragma once
// Small controls the sections of the project settings share: the titled card, a labelled field, the
// drop-down button with its menu, the date button, the colour swatch, a box with a border, a toned notice
// and the navigation entry.
#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/theme/tl_icon.h"
#include "core/utils/tl_tone.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_outline_box.h"
#include "core/theme/tl_text_theme.h"

class QVBoxLayout;

namespace tallowen {

class TlLabel;
class TlMenu;

namespace psicon {
constexpr TlIcon tune{0xe429};
constexpr TlIcon advanced{0xe8b8};
constexpr TlIcon lock{0xe897};
constexpr TlIcon ruler{0xe41c};
constexpr TlIcon flag{0xe153};
constexpr TlIcon columns{0xe8ec};
constexpr TlIcon table{0xe265};
constexpr TlIcon puzzle{0xe87b};
constexpr TlIcon download{0xf090};
constexpr TlIcon warning{0xe002};
constexpr TlIcon back{0xe5c4};
constexpr TlIcon code{0xe86f};
constexpr TlIcon tag{0xe54e};
constexpr TlIcon linkOff{0xe16f};
constexpr TlIcon openInBrowser{0xe89d};
constexpr TlIcon info{0xe88e};
constexpr TlIcon calendar{0xe935};
constexpr TlIcon expand{0xe5cf};
}  // namespace psicon

// Text in the muted colour at `size` points, wrapping.
TlLabel* psMuted(const QString& text, const TlTextStyle& style);
// Text of `size` points and `weight` in the given colour role (text when none).
TlLabel* psText(const QString& text, const TlTextStyle& style, QColor TlColors::* color = nullptr);

// A card on the surface colour with a 1-pixel border (red in the danger style), radius 14, inner space 18
// and its title as a heading; children go into body().
class PsCard : public TlOutlineBox {
    Q_OBJECT
public:
    PsCard(const QString& title, bool danger = false, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

// The label (12.5 pt, semibold, secondary colour), 6 of space, the control. The label names the control (its
// focus proxy when it has one) for assistive technology, or describes it when the control names itself.
QWidget* psField(const QString& label, QWidget* control);

// An outlined drop-down button: the text and a down arrow; a press opens the menu of choices, a second
// press closes it. Disabled without the enabled flag.
class PsPick : public TlButton {
    Q_OBJECT
public:
    PsPick(const QString& text, QList<DeskChoice> choices, bool enabled, QWidget* parent = nullptr);
    void setChoices(QList<DeskChoice> choices) { m_choices = std::move(choices); }
    // Shows another value: its text and the choices the next press opens (an open menu stays as it is).
    void setValue(const QString& text, QList<DeskChoice> choices, bool enabled);
    TlMenu* menu() const { return m_menu; }
    void toggleMenu();

private:
    QList<DeskChoice> m_choices;
    QPointer<TlMenu> m_menu;
};

// An outlined button with a calendar icon; disabled without an action.
TlButton* psDateButton(const QString& text, std::function<void()> press);

// A 36-pixel circle in a project colour; selected, it has a surface-coloured ring, a glow of its colour and
// a white check. Space, Return or a click runs the tap; without a tap (read only) it is disabled and drawn faded.
// Assistive technology reads it as a radio button, checked when selected.
class ProjectColorSwatch : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    ProjectColorSwatch(const QColor& color, bool selected, std::function<void()> tap, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return QSize(42, 42); }

    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_color;
    bool m_selected;
    std::function<void()> m_tap;
};

// A child inside a 1-pixel border of the border colour, radius 10, on the surface colour.
class PsBox : public TlOutlineBox {
    Q_OBJECT
public:
    explicit PsBox(QWidget* child, int padding = 12, QWidget* parent = nullptr);
};

// A box in the tone's soft colour: icon, optional title, text and an optional button at the end.
class PsNotice : public QWidget {
    Q_OBJECT
public:
    PsNotice(TlTone tone, const TlIcon& icon, const QString& title, const QString& text, QWidget* button = nullptr,
             QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlTone m_tone;
    TlIcon m_icon;
};

// One entry of the sections' navigation: icon and label, the selected entry on the primary-soft colour. A
// label too long for one line ("Kolonat e Personalizuara") takes a second line instead of an ellipsis.
class PsNavItem : public QWidget {
    Q_OBJECT
public:
    PsNavItem(const QString& label, const TlIcon& icon, bool selected, bool danger, std::function<void()> tap,
              QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setLabel(const QString& label);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    TlIcon m_icon;
    bool m_selected;
    bool m_danger;
    std::function<void()> m_tap;
};

}  // namespace tallowen
