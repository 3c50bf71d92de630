#include "desktop/app/app_entry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include "desktop/app/bootstrap.h"
#include "desktop/app/feature_links.h"
#include "core/utils/allocator_policy.h"
#include "core/utils/clock.h"
#include "core/utils/file_picker.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/shell/desk_window.h"
#include "features/docs/application/doc_save_keeper.h"
#include "features/auth/application/social_sign_in.h"

namespace {

// Closing the interface hands the last edits of open document pages to the keeper; quitting waits for those
// saves, at most a few seconds. The window may be gone already (closing it is what quits).
void finishDocumentSaves(const std::shared_ptr<tallowen::DocSaveKeeper>& keeper, QMainWindow* window) {
    if (window) delete window->takeCentralWidget();
    if (keeper->pending() == 0) return;
    QEventLoop loop;
    bool done = false;
    auto wait = [](std::shared_ptr<tallowen::DocSaveKeeper> kept, QEventLoop* until, bool* finished) -> QCoro::Task<> {
        co_await kept->drain(tallowen::Clock::system());
        *finished = true;
        until->quit();
    };
    auto running = wait(keeper, &loop, &done);
    if (!done) loop.exec();
}

}  // namespace

int tallowen_app_start(int, char**, tallowen::ChannelEndpoint* channel, QMainWindow* window) {
    tallowen::useReturningAllocator();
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
    tallowen::addFeatureLinks(options.overrides);
    // The browser sign-in opens the system browser and brings the window back through the host.
    options.overrides.push_back(tallowen::browserOpenerProvider.overrideWithValue(
        tallowen::BrowserOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })));
    // The one open panel of the desktop pages: several files of any type, none when cancelled.
    options.overrides.push_back(tallowen::desktopFilePickerProvider.overrideWithValue(
        tallowen::DesktopFilePicker([]() -> QCoro::Task<QList<tallowen::PickedFile>> {
            co_return tallowen::pickedFilesOf(QFileDialog::getOpenFileUrls(QApplication::activeWindow()));
        })));
    options.overrides.push_back(
        tallowen::windowFocusProvider.overrideWithValue(std::function<void()>(&tallowen::DeskWindow::focus)));
    // The root view: the signed-out screens or the shell of a signed-in user, as the router decides.
    options.startInterface = [target = QPointer<QMainWindow>(window)](tallowen::Container& root) {
        if (!target) return;
        target->setCentralWidget(new tallowen::TallowenDesktopApp(root));
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, qApp,
            [target, keeper = root.read(tallowen::docSaveKeeperProvider)] { finishDocumentSaves(keeper, target); },
            Qt::SingleShotConnection);
    };
    tallowen::runBootstrap(std::move(options));
    return 0;
}
