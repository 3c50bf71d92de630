// Task attachments: the record, AttachmentsApi's golden requests, the upload's three steps over a scripted
// transport and a scripted storage client (the size limit checked first, a failed PUT never confirmed),
// and the storage headers.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/json/json_error.h"
#include "core/network/blob_storage.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "features/tasks/data/attachments_api.h"
#include "tests/features/tasks/json_cases.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_blob_storage.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// A file of `size` bytes that takes no room on disk.
QString sparseFile(const QTemporaryDir& dir, const QString& name, qint64 size) {
    QFile file(dir.filePath(name));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that gives back a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));
    // The file is closed as the QFile goes out of scope. The path stays usable only as long as the
    // caller keeps its QTemporaryDir.
    return file.fileName();
}

TEST(TaskAttachmentTest, ReadsAndWrites) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"id": "a1", "name": null, "type": "image/png",
        "size": "734002", "created_at": "2026-01-14T08:00:00Z", "task_key": "TLW-2", "uploader_name": "Ben"})"));
    const TaskAttachment attachment = TaskAttachment::fromJson(doc.root());
    // A null name becomes an empty string, whereas the absent task name below stays an empty
    // optional.
    EXPECT_EQ(attachment->name, "");
    // The size is kept as the text the service sent, not converted to a number.
    EXPECT_EQ(attachment->size, "734002");
    EXPECT_EQ(attachment->taskName, std::nullopt);
    EXPECT_EQ(test::roundTrip(attachment), attachment);

    // Each record breaks one rule: the id is missing, the size is a number instead of text, or the
    // date cannot be read. All three must raise a read error, not fall back to a default.
    for (const char* bad :
         {R"({"name": "x"})", R"({"id": "a", "size": 12})", R"({"id": "a", "created_at": "1.1."})"}) {
        EXPECT_TRUE(test::readError([&] {
            TaskAttachment::fromJson(JsonDocument::parse(QByteArray(bad)).root());
        })) << bad;
    }
}

TEST(BlobStorageTest, HeadersOfThePut) {
    // Taken from the default configuration, so the cases follow the suffix that the storage client
    // uses unless told otherwise.
    const QString azure = BlobStorageConfig().azureBlobSuffix;
    const struct {
        const char* url;
        bool blockBlob;
    } cases[] = {
        {"https://acct.blob.core.windows.net/c/f?sig=1", true},
        {"https://ACCT.BLOB.CORE.WINDOWS.NET/c/f", true},
        {"https://storage.example.com/blob.core.windows.net/f", false},
        {"https://blob.core.windows.net.evil.test/f", false},
        {"http://127.0.0.1:39217/blob-sink/f", false},
    };
    for (const auto& c : cases) {
        const HttpHeaders headers = blobPutHeaders(QUrl(c.url), "image/png", 1234, azure);
        HttpHeaders expected{{"content-type", "image/png"}, {"content-length", "1234"}};
        // Azure's Put Blob call requires this header. Since the whole header set is compared,
        // sending it to another host fails the test as well.
        if (c.blockBlob) expected.append(std::pair<QByteArray, QByteArray>("x-ms-blob-type", "BlockBlob"));
        EXPECT_EQ(headers, expected) << c.url;
    }
}

TEST(BlobStorageTest, OnlyWebAddressesAreUploadAddresses) {
    NetworkBlobStorage storage(BlobStorageConfig(), Clock::system());
    QTemporaryDir dir;
    // The file exists and has the length passed to put(), so the exception is due to the address
    // and not to a missing file.
    const QString path = sparseFile(dir, "a.bin", 10);
    // Two of these have a scheme that is not a web one, and the other two have no scheme at all.
    for (const char* url : {"file:///tmp/overwritten", "", "null", "ftp://files.test/a"}) {
        EXPECT_THROW(test::waitFor(storage.put(QUrl(url), PickedFile{.path = path}, 10, "text/plain", {})),
                     ServerException)
            << url;
    }
}

// Joins the real AttachmentsApi to two separate fakes: the transport answers the service's calls
// and the storage records the PUTs. Keeping them apart lets a test tell which side a request went
// to, and check that a step which fails stops the ones after it.
class AttachmentsApiTest : public ::testing::Test {
protected:
    AttachmentsApiTest() {
        Container::Options options = test::scriptedScope(transport);
        // The fixture keeps its own shared pointer to the storage, so tests can read the recorded
        // puts and plant failures after the container is built.
        options.overrides.push_back(storageDioProvider.overrideWithValue(storage));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(attachmentsApiProvider);
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // Each presign gets the next number, used for both the id and the address: the first gives
        // file_id 1 and an upload address ending in /f1. The id is sent as a JSON number on
        // purpose; the confirm must carry it as text.
        transport->on("POST", "/api/v1/attachments/tasks/presign", [this](const HttpRequest&) {
            ++presigned;
            return FakeReply::json(200, R"({"done": true, "body": {"file_id": )" +
                                            QByteArray::number(presigned) +
                                            R"(, "upload_url": "https://acct.blob.core.windows.net/f)" +
                                            QByteArray::number(presigned) + R"(?sig=x"}})");
        });
        transport->on("POST", "/api/v1/attachments/tasks/confirm", FakeReply::json(200, R"({"done": true})"));
    }

    // A request without a body yields an empty entry instead of being dropped, so the length of
    // the list is also the number of requests.
    QList<QByteArray> bodiesOf(const QString& path) const {
        QList<QByteArray> bodies;
        for (const HttpRequest& r : transport->requestsTo("POST", path))
            bodies.push_back(r.body.value_or(""));
        return bodies;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeBlobStorage> storage = std::make_shared<test::FakeBlobStorage>();
    std::unique_ptr<Container> container;
    std::shared_ptr<AttachmentsApi> api;
    int presigned = 0;
};

TEST_F(AttachmentsApiTest, EveryServiceCallSendsItsGoldenRequest) {
    using Call = std::function<QCoro::Task<>()>;
    // The calls return different types, so discard() reduces them to one that fits a single table.
    // Each is wrapped in a lambda and starts only when its row is run, after its reply has been
    // scripted.
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;
    } table[] = {
        {"forTask", [&] { return test::discard(api->forTask("t/1")); }, "GET", "/api/v1/attachments/tasks/t%2F1"},
        {"forProject", [&] { return test::discard(api->forProject("p1")); }, "GET",
         "/api/v1/attachments/project/p1?index=1&size=30"},
        {"downloadUrl",
         [&] { return test::discard(api->downloadUrl(TaskAttachment({.id = "a1", .name = "a b.png"}))); }, "GET",
         "/api/v1/attachments/download?id=a1&file=a%20b.png"},
        {"remove", [&] { return api->remove("a/1"); }, "DELETE", "/api/v1/attachments/tasks/a%2F1"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Replies are registered by path alone, so the query is cut off:
        // "/api/v1/attachments/project/p1?index=1&size=30" is scripted without its
        // "?index=1&size=30". The one body holds both a list and an address, so it serves every
        // row.
        transport->on(
            row.method, row.path.section(u'?', 0, 0),
            FakeReply::json(200, R"({"done": true, "body": {"data": [], "url": "https://x.test/a"}})"));
        // Drops what earlier rows sent, so the request read below belongs to this row.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // Full encoding keeps %2F and %20 visible. An id such as "t/1" must stay a single path
        // segment and not split into two.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        EXPECT_EQ(sent.body, std::nullopt);
    }

    transport->on(
        "GET", "/api/v1/attachments/project/p1",
        FakeReply::json(
            200, R"({"done": true, "body": {"data": [{"id": "a1"}, 7, {"id": "a2"}], "total": "42"}})"));
    const ProjectAttachments page = test::waitFor(api->forProject("p1"));
    // The entry 7 is not a record and is skipped, leaving two items. The total comes from the
    // service, here as text, and need not equal the number of items on the page.
    EXPECT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 42);
    // A reply of done false has to surface as an exception even though the HTTP status is 200.
    transport->on("DELETE", "/api/v1/attachments/tasks/a1", FakeReply::json(200, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(api->remove("a1")), RequestException);
}

TEST_F(AttachmentsApiTest, UploadPresignsPutsAndConfirms) {
    QTemporaryDir dir;
    const QString path = sparseFile(dir, "Report.PDF", 5000);
    QList<double> progress;
    test::waitFor(api->upload(
        PickedFile{.path = path, .mimeType = "application/octet-stream"},
        [&](double f) { progress.push_back(f); }, "p1", "t1"));

    // The picker's generic type is replaced by one found from the file name, and the upper-case
    // extension .PDF still gives application/pdf.
    EXPECT_EQ(bodiesOf("/api/v1/attachments/tasks/presign"),
              QList<QByteArray>{R"({"task_id":"t1","project_id":"p1","filename":"Report.PDF","size":5000,)"
                                R"("mime_type":"application/pdf"})"});
    ASSERT_EQ(storage->puts.size(), 1);
    EXPECT_EQ(storage->puts[0].url, QUrl("https://acct.blob.core.windows.net/f1?sig=x"));
    EXPECT_EQ(storage->puts[0].length, 5000);
    // The storage must get the same type that was announced in the presign.
    EXPECT_EQ(storage->puts[0].mimeType, "application/pdf");
    // These fractions are exact in binary, so comparing doubles with plain equality is sound here.
    EXPECT_EQ(progress, (QList<double>{0.25, 0.5, 1.0}));
    // The numeric file_id 1 from the presign comes back as the string "1".
    EXPECT_EQ(bodiesOf("/api/v1/attachments/tasks/confirm"),
              QList<QByteArray>{R"({"file_id":"1","task_id":"t1"})"});
    // No service header or cookie reaches the storage: the PUT does not go through the service's client.
    for (const HttpRequest& r : transport->requests()) EXPECT_NE(r.url.host(), "acct.blob.core.windows.net");
}

TEST_F(AttachmentsApiTest, TheSizeLimitIsCheckedBeforeAnythingIsSent) {
    QTemporaryDir dir;
    // One byte over the limit and exactly at it: the first must be refused, the second accepted.
    const QString over = sparseFile(dir, "over.bin", kMaxTaskAttachmentBytes + 1);
    const QString exact = sparseFile(dir, "exact.bin", kMaxTaskAttachmentBytes);
    // A try block instead of EXPECT_THROW, because the code of the exception is checked too.
    // ADD_FAILURE catches the case where nothing is thrown.
    try {
        test::waitFor(api->upload(PickedFile{.path = over}, {}, "p1", "t1"));
        ADD_FAILURE() << "uploaded";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), "FILE_TOO_LARGE");
    }
    // Not even the token may have been fetched, so the check has to come before the first request
    // of any kind.
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_TRUE(storage->puts.isEmpty());
    // The known length of the picker counts, not the file on disk.
    EXPECT_THROW(test::waitFor(api->upload(
                     PickedFile{.path = exact, .knownLength = kMaxTaskAttachmentBytes + 1}, {}, "p1", "t1")),
                 RequestException);
    EXPECT_TRUE(transport->requests().isEmpty());

    // The same file passes once no larger length is claimed. The empty callback shows that
    // progress reporting is optional.
    test::waitFor(api->upload(PickedFile{.path = exact}, {}, "p1", "t1"));
    EXPECT_EQ(storage->puts.size(), 1);
}

TEST_F(AttachmentsApiTest, AFailedPutIsNotConfirmed) {
    QTemporaryDir dir;
    const QString path = sparseFile(dir, "a.txt", 10);
    // Failures are looked up by file name, and this one stays planted for the rest of the test.
    storage->failures["a.txt"] = std::make_exception_ptr(ServerException("storage down"));
    // The storage's own exception type reaches the caller. The counts below show that the upload
    // stopped between presign and confirm.
    EXPECT_THROW(test::waitFor(api->upload(PickedFile{.path = path}, {}, "p1", "t1")), ServerException);
    EXPECT_EQ(transport->count("POST", "/api/v1/attachments/tasks/presign"), 1);
    EXPECT_EQ(transport->count("POST", "/api/v1/attachments/tasks/confirm"), 0);

    // A refused presign sends nothing to the storage.
    transport->on("POST", "/api/v1/attachments/tasks/presign",
                  FakeReply::json(200, R"({"done": false, "message": "No"})"));
    // Cleared so that the next check speaks only of the refused presign, not of the PUT that
    // failed before.
    storage->puts.clear();
    // The planted storage failure would raise a ServerException, so a RequestException shows that
    // the upload ended at the presign.
    EXPECT_THROW(test::waitFor(api->upload(PickedFile{.path = path}, {}, "p1", "t1")), RequestException);
    EXPECT_TRUE(storage->puts.isEmpty());

    // A presign that names no file sends nothing either, and confirms no file "null".
    for (const char* id : {"", R"("file_id": null,)", R"("file_id": "",)"}) {
        SCOPED_TRACE(id);
        transport->on("POST", "/api/v1/attachments/tasks/presign",
                      FakeReply::json(200, R"({"done": true, "body": {)" + QByteArray(id) +
                                               R"( "upload_url": "https://acct.blob.core.windows.net/f?sig=x"}})"));
        EXPECT_THROW(test::waitFor(api->upload(PickedFile{.path = path}, {}, "p1", "t1")), JsonError);
    }
    EXPECT_TRUE(storage->puts.isEmpty());
    // Counts over the whole test, so none of the five failed uploads led to a confirm.
    EXPECT_EQ(transport->count("POST", "/api/v1/attachments/tasks/confirm"), 0);
}

}  // namespace
}  // namespace tallowen
