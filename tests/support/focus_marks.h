#pragma once
// Walks the Tab chain of a window and names every stop inside `scope` whose edge looks the same focused and not:
// a control that takes the focus without showing it.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tallowen::test {

struct TabWalk {
    QStringList unmarked;  // class and accessible name of each stop without a mark
    int stops = 0;         // stops visited inside the scope
};

inline TabWalk walkTabStops(QWidget* window, QWidget* scope, int maxSteps = 80) {
    const auto band = [window](QWidget* w) {
        const QRect box(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect outer = box.adjusted(-3, -3, 3, 3).intersected(window->rect());
        QImage image = window->grab(outer).toImage().convertToFormat(QImage::Format_RGB32);
        // Only the edge: blank out what lies 5 px or more inside the control.
        const QRect inner = box.adjusted(5, 5, -5, -5).translated(-outer.topLeft());
        QPainter p(&image);
        if (inner.isValid()) p.fillRect(inner, Qt::black);
        return image;
    };
    TabWalk walk;
    QSet<QWidget*> seen;
    // Marks are painted at once: no settling between the steps.
    for (int i = 0; i < maxSteps; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        if (!w || seen.contains(w)) break;
        seen.insert(w);
        if (!w->isVisible() || w->width() < 4 || !scope->isAncestorOf(w)) continue;
        ++walk.stops;
        const QImage focused = band(w);
        w->clearFocus();
        QCoreApplication::processEvents();
        const QImage plain = band(w);
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (focused == plain) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            walk.unmarked << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                              a ? a->text(QAccessible::Name) : QString());
        }
    }
    return walk;
}

}  // namespace tallowen::test
