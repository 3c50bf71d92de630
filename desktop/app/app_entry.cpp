#include "desktop/app/app_entry.h"

#include <QMainWindow>
#include <QApplication>

int tallowen_app_start(int, char**) {
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Tallowen"));
    window->resize(1280, 800);
    window->show();
    return 0;
}
