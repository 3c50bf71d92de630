/*
 * Turns mouse input on the zone into moving or zooming the window. A left press stores its
 * position, a move past the platform's drag distance starts the window drag, and a double click
 * zooms; `pressed_` links these handlers and is true only between a press and whatever ends it.
 */
#include "desktop/shell/desk_drag_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "desktop/shell/desk_window.h"

namespace tallowen {

DeskDragArea::DeskDragArea(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    if (child_) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child_);
        // The zone, not the child, takes the mouse.
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

void DeskDragArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    pressAt_ = event->position().toPoint();
    event->accept();
}

void DeskDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so one press starts at most one drag even if the release
    // never arrives here.
    pressed_ = false;
    DeskWindow::startDrag();
    event->accept();
}

void DeskDragArea::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    event->accept();
}

void DeskDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    if (event->button() == Qt::LeftButton) DeskWindow::zoom();
    event->accept();
}

}  // namespace tallowen
