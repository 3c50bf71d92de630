#include "tests/render/standin_screen_test.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "tests/support/realtime_standin.h"
#include "tests/support/wait_scale.h"

namespace tallowen::render {

void StandinScreenTest::SetUp() {
    ScreenSession::installSettleDriver();
    standin = test::StandinClient::fromEnvironment();
    if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
    ASSERT_TRUE(standin->reset());
}

std::unique_ptr<ScreenSession> StandinScreenTest::startScreen(const ScreenStart& start) const {
    SessionOptions options;
    // Reads the optional that SetUp fills, so this may run only after a SetUp that did not skip.
    options.standin = standin->baseUrl();
    options.user = ScreenSession::emailOf(start.user);
    options.theme = start.theme;
    options.locale = start.locale;
    options.size = start.size;
    options.preferences = start.preferences;
    options.introMs = start.introMs;
    options.overrides = start.overrides;
    options.location = start.location;
    return ScreenSession::start(options);
}

QString StandinScreenTest::screenFile(const QString& name) {
    // The fallback applies only when the variable is unset; a relative path is taken from the
    // working directory.
    const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

TlOverlayRoute* StandinScreenTest::topOverlay(const ScreenSession& session) {
    TlOverlayHost* host = TlOverlayHost::find(session.window());
    return host ? host->top() : nullptr;
}

void StandinScreenTest::closeTopOverlay(ScreenSession& session) {
    // The QPointer turns null when the route is destroyed, which is what the wait below watches
    // for; a plain pointer would dangle.
    const QPointer<TlOverlayRoute> top = topOverlay(session);
    if (!top) return;
    top->close(QVariant());
    // Gone once its exit has played; an overlay below it (a picker over a form) stays open.
    settleFor(session, [&] { return !top; }, 5000);
}

bool settleUntil(ScreenSession& session, const std::function<bool()>& done, int timeoutMs) {
    return test::waitUntil([&] {
        session.settle();
        return done();
    }, timeoutMs);
}

bool StandinScreenTest::settleFor(ScreenSession& session, const std::function<bool()>& done, int timeoutMs) {
    return settleUntil(session, done, timeoutMs);
}

bool StandinScreenTest::waitRounds(ScreenSession& session, const std::function<bool()>& done, int rounds) {
    // `done` is asked before each settle and once more at the end, so it must bear repeated calls:
    // with 3 rounds and a condition met by the second settle, it runs four times.
    for (int i = 0; i < rounds && !done(); ++i) session.settle();
    return done();
}

QImage StandinScreenTest::withPopup(const ScreenSession& session, QWidget* popup) {
    QImage image = session.render();
    if (!popup) return image;
    QPainter painter(&image);
    // The difference of the two global origins is the popup's place in the image: a popup at (300,
    // 200) over a window at (100, 50) is painted at (200, 150).
    painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - session.window()->mapToGlobal(QPoint(0, 0)), popup->grab());
    return image;
}

}  // namespace tallowen::render
