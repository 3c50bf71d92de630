#pragma once
// What a key press means, the same for every control.
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

namespace tallowen {

// Return, or Enter on the keypad, pressed with no modifier but the keypad's own: the key that sends or
// confirms. Qt marks every keypad key with the keypad modifier, so a plain comparison with no modifier
// would leave the keypad's Enter out.
inline bool tlIsPlainReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The keys that quit: the platform's, and Ctrl+Q where the platform names none (Ctrl stands for Command).
inline QList<QKeySequence> tlQuitKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
    if (!keys.contains(ctrlQ)) keys.append(ctrlQ);
    return keys;
}

}  // namespace tallowen
