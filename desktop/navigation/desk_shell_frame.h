#pragma once
#include <QString>
#include <QWidget>

namespace tallowen {

// The frame around the locations of the shell routes (the router's nested slot). The router view makes one
// when it enters the shell and keeps it while the locations stay inside, giving it each location's path and
// page; the frame shows the page in its body and owns it.
class DeskShellFrame : public QWidget {
public:
    using QWidget::QWidget;

    // A new location (path without query) or a new page, or both. The frame deletes the page it showed
    // before when `page` is another one.
    virtual void showPage(const QString& path, QWidget* page) = 0;
};

}  // namespace tallowen
