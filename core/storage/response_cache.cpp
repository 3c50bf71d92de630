/*
 * Stores and finds reply bodies as files, with all file work pushed to a one-thread pool. The
 * calling thread works out the path (keyText, then fnv1a, hexKey and filePath) and the worker gets
 * copies of what it needs, so a later change of scope does not touch queued work. The file helpers
 * report failure as a text, which the callers log, except clear, which throws it. Methods that
 * await the worker hold a shared pointer to the cache, so it outlives the wait. The scope is part
 * of most keys, so it has to be the same at store and read for an entry to be found.
 */
#include "core/storage/response_cache.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>
#include <functional>

#include "core/network/reply_decoding.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

// Runs `work` on `pool` and gives its result through a future.
template <class T>
QFuture<T> runOn(QThreadPool& pool, std::function<T()> work) {
    // QPromise can only be moved; holding it through a shared pointer lets the closure below be
    // copied.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool.start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// An error text, empty on success.
using Outcome = QString;

Outcome writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a write that
    // fails midway leaves the previous entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return path + QStringLiteral(": ") + file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return path + QStringLiteral(": ") + file.errorString();
    return {};
}

struct ReadResult {
    bool exists = false;
    QByteArray bytes;
    QString error;
    // A large body's reply, decoded here rather than on the thread that asked (its request is put back there).
    std::optional<HttpResponse> decoded;
};

ReadResult readFile(const QString& path) {
    ReadResult result;
    QFile file(path);
    // A missing file is an ordinary miss: `exists` stays false and there is no error, so read logs
    // nothing for it.
    if (!file.exists()) return result;
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    // readAll has no error result of its own; without this check a read that broke off would pass
    // for a short file.
    if (file.error() != QFileDevice::NoError) result.error = path + QStringLiteral(": ") + file.errorString();
    return result;
}

Outcome trimDirectory(const QString& directory, int maxEntries) {
    QDir dir(directory);
    QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    if (files.size() <= maxEntries) return {};
    // Newest first, so the entries to drop are those from index maxEntries on: with 53 files and a
    // limit of 50, indexes 50 to 52 are deleted. Age is the time of the last write; reading an
    // entry does not renew it.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    for (qsizetype i = maxEntries; i < files.size(); ++i) {
        QFile file(files[i].filePath());
        if (!file.remove()) return files[i].filePath() + QStringLiteral(": ") + file.errorString();
    }
    return {};
}

Outcome clearDirectory(const QString& directory) {
    QDir dir(directory);
    if (!dir.exists()) return {};
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so a link to a directory is told apart and only the link itself is
        // deleted; removeRecursively is kept for real directories.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) return entry.filePath() + QStringLiteral(": cannot be deleted");
    }
    return {};
}

}  // namespace

std::shared_ptr<ResponseCache> ResponseCache::create(std::optional<QString> directory, int maxEntries) {
    // make_shared cannot reach the private constructor. The object must be owned by a shared_ptr,
    // or shared_from_this in the coroutines would throw.
    return std::shared_ptr<ResponseCache>(new ResponseCache(std::move(directory), maxEntries));
}

ResponseCache::ResponseCache(std::optional<QString> directory, int maxEntries)
    : directory_(std::move(directory)), maxEntries_(maxEntries), worker_(std::make_unique<QThreadPool>()) {
    worker_->setMaxThreadCount(1);  // one thread: file work runs in call order
}

// Queued writes hold their own copies and the shared counter, not `this`, so they can finish while
// the cache is being destroyed.
ResponseCache::~ResponseCache() { worker_->waitForDone(); }

bool ResponseCache::isCacheable(const HttpRequest& request) {
    if (request.options.noCache || request.options.responseType != ResponseType::Json) return false;
    if (request.method.toUpper() != "GET") return false;
    const QString path = request.pathOnly();
    if (path.contains(QLatin1String("/download")) || path.contains(QLatin1String("csrf"))) return false;
    // Import jobs carry third-party credentials (an access token), and their polls would each add a file.
    if (path.startsWith(QLatin1String("/api/v1/imports"))) return false;
    return path.startsWith(QLatin1String("/api/v1/")) || path == QLatin1String("/secure/verify");
}

QString ResponseCache::keyText(const HttpRequest& request) const {
    // The session check has a fixed prefix, so its entry is found whatever the scope is, even
    // before one is set. For other requests the same address under scopes "7:2" and "8:2" gives
    // two different keys.
    const QString prefix =
        request.pathOnly() == QLatin1String("/secure/verify") ? QStringLiteral("session") : scope_;
    return prefix + QLatin1Char(' ') + request.url.toString(QUrl::FullyEncoded);
}

QString ResponseCache::filePath(const HttpRequest& request) const {
    if (!directory_) return {};
    return QDir(*directory_).filePath(key(request) + QStringLiteral(".json"));
}

quint64 ResponseCache::fnv1a(const QByteArray& bytes) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // The cast matters where char is signed: the byte 0xC3 would otherwise be sign-extended
        // and flip the upper bits of the hash. The multiplication wraps modulo 2^64, which
        // unsigned arithmetic guarantees.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QString ResponseCache::hexKey(quint64 hash) {
    // Read as a signed number: a negative one is "-" and the digits of its magnitude.
    const bool negative = (hash >> 63) != 0;
    // `~hash + 1` is the magnitude of the negative number: for all 64 bits set it is 1, giving
    // "-1".
    const QString digits =
        negative ? QLatin1Char('-') + QString::number(~hash + 1, 16) : QString::number(hash, 16);
    // Zeros go in front of the minus sign too, so "-1" becomes "00000000000000-1". A minus and 16
    // digits make 17 characters, which rightJustified leaves uncut. Changing this form would
    // orphan the files already stored.
    return digits.rightJustified(16, QLatin1Char('0'));
}

void ResponseCache::store(const HttpResponse& reply) {
    if (!directory_) return;
    // The file holds the body's JSON text as it came: a reply that decoded is valid JSON as it stands, and
    // making its text again from the decoded body cost about twice its parse (and a copy of the text in
    // pieces) on the worker while the screen that asked for it was being built. The worker holds the body
    // only, not the request.
    HttpResponse body(reply);
    body.request() = {};
    // The path is computed here, before the task is queued, so the entry is filed under the scope
    // that held at the call.
    worker_->start([path = filePath(reply.request()), body = std::move(body), writes = writes_,
                    directory = *directory_, maxEntries = maxEntries_] {
        QByteArray bytes;
        try {
            // A reply without a JSON body is written as the JSON text null, so the file is never
            // left empty for it.
            bytes = body.hasJsonBody() ? body.bytes() : QByteArray("null");
        } catch (const std::exception& e) {
            logLine(log_area::cache, QStringLiteral("write failed: ") + QString::fromUtf8(e.what()));
            return;
        }
        const Outcome error = writeFile(path, bytes);
        if (!error.isEmpty()) {
            logLine(log_area::cache, QStringLiteral("write failed: ") + error);
            return;
        }
        // fetch_add gives the count before this write, hence the + 1: the 50th success sees 49,
        // makes 50 and trims. Failed writes have returned above and do not count, and between
        // trims the directory may exceed maxEntries.
        if ((writes->fetch_add(1) + 1) % kTrimEvery != 0) return;
        const Outcome trimError = trimDirectory(directory, maxEntries);
        if (!trimError.isEmpty()) logLine(log_area::cache, QStringLiteral("trim failed: ") + trimError);
    });
}

QCoro::Task<> ResponseCache::save(HttpResponse reply) {
    const auto self = shared_from_this();
    store(reply);
    // The worker runs in call order: once this no-op has run, the write has ended.
    QFuture<bool> done = runOn<bool>(*worker_, [] { return true; });
    co_await done;
}

void ResponseCache::waitForPendingWork() { worker_->waitForDone(); }

QCoro::Task<> ResponseCache::trim() {
    if (!directory_) co_return;
    const auto self = shared_from_this();
    const QString directory = *directory_;
    const int maxEntries = maxEntries_;
    QFuture<Outcome> trimmed =
        runOn<Outcome>(*worker_, [directory, maxEntries] { return trimDirectory(directory, maxEntries); });
    const Outcome error = co_await trimmed;
    if (!error.isEmpty()) logLine(log_area::cache, QStringLiteral("trim failed: ") + error);
}

QCoro::Task<std::optional<HttpResponse>> ResponseCache::read(HttpRequest request) {
    if (!directory_) co_return std::nullopt;
    const auto self = shared_from_this();
    // Taken before `request` is moved into the reply further down.
    const QString path = filePath(request);
    QFuture<ReadResult> reading = runOn<ReadResult>(*worker_, [path] {
        ReadResult file = readFile(path);
        // Only bodies above the limit are decoded on the worker; for smaller ones `decoded` stays
        // empty and the reply is built after the await.
        if (file.error.isEmpty() && file.bytes.size() > kWorkerDecodeBytes)
            file.decoded = HttpResponse({}, 200, {}, file.bytes);
        return file;
    });
    const ReadResult file = co_await reading;
    if (!file.exists) co_return std::nullopt;
    if (!file.error.isEmpty()) {
        logLine(log_area::cache, QStringLiteral("read failed: ") + file.error);
        co_return std::nullopt;
    }
    HttpResponse reply;
    if (file.decoded) {
        reply = *file.decoded;
        reply.request() = std::move(request);
    } else {
        reply = HttpResponse(std::move(request), 200, {}, file.bytes);
    }
    if (!reply.hasJsonBody()) {
        // No JSON body and no decode error is taken to mean that the file held nothing.
        const QString reason =
            reply.decodeError().isEmpty() ? QStringLiteral("empty file") : reply.decodeError();
        logLine(log_area::cache, QStringLiteral("read failed: ") + path + QStringLiteral(": ") + reason);
        co_return std::nullopt;
    }
    // Set last, because both branches above replace the whole reply and would lose the mark.
    reply.setFromCache(true);
    co_return reply;
}

QCoro::Task<> ResponseCache::clear() {
    if (!directory_) co_return;
    const auto self = shared_from_this();
    const QString directory = *directory_;
    // Runs behind the writes already queued, so their files are deleted as well; a write queued
    // after this call survives it.
    QFuture<Outcome> cleared = runOn<Outcome>(*worker_, [directory] { return clearDirectory(directory); });
    const Outcome error = co_await cleared;
    if (!error.isEmpty())
        throw UnknownException(QStringLiteral("the response cache could not be cleared: ") + error);
}

}  // namespace tallowen
