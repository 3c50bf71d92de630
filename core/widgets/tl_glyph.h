#pragma once
// A small icon in a colour of the theme, with `pad` pixels of room around it (the icon keeps its size).
#include <QWidget>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"

namespace tallowen {

class TlGlyph : public QWidget {
public:
    TlGlyph(const TlIcon& icon, qreal size, TlColorRole color, int pad = 2, QWidget* parent = nullptr);
    void setIcon(const TlIcon& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlIcon m_icon;
    qreal m_size;
    TlColorRole m_color;
};

}  // namespace tallowen
