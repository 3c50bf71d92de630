// The response cache: keys, files, trimming, scope and bad files.
#include "core/storage/response_cache.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "core/json/json_memory.h"
#include "core/network/reply_decoding.h"
#include "tests/support/async_wait.h"
#include "tests/support/log_capture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

// Drives the response cache from key to file: the key functions are checked alone, then replies
// are saved into a temporary directory and read back for the same request. An entry's file name
// comes from the request's address and the scope set on the cache, so a change of scope changes
// which file later calls reach. Saving, reading and clearing are asynchronous, and the tests wait
// for them before looking at the directory or the write count. Some tests place files themselves,
// through filePath, to set up a stored state that saving would not produce.
HttpRequest get(const QString& address) {
    HttpRequest request;
    request.method = "GET";
    const QUrl url(address);
    // The path is set without its query while the url keeps it: cacheability is judged by path,
    // the key by the whole address.
    request.path = url.path();
    request.url = url;
    return request;
}

HttpResponse reply(const HttpRequest& request, const QByteArray& body) {
    return HttpResponse(request, 200, {}, body);
}

// The processor time this thread has used.
qint64 threadCpuNs() {
    // This clock counts the calling thread alone, so work done by the cache's worker, or time
    // spent waiting for it, does not show in the difference of two readings.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are widened first, so the product is made in 64 bits whatever the width of
    // time_t.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Returns void because ASSERT_TRUE leaves the function with a bare return; a failure ends this
// helper, and the calling test goes on.
void touch(const QString& path, const QDateTime& modified) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.flush();  // a later flush would set the time again
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(ResponseCacheKey, HashAndHexFormAreExact) {
    // FNV-1a 64 of the empty text is its offset basis; of "a" a known value.
    EXPECT_EQ(ResponseCache::fnv1a(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(ResponseCache::fnv1a("a"), 0xaf63dc4c8601ec8cULL);
    // 2748 is abc in hexadecimal, filled up with zeros on the left to 16 digits.
    EXPECT_EQ(ResponseCache::hexKey(2748), QStringLiteral("0000000000000abc"));
    EXPECT_EQ(ResponseCache::hexKey(0x0123456789abcdefULL), QStringLiteral("0123456789abcdef"));
    // The top bit set: read as signed, "-" and the magnitude.
    EXPECT_EQ(ResponseCache::hexKey(0xaf63dc4c8601ec8cULL), QStringLiteral("-509c23b379fe1374"));
    // The lowest signed value has no positive counterpart in 64 bits, yet its magnitude must come
    // out whole. The sign stands before 16 digits here, which makes 17 characters.
    EXPECT_EQ(ResponseCache::hexKey(0x8000000000000000ULL), QStringLiteral("-8000000000000000"));
    // This is 2^64 - 0xabc, read as -0xabc when signed. The sign counts towards the width of 16
    // and the zeros go before it: twelve zeros, then "-abc".
    EXPECT_EQ(ResponseCache::hexKey(~0ULL - 0xabcULL + 1), QStringLiteral("000000000000-abc"));
}

TEST(ResponseCacheKey, KeyTextNamesScopeAndFullAddress) {
    auto cache = ResponseCache::create(std::nullopt, 0);
    cache->setScope(QStringLiteral("42:7"));
    const auto projects = get(QStringLiteral("https://service.test/api/v1/projects?index=1&size=20"));
    EXPECT_EQ(cache->keyText(projects),
              QStringLiteral("42:7 https://service.test/api/v1/projects?index=1&size=20"));
    // The key is the hash of the key text's UTF-8 bytes in hex form. A change in any of these
    // steps would give entries new names, and files already stored would no longer be found.
    EXPECT_EQ(cache->key(projects),
              ResponseCache::hexKey(ResponseCache::fnv1a(cache->keyText(projects).toUtf8())));
    const auto swapped = get(QStringLiteral("https://service.test/api/v1/projects?size=20&index=1"));
    // The query is hashed as written, not sorted: the same parameters in another order make a
    // separate entry.
    EXPECT_NE(cache->key(projects), cache->key(swapped));

    const QString scoped = cache->key(projects);
    cache->setScope(QStringLiteral("43:7"));
    const QString other = cache->key(projects);
    cache->setScope(QString());
    // With an empty scope the separating space stays, so the text begins with it.
    EXPECT_EQ(cache->keyText(projects),
              QStringLiteral(" https://service.test/api/v1/projects?index=1&size=20"));
    EXPECT_NE(scoped, other);
    EXPECT_NE(cache->key(projects), scoped);
    EXPECT_NE(cache->key(projects), other);

    cache->setScope(QStringLiteral("42:7"));
    // The session check is keyed by the word "session" even though a scope is set, so its entry
    // does not move when the scope changes.
    EXPECT_EQ(cache->keyText(get(QStringLiteral("https://service.test/secure/verify?strategy=login"))),
              QStringLiteral("session https://service.test/secure/verify?strategy=login"));
}

TEST(ResponseCacheKey, WhatMayBeCached) {
    struct Case {
        const char* method;
        const char* path;
        bool noCache;
        bool cacheable;
    };
    // The method is compared without regard to case. "/api/v1/" counts only at the start of the
    // path, and "/secure/verify" only as the whole path. Downloads, csrf paths and requests marked
    // noCache are refused even where method and prefix fit.
    const Case cases[] = {
        {"GET", "/api/v1/projects", false, true},   {"get", "/api/v1/projects", false, true},
        {"POST", "/api/v1/projects", false, false}, {"GET", "/api/v1/files/7/download", false, false},
        {"GET", "/csrf-token", false, false},       {"GET", "/api/v1/csrf", false, false},
        {"GET", "/secure/verify", false, true},     {"GET", "/secure/verify/x", false, false},
        {"GET", "/other/api/v1/x", false, false},   {"GET", "/api/v1/team-members/deactivate/1", true, false},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.method = c.method;
        request.path = QString::fromLatin1(c.path);
        request.options.noCache = c.noCache;
        EXPECT_EQ(ResponseCache::isCacheable(request), c.cacheable) << c.method << ' ' << c.path;
    }
}

TEST(ResponseCache, StoresTheBodyAndAnswersTheSameRequest) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    cache->setScope(QStringLiteral("u1:t1"));
    const auto request = get(QStringLiteral("https://service.test/api/v1/projects"));
    test::waitFor(cache->save(reply(request, R"({"done": true, "body": [{"id": "p1"}]})")));
    EXPECT_EQ(cache->writes(), 1);

    QFile file(cache->filePath(request));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The blanks after the colons are part of the comparison: the bytes must match, not just the
    // JSON value.
    EXPECT_EQ(file.readAll(), QByteArray(R"({"done": true, "body": [{"id": "p1"}]})"));  // as it came
    EXPECT_EQ(QFileInfo(file).fileName(), cache->key(request) + QStringLiteral(".json"));

    const auto cached = test::waitFor(cache->read(request));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->status(), 200);
    EXPECT_TRUE(cached->fromCache());
    // The cached reply carries the request that asked for it, since the file holds the body alone.
    EXPECT_EQ(cached->request().url, request.url);
    EXPECT_EQ(cached->body()["body"].size(), 1u);

    // Another scope does not see it.
    cache->setScope(QStringLiteral("u2:t1"));
    // The first scope's file is still on disk, but the new scope hashes to another name, so the
    // read is a miss.
    EXPECT_FALSE(test::waitFor(cache->read(request)));
}

// A large stored reply is decoded on the cache's own thread: the asking thread's parser never grows to it.
TEST(ResponseCache, ALargeStoredReplyIsDecodedOffTheAskingThread) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    const auto large = get(QStringLiteral("https://service.test/api/v1/large"));
    const auto broken = get(QStringLiteral("https://service.test/api/v1/large-broken"));
    // The padding alone exceeds kWorkerDecodeBytes, so both files are past the size from which
    // decoding belongs on the worker.
    const QByteArray pad(kWorkerDecodeBytes + 1024, 'x');
    {
        QFile a(cache->filePath(large));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(R"({"done":true,"body":{"pad":")" + pad + R"(","id":"p1"}})");
        QFile b(cache->filePath(broken));
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        // The text stops after "id":, so the parser meets the error only at the very end of a
        // large input. Leaving the block closes both files, which puts their buffered bytes on
        // disk before the reads.
        b.write(R"({"done":true,"body":{"pad":")" + pad + R"(","id":)");
    }

    const std::size_t before = jsonThreadKeptCapacity();
    // If this thread's parser had already grown this far in an earlier test, an unchanged capacity
    // after the read would prove nothing.
    ASSERT_LT(before, std::size_t(kWorkerDecodeBytes));
    const auto cached = test::waitFor(cache->read(large));
    EXPECT_EQ(jsonThreadKeptCapacity(), before);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->fromCache());
    EXPECT_EQ(cached->body()["body"]["id"].toString(), QStringLiteral("p1"));

    test::LogCapture log;
    // A failure on the worker must come back to the caller as a plain miss with one log line. The
    // capture starts after the good read, so the line counted belongs to this one.
    EXPECT_FALSE(test::waitFor(cache->read(broken)));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith(QLatin1String("[cache] read failed: ")));
    EXPECT_TRUE(log.messages().first().contains(QLatin1String("malformed JSON")));
}

// A large reply is stored without its text being made on the storing thread (it held the interface thread about
// as long as the reply's parse): the calling thread's processor time stays far under one making of the text, and
// the file holds the reply's text all the same, though the reply is gone before the write.
TEST(ResponseCache, ALargeReplyIsTurnedIntoTextOffTheStoringThread) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    // The worker's thread is started first, so its start is not counted against the storing.
    test::waitFor(cache->save(reply(get(QStringLiteral("https://service.test/api/v1/small")), "{}")));
    const auto request = get(QStringLiteral("https://service.test/api/v1/tasks/list/v3/p1"));
    QByteArray text = R"({ "done": true, "body": [)";
    for (int i = 0; i < 5000; ++i) {
        if (i) text += ", ";
        text += R"({ "id": "t)" + QByteArray::number(i) + R"(", "name": "Task \u00e9 )" + QByteArray::number(i) +
                R"(", "progress": )" + QByteArray::number(i % 100) + R"(.5, "done": false })";
    }
    text += "] }";
    QByteArray expected;
    qint64 makingNs = 0;
    qint64 storingNs = 0;
    {
        const HttpResponse large = reply(request, text);
        ASSERT_TRUE(large.hasJsonBody());
        qint64 start = threadCpuNs();
        // Making the text once on this thread gives the yardstick for the storing time, and the
        // result is kept to compare with the reply read back.
        expected = large.body().rawJson();
        makingNs = threadCpuNs() - start;
        start = threadCpuNs();
        // Nothing is awaited here: the time measured is just what the caller pays to hand the
        // reply over.
        cache->store(large);
        storingNs = threadCpuNs() - start;
    }
    // The bound is relative, less than a tenth of one making of the text, so it holds on slow and
    // fast machines alike.
    EXPECT_LT(storingNs * 10, makingNs) << storingNs << " ns storing, " << makingNs << " ns making the text";

    // The write may still be queued, so the count and the file are looked at after the queue has
    // drained. The count of 2 includes the small reply.
    cache->waitForPendingWork();
    EXPECT_EQ(cache->writes(), 2);
    QFile file(cache->filePath(request));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
    const auto cached = test::waitFor(cache->read(request));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->body().rawJson(), expected);
    EXPECT_EQ(cached->body()["body"].size(), 5000u);
}

TEST(ResponseCache, BadFilesAreMissesWithADebugLine) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    const auto truncated = get(QStringLiteral("https://service.test/api/v1/a"));
    const auto empty = get(QStringLiteral("https://service.test/api/v1/b"));
    const auto unreadable = get(QStringLiteral("https://service.test/api/v1/c"));
    {
        QFile a(cache->filePath(truncated));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(R"({"done": true, "body": {"id": )");
        QFile b(cache->filePath(empty));
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    }
    // The path exists but cannot be opened as a file, which gives a read error that differs from
    // bad content.
    QDir().mkpath(cache->filePath(unreadable));  // a directory where the file should be

    test::LogCapture log;
    EXPECT_FALSE(test::waitFor(cache->read(truncated)));
    EXPECT_FALSE(test::waitFor(cache->read(empty)));
    EXPECT_FALSE(test::waitFor(cache->read(unreadable)));
    const QStringList lines = log.messages();
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QLatin1String("[cache] read failed: "))) << line.toStdString();

    // A write that cannot land is logged and not counted.
    test::waitFor(cache->save(reply(unreadable, "{}")));
    // The log is fetched again below, because the list taken earlier is a copy without the write's
    // line.
    EXPECT_EQ(cache->writes(), 0);
    EXPECT_TRUE(log.messages().last().startsWith(QLatin1String("[cache] write failed: ")));

    // Without a directory nothing happens.
    auto none = ResponseCache::create(std::nullopt, 0);
    test::waitFor(none->save(reply(truncated, "{}")));
    EXPECT_EQ(none->writes(), 0);
    EXPECT_FALSE(test::waitFor(none->read(truncated)));
}

TEST(ResponseCache, EveryFiftiethWriteTrimsToTheNewest) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-2);
    for (int i = 0; i < 460; ++i) {
        // File i is dated i minutes after the base, so the number in the name gives the age order.
        // The last, 459, is under eight hours after a base two days back, so every old file is
        // older than the new ones.
        touch(dir.filePath(QStringLiteral("old-%1.json").arg(i, 3, 10, QLatin1Char('0'))),
              base.addSecs(i * 60));
    }
    QFile other(dir.filePath(QStringLiteral("notes.txt")));  // not a cache file: ignored
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    for (int i = 0; i < 49; ++i) {
        test::waitFor(
            cache->save(reply(get(QStringLiteral("https://service.test/api/v1/n/%1").arg(i)), "{}")));
    }
    // 460 old files and 49 new ones: well over the limit of 400, yet nothing is trimmed before the
    // fiftieth write.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 509);
    test::waitFor(cache->save(reply(get(QStringLiteral("https://service.test/api/v1/n/49")), "{}")));
    EXPECT_EQ(cache->writes(), 50);
    // Trimming may end after the save that set it off, so the count is polled for up to five
    // seconds.
    EXPECT_TRUE(test::waitUntil(
        [&] { return QDir(dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size() == 400; },
        5000));
    // The 50 new files and the 350 newest old ones remain.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("old-109.json"))));
    // 460 - 350 = 110 old files go, numbers 000 to 109, so this is the oldest one kept.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("old-110.json"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("notes.txt"))));
}

TEST(ResponseCache, ClearDeletesEverything) {
    QTemporaryDir dir;
    auto cache = ResponseCache::create(dir.path(), 400);
    test::waitFor(cache->save(reply(get(QStringLiteral("https://service.test/api/v1/x")), "{}")));
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    test::waitFor(cache->clear());
    // The filter takes in subdirectories and hidden entries, so "sub" would be noticed if it were
    // left. Without NoDotAndDotDot the entries "." and ".." would count as content.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

}  // namespace
}  // namespace tallowen
