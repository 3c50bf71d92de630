// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a window. It links
// Qt Widgets only, shows an empty 1280x800 window and, at its first paint, prints "frame <ns> <libraries>"
// (the steady clock, the shared objects loaded) and ends.
#include <link.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

int loadedLibraries() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0]) ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

class Window final : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("frame %lld %d\n", static_cast<long long>(std::chrono::nanoseconds(now).count()),
                        loadedLibraries());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QWidget::event(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
