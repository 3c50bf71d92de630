#pragma once
// The application started offscreen against a stand-in, for looking at screens: the real start-up and root
// view over fresh stores, signed in as a user of the stand-in's demo team (or signed out), moved to a
// location, waited on until nothing is pending and nothing moves, and painted into an image. The screen
// renderer program and the desktop tests use it.
//
//   ScreenSession::installSettleDriver();                     // once, before any animation
//   SessionOptions options;
//   options.standin = QUrl("http://127.0.0.1:39217");
//   options.user = ScreenSession::emailOf("member");
//   auto session = ScreenSession::start(options);
//   session->go("/team-lead-reports/export");
//   session->render().save("export.png");
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

#include "core/state/container.h"

class QWidget;

namespace tallowen {
class AppRoot;
class Clock;
class Container;
class DeskRouter;
class TallowenDesktopApp;
}  // namespace tallowen

namespace tallowen::test {
class CountingTransport;
}  // namespace tallowen::test

namespace tallowen::render {

struct SessionOptions {
    QUrl standin;                   // the stand-in's address
    QString user;                   // an e-mail of the demo team; empty stays signed out
    QString password = QStringLiteral("tallowen-demo");
    QString theme = QStringLiteral("light");  // "light", "dark" or "system"
    QString locale = QStringLiteral("en");    // a language code; empty follows the account and the system
    QSize size{1280, 800};
    qreal scale = 1;                // device pixels per logical pixel of the image
    QMap<QString, QString> preferences;  // further user options, stored before start-up
    int settleMs = 250;             // how long nothing may be pending before the screen counts as settled
    // The splash intro: ended at once after start-up (-1, so every location can be shown), or played on a
    // clock of its own to this moment (milliseconds), which keeps the window on "/splash".
    int introMs = -1;
    // Where the window goes as start-up ends: with the intro skipped, before the first settle, so the page it
    // would land on first (Home for most users) is never built; with the intro played, once it has settled on
    // the intro's moment. Empty stays where start-up lands.
    QString location;
    int timeoutMs = 30000;          // the longest wait for one step, times the wait scale (tests/support/wait_scale.h)
    // Shown like a window on a screen (the platform's backing store paints it as it changes), not only
    // painted on request: for measuring what an idle window paints.
    bool shownOnScreen = false;
    // The scope's clock goes on from the stand-in's fixed moment in real time (running timers tick), rather
    // than standing at it.
    bool clockRuns = false;
    // Replacements that win over the session's own (a browser opener or file picker a test watches).
    std::vector<Override> overrides;
};

class ScreenSession {
public:
    ~ScreenSession();

    // Installs the animation driver that lets settle() run animations to their end in virtual time, so every
    // image shows the same moment. Call once per process, before any widget animates.
    static void installSettleDriver();
    // The demo team's e-mail for "owner", "admin", "lead", "member" and "guest"; any other text as given
    // ("none" and empty: nobody).
    static QString emailOf(const QString& user);

    // Starts the application with the options, waits for the session check, signs in and settles. Throws
    // std::runtime_error when a step fails or times out.
    static std::unique_ptr<ScreenSession> start(const SessionOptions& options);

    // Replaces the location (as the shell does) and settles.
    void go(const QString& location);
    // Moves the splash intro's clock on by `ms` and settles (sessions started with introMs >= 0).
    void playIntro(qint64 ms);
    // Waits until no request, no picture of the window's image cache and no work on a worker thread of the
    // global pool is pending, no animation that comes to an end runs (or they ran 3 s of virtual time; one that
    // loops for ever stays where it is once they are done) and the event loop has been quiet for settleMs and for
    // a turn per 10 ms of it (a process the machine keeps waiting runs its queued work first).
    void settle();
    // The window painted at the options' scale.
    QImage render() const;

    Container& container() const;
    DeskRouter& router() const;
    TallowenDesktopApp* app() const { return app_; }
    QWidget* window() const { return window_.get(); }
    // Requests sent so far and still pending.
    int sentRequests() const;
    int pendingRequests() const;

private:
    explicit ScreenSession(SessionOptions options);
    // Paints the window into `image`, which is made anew only when its size is not the window's.
    void renderInto(QImage& image) const;

    SessionOptions options_;
    QString directory_;
    std::shared_ptr<test::CountingTransport> transport_;
    std::unique_ptr<QWidget> window_;
    TallowenDesktopApp* app_ = nullptr;
    std::unique_ptr<AppRoot> root_;
    std::unique_ptr<Clock> introClock_;
    std::unique_ptr<Clock> serviceClock_;  // the stand-in's fixed "now" for the scope's clock
    QImage frame_;  // what settle() draws as a display would, kept from one frame to the next
};

// A stand-in this process started (node standin/server.js in test mode on a free port), stopped with it.
class OwnStandin {
public:
    // Starts it from the source tree's standin/ folder; throws std::runtime_error when it does not come up.
    OwnStandin();
    ~OwnStandin();
    QUrl url() const { return url_; }

private:
    struct Process;
    std::unique_ptr<Process> process_;
    QUrl url_;
};

// Puts the stand-in back to its seed (data, ids, test clock); false when it did not answer.
bool resetStandin(const QUrl& standin);

}  // namespace tallowen::render
