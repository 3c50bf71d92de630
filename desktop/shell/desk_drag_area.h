#pragma once
// The invisible zone where the window's title bar would be: a drag that starts on it moves the window, a
// double click zooms it. It takes every mouse event over its whole area, also over its child.

#include <QPoint>
#include <QWidget>

namespace tallowen {

class DeskDragArea : public QWidget {
public:
    // Without a child the zone fills the space its parent gives it.
    explicit DeskDragArea(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* child_;
    QPoint pressAt_;
    bool pressed_ = false;
};

}  // namespace tallowen
