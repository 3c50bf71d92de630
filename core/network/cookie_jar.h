#pragma once
// The cookie jar of the HTTP clients and the realtime socket. In memory, or kept in one file of the
// application-data directory ("cookies/jar.json", owner-only), session cookies included, rewritten after
// every change. In a run whose sign-in is not kept (no keychain), session cookies stay in memory only. The
// session reset deletes every cookie and with them the file's contents.
#include <QCoroTask>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>
#include <memory>

#include "core/network/http_types.h"

namespace tallowen {

class CookieJar : public QNetworkCookieJar {
public:
    // A jar in memory only.
    CookieJar();
    // A jar kept in `directory` (which must exist); loads what the directory holds. An unreadable file is
    // ignored (with a "[cookies] ..." debug line) and replaced on the next change.
    explicit CookieJar(const QString& directory);
    ~CookieJar() override;

    // The directory of the jar's file; empty for a jar in memory.
    const QString& directory() const { return directory_; }
    QString filePath() const;

    // The "cookie" header for a request to `url`: the matching cookies as "name=value" joined by "; ";
    // empty when none match.
    QByteArray cookieHeader(const QUrl& url) const;
    // Stores the cookies that the "set-cookie" headers of a reply from `url` set.
    void storeFromReply(const QUrl& url, const HttpHeaders& headers);
    // Every cookie goes, and the file with them.
    void deleteAll();
    // From now on session cookies (those without an expiry) are never written to the file, and those it
    // held are gone, from the file and from memory: a sign-in of this run lasts for this run only.
    void keepSessionCookiesInMemory();
    bool keepsSessionCookiesInMemory() const { return sessionInMemory_; }
    QList<QNetworkCookie> cookies() const { return allCookies(); }

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

private:
    void load();
    void persist();

    QString directory_;
    int batch_ = 0;  // inside setCookiesFromUrl: write once at the end
    bool dirty_ = false;
    bool sessionInMemory_ = false;
};

// Creates the directory "cookies" under `appDataDirectory` (with missing parents, owner-only) and returns a
// jar kept there. Throws UnknownException when the directory cannot be made.
QCoro::Task<std::shared_ptr<CookieJar>> createPersistentCookieJar(QString appDataDirectory);

}  // namespace tallowen
