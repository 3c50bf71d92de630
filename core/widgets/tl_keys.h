#pragma once
// What a key press means, the same for every control.
#include <QKeyEvent>

namespace tallowen {

// Return, or Enter on the keypad, pressed with no modifier but the keypad's own: the key that sends or
// confirms. Qt marks every keypad key with the keypad modifier, so a plain comparison with no modifier
// would leave the keypad's Enter out.
inline bool tlIsPlainReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace tallowen
