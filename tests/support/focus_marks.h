#pragma once
// Walks the Tab chain of a window and names every stop inside `scope` whose edge looks the same focused and not:
// a control that takes the focus without showing it. Also: a part's Tab stops in chain order, and a check that
// stops come in reading order, each named.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QList>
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

// The shown Tab stops inside `part`, in the order Tab visits them.
inline QList<QWidget*> chainStops(QWidget* part) {
    QList<QWidget*> stops;
    for (QWidget* w = part->nextInFocusChain(); w != part; w = w->nextInFocusChain())
        if (part->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()) stops.append(w);
    return stops;
}

// Stops [0, count) of `stops` are named for assistive technology and come in reading order within `part`: top
// to bottom, and left to right within a line (8 px of slack).
inline void expectNamedInReadingOrder(QWidget* part, const QList<QWidget*>& stops, qsizetype count) {
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < count && i < stops.size(); ++i) {
        QWidget* stop = stops[i];
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(stop);
        EXPECT_TRUE(a && !a->text(QAccessible::Name).isEmpty()) << i << ": " << stop->metaObject()->className();
        const QPoint here = stop->mapTo(part, QPoint(0, 0));
        if (previous) {
            const QPoint there = previous->mapTo(part, QPoint(0, 0));
            EXPECT_TRUE(here.y() > there.y() + 8 || (qAbs(here.y() - there.y()) <= 8 && here.x() > there.x()))
                << i << ": " << stop->metaObject()->className();
        }
        previous = stop;
    }
}

}  // namespace tallowen::test
