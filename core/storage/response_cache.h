#pragma once
// The response cache: the body of the last successful reply of each read request, one JSON file per request
// in one directory, so that screens still show their last data while the service cannot be reached.
//
// A request's key is the 64-bit FNV-1a hash of its key text (the scope, or "session" for the session check,
// a blank, and the full request address), written as a signed number in base 16 and padded to 16 characters
// ("0000000000000abc", "-7a3c..."). The file is "<key>.json"; it holds the JSON text of the reply's body and
// nothing else. Every 50th write trims the directory to the newest `maxEntries` files.
//
// File work runs on one worker thread, in call order. A write keeps nothing of the reply but its path and
// decoded body, whose text it makes there, so it needs no event loop to end: destroying the cache (or
// waitForPendingWork) waits for every queued write, and a write still queued when the program leaves its loop
// lands all the same.
#include <QCoroTask>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "core/network/http_types.h"

class QThreadPool;

namespace tallowen {

class ResponseCache : public std::enable_shared_from_this<ResponseCache> {
public:
    // Without a directory nothing is stored or read.
    static std::shared_ptr<ResponseCache> create(std::optional<QString> directory, int maxEntries);
    ~ResponseCache();

    // A GET under "/api/v1/" (or of exactly "/secure/verify") whose path holds neither "/download" nor
    // "csrf", whose reply is JSON and which is not marked "no cache".
    static bool isCacheable(const HttpRequest& request);

    // Queues the reply's body for storing under its request's key and returns at once: its text is made on
    // the worker. Never fails: a failure is the debug line "[cache] write failed: ..." (from the worker) and
    // changes nothing.
    void store(const HttpResponse& reply);
    // store(), finished once the file is written (or the write failed).
    QCoro::Task<> save(HttpResponse reply);
    // Blocks until every queued file operation has ended.
    void waitForPendingWork();
    // The stored reply for a request (status 200, marked as from the cache), or none. A file that cannot be
    // read or decoded is a miss, with the debug line "[cache] read failed: ...".
    QCoro::Task<std::optional<HttpResponse>> read(HttpRequest request);
    // Deletes every entry of the directory; the first failure ends it and is thrown (UnknownException).
    QCoro::Task<> clear();
    // Keeps the newest `maxEntries` files. Every 50th successful write does it on the worker.
    QCoro::Task<> trim();

    const std::optional<QString>& directory() const { return directory_; }
    int maxEntries() const { return maxEntries_; }
    // Successful writes so far.
    int writes() const { return writes_->load(); }
    const QString& scope() const { return scope_; }
    // "<user id>:<team id>" of the signed-in user, "" while nobody is signed in.
    void setScope(QString scope) { scope_ = std::move(scope); }

    // "session" or the scope, a blank, and the request's full address.
    QString keyText(const HttpRequest& request) const;
    QString key(const HttpRequest& request) const { return hexKey(fnv1a(keyText(request).toUtf8())); }
    QString filePath(const HttpRequest& request) const;
    static quint64 fnv1a(const QByteArray& bytes);
    static QString hexKey(quint64 hash);

    static constexpr int kTrimEvery = 50;

private:
    ResponseCache(std::optional<QString> directory, int maxEntries);

    std::optional<QString> directory_;
    int maxEntries_;
    // Shared with the queued writes, which count themselves on the worker.
    std::shared_ptr<std::atomic<int>> writes_ = std::make_shared<std::atomic<int>>(0);
    QString scope_;
    std::unique_ptr<QThreadPool> worker_;  // last member: destroyed first, waiting for the queued work
};

}  // namespace tallowen
