#pragma once
// A row that toggles as a whole (a tick box with its texts): a click on it or Space toggles it, and it
// draws the focus mark round itself while it has the focus.
#include <QWidget>

namespace tallowen {

class DeskToggleRow : public QWidget {
public:
    using QWidget::QWidget;

    virtual void toggle() = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tallowen
