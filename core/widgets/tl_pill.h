#pragma once
#include <QWidget>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"

class QPainter;

namespace tallowen {

// The one pill of the interface: a status, a priority, a project status, a role or a kind. A capsule 22
// high filled with the tone's tint (or the tint of a colour the service sends), the label in the tone's
// own colour, readable at 4.5:1 in both themes on cards and on the page (tlPillColors), 11.5 bold. TlPill
// is the widget; tlPaintPill paints the same pill where a cell or a card paints itself, so a table and a
// card show one pill.
inline constexpr qreal kTlPillHeight = 22;
// The pill's width for a label (and an icon).
qreal tlPillWidth(const QString& label, bool withIcon = false);
// The pill's colours in the theme of `widget`: an explicit colour wins over the tone.
TlPillColors tlPillColorsIn(const QWidget* widget, TlTone tone, const std::optional<QColor>& color = std::nullopt);
// Paints the pill inside `room`: as wide as its label (the label elides when the room is shorter), placed by
// `horizontal` and centred vertically. The rectangle it took.
QRectF tlPaintPill(QPainter& painter, const QRectF& room, const QString& label, const TlPillColors& colors,
                   Qt::Alignment horizontal = Qt::AlignLeft, const TlIcon& icon = {});

// The small label shared by pills and tags: a rounded box at least 22 high holding an optional
// 12-pixel icon and one line of 11.5 bold text, both in the foreground colour; the text gives way
// first (ellipsis, and the whole label on hover) when space is short. Given more room than it needs it
// keeps its own width at the start of it.
class TlBadgeLabel : public QWidget {
    Q_OBJECT
public:
    TlBadgeLabel(const QString& label, TlTone tone, qreal radius, qreal paddingX, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    TlTone tone() const { return m_tone; }
    void setTone(TlTone tone);
    // An explicit colour (a status or label colour from the service); wins over the tone.
    void setColor(const std::optional<QColor>& color);
    void setIcon(const TlIcon& icon);

    TlPillColors colors() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The whole width around a label of `labelWidth`.
    qreal widthFor(qreal labelWidth) const;
    void syncTip();

    QString m_label;
    TlTone m_tone;
    std::optional<QColor> m_color;
    TlIcon m_icon;
    qreal m_radius;
    qreal m_paddingX;
    QString m_autoTip;
};

// The pill as a widget (status, priority, project status, role): tone or explicit colour, optional icon.
class TlPill : public TlBadgeLabel {
    Q_OBJECT
public:
    explicit TlPill(const QString& label, TlTone tone = TlTone::gray, QWidget* parent = nullptr)
        : TlBadgeLabel(label, tone, 999, 8, parent) {}
};

// The pill of a table's widget cell: `reuse` when it is a pill (the table recycles cells), else a new one.
TlPill* tlPillCell(QWidget* reuse, const QString& label, TlTone tone = TlTone::gray,
                   const std::optional<QColor>& color = std::nullopt);

// A squarer badge (labels, categories): radius 7, no icon.
class TlTag : public TlBadgeLabel {
    Q_OBJECT
public:
    explicit TlTag(const QString& label, TlTone tone = TlTone::gray, QWidget* parent = nullptr)
        : TlBadgeLabel(label, tone, 7, 7, parent) {}
};

}  // namespace tallowen
