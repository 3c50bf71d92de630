#include "tests/render/screen_session.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <QtPlugin>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/network/http_transport.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/startup_stores.h"
#include "core/theme/tl_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_clock.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/feature_links.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "tests/support/async_wait.h"
#include "tests/support/counting_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/wait_scale.h"

// The quick PNG writer (tests/render/png_writer.h) for every program that saves screens.
Q_IMPORT_PLUGIN(PngWriterPlugin)

namespace tallowen::render {

namespace {

// Moves animations only when told, in steps of one frame, so that every run shows the same moment.
class SettleDriver final : public QAnimationDriver {
public:
    qint64 elapsed() const override { return now_; }
    qint64 virtualMs() const { return now_; }
    void step() {
        now_ += 16;
        advance();
    }

private:
    qint64 now_ = 0;
};

SettleDriver* settleDriver = nullptr;

// Keeps Qt's repaint manager from painting a window that is never on a screen: on every update request it
// painted the changed widgets into a backing store nobody sees (during an animation, at every step, some 60
// widgets a step on a project page, more paints than the session's own frames). The window is painted in the
// frames settle() draws and in the pictures a test takes.
class NoUnseenPaints final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The stand-in's "now" while its clock stands still (the test seed); none when it follows the wall clock. A
// stand-in that does not answer is a failure, not a wall clock: a session on the wall clock against the seed's
// fixed day puts every dated task on the wrong day. A busy machine may keep the answer waiting, so it is asked
// again until the deadline.
std::optional<QDateTime> fixedStandinNow(const QUrl& standin, int timeoutMs) {
    QNetworkAccessManager network;
    QElapsedTimer waited;
    waited.start();
    QString error;
    while (waited.elapsed() < timeoutMs) {
        QNetworkReply* reply = network.get(QNetworkRequest(standin.resolved(QUrl(QStringLiteral("/__standin/clock")))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(std::max<qint64>(1, timeoutMs - waited.elapsed())), &loop, &QEventLoop::quit);
        loop.exec();
        const bool answered = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        error = reply->isFinished() ? reply->errorString() : QStringLiteral("no answer");
        const QByteArray body = answered ? reply->readAll() : QByteArray();
        reply->abort();
        reply->deleteLater();
        if (answered) {
            const QJsonObject clock = QJsonDocument::fromJson(body).object().value(u"body").toObject();
            if (!clock.value(u"fixed").toBool()) return std::nullopt;
            const QDateTime at = QDateTime::fromString(clock.value(u"now").toString(), Qt::ISODateWithMs);
            if (!at.isValid()) fail(QStringLiteral("the stand-in's clock gave no time: %1").arg(QString::fromUtf8(body)));
            return at.toUTC();
        }
        QThread::msleep(100);
    }
    fail(QStringLiteral("the stand-in's clock did not answer: %1").arg(error));
}

// The client's clock in step with a stand-in whose clock stands still: the same instant for "now" (so a
// timer the seed started 25 minutes ago reads 00:25:00 in every run), real timers for everything that waits.
class ServiceClock final : public Clock {
public:
    ServiceClock(QDateTime now, bool runs) : now_(std::move(now)), runs_(runs), start_(Clock::system().elapsedMs()) {}
    QDateTime now() const override { return runs_ ? now_.addMSecs(Clock::system().elapsedMs() - start_) : now_; }
    qint64 elapsedMs() const override { return Clock::system().elapsedMs(); }
    TimerHandle singleShot(qint64 ms, std::function<void()> callback) override {
        return Clock::system().singleShot(ms, std::move(callback));
    }
    TimerHandle repeating(qint64 periodMs, std::function<void()> callback) override {
        return Clock::system().repeating(periodMs, std::move(callback));
    }

private:
    QDateTime now_;
    bool runs_;
    qint64 start_;
};

// Every animation of the application and of its windows, found in one walk of their object trees. A walk
// visits every object of the screen (some thousands), so a turn of the settle makes at most one.
QList<QAbstractAnimation*> allAnimations() {
    QList<QAbstractAnimation*> all = QCoreApplication::instance()->findChildren<QAbstractAnimation*>();
    for (const QWidget* window : QApplication::topLevelWidgets()) all += window->findChildren<QAbstractAnimation*>();
    return all;
}

// Whether a running animation comes to an end. One that loops for ever (a spinner, the live dot of a running
// timer) never settles: stepped on, it only shows another moment of its loop, and the live dot of a timer the
// seed leaves running kept every settle of a signed-in owner stepping to its limit.
bool anAnimationEnds(const QList<QAbstractAnimation*>& animations) {
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation* animation) {
        return animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0;
    });
}

// Whether an animation waits for its start: released by a frame (an entrance that starts after the first paint
// of its widget, core/theme/tl_motion.cpp) and started on the next turn, or started and not yet driven. The
// frame settle() draws when all is quiet releases such entrances (a table's rows fading in): a screen counted
// as settled then showed the rows before their entrance, not there at all.
bool anAnimationWaits(const QList<QAbstractAnimation*>& animations) {
    const bool driven = settleDriver && settleDriver->isRunning();
    return std::any_of(animations.cbegin(), animations.cend(), [driven](const QAbstractAnimation* animation) {
        if (animation->loopCount() < 0) return false;
        if (animation->state() == QAbstractAnimation::Running && !driven) return true;
        const QObject* starter =
            animation->findChild<QObject*>(QStringLiteral("tlFirstFrameStarter"), Qt::FindDirectChildrenOnly);
        return starter && starter->property("tlFired").toBool();
    });
}

// Whether an entrance of a widget in view still waits for its first frame. Drawing a frame can itself place a
// table's rows (the picture sends the resizes a window never shown has pending) and so hand their entrance to a
// starter that only the next frame releases: a screen counted as settled then showed those rows before their
// entrance. Entrances of hidden widgets (another tab) wait for a frame no picture draws, and are left.
bool anEntranceInViewWantsAFrame(const QList<QAbstractAnimation*>& animations) {
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation* animation) {
        const QObject* starter =
            animation->findChild<QObject*>(QStringLiteral("tlFirstFrameStarter"), Qt::FindDirectChildrenOnly);
        if (!starter || starter->property("tlFired").toBool()) return false;
        const auto* owner = qobject_cast<const QWidget*>(animation->parent());
        return owner && owner->isVisibleTo(owner->window());
    });
}

}  // namespace

ScreenSession::ScreenSession(SessionOptions options) : options_(std::move(options)) {
    // Notices wait on real timers while the stand-in answers in real time too: on a busy machine (sanitizers,
    // tests side by side) a notice's 4 s can pass before the step a test checks it after. A minute is longer
    // than any step takes, and shorter than a session lasts.
    TlNoticeHost::setLeastDuration(60000);
}

ScreenSession::~ScreenSession() {
    window_.reset();
    root_.reset();
    introClock_.reset();
    serviceClock_.reset();
    if (!directory_.isEmpty()) QDir(directory_).removeRecursively();
}

void ScreenSession::installSettleDriver() {
    if (settleDriver) return;
    settleDriver = new SettleDriver;
    settleDriver->install();
}

QString ScreenSession::emailOf(const QString& user) {
    static const QMap<QString, QString> people = {
        {QStringLiteral("owner"), QStringLiteral("ada@demo.tallowen.test")},
        {QStringLiteral("admin"), QStringLiteral("ben@demo.tallowen.test")},
        {QStringLiteral("lead"), QStringLiteral("carla@demo.tallowen.test")},
        {QStringLiteral("member"), QStringLiteral("dritan@demo.tallowen.test")},
        {QStringLiteral("guest"), QStringLiteral("eve@demo.tallowen.test")},
    };
    if (user.isEmpty() || user == u"none") return {};
    return people.value(user, user);
}

std::unique_ptr<ScreenSession> ScreenSession::start(const SessionOptions& options) {
    std::unique_ptr<ScreenSession> session(new ScreenSession(options));
    ScreenSession& s = *session;

    QTemporaryDir directory(QDir::temp().filePath(QStringLiteral("tallowen-render-XXXXXX")));
    directory.setAutoRemove(false);
    if (!directory.isValid()) fail(QStringLiteral("no temporary folder"));
    s.directory_ = directory.path();

    auto preferences = Preferences::openFile(QDir(s.directory_).filePath(QStringLiteral("preferences.ini")));
    QMap<QString, QString> stored = options.preferences;
    if (!options.theme.isEmpty()) stored.insert(QStringLiteral("theme_mode"), options.theme);
    if (!options.locale.isEmpty()) stored.insert(QStringLiteral("locale"), options.locale);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) test::waitFor(preferences->setString(it.key(), it.value()));

    s.transport_ = std::make_shared<test::CountingTransport>();
    HttpClientConfig config;
    config.baseUrl = options.standin;

    BootstrapOptions boot;
    boot.environment.appDataDirectory = s.directory_;
    boot.environment.secrets = std::make_shared<test::FakeSecretStore>();
    boot.environment.openPreferences = [preferences]() -> QCoro::Task<std::shared_ptr<Preferences>> {
        co_return preferences;
    };
    boot.environment.installCrashReporting = false;
    // The first replacement of a provider wins: the test's own come first.
    boot.overrides = options.overrides;
    boot.overrides.push_back(httpConfigProvider.overrideWithValue(config));
    boot.overrides.push_back(httpAdapterProvider.overrideWithValue(std::shared_ptr<HttpTransport>(s.transport_)));
    const int stepMs = test::scaledMs(options.timeoutMs);
    if (const std::optional<QDateTime> now = fixedStandinNow(options.standin, stepMs)) {
        s.serviceClock_ = std::make_unique<ServiceClock>(*now, options.clockRuns);
        boot.overrides.push_back(clockProvider.overrideWithValue(s.serviceClock_.get()));
    }
    addFeatureLinks(boot.overrides);
    // Nothing leaves the process: "Open on the web" and the browser sign-in only log.
    boot.overrides.push_back(browserOpenerProvider.overrideWithValue(BrowserOpener([](const QUrl& url) {
        qInfo("would open %s", qPrintable(url.toString()));
        return true;
    })));
    s.window_ = std::make_unique<QWidget>();
    if (!options.shownOnScreen) s.window_->setAttribute(Qt::WA_DontShowOnScreen);
    s.window_->resize(options.size);
    if (options.introMs >= 0) {
        // The splash screen's intro runs on a clock of the window's own, moved to the moment asked for.
        s.introClock_ = std::make_unique<test::FakeClock>();
        tlSetClock(s.window_.get(), s.introClock_.get());
    }
    boot.startInterface = [&s](Container& root) {
        s.app_ = new TallowenDesktopApp(root, s.window_.get());
        s.app_->setGeometry(QRect(QPoint(), s.options_.size));
        s.window_->show();
        if (!s.options_.shownOnScreen) {
            auto* filter = new NoUnseenPaints(s.window_.get());
            s.window_->installEventFilter(filter);
            if (QWindow* handle = s.window_->windowHandle()) handle->installEventFilter(filter);
        }
    };
    s.root_ = test::waitFor(bootstrap(std::move(boot)), std::chrono::milliseconds(options.timeoutMs));
    if (!s.app_) fail(QStringLiteral("the interface did not start"));

    // The session check at start (fresh stores: signed out), then the sign-in as the chosen user.
    Container& container = s.container();
    QElapsedTimer waited;
    waited.start();
    while (container.read(authControllerProvider).isLoading()) {
        if (waited.elapsed() > stepMs) fail(QStringLiteral("the session check did not answer"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!options.user.isEmpty()) {
        test::waitFor(container.notifier(authControllerProvider).login(options.user, options.password),
                      std::chrono::milliseconds(options.timeoutMs));
    }
    if (s.introClock_) {
        s.settle();
        static_cast<test::FakeClock&>(*s.introClock_).advance(options.introMs);
    } else {
        container.notifier(splashIntroDoneProvider).finish();
        if (!options.location.isEmpty()) s.router().go(options.location);
    }
    s.settle();
    if (s.introClock_ && !options.location.isEmpty()) s.go(options.location);
    return session;
}

Container& ScreenSession::container() const {
    return root_->container();
}

DeskRouter& ScreenSession::router() const {
    return *container().read(deskRouterProvider);
}

int ScreenSession::sentRequests() const {
    return transport_->sent();
}

int ScreenSession::pendingRequests() const {
    return transport_->pending();
}

void ScreenSession::go(const QString& location) {
    router().go(location);
    settle();
}

void ScreenSession::playIntro(qint64 ms) {
    if (!introClock_) fail(QStringLiteral("this session skipped the splash intro"));
    static_cast<test::FakeClock&>(*introClock_).advance(ms);
    settle();
}

void ScreenSession::settle() {
    constexpr qint64 kMotionLimitMs = 3000;
    // Turns an animation may wait for its start before the screen counts as settled without it.
    constexpr int kWaitingTurnsLimit = 200;
    int waitingTurns = 0;
    constexpr int kExtraFramesLimit = 3;
    int extraFrames = 0;
    QElapsedTimer real;
    real.start();
    QElapsedTimer quiet;
    // The quiet time is counted in turns of the event loop too, one per 10 ms of it: a process that a busy machine
    // keeps off the processor for longer than the quiet time has work queued that only the next turns run (a
    // failed request's error reaching its page), and wall time alone counted it settled before them.
    const int quietTurnsNeeded = options_.settleMs / 10;
    int quietTurns = 0;
    qint64 motionSince = settleDriver ? settleDriver->virtualMs() : 0;
    bool lookForWaiting = true;  // a frame drawn before this settle may have released entrances
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop, processEvents leaves deferred deletions queued: run them, so a
        // page that was replaced (a tab body, a state view) is gone before the next picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container().flush();
        // Pictures load through the window's image cache, outside the service's transport. Work handed to a
        // worker thread (a large reply read into rows, a picture compressed) is pending too: its result comes
        // back to the interface thread when it is done, however long a busy machine takes.
        const TlImageCache* images = app_ ? app_->images() : nullptr;
        const bool requests = transport_->pending() > 0 || (images && images->loadingCount() > 0) ||
                              QThreadPool::globalInstance()->activeThreadCount() > 0;
        // The motion limit stops an animation that never comes to rest (one restarted as it ends), so it counts
        // one stretch of motion without a pause: a stretch ends where nothing runs. Counted from the settle's
        // start instead, a screen that moved now and then (a timer's figures rolling each second while a slow
        // machine kept the settle going) used it up, and an entrance that came after was left at its start.
        // Finding the animations walks every object of the screen, so a turn walks them only where one may be
        // running or waiting: while the driver runs (a running animation has started it), after a frame (which
        // releases entrances) and once one was seen waiting, and before the screen counts as settled.
        const bool driven = settleDriver && settleDriver->isRunning();
        std::optional<QList<QAbstractAnimation*>> walked;
        const auto animations = [&walked]() -> const QList<QAbstractAnimation*>& {
            if (!walked) walked = allAnimations();
            return *walked;
        };
        const bool running = driven && anAnimationEnds(animations());
        if (settleDriver && (requests || !running)) motionSince = settleDriver->virtualMs();
        bool moving = false;
        if (running && settleDriver->virtualMs() - motionSince < kMotionLimitMs) {
            settleDriver->step();
            moving = true;
        } else if (settleDriver && waitingTurns < kWaitingTurnsLimit && (driven || lookForWaiting) &&
                   anAnimationWaits(animations())) {
            ++waitingTurns;
            moving = true;  // it starts on one of the next turns, and is driven from there
        }
        lookForWaiting = moving;
        if (moving && settleDriver && settleDriver->isRunning()) waitingTurns = 0;
        if (requests || moving) {
            quiet.invalidate();
        } else if (!quiet.isValid()) {
            quietTurns = 0;
            // Draw a frame as a display would: the window is never shown on a screen, so nothing else
            // paints it (NoUnseenPaints), and animations that start after the first frame (page transitions)
            // wait for it.
            // It goes into one kept buffer: a new picture for each frame was a fresh mapping of a few
            // megabytes, every page of which faulted in as it was filled.
            renderInto(frame_);
            // An entrance that frame handed on (rows it placed) is released by the next, drawn at once; it
            // then starts and is driven like any other.
            if (extraFrames < kExtraFramesLimit && anEntranceInViewWantsAFrame(animations())) {
                ++extraFrames;
                renderInto(frame_);
            }
            lookForWaiting = true;
            quiet.start();
        } else if (++quietTurns >= quietTurnsNeeded && quiet.elapsed() >= options_.settleMs) {
            if (!settleDriver || waitingTurns >= kWaitingTurnsLimit || !anAnimationWaits(animations())) return;
            lookForWaiting = true;
            quiet.invalidate();
        }
        if (real.elapsed() > test::scaledMs(options_.timeoutMs)) {
            qWarning("the screen did not settle within %d ms (%d requests pending)", test::scaledMs(options_.timeoutMs),
                     transport_->pending());
            return;
        }
        if (!moving) QThread::msleep(requests ? 2 : 5);
    }
}

QImage ScreenSession::render() const {
    QImage image;
    renderInto(image);
    return image;
}

void ScreenSession::renderInto(QImage& image) const {
    const QSize pixels = options_.size * options_.scale;
    if (image.size() != pixels) image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(options_.scale);
    image.fill(TlTheme::of(app_).colors().background);
    window_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

struct OwnStandin::Process {
    QProcess node;
};

OwnStandin::OwnStandin() : process_(std::make_unique<Process>()) {
    QProcess& node = process_->node;
    node.setProcessChannelMode(QProcess::SeparateChannels);
    node.setStandardErrorFile(QProcess::nullDevice());
    node.start(QStringLiteral("node"), {QStringLiteral(TALLOWEN_SOURCE_DIR "/standin/server.js"),
                                        QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"),
                                        QStringLiteral("test")});
    if (!node.waitForStarted(test::scaledMs(10000))) fail(QStringLiteral("node did not start"));
    QElapsedTimer waited;
    waited.start();
    while (!node.canReadLine()) {
        if (waited.elapsed() > test::scaledMs(15000) || node.state() == QProcess::NotRunning) {
            fail(QStringLiteral("the stand-in did not start"));
        }
        node.waitForReadyRead(200);
    }
    bool ok = false;
    const int port = node.readLine().trimmed().toInt(&ok);
    if (!ok) fail(QStringLiteral("the stand-in printed no port"));
    url_ = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

OwnStandin::~OwnStandin() {
    QProcess& node = process_->node;
    if (node.state() == QProcess::NotRunning) return;
    node.terminate();
    if (!node.waitForFinished(5000)) node.kill();
    node.waitForFinished(2000);
}

bool resetStandin(const QUrl& standin) {
    QNetworkAccessManager network;
    QNetworkRequest request(standin.resolved(QUrl(QStringLiteral("/__standin/reset"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network.post(request, QByteArray("{}"));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(test::scaledMs(10000), &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

}  // namespace tallowen::render
