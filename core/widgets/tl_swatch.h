#pragma once
// A legend's key: a small rounded square filled with one colour (a chart's series, a status).
//
//   row->addWidget(new TlSwatch(colors.green, 10, 3));
#include <QColor>
#include <QPainter>
#include <QWidget>

namespace tallowen {

class TlSwatch : public QWidget {
public:
    TlSwatch(QColor color, int side, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_color(std::move(color)), m_radius(radius) {
        setFixedSize(side, side);
    }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) {
        if (color == m_color) return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};

}  // namespace tallowen
