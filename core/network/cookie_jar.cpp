/*
 * Keeps the cookies in the base class's list and mirrors that list to a JSON file. Reply headers
 * are parsed in storeFromReply and pass through setCookiesFromUrl, where the base class calls the
 * virtual insertCookie for what it accepts. The hooks that change the list end in persist, which
 * rewrites the whole file or, while batch_ is above zero, only marks the jar dirty. Calls to
 * setAllCookies bypass those hooks, so the methods that use it call persist themselves, except
 * load. A jar without a directory takes the same path and stops in persist before touching the
 * disk.
 */
#include "core/network/cookie_jar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSaveFile>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

constexpr std::string_view kArea = "cookies";
const auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A directory also needs the execute right, or its owner could not open the files in it.
const auto kOwnerOnlyDirectory = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Name and value are raw bytes that need not be valid UTF-8, so they are stored as Base64. The
// keys and encodings must match those fromJson reads.
OrderedJson toJson(const QNetworkCookie& cookie) {
    OrderedJson json = OrderedJson::object();
    json["name"] = cookie.name().toBase64().toStdString();
    json["value"] = cookie.value().toBase64().toStdString();
    json["domain"] = cookie.domain().toStdString();
    json["path"] = cookie.path().toStdString();
    // Null marks a session cookie; otherwise the expiry is in milliseconds since the epoch, so
    // midnight UTC on 2 January 1970 is 86400000.
    json["expires"] = cookie.isSessionCookie() ? OrderedJson(nullptr)
                                               : OrderedJson(cookie.expirationDate().toMSecsSinceEpoch());
    json["secure"] = cookie.isSecure();
    json["http_only"] = cookie.isHttpOnly();
    json["same_site"] = static_cast<int>(cookie.sameSitePolicy());
    return json;
}

QNetworkCookie fromJson(const JsonValue& json) {
    QNetworkCookie cookie(QByteArray::fromBase64(json["name"].toString().toLatin1()),
                          QByteArray::fromBase64(json["value"].toString().toLatin1()));
    cookie.setDomain(json["domain"].toString());
    cookie.setPath(json["path"].toString());
    // A null expiry sets no date, and a QNetworkCookie without a date is a session cookie again.
    if (const auto expires = json["expires"].toOptionalInt64()) {
        cookie.setExpirationDate(QDateTime::fromMSecsSinceEpoch(*expires, Qt::UTC));
    }
    cookie.setSecure(json["secure"].toBool());
    cookie.setHttpOnly(json["http_only"].toBool());
    cookie.setSameSitePolicy(static_cast<QNetworkCookie::SameSite>(json["same_site"].toInt()));
    return cookie;
}

}  // namespace

CookieJar::CookieJar() = default;

CookieJar::CookieJar(const QString& directory) : directory_(directory) {
    load();
}

CookieJar::~CookieJar() = default;

QString CookieJar::filePath() const {
    return directory_.isEmpty() ? QString() : QDir(directory_).filePath(QStringLiteral("jar.json"));
}

QByteArray CookieJar::cookieHeader(const QUrl& url) const {
    QByteArray header;
    for (const QNetworkCookie& cookie : cookiesForUrl(url)) {
        if (!header.isEmpty()) header += "; ";
        header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    return header;
}

// A reply may carry several "set-cookie" headers. They are gathered first so that one
// setCookiesFromUrl call, and thus at most one file write, covers them all.
void CookieJar::storeFromReply(const QUrl& url, const HttpHeaders& headers) {
    QList<QNetworkCookie> cookies;
    for (const auto& [name, value] : headers) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) == 0)
            cookies += QNetworkCookie::parseCookies(value);
    }
    if (!cookies.isEmpty()) setCookiesFromUrl(cookies, url);
}

// The file is not removed: persist replaces its contents with an empty list.
void CookieJar::deleteAll() {
    setAllCookies({});
    persist();
}

void CookieJar::keepSessionCookiesInMemory() {
    // Set before persist, which reads the flag to leave session cookies out of the file.
    sessionInMemory_ = true;
    QList<QNetworkCookie> kept = allCookies();
    kept.removeIf([](const QNetworkCookie& cookie) { return cookie.isSessionCookie(); });
    setAllCookies(kept);
    persist();
}

bool CookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    // While the counter is raised, each persist from the hooks below only sets dirty_. A reply
    // with three cookies therefore writes the file once, not three times.
    ++batch_;
    const bool added = QNetworkCookieJar::setCookiesFromUrl(cookies, url);
    --batch_;
    // The counter must be back down by now, or persist would only mark the jar dirty again. If no
    // cookie changed, nothing is written.
    if (dirty_) persist();
    return added;
}

bool CookieJar::insertCookie(const QNetworkCookie& cookie) {
    const bool done = QNetworkCookieJar::insertCookie(cookie);
    if (done) persist();
    return done;
}

bool CookieJar::updateCookie(const QNetworkCookie& cookie) {
    const bool done = QNetworkCookieJar::updateCookie(cookie);
    if (done) persist();
    return done;
}

bool CookieJar::deleteCookie(const QNetworkCookie& cookie) {
    const bool done = QNetworkCookieJar::deleteCookie(cookie);
    if (done) persist();
    return done;
}

void CookieJar::load() {
    QFile file(filePath());
    if (!file.exists()) return;
    // Narrows the rights of a file that already exists before its contents are read.
    file.setPermissions(kOwnerOnly);
    if (!file.open(QIODevice::ReadOnly)) {
        logLine(kArea, QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    // Filled completely before it reaches the jar, so a file that fails to parse halfway leaves
    // the jar empty, not half loaded.
    QList<QNetworkCookie> cookies;
    try {
        const JsonDocument document = JsonDocument::parse(bytes);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (JsonValue item : document.root().items()) {
            QNetworkCookie cookie = fromJson(item);
            // Session cookies have no expiry to compare, so they are tested first and kept.
            if (!cookie.isSessionCookie() && cookie.expirationDate() <= now) continue;
            cookies.append(cookie);
        }
    } catch (const std::exception& e) {
        logLine(kArea, QStringLiteral("ignored the unreadable file %1: %2")
                           .arg(file.fileName(), QString::fromUtf8(e.what())));
        return;
    }
    // Does not go through the hooks, so loading does not write the file back.
    setAllCookies(cookies);
}

void CookieJar::persist() {
    if (batch_ > 0) {
        dirty_ = true;
        return;
    }
    // Cleared before the directory check, so a jar in memory does not stay dirty after a batch.
    dirty_ = false;
    if (directory_.isEmpty()) return;
    OrderedJson list = OrderedJson::array();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie& cookie : allCookies()) {
        if (!cookie.isSessionCookie() && cookie.expirationDate() <= now) continue;
        if (sessionInMemory_ && cookie.isSessionCookie()) continue;
        list.push_back(toJson(cookie));
    }
    // QSaveFile writes to a temporary file that replaces the old one only in commit, so a failed
    // write leaves the previous jar intact. A failed write call also makes commit return false.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(kArea, QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    // Applied before the first byte is written, so the temporary file does not hold cookies under
    // wider rights.
    file.setPermissions(kOwnerOnly);
    file.write(toJsonBytes(list));
    if (!file.commit()) {
        logLine(kArea, QStringLiteral("cannot write %1: %2").arg(filePath(), file.errorString()));
        return;
    }
    QFile::setPermissions(filePath(), kOwnerOnly);
}

QCoro::Task<std::shared_ptr<CookieJar>> createPersistentCookieJar(QString appDataDirectory) {
    const QString directory = QDir(appDataDirectory).filePath(QStringLiteral("cookies"));
    if (!QDir().mkpath(directory)) {
        throw UnknownException(QStringLiteral("cannot create the cookie directory %1").arg(directory));
    }
    // mkpath also succeeds for a directory that already exists, so its rights are narrowed on
    // every start.
    QFile::setPermissions(directory, kOwnerOnlyDirectory);
    co_return std::make_shared<CookieJar>(directory);
}

}  // namespace tallowen
