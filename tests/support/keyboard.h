#pragma once
// A person at the keyboard: keys go where the application sends them (an open popup first, else the widget
// with the focus), so a test that uses these does its task with the keys alone.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

namespace tallowen::test {

// Where a key pressed now arrives.
inline QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* target = keyTarget()) QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

// Types each character where the keys arrive at that moment (a list that opens takes the next ones).
inline void type(const QString& text) {
    for (const QChar c : text) {
        if (QWidget* target = keyTarget()) QTest::keyClicks(target, QString(c));
        QCoreApplication::processEvents();
    }
}

// Presses Tab (Shift+Tab when `back`) until `reached` holds for the focus widget; false after `most` presses.
inline bool tabUntil(const std::function<bool(QWidget*)>& reached, int most = 40, bool back = false) {
    for (int i = 0; i < most; ++i) {
        if (QApplication::focusWidget() && reached(QApplication::focusWidget())) return true;
        press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return QApplication::focusWidget() && reached(QApplication::focusWidget());
}

// Tab until the focus is on `widget` or inside it.
inline bool tabTo(QWidget* widget, int most = 40) {
    return tabUntil([widget](QWidget* w) { return w == widget || widget->isAncestorOf(w); }, most);
}

}  // namespace tallowen::test
