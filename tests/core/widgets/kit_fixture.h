#pragma once
#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_scroll_row.h"
#include "core/widgets/tl_style.h"

namespace tallowen::test {

// Drives Qt's animations by hand: while installed, animations advance only through advance(ms),
// so a test can look at any moment of a running animation without waiting for real time.
class FakeAnimationDriver : public QAnimationDriver {
public:
    FakeAnimationDriver() { install(); }
    ~FakeAnimationDriver() override { uninstall(); }

    qint64 elapsed() const override { return m_now - m_startedAt; }
    void advanceBy(qint64 ms) {
        // Small steps, as frames would come. Newly started animations join the timer on the next
        // event-loop turn, so each step lets the loop run first.
        QCoreApplication::processEvents();
        while (ms > 0) {
            const qint64 step = qMin<qint64>(ms, 16);
            m_now += step;
            ms -= step;
            advance();
            QCoreApplication::processEvents();
        }
    }

protected:
    void start() override {
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

private:
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

// Counts the paint events a widget receives while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// A shown, themed window to put controls in.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlInstallStyle();
        window = std::make_unique<QWidget>();
        theme = new TlTheme(window.get());
        column = new QVBoxLayout(window.get());
        column->setContentsMargins(24, 24, 24, 24);
        window->resize(640, 480);
    }
    void TearDown() override { window.reset(); }

    template <class W>
    W* add(W* widget) {
        column->addWidget(widget);
        return widget;
    }
    void show() {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    // Paints the window once and lets deferred starts run.
    void settle() {
        (void)window->grab();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static void mouse(QWidget* w, QEvent::Type type, QPoint pos = QPoint(-1, -1)) {
        if (pos == QPoint(-1, -1)) pos = w->rect().center();
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void press(QWidget* w, QPoint pos = QPoint(-1, -1)) { mouse(w, QEvent::MouseButtonPress, pos); }
    static void release(QWidget* w, QPoint pos = QPoint(-1, -1)) {
        mouse(w, QEvent::MouseButtonRelease, pos);
    }
    static void move(QWidget* w, QPoint pos) { mouse(w, QEvent::MouseMove, pos); }
    static void click(QWidget* w) {
        press(w);
        release(w);
    }
    // Whether `child` lies wholly inside the row's visible part, clear of the chevrons.
    static bool inView(TlScrollRow* row, QWidget* child) {
        const QRect at(child->mapTo(row, QPoint()), child->size());
        int left = 0;
        int right = row->width();
        if (row->backButton()->isVisible()) left = row->backButton()->geometry().right() + 1;
        if (row->forwardButton()->isVisible()) right = row->forwardButton()->geometry().left();
        return at.left() >= left && at.right() <= right;
    }

    std::unique_ptr<QWidget> window;
    TlTheme* theme = nullptr;
    QVBoxLayout* column = nullptr;
};

}  // namespace tallowen::test
