#pragma once
// A legend's key: a small rounded square filled with one colour (a chart's series, a status). A palette role
// is read when the key is painted, so the key follows a change of theme; a colour of the service's stays as
// given and, with a ground, gets a rim where it would not show on it at 3:1.
//
//   row->addWidget(new TlSwatch(&TlColors::green, 10, 3));
//   auto* key = new TlSwatch(colorFromHex(category->color), 10, 2);
//   key->setRimOn(&TlColors::surface);
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

class TlSwatch : public QWidget {
public:
    TlSwatch(QColor color, int side, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_color(std::move(color)), m_radius(radius) {
        setFixedSize(side, side);
    }
    TlSwatch(TlColorRole role, int side, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_role(role), m_radius(radius) {
        setFixedSize(side, side);
    }
    // The colour painted now: the role's in the widget's theme, else the colour given.
    QColor color() const { return m_role ? TlContext::tl(this).*m_role : m_color; }
    TlColorRole role() const { return m_role; }
    void setColor(const QColor& color) {
        if (!m_role && color == m_color) return;
        m_role = nullptr;
        m_color = color;
        update();
    }
    void setRole(TlColorRole role) {
        if (role == m_role) return;
        m_role = role;
        update();
    }
    // The ground the key stands on; a fill under 3:1 on it gets a rim of its own colour that reaches 3:1.
    void setRimOn(TlColorRole ground) {
        m_ground = ground;
        update();
    }
    // The rim painted now (invalid: none).
    QColor rim() const {
        if (!m_ground) return {};
        const QColor fill = color();
        return tlBarRim(fill, fill, {TlContext::tl(this).*m_ground});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(shape, color());
        tlPaintBarRim(p, shape, rim());
    }

private:
    QColor m_color;
    TlColorRole m_role = nullptr;
    TlColorRole m_ground = nullptr;
    qreal m_radius;
};

}  // namespace tallowen
