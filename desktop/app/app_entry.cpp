#include "desktop/app/app_entry.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include "desktop/app/bootstrap.h"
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
    // Start-up opens the stores, checks the session and then builds the interface in the host's window.
    tallowen::BootstrapOptions options;
    options.startInterface = [target = QPointer<QMainWindow>(window)](tallowen::Container&) {
        if (target) target->setCentralWidget(new QWidget);
    };
    tallowen::runBootstrap(std::move(options));
    return 0;
}
