#pragma once
// Identity tokens from Google and Apple, which the service turns into a session. Both run in the user's
// web browser and wait for the answer on a loopback HTTP server: Apple through the service's callback
// address, Google as an OAuth 2.0 authorisation code with PKCE redirected straight to the loopback server.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/auth/data/social_provider.h"

namespace tallowen {

class Clock;
class LoopbackServer;
template <class T>
class OneShot;

// Opens an address in the external browser; false when the system could not.
using BrowserOpener = std::function<bool(const QUrl&)>;

// A text of `length` characters drawn by the system's secure generator from the 66 unreserved URL
// characters.
QString randomUrlSafe(int length);

// The language of the answer page: a locale name up to its first "_" or "-" ("pt_BR" gives "pt").
QString pageLanguageOf(const QString& localeName);
// The page language of the system locale.
QString systemPageLanguage();
// The answer page in that language ("en" for a language without a message).
QByteArray signInAnswerPage(const QString& language);

// Whether an identity token carries this sign-in's nonce in its payload, as it stands or as the SHA-256
// digest of it written in lower-case hexadecimal.
bool tokenCarriesNonce(const QString& token, const QString& nonce);

struct GoogleSignInSettings {
    QString clientId;
    // Sent with the code exchange when not empty (an installed application's client keeps one).
    QString clientSecret;
    // The server's client id (the audience the service expects); sent as "audience" when not empty.
    QString serverClientId;
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;
};

struct SocialSignInSettings {
    // The service's base address: Apple's answer comes back through "<base>/secure/apple/desktop/callback".
    QUrl serviceBaseUrl;
    // Host of Apple's authorisation endpoint.
    QString appleAuthorizeHost;
    GoogleSignInSettings google;
    // How long a browser sign-in waits for its answer.
    qint64 timeoutMs = 300'000;
    // Language of the answer page.
    QString pageLanguage;
};

// The common part of one sign-in in the browser: the loopback server, the wait for the answer (or a
// cancel, or the time-out) and the answer page. A new state, server and port for every run.
class BrowserSignInRun {
public:
    BrowserSignInRun(BrowserOpener opener, std::function<void()> focusWindow, Clock& clock, qint64 timeoutMs,
                     QString pageLanguage);
    ~BrowserSignInRun();

    // Ends the wait with no answer, unless it has ended already.
    void cancel();

protected:
    // The query parameters of the request that answered the sign-in, or none (cancel, time-out, closed).
    struct Answer {
        QList<std::pair<QString, QString>> query;
        std::optional<QString> value(const QString& key) const;
    };
    // Opens the server; `answers` decides from a request's query whether it answers this sign-in.
    void open(std::function<bool(const Answer&)> answers);
    quint16 port() const;
    // Opens `url` in the browser (fails with "Could not open the browser."), then waits.
    QCoro::Task<std::optional<Answer>> openAndWait(QUrl url);
    void closeServer();

private:
    BrowserOpener opener_;
    std::function<void()> focusWindow_;
    Clock& clock_;
    qint64 timeoutMs_;
    QString pageLanguage_;
    std::unique_ptr<LoopbackServer> server_;
    std::shared_ptr<OneShot<std::optional<Answer>>> result_;
};

// One Apple sign-in in the browser.
class DesktopAppleSignIn : public BrowserSignInRun {
public:
    static constexpr const char* appleServicesId = "com.marrowfern.tallowen.web";

    DesktopAppleSignIn(QString redirectUri, QString authorizeHost, BrowserOpener opener,
                       std::function<void()> focusWindow, Clock& clock, qint64 timeoutMs = 300'000,
                       QString pageLanguage = systemPageLanguage());

    const QString clientId = QString::fromLatin1(appleServicesId);
    const QString redirectUri;

    // The identity token, or none after an "error" answer, a cancel or the time-out.
    QCoro::Task<std::optional<QString>> idToken();

private:
    QString authorizeHost_;
};

// One Google sign-in in the browser: authorisation code with PKCE, loopback redirect, code exchange.
class DesktopGoogleSignIn : public BrowserSignInRun {
public:
    DesktopGoogleSignIn(GoogleSignInSettings settings, BrowserOpener opener, std::function<void()> focusWindow,
                        Clock& clock, qint64 timeoutMs = 300'000, QString pageLanguage = systemPageLanguage());

    // The identity token, or none when the user refused ("access_denied"), cancelled or let the time run
    // out. Other failures are passed on.
    QCoro::Task<std::optional<QString>> idToken();

private:
    GoogleSignInSettings settings_;
};

// The one entry point of the Google and Apple sign-in.
class SocialSignIn {
public:
    SocialSignIn(SocialSignInSettings settings, BrowserOpener opener, std::function<void()> focusWindow,
                 Clock& clock);

    bool isAvailable() const { return true; }
    bool isAppleAvailable() const { return true; }
    // Both kinds sign in through the browser on this platform, so screens offer a cancel button for both.
    bool signsInThroughBrowser(SocialProvider provider) const;

    // An identity token, or none when the user cancelled.
    QCoro::Task<std::optional<QString>> idToken(SocialProvider provider);
    // Ends the browser sign-in that runs now, if any; its idToken then gives none.
    void cancelBrowserSignIn();
    // The browser form keeps no Google session on this device: nothing to sign out of.
    QCoro::Task<> signOut();

    const SocialSignInSettings& settings() const { return settings_; }

private:
    SocialSignInSettings settings_;
    BrowserOpener opener_;
    std::function<void()> focusWindow_;
    Clock& clock_;
    // The latest run; it expires once that run has ended.
    std::weak_ptr<BrowserSignInRun> running_;
};

// Build settings and the system locale, with the service's base address of the HTTP client.
extern const Provider<SocialSignInSettings> socialSignInSettingsProvider;
TALLOWEN_EXTERN_PROVIDER(socialSignInSettingsProvider);
// The browser opener; the application fills it in (the default opens nothing and reports failure).
extern const Provider<BrowserOpener> browserOpenerProvider;
TALLOWEN_EXTERN_PROVIDER(browserOpenerProvider);
// Brings the application's window to the front after a browser sign-in; the application fills it in.
extern const Provider<std::function<void()>> windowFocusProvider;
TALLOWEN_EXTERN_PROVIDER(windowFocusProvider);
// The clock of the sign-in time-outs.
extern const Provider<Clock*> authClockProvider;
TALLOWEN_EXTERN_PROVIDER(authClockProvider);
extern const Provider<std::shared_ptr<SocialSignIn>> socialSignInProvider;
TALLOWEN_EXTERN_PROVIDER(socialSignInProvider);

}  // namespace tallowen
