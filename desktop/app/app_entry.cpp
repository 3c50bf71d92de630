#include "desktop/app/app_entry.h"

#include <QMainWindow>
#include <QWidget>

#include "desktop/shell/desk_window.h"

int tallowen_app_start(int, char**, tallowen::ChannelEndpoint* channel, QMainWindow* window) {
    tallowen::DeskWindow::attach(channel);
    if (!window) {
        window = new QMainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Tallowen"));
        window->resize(1280, 800);
        window->show();
    }
    window->setCentralWidget(new QWidget);
    return 0;
}
