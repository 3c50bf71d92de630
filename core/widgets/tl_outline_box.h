#pragma once
// The bordered box of page cards, tables and panels: a fill colour (the surface by default) inside a 1 px
// border (the border colour by default) with rounded corners. It paints only itself; its layout holds the
// content. Subclass it for a card with a fixed make-up, or give it a layout.
#include <QWidget>

#include "core/theme/tl_colors.h"

namespace tallowen {

class TlOutlineBox : public QWidget {
public:
    explicit TlOutlineBox(qreal radius, QWidget* parent = nullptr);

    void setFill(TlColorRole fill);
    void setBorder(TlColorRole border);
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    TlColorRole m_fill = &TlColors::surface;
    TlColorRole m_border = &TlColors::border;
};

}  // namespace tallowen
