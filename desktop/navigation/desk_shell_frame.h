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
    // As showPage, before the location is shown (a frame made ahead while the splash intro plays): nothing
    // is recorded as visited. showPage with the same path and page then only records the visit.
    virtual void placePage(const QString& path, QWidget* page) { showPage(path, page); }
};

}  // namespace tallowen
