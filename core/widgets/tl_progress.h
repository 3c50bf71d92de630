#pragma once
#include <QWidget>
#include <optional>

#include "core/theme/tl_colors.h"

namespace tallowen {

class TlChartValue;
class TlTween;

// A rounded progress bar: the value (clamped to 0..1) grows from 0 when first shown and slides to a
// new value over 1 s; `surface2` track, `primary` fill unless a colour is given.
class TlProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TlProgressBar(double value = 0, qreal thickness = 6, QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);
    void setColor(const std::optional<QColor>& color);
    // A fill colour of the palette, which follows a change of theme (a colour given by setColor wins).
    void setColorRole(TlColorRole role);
    // The fraction drawn now.
    double shownValue() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlChartValue* m_value;
    qreal m_thickness;
    std::optional<QColor> m_color;
    TlColorRole m_colorRole = nullptr;
};

// A ring with a percent label: the ring fills clockwise from the top; the shown fraction follows the
// value over 700 ms (ease-out cubic, also with reduced motion), except at creation. The label shows
// the rounded percentage of the shown fraction in tabular digits; the ring is announced as its
// caption with the percentage of the value.
class TlProgressRing : public QWidget {
    Q_OBJECT
public:
    TlProgressRing(double value, qreal size, qreal stroke, const QColor& color, QWidget* parent = nullptr);

    double value() const { return m_target; }
    void setValue(double value);
    double shownValue() const;
    void setCaption(const QString& caption);
    void setTrackColor(const std::optional<QColor>& color);
    void setLabelColor(const std::optional<QColor>& color);
    void setColor(const QColor& color);
    // "46%": the rounded percentage of a fraction.
    static QString percentText(double fraction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessible();

    double m_target;
    qreal m_size;
    qreal m_stroke;
    QColor m_color;
    std::optional<QColor> m_track;
    std::optional<QColor> m_label;
    QString m_caption;
    TlTween* m_shown;
};

}  // namespace tallowen
