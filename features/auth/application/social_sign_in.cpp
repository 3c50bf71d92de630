/*
 * Gets an identity token by sending the user to a browser page and waiting for the answer on a
 * local port. SocialSignIn builds one single-use run per attempt; the run opens its listener
 * first, since the port goes into the authorize address, then opens the browser and waits on a
 * OneShot that an answer, a cancel, a time-out or closing the server completes. Apple's answer
 * carries the token itself, while Google's carries a code that a second request trades for one. An
 * empty result means the run ended without a token; other failures are thrown.
 */
#include "features/auth/application/social_sign_in.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QCoroNetworkReply>

#include "core/json/json_reader.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/auth/application/loopback_server.h"
#include "features/auth/application/one_shot.h"

namespace tallowen {

namespace {

// 26 + 26 + 10 + 4 = 66 characters, the bound randomUrlSafe draws below; change both together.
// None of them is altered by percent-encoding, so a state or verifier comes back exactly as it was
// sent.
constexpr char kUnreserved[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

// "key=value&..." with every key and value percent-encoded (the unreserved characters stay).
QByteArray encodeForm(const QList<std::pair<QString, QString>>& pairs) {
    // The pair scope, "name email" becomes "scope=name%20email"; a '+' in a value becomes "%2B",
    // so it cannot be read back as a space.
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// `base` with the pairs added after any query it carries.
QUrl withQuery(const QUrl& base, const QList<std::pair<QString, QString>>& pairs) {
    QByteArray encoded = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QByteArray existing = base.query(QUrl::FullyEncoded).toLatin1();
    encoded += '?';
    if (!existing.isEmpty()) encoded += existing + '&';
    encoded += encodeForm(pairs);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QByteArray base64UrlWithoutPadding(const QByteArray& bytes) {
    // The 32 bytes of a SHA-256 hash give 43 characters here, where plain Base64 would give 44
    // with a closing '='.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString textOf(const JsonValue& value) {
    // A value of another JSON type gives an empty text, which the reader of the token reply treats
    // like a missing field.
    return value.isString() ? value.toString() : QString();
}

}  // namespace

QString randomUrlSafe(int length) {
    QString out;
    out.reserve(length);
    // The system generator draws from the operating system's random source, not from a seeded
    // sequence, so values cannot be predicted from earlier ones. bounded(66) yields 0 to 65, which
    // leaves out the terminating zero of kUnreserved.
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) out += QLatin1Char(kUnreserved[random->bounded(66)]);
    return out;
}

QString pageLanguageOf(const QString& name) {
    // Starts as the full length, so a name without a separator is kept whole: "de_AT" gives "de",
    // "pt-BR" gives "pt" and "C" stays "C", for which signInAnswerPage falls back to English.
    qsizetype cut = name.size();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'_' || name[i] == u'-') {
            cut = i;
            break;
        }
    }
    return name.left(cut);
}

QString systemPageLanguage() {
    return pageLanguageOf(QLocale::system().name());
}

QByteArray signInAnswerPage(const QString& language) {
    QString message;
    if (language == u"de") {
        message = QStringLiteral("Du bist angemeldet. Du kannst diesen Tab schließen und zu Tallowen zurückgehen.");
    } else if (language == u"es") {
        message = QStringLiteral("Has iniciado sesión. Puedes cerrar esta pestaña y volver a Tallowen.");
    } else if (language == u"pt") {
        message = QStringLiteral("Você entrou. Pode fechar esta aba e voltar ao Tallowen.");
    } else if (language == u"sq") {
        message = QStringLiteral("Je kyçur. Mund ta mbyllësh këtë skedë dhe të kthehesh te Tallowen.");
    } else {
        message = QStringLiteral("You are signed in. You can close this tab and go back to Tallowen.");
    }
    return QByteArrayLiteral(
               "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width\"><title>Tallowen</title></head><body "
               "style=\"font-family:system-ui,sans-serif;display:flex;align-items:center;justify-content:"
               "center;height:100vh;margin:0\"><p>") +
           message.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</p></body></html>");
}

bool tokenCarriesNonce(const QString& token, const QString& nonce) {
    try {
        // A token has the form header.payload.signature; the claims are in the second part.
        const QStringList parts = token.split(u'.');
        if (parts.size() < 2) return false;
        // Tokens leave out the Base64 padding, so it is put back up to a multiple of four: a
        // payload of 10 characters gets two '='.
        QByteArray payload = parts[1].toLatin1();
        while (payload.size() % 4 != 0) payload += '=';
        const auto decoded = QByteArray::fromBase64Encoding(
            payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return false;
        // The JSON reader takes UTF-8 only: text that is not fails here.
        const JsonDocument document = JsonDocument::parse(*decoded);
        const JsonValue claimed = document.root().field("nonce");
        if (!document.root().isObject() || !claimed.isString()) return false;
        const QString value = claimed.toString();
        // The claim may hold the nonce as it was sent or the lower-case hex of its SHA-256 hash;
        // both tie the token to this run.
        return value == nonce || value == sha256Hex(nonce);
    } catch (const std::exception&) {
        // A payload that cannot be parsed counts as a mismatch, so the caller reports its own
        // error instead of a parser's.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// One run in the browser

std::optional<QString> BrowserSignInRun::Answer::value(const QString& key) const {
    // The first match wins: "state=a&state=b" gives "a". A key with an empty value gives an empty
    // text, which still counts as present, unlike none.
    for (const auto& [k, v] : query) {
        if (k == key) return v;
    }
    return std::nullopt;
}

// The result exists from construction, so a cancel is kept even if nothing waits for it yet. It
// takes one value only, so each attempt needs a new run. The clock is passed by reference and must
// outlive the run.
BrowserSignInRun::BrowserSignInRun(BrowserOpener opener, std::function<void()> focusWindow, Clock& clock,
                                   qint64 timeoutMs, QString pageLanguage)
    : opener_(std::move(opener)),
      focusWindow_(std::move(focusWindow)),
      clock_(clock),
      timeoutMs_(timeoutMs),
      pageLanguage_(std::move(pageLanguage)),
      result_(OneShot<std::optional<Answer>>::create()) {}

BrowserSignInRun::~BrowserSignInRun() {
    closeServer();
}

void BrowserSignInRun::cancel() {
    // Only completes the result; the waiting coroutine then resumes on a later turn of the event
    // loop and closes the server itself. After an answer has arrived this changes nothing.
    result_->complete(std::nullopt);
}

void BrowserSignInRun::open(std::function<bool(const Answer&)> answers) {
    // The handler may capture this because the run owns the server and closes it in its
    // destructor.
    server_ = std::make_unique<LoopbackServer>([this, answers](const LoopbackServer::Request& request) {
        Answer answer;
        for (const auto& [key, value] : QUrlQuery(request.target).queryItems(QUrl::FullyDecoded)) {
            answer.query.push_back({key, value});
        }
        // Browsers also ask for things such as /favicon.ico; a request that does not match gets a
        // 404 and the wait goes on.
        if (!answers(answer)) return LoopbackServer::Reply{404, {}};
        // Completing here does not resume the waiter inside this call, so the server is not
        // destroyed while its handler is still running and the page below gets written. A repeated
        // matching request gets the page again but does not raise the window a second time.
        if (result_->complete(answer) && focusWindow_) focusWindow_();
        return LoopbackServer::Reply{200, signInAnswerPage(pageLanguage_)};
    });
    if (!server_->listen()) {
        // Dropping the server makes port() give 0 again, as before open().
        server_.reset();
        throw UnknownException(QStringLiteral("Could not listen for the sign-in answer."));
    }
}

quint16 BrowserSignInRun::port() const {
    return server_ ? server_->port() : 0;
}

void BrowserSignInRun::closeServer() {
    // May run repeatedly: after the first time there is no server, and the result ignores further
    // values. openAndWait and the destructor both rely on this.
    if (server_) {
        server_->close();
        server_.reset();
    }
    result_->complete(std::nullopt);  // a server closed before the answer gives none
}

QCoro::Task<std::optional<BrowserSignInRun::Answer>> BrowserSignInRun::openAndWait(QUrl url) {
    // Expects open() to have succeeded, because the address already names the port. A missing
    // opener or one that returns false frees the port before the throw.
    if (!opener_ || !opener_(url)) {
        closeServer();
        throw UnknownException(QStringLiteral("Could not open the browser."));
    }
    // The timer holds the result weakly, so it neither keeps it alive nor touches it after the run
    // is gone.
    std::weak_ptr<OneShot<std::optional<Answer>>> weak = result_;
    TimerHandle timeout = clock_.singleShot(timeoutMs_, [weak] {
        if (auto shot = weak.lock()) shot->complete(std::nullopt);
    });
    std::optional<Answer> answer = co_await result_->wait();
    timeout.cancel();
    // The connection that brought the answer may still be sending its page; LoopbackServer::close
    // lets it finish for a short while.
    closeServer();
    co_return answer;
}

// ---------------------------------------------------------------------------------------------------
// Apple

DesktopAppleSignIn::DesktopAppleSignIn(QString redirectUri, QString authorizeHost, BrowserOpener opener,
                                       std::function<void()> focusWindow, Clock& clock, qint64 timeoutMs,
                                       QString pageLanguage)
    : BrowserSignInRun(std::move(opener), std::move(focusWindow), clock, timeoutMs, std::move(pageLanguage)),
      redirectUri(std::move(redirectUri)),
      authorizeHost_(std::move(authorizeHost)) {}

QCoro::Task<std::optional<QString>> DesktopAppleSignIn::idToken() {
    const QString state = randomUrlSafe(24);
    const QString nonce = randomUrlSafe(32);
    // The state must equal the random part alone, without the port that the authorize address puts
    // in front of it. An "error" is accepted too, so that a refusal ends the wait before the
    // time-out.
    open([state](const Answer& answer) {
        return (answer.value(QStringLiteral("id_token")) || answer.value(QStringLiteral("error"))) &&
               answer.value(QStringLiteral("state")) == state;
    });
    QUrl endpoint;
    endpoint.setScheme(QStringLiteral("https"));
    endpoint.setHost(authorizeHost_);
    endpoint.setPath(QStringLiteral("/auth/authorize"));
    // The answer is posted to redirectUri on the service, not to this listener, so the state also
    // tells the port: port 50123 and state "ab.c" are sent as "50123.ab.c". The random part may
    // contain dots itself, so only the first dot separates the two.
    const QList<std::pair<QString, QString>> query = {
        {QStringLiteral("client_id"), clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code id_token")},
        {QStringLiteral("response_mode"), QStringLiteral("form_post")},
        {QStringLiteral("scope"), QStringLiteral("name email")},
        {QStringLiteral("state"), QString::number(port()) + u'.' + state},
        {QStringLiteral("nonce"), nonce},
    };
    const QUrl url = withQuery(endpoint, query);
    const std::optional<Answer> answer = co_await openAndWait(url);
    if (!answer) co_return std::nullopt;
    std::optional<QString> token = answer->value(QStringLiteral("id_token"));
    // An answer that carries only "error" ends like a cancel, with no token and no exception.
    if (!token) co_return std::nullopt;
    // The state ties the answer to this run, the nonce ties the token to it: a token issued for an
    // earlier request fails here.
    if (!tokenCarriesNonce(*token, nonce)) {
        throw UnknownException(QStringLiteral("Apple returned a token for another sign-in."));
    }
    co_return token;
}

// ---------------------------------------------------------------------------------------------------
// Google

DesktopGoogleSignIn::DesktopGoogleSignIn(GoogleSignInSettings settings, BrowserOpener opener,
                                         std::function<void()> focusWindow, Clock& clock, qint64 timeoutMs,
                                         QString pageLanguage)
    : BrowserSignInRun(std::move(opener), std::move(focusWindow), clock, timeoutMs, std::move(pageLanguage)),
      settings_(std::move(settings)) {}

QCoro::Task<std::optional<QString>> DesktopGoogleSignIn::idToken() {
    // The verifier stays in this frame until the token request; the browser only sees its hash,
    // the challenge. The token endpoint can then check that the code is redeemed by whoever
    // started the sign-in.
    const QString verifier = randomUrlSafe(64);
    const QString challenge =
        QString::fromLatin1(base64UrlWithoutPadding(QCryptographicHash::hash(verifier.toLatin1(),
                                                                             QCryptographicHash::Sha256)));
    const QString state = randomUrlSafe(24);
    open([state](const Answer& answer) {
        return (answer.value(QStringLiteral("code")) || answer.value(QStringLiteral("error"))) &&
               answer.value(QStringLiteral("state")) == state;
    });
    // Needs the port, so open() has to come first. The same text is sent again with the code,
    // because the token endpoint compares the two.
    const QString redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(port());
    const QList<std::pair<QString, QString>> query = {
        {QStringLiteral("client_id"), settings_.clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), QStringLiteral("openid email profile")},
        {QStringLiteral("state"), state},
        {QStringLiteral("code_challenge"), challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
    };
    const QUrl url = withQuery(settings_.authorizationEndpoint, query);
    const std::optional<Answer> answer = co_await openAndWait(url);
    if (!answer) co_return std::nullopt;
    const std::optional<QString> code = answer->value(QStringLiteral("code"));
    if (!code) {
        const QString error = answer->value(QStringLiteral("error")).value_or(QString());
        if (error == u"access_denied") co_return std::nullopt;  // the user refused
        throw UnknownException(QStringLiteral("Google sign-in failed: ") + error);
    }

    QList<std::pair<QString, QString>> form = {
        {QStringLiteral("code"), *code},
        {QStringLiteral("client_id"), settings_.clientId},
    };
    // The secret and the audience are sent only when configured; an empty parameter would not mean
    // the same as an absent one.
    if (!settings_.clientSecret.isEmpty()) form.push_back({QStringLiteral("client_secret"), settings_.clientSecret});
    form.push_back({QStringLiteral("redirect_uri"), redirectUri});
    form.push_back({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    form.push_back({QStringLiteral("code_verifier"), verifier});
    if (!settings_.serverClientId.isEmpty()) form.push_back({QStringLiteral("audience"), settings_.serverClientId});

    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, and the unique_ptr would delete it again.
    QNetworkAccessManager network;
    QNetworkRequest request(settings_.tokenEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // In milliseconds: a transfer that makes no progress for 30 seconds is aborted and shows up as
    // a reply error.
    request.setTransferTimeout(30'000);
    std::unique_ptr<QNetworkReply> reply(network.post(request, encodeForm(form)));
    co_await qCoro(reply.get()).waitForFinished();
    const QByteArray bytes = reply->readAll();
    // An HTTP status such as 400 also sets a reply error but usually brings a JSON body that says
    // why. Only an error without any body is reported as a network failure; the rest is read
    // below.
    if (reply->error() != QNetworkReply::NoError && bytes.isEmpty()) {
        throw NetworkException();
    }
    QString error = QStringLiteral("no identity token");
    try {
        const JsonDocument document = JsonDocument::parse(bytes);
        const JsonValue root = document.root();
        if (root.isObject()) {
            const QString token = textOf(root.field("id_token"));
            // A token counts only when the request itself succeeded. Otherwise the description is
            // preferred to the code: a body of {"error":"invalid_grant"} ends as "Google sign-in
            // failed: invalid_grant".
            if (!token.isEmpty() && reply->error() == QNetworkReply::NoError) co_return token;
            const QString described = textOf(root.field("error_description"));
            const QString code = textOf(root.field("error"));
            if (!described.isEmpty()) error = described;
            else if (!code.isEmpty()) error = code;
        }
    } catch (const JsonError&) {
        error = QStringLiteral("unreadable reply");
    }
    throw UnknownException(QStringLiteral("Google sign-in failed: ") + error);
}

// ---------------------------------------------------------------------------------------------------
// The entry point

SocialSignIn::SocialSignIn(SocialSignInSettings settings, BrowserOpener opener, std::function<void()> focusWindow,
                           Clock& clock)
    : settings_(std::move(settings)), opener_(std::move(opener)), focusWindow_(std::move(focusWindow)), clock_(clock) {}

bool SocialSignIn::signsInThroughBrowser(SocialProvider) const {
    // Both providers go through the browser run here, so the argument makes no difference.
    return true;
}

namespace {

// The run's token; the frame keeps the run alive until it has ended.
template <class Run>
QCoro::Task<std::optional<QString>> tokenOf(std::shared_ptr<Run> run) {
    // The inner coroutine uses the run through a plain this pointer, so this frame's shared_ptr
    // has to last until it is done.
    co_return co_await run->idToken();
}

}  // namespace

QCoro::Task<std::optional<QString>> SocialSignIn::idToken(SocialProvider provider) {
    if (provider == SocialProvider::apple) {
        QString base = settings_.serviceBaseUrl.toString(QUrl::FullyEncoded);
        while (base.endsWith(u'/')) base.chop(1);
        auto run = std::make_shared<DesktopAppleSignIn>(base + QStringLiteral("/secure/apple/desktop/callback"),
                                                        settings_.appleAuthorizeHost, opener_, focusWindow_,
                                                        clock_, settings_.timeoutMs, settings_.pageLanguage);
        // Set before the call below, which moves the pointer away and already runs the coroutine
        // up to its first wait. A cancel reaches the run started last.
        running_ = run;
        return tokenOf(std::move(run));
    }
    auto run = std::make_shared<DesktopGoogleSignIn>(settings_.google, opener_, focusWindow_, clock_,
                                                     settings_.timeoutMs, settings_.pageLanguage);
    running_ = run;
    return tokenOf(std::move(run));
}

void SocialSignIn::cancelBrowserSignIn() {
    // Once the run has ended the lock gives null and nothing happens.
    if (const std::shared_ptr<BrowserSignInRun> run = running_.lock()) run->cancel();
}

QCoro::Task<> SocialSignIn::signOut() {
    // Nothing is kept here between runs, so there is nothing to undo.
    co_return;
}

// ---------------------------------------------------------------------------------------------------
// Providers

namespace {

// A build setting that is a path is taken relative to the service (the stand-in plays the endpoint).
QUrl endpointSetting(const QUrl& base, const char* setting) {
    const QUrl url(QString::fromUtf8(setting));
    return url.isRelative() ? base.resolved(url) : url;
}

}  // namespace

const Provider<SocialSignInSettings> socialSignInSettingsProvider(
    [](Ref ref) {
        SocialSignInSettings settings;
        // Has to be filled before the two Google endpoints, which are resolved against it.
        settings.serviceBaseUrl = ref.watch(httpConfigProvider).baseUrl;
        settings.appleAuthorizeHost = QStringLiteral(TALLOWEN_APPLE_AUTH_HOST);
        settings.google.clientId = QStringLiteral(TALLOWEN_GOOGLE_CLIENT_ID);
        settings.google.clientSecret = QStringLiteral(TALLOWEN_GOOGLE_CLIENT_SECRET);
        settings.google.serverClientId = QStringLiteral(TALLOWEN_GOOGLE_SERVER_CLIENT_ID);
        settings.google.authorizationEndpoint = endpointSetting(settings.serviceBaseUrl, TALLOWEN_GOOGLE_AUTH_URL);
        settings.google.tokenEndpoint = endpointSetting(settings.serviceBaseUrl, TALLOWEN_GOOGLE_TOKEN_URL);
        settings.pageLanguage = systemPageLanguage();
        return settings;
    },
    ProviderOptions{false, "socialSignInSettingsProvider"});

const Provider<BrowserOpener> browserOpenerProvider(
    [](Ref) {
        // The default opens nothing and returns false, so a sign-in ends in openAndWait's "Could
        // not open the browser." unless the provider gives another opener.
        return BrowserOpener([](const QUrl&) {
            logLine("auth", QStringLiteral("no browser opener is installed"));
            return false;
        });
    },
    ProviderOptions{false, "browserOpenerProvider"});

// The default is a callable that does nothing, not an empty function.
const Provider<std::function<void()>> windowFocusProvider([](Ref) { return std::function<void()>([] {}); },
                                                         ProviderOptions{false, "windowFocusProvider"});

const Provider<Clock*> authClockProvider([](Ref ref) { return ref.watch(clockProvider); },
                                         ProviderOptions{false, "authClockProvider"});

const Provider<std::shared_ptr<SocialSignIn>> socialSignInProvider(
    [](Ref ref) {
        // The clock pointer is dereferenced here, so authClockProvider must never give null, and
        // the clock must live as long as the SocialSignIn and its runs.
        return std::make_shared<SocialSignIn>(ref.watch(socialSignInSettingsProvider), ref.watch(browserOpenerProvider),
                                              ref.watch(windowFocusProvider), *ref.watch(authClockProvider));
    },
    ProviderOptions{false, "socialSignInProvider"});

}  // namespace tallowen
