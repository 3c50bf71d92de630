#pragma once
// The product's fixed brand colours: the few colours that stay the same in both themes and do not come
// from the palette (the logo's blue, the splash screen's progress bar, the Apple sign-in button).
#include <QColor>

namespace tallowen::TlBrand {

// The brand blue of the logo and of the splash screen's progress bar.
inline QColor blue() {
    return QColor(0x06, 0x7E, 0xFC);
}
// Apple's sign-in button: this ink filled with white content in the light theme, the reverse in the dark.
inline QColor appleInk() {
    return QColor(0x10, 0x18, 0x28);
}
inline QColor white() {
    return QColor(0xFF, 0xFF, 0xFF);
}

}  // namespace tallowen::TlBrand
