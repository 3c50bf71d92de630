#pragma once
// The shared set-up of the screen tests against the stand-in of the CTest fixture "standin": before each test
// the stand-in is reached (the test skips without one) and put back to its seed; a test then starts sessions
// as a user of the demo team in a theme, language and window size, moved to a location, and writes its images
// into the render folder (TALLOWEN_RENDER_DIR, else "screens").
//
//   class InboxStandin : public render::StandinScreenTest {};
//   TEST_F(InboxStandin, Renders) {
//       auto session = startScreen({.location = QStringLiteral("/home/inbox"), .theme = QStringLiteral("dark")});
//       EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("inbox-dark-en.png"))));
//   }
#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/widgets/tl_overlay.h"
#include "tests/render/screen_session.h"
#include "tests/support/standin_client.h"

class QWidget;

namespace tallowen::render {

// How a screen test starts its session; the defaults are the ones most page tests use.
struct ScreenStart {
    QString location;                         // moved to once started; empty stays where start-up ends
    QString user = QStringLiteral("owner");   // a role of the demo team or an e-mail (ScreenSession::emailOf)
    QString theme = QStringLiteral("light");
    QString locale = QStringLiteral("en");
    QSize size{1400, 860};
    QMap<QString, QString> preferences;       // further user options, stored before start-up
    int introMs = -1;                         // the splash intro, as SessionOptions::introMs
    std::vector<Override> overrides;          // as SessionOptions::overrides
};

class StandinScreenTest : public ::testing::Test {
protected:
    // Installs the settle driver, reaches the stand-in (skips the test without one) and resets it. A fixture
    // that prepares more calls this first and returns when IsSkipped() or HasFatalFailure().
    void SetUp() override;

    // A session against the stand-in as `start` asks, moved to its location. Throws like ScreenSession::start.
    std::unique_ptr<ScreenSession> startScreen(const ScreenStart& start) const;

    // The path of an image `name` in the render folder, which is made when missing.
    static QString screenFile(const QString& name);

    // The topmost overlay of the session's window, or null.
    static TlOverlayRoute* topOverlay(const ScreenSession& session);
    // A widget of type W in the topmost overlay, or null.
    template <class W>
    static W* inTop(const ScreenSession& session) {
        TlOverlayRoute* top = topOverlay(session);
        return top ? top->findChild<W*>() : nullptr;
    }
    // The first widget of type W in the window once it is there and visible (settling for up to 10 s, scaled), or
    // null.
    template <class W>
    static W* shownWidget(ScreenSession& session) {
        W* found = nullptr;
        settleFor(session, [&] {
            found = session.window()->findChild<W*>();
            return found != nullptr && found->isVisible();
        }, 10000);
        return found;
    }
    // Closes the topmost overlay and settles until it is gone (up to 5 s, scaled); one below it stays.
    static void closeTopOverlay(ScreenSession& session);
    // Settles the session until `done` holds or `timeoutMs` times the wait scale passed (tests/support/wait_scale.h);
    // whether it holds. The bound only ends a wait for something that never comes: for a span in which something
    // must not happen, settle once (the screen is then quiet, nothing under way) and look.
    static bool settleFor(ScreenSession& session, const std::function<bool()>& done, int timeoutMs);
    // Settles, up to `rounds` times, until `done` holds; whether it holds. Each settle waits for the screen to be
    // quiet, so a slower machine stretches the bound by itself.
    static bool waitRounds(ScreenSession& session, const std::function<bool()>& done, int rounds);

    // The window's image with a popup (a top-level window of its own, such as a menu) painted where it stands.
    static QImage withPopup(const ScreenSession& session, QWidget* popup);

    std::optional<test::StandinClient> standin;
};

// For tests that drive a session without being StandinScreenTest fixtures: settles the session until `done`
// holds or `timeoutMs` times the wait scale passed; whether it holds.
bool settleUntil(ScreenSession& session, const std::function<bool()>& done, int timeoutMs = 10000);

// The last visible widget of type T in the window for which `ready` holds (any visible one without it), once
// there (settling for up to 10 s, scaled), or null.
template <class T>
T* shown(ScreenSession& session, const std::function<bool(T*)>& ready = {}) {
    T* found = nullptr;
    settleUntil(session, [&] {
        for (T* w : session.window()->findChildren<T*>())
            if (w->isVisible() && (!ready || ready(w))) found = w;
        return found != nullptr;
    });
    return found;
}

}  // namespace tallowen::render
