#pragma once
// Cards of the report screens: the card with a ruled title bar, legend entries, the chart card that
// an export can capture as a picture, and the hoverable overview tile.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/theme/tl_icon.h"

class QScrollArea;

namespace tallowen {

class TlCountUp;
class TlLabel;
class TlTween;

// Marks the part of a screen that an export captures as a picture (the "render boundary"). A page
// keeps one key per exportable chart, hands it to the DeskChartCard that draws the chart and to the
// export menu (DeskPngMenu), which captures what the key marks at the time of the export.
class DeskBoundaryKey {
public:
    // The widget the key marks while it lives, else null.
    QWidget* boundary() const { return m_boundary; }
    void attach(QWidget* boundary) { m_boundary = boundary; }

    // Whether `widget` was made a render boundary.
    static bool isBoundary(const QWidget* widget);
    static void markBoundary(QWidget* widget);

private:
    QPointer<QWidget> m_boundary;
};

// A card with a ruled title bar: `surface`, a 1 px `border`, radius 8. The optional title (16 px,
// weight 500, a heading) sits in a bar at least 56 high, padded 24, over a 1 px rule; the child is
// padded by `padding` (24 on every side by default).
class DeskAntCard : public QWidget {
    Q_OBJECT
public:
    DeskAntCard(const std::optional<QString>& title, QWidget* child, const QMargins& padding = QMargins(24, 24, 24, 24),
                QWidget* parent = nullptr);
    TlLabel* titleLabel() const { return m_title; }
    // The height of the title bar (0 without a title).
    int titleBarHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlLabel* m_title = nullptr;
    QWidget* m_bar = nullptr;
};

// A legend entry: a 6 px dot in `color`, 8 px, the label (14 px, one line, ellipsis).
class DeskChartLegendItem : public QWidget {
    Q_OBJECT
public:
    DeskChartLegendItem(const QColor& color, const QString& label, QWidget* parent = nullptr);
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TlLabel* m_label;
};

// The card round a chart: outer `padding` (24 left and right), a vertical scroll area so a tall card
// scrolls inside the page, and the box (`surface`, 1 px `border`, radius 14, padding 18) that `key`
// marks for the picture export. In the box: the header (usually a legend row) and `gap` + 4 px, then
// the children `gap` px apart.
class DeskChartCard : public QWidget {
    Q_OBJECT
public:
    DeskChartCard(std::shared_ptr<DeskBoundaryKey> key, const QList<QWidget*>& children, QWidget* header = nullptr,
                  qreal gap = 14, const QMargins& padding = QMargins(24, 0, 24, 0), QWidget* parent = nullptr);

    // The captured box.
    QWidget* boundary() const { return m_box; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    std::shared_ptr<DeskBoundaryKey> m_key;
    QScrollArea* m_scroll;
    QWidget* m_box;
};

// An overview tile: the 64 px icon tile, then the value (18 px, weight 600) and the detail lines
// (14 px, in their colour or `text`, each wrapping over lines of its own where it is longer than the card)
// counting up, and a soft triangle in the bottom-right corner.
// Hovering turns the border `primary`, deepens the shadow and lifts the card by a sixtieth of its
// height over 300 ms (at once with reduced motion).
class DeskOverviewStatCard : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString text;
        std::optional<QColor> color;
    };

    DeskOverviewStatCard(const TlIcon& icon, const QColor& color, const QString& value, const QList<Line>& lines,
                         QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // 0 (rest) to 1 (hovered), as painted now.
    qreal hoverAmount() const;
    TlTween* hoverTween() const { return m_hover; }
    QList<TlCountUp*> lineLabels() const { return m_lines; }
    // The border colour painted now.
    QColor borderColor() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Tile;
    void applyHover();

    QColor m_color;
    bool m_hovered = false;
    TlTween* m_hover;
    TlCountUp* m_value;
    QList<TlCountUp*> m_lines;
};

}  // namespace tallowen
