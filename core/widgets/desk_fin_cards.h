#pragma once
// Framed blocks of the report and finance screens: the page header with actions, the titled card,
// the key-figure card whose number counts up, the small alert label and the export button. They show
// what they are given; none loads data.
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"

class QHBoxLayout;

namespace tallowen {

class TlCountUp;
class TlLabel;

// The page title (22 px, weight 800, announced as a heading) with an optional subtitle under it at
// the left, and the actions at the right, 8 px apart; padded 24 left and right, 20 above, 12 below.
// When the actions at their full size leave the title less than its own width (or 240 px, the smaller),
// they go on lines of their own under the title, wrapping as needed, so neither is cut short.
class DeskFinHeader : public QWidget {
    Q_OBJECT
public:
    DeskFinHeader(const QString& title, const std::optional<QString>& subtitle, const QList<QWidget*>& actions,
                  QWidget* parent = nullptr);

    TlLabel* titleLabel() const { return m_title; }
    TlLabel* subtitleLabel() const { return m_subtitle; }
    // Whether the actions stand under the title at the present width.
    bool actionsBelow() const { return m_below != nullptr && !m_below->isHidden(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeActions(bool below);

    TlLabel* m_title;
    TlLabel* m_subtitle = nullptr;
    QList<QWidget*> m_actions;
    QHBoxLayout* m_inline = nullptr;
    QWidget* m_below = nullptr;
};

// A titled card: `surface`, a 1 px `border`, radius 14, padding 16; the title (14.5 px, weight 700)
// across the remaining width with an optional trailing widget, 12 px above the child.
class DeskFinCard : public QWidget {
    Q_OBJECT
public:
    DeskFinCard(const QString& title, QWidget* child, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    TlLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlLabel* m_title;
};

// A key figure: the caption (12.5 px, `text3`) over the value (21 px, weight 800, in `valueColor`),
// whose numbers count up when shown or changed; each one line with an ellipsis. Assistive technology
// reads the card as one node, "caption value".
class DeskKpiCard : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    DeskKpiCard(const QString& caption, const QString& value, const QColor& valueColor, QWidget* parent = nullptr);
    // The value in a colour of the theme, which follows the window's theme (a page made before it is in a
    // window reads the default theme's colours).
    DeskKpiCard(const QString& caption, const QString& value, TlColorRole valueRole, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // The value's colour as a role of the palette, which a change of theme recolours.
    void setValueRole(TlColorRole role);
    QString caption() const;
    QString value() const;
    TlCountUp* valueLabel() const { return m_value; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QAccessibleInterface* createAccessibleInterface() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleText();
    TlLabel* m_caption;
    TlCountUp* m_value;
};

// A small coloured label: radius 6, padding 8 by 2, 12 px bold text.
class DeskAlertPill : public QWidget {
    Q_OBJECT
public:
    DeskAlertPill(const QString& text, const QColor& color, const QColor& background, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QColor background() const { return m_background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QColor m_background;
};

// The export button of the finance pages: a compact primary button with the download icon and
// "Export as Excel" from the catalogue. Pressing it emits `clicked`; disabled it cannot be pressed.
class DeskFinExportButton : public TlButton {
    Q_OBJECT
public:
    explicit DeskFinExportButton(bool enabled = true, QWidget* parent = nullptr);
};

}  // namespace tallowen
