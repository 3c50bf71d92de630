#pragma once
// The colours of a document drawn as its paper copy (a quote or an invoice as the client receives it):
// dark text on white with a blue accent, the same in the light and the dark theme, since paper does not
// change with the screen around it.
#include <QColor>

namespace tallowen {

struct TlPaperColors {
    QColor page{0xFF, 0xFF, 0xFF};
    QColor border{0xF0, 0xF0, 0xF0};
    QColor text{0x33, 0x33, 0x33};
    QColor accent{0x18, 0x90, 0xFF};
    QColor caption{0x8C, 0x8C, 0x8C};
    QColor secondary{0x66, 0x66, 0x66};
    QColor band{0xFA, 0xFA, 0xFA};
    QColor rule{0xF0, 0xF0, 0xF0};
};

inline const TlPaperColors& tlPaperColors() {
    static const TlPaperColors colors;
    return colors;
}

}  // namespace tallowen
