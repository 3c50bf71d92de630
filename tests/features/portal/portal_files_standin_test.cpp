// Portal files against the stand-in over real HTTP: uploads of new files, versions and message attachments
// through the storage client to the streaming blob sink (exact bytes, no cookie, the blob-type header by the
// configured suffix), what stops an upload before its confirm (a failed presign, a refused or stalled PUT, a
// cancel of one upload among several), the file list, versions and download addresses.
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/network/blob_storage.h"
#include "core/utils/errors.h"
#include "features/portal/data/portal_workspace_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

// The stand-in's seed ids (ids.stable(kind, n)): the demo project "Tallowen Launch", shared with Northwind.
const QString kLaunch = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
// The star stands in for the project id, so one pattern serves both to find logged requests and to
// plant a fault on the call.
const QString kPresign = QStringLiteral("/api/v1/clients/portal/v2/projects/*/files/presign");
const QString kConfirm = QStringLiteral("/api/v1/clients/portal/v2/projects/*/files/confirm");

class PortalFilesStandinTest : public ::testing::Test {
protected:
    // A skip or a failed assert returns from here at once, and gtest then leaves the test body
    // out, so no test runs with an empty standin or a null api.
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        signIn({});
    }
    void signIn(std::vector<Override> overrides) {
        api.reset();
        container.reset();
        Container::Options options = test::standinScope(*standin);
        for (Override& o : overrides) options.overrides.push_back(std::move(o));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(portalProjectWorkspaceApiProvider);
    }
    // A file of varied bytes; its SHA-256 is kept by name.
    PickedFile write(const QString& name, qint64 size) {
        QByteArray bytes(size, '\0');
        // 131 is odd, so the low byte runs through 256 values before it repeats, and the shifted
        // term moves the pattern on by one every 4096 bytes: byte 1 is 131, byte 2 is 6, byte 4096
        // is 1. Two neighbouring blocks that change places therefore change the hash. The index is
        // 64-bit, so the product does not overflow at 20 million.
        for (qint64 i = 0; i < size; ++i) bytes[i] = char((i * 131 + (i >> 12)) & 0xff);
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        hashes[name] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        // Only the path is handed on. The local QFile closes as the function returns, which
        // flushes its buffer before an upload opens the file.
        return PickedFile{.path = file.fileName()};
    }
    // What the sink received, oldest first.
    std::vector<JsonValue> received() {
        // The parsed document goes into a member, so it is still there while the caller reads the
        // returned values. The next call replaces it.
        sink.emplace(JsonDocument::parse(standin->send("GET", "/__standin/blob-sink").body));
        return asJsonList(sink->root()["body"]);
    }
    // Counts the PUTs the service has logged, whatever became of them: a refused one counts, and
    // so does one still held by a delay. The tests use this to learn that an upload has reached
    // the service.
    int putCount() { return int(standin->requests(QStringLiteral("/blob-sink/**"), "PUT").size()); }
    int confirmCount() { return int(standin->requests(kConfirm, "POST").size()); }

    // Declared first and so destroyed last: the picked files are still on disk while the container
    // and its clients are taken down.
    QTemporaryDir dir;
    QMap<QString, QByteArray> hashes;
    std::optional<JsonDocument> sink;
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<PortalProjectWorkspaceApi> api;
};

TEST_F(PortalFilesStandinTest, ATwentyMegabyteFileIsStreamedWholeWithoutTheSessionAndListedOnceConfirmed) {
    // The wait gets 60 seconds in place of the default because 20 MB go through a real HTTP
    // connection.
    QList<double> progress;
    test::waitFor(api->uploadFile(kLaunch, write("site-export.zip", 20'000'000), "Deliverable", true,
                                  [&](double fraction) { progress.append(fraction); }),
                  std::chrono::seconds(60));

    const std::vector<JsonValue> sunk = received();
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0]["size"].toInt64(), 20'000'000);
    EXPECT_EQ(sunk[0]["content_length"].toInt64(), 20'000'000);
    EXPECT_EQ(sunk[0]["sha256"].toString().toLatin1(), hashes["site-export.zip"]);
    EXPECT_EQ(sunk[0]["content_type"].toString(), "application/zip");
    // The missing cookie is checked twice, as the sink reports it and in the request log below,
    // where the CSRF header must be missing too. The storage address gets neither of the session's
    // marks.
    EXPECT_FALSE(sunk[0]["cookie"].toBool());
    EXPECT_TRUE(sunk[0]["blob_type"].isNull()) << "not a host of the configured suffix";
    for (const test::StandinRequest& put : standin->requests(QStringLiteral("/blob-sink/**"), "PUT")) {
        EXPECT_FALSE(put.hasHeader("cookie"));
        EXPECT_FALSE(put.hasHeader("x-csrf-token"));
    }
    // More than one report shows that progress comes in steps. Equal neighbours pass the sort
    // check, a step back does not, and the last report must be the full 1.0.
    ASSERT_GT(progress.size(), 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.first(), 0.0);
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);

    const QList<test::StandinRequest> presign = standin->requests(kPresign, "POST");
    ASSERT_EQ(presign.size(), 1);
    // The body is compared as bytes, so the order of the fields counts as well. The MIME type goes
    // with the .zip name, and the true passed for visibility travels as "client".
    EXPECT_EQ(presign[0].body, R"({"filename":"site-export.zip","size":20000000,"mime_type":"application/zip",)"
                               R"("category":"Deliverable","visibility":"client"})");
    const QList<PortalFile> deliverables = test::waitFor(api->files(kLaunch, QStringLiteral("Deliverable")));
    ASSERT_EQ(deliverables.size(), 1);
    EXPECT_EQ(deliverables[0].name, "site-export.zip");
    EXPECT_TRUE(deliverables[0].clientVisible);
    EXPECT_EQ(deliverables[0].currentVersion, 1);
    // The label counts in units of 1,048,576 bytes: 20,000,000 / 1,048,576 is 19.07, shown with
    // one decimal as 19.1.
    EXPECT_EQ(deliverables[0].sizeLabel, "19.1 MB");
}

TEST_F(PortalFilesStandinTest, ANewVersionIsNumberedByItsPresignAndDownloadsByVersion) {
    const QList<PortalFile> files = test::waitFor(api->files(kLaunch));
    const auto hero = std::find_if(files.begin(), files.end(), [](const PortalFile& f) { return f.name == "Hero artwork.png"; });
    ASSERT_NE(hero, files.end());
    EXPECT_EQ(hero->currentVersion, 2);

    EXPECT_EQ(test::waitFor(api->uploadVersion(hero->id, write("hero-v3.png", 4000), {})), 3);
    const QList<PortalFileVersion> versions = test::waitFor(api->versions(hero->id));
    ASSERT_EQ(versions.size(), 3);
    // Versions come newest first, so index 1 is the former current version 2. It gives up the
    // current mark but keeps its approval reference.
    EXPECT_EQ(versions[0].version, 3);
    EXPECT_TRUE(versions[0].isCurrent);
    EXPECT_FALSE(versions[1].isCurrent);
    EXPECT_EQ(versions[1].approvalRef, "APR-001");

    const QUrl older(test::waitFor(api->downloadUrl(hero->id, 1)));
    EXPECT_TRUE(older.path().startsWith("/blob-sink/"));
    // Has to come before the request for version 9, which would otherwise be the last one logged.
    EXPECT_EQ(standin->requests("/api/v1/clients/portal/v2/files/*/download").last().query, "version=1");
    EXPECT_THROW(test::waitFor(api->downloadUrl(hero->id, 9)), NotFoundException);
}

TEST_F(PortalFilesStandinTest, TheBlobTypeHeaderGoesOnlyToHostsOfTheConfiguredSuffix) {
    BlobStorageConfig local;
    // The suffix is matched against the end of the host name, so this one makes the local sink
    // count as a storage host.
    local.azureBlobSuffix = QStringLiteral(".0.0.1");  // the sink's host, 127.0.0.1
    signIn({storageConfigProvider.overrideWithValue(local)});
    test::waitFor(api->uploadMessageFile(kLaunch, write("a.txt", 1000), {}));
    BlobStorageConfig other;
    other.azureBlobSuffix = QStringLiteral(".blob.core.windows.net");
    signIn({storageConfigProvider.overrideWithValue(other)});
    test::waitFor(api->uploadMessageFile(kLaunch, write("b.txt", 1000), {}));

    // Both uploads are in one list although they came from two containers, oldest first: index 0
    // went out under the matching suffix, index 1 under the other.
    const std::vector<JsonValue> sunk = received();
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[0]["blob_type"].toString(), "BlockBlob");
    EXPECT_TRUE(sunk[1]["blob_type"].isNull());
}

TEST_F(PortalFilesStandinTest, AFailedPresignSendsNoBytes) {
    test::StandinFault refused;
    refused.method = "POST";
    refused.path = kPresign;
    // The refusal is in the envelope: done is false, and its message must reach the caller
    // unchanged in the exception.
    refused.rawBody = R"({"done": false, "message": "Uploads are switched off.", "body": {"error_code": "UPLOADS_OFF"}})";
    // The returned text is empty if the fault was not planted. The test stops there, since the
    // upload would then meet no refusal.
    ASSERT_FALSE(standin->addFault(refused).isEmpty());
    try {
        test::waitFor(api->uploadFile(kLaunch, write("plan.pdf", 3000), "Proposal", false, {}));
        // Records the failure without throwing, so the counts after the catch are still checked.
        ADD_FAILURE() << "the upload went through";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Uploads are switched off.");
    }
    EXPECT_EQ(putCount(), 0);
    EXPECT_EQ(confirmCount(), 0);
}

TEST_F(PortalFilesStandinTest, ARefusedPutIsNeverConfirmedAndFailsAsItsStatus) {
    // An expired upload address is refused by the storage: not a lost connection.
    struct Case {
        int status;
        AppException::Kind kind;
    };
    for (const Case& c : {Case{403, AppException::Kind::Forbidden}, Case{500, AppException::Kind::Server}}) {
        SCOPED_TRACE(c.status);
        // The second case needs an empty request log, or its single PUT would be counted together
        // with the one from the first. The sign-in is repeated after the reset.
        ASSERT_TRUE(standin->reset());
        signIn({});
        test::StandinFault refused;
        refused.method = "PUT";
        refused.path = QStringLiteral("/blob-sink/**");
        refused.status = c.status;
        ASSERT_FALSE(standin->addFault(refused).isEmpty());
        // Stays empty if the upload succeeds or throws nothing, and an empty optional equals no
        // kind, so the comparison below fails in that case too.
        std::optional<AppException::Kind> kind;
        try {
            test::waitFor(api->uploadMessageFile(kLaunch, write("brief.docx", 5000), {}));
        } catch (const AppException& e) {
            kind = e.kind();
        }
        EXPECT_EQ(kind, c.kind);
        // One PUT for the 500 as well as for the 403: a failed upload is not sent again.
        EXPECT_EQ(putCount(), 1);
        EXPECT_EQ(confirmCount(), 0);
    }
}

TEST_F(PortalFilesStandinTest, AStalledPutTimesOutOnTheStorageClientsClock) {
    test::FakeClock clock;
    // Only the storage client is given the fake clock, so moving it ends the PUT.
    const std::shared_ptr<BlobStorage> storage = std::make_shared<NetworkBlobStorage>(BlobStorageConfig(), clock);
    signIn({storageDioProvider.overrideWithValue(storage)});
    test::StandinFault stalled;
    stalled.method = "PUT";
    stalled.path = QStringLiteral("/blob-sink/**");
    // Longer than the 15 seconds the test waits, so the held reply cannot end the upload in time.
    // Only the client's own time-out can.
    stalled.delayMs = 20000;
    ASSERT_FALSE(standin->addFault(stalled).isEmpty());

    QElapsedTimer elapsed;
    elapsed.start();
    auto upload = api->uploadMessageFile(kLaunch, write("stuck.pdf", 8000), {});
    // Once the PUT is under way, the clock goes past the send time-out too, again until the upload gives up:
    // whichever phase the PUT is in ends, however long the machine took to reach it.
    auto ended = std::make_shared<bool>(false);
    // Clock and flag are parameters because a coroutine copies those into its frame, while a
    // captured value lives in the lambda object. This lambda is a named local for the same reason:
    // it has to outlive the coroutine that reads its captured this.
    const auto waitThenAdvance = [this](test::FakeClock* fake, std::shared_ptr<bool> stop) -> QCoro::Task<> {
        co_await test::until([this] { return putCount() > 0; });
        while (!*stop) {
            fake->advance(600'001);
            // Gives control back to the event loop, so that the upload can act on the moved clock
            // and the test can set the flag. Without this pause the loop would spin for good.
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        }
    };
    auto advancing = waitThenAdvance(&clock, ended);
    EXPECT_THROW(test::waitFor(std::move(upload), std::chrono::seconds(15)), NetworkException);
    *ended = true;
    // Lets the coroutine see the flag and finish before the clock it points to goes out of scope.
    test::waitFor(std::move(advancing));
    EXPECT_LT(elapsed.elapsed(), 15000);
    EXPECT_EQ(confirmCount(), 0);
}

TEST_F(PortalFilesStandinTest, ACancelStopsOnlyItsOwnUploadBeforeTheConfirm) {
    // Both PUTs are still running when the first is stopped.
    test::StandinFault slow;
    slow.method = "PUT";
    slow.path = QStringLiteral("/blob-sink/**");
    slow.delayMs = 1500;
    // The delay is meant for both PUTs, one each. With a single use the second upload could be
    // over before the stop comes.
    slow.times = 2;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    auto first = std::make_shared<UploadCancel>();
    auto second = std::make_shared<UploadCancel>();
    // Neither upload is awaited yet, so they run side by side, each with its own cancel object.
    auto stopped = api->uploadMessageFile(kLaunch, write("secret.pdf", 5000), {}, first);
    auto kept = api->uploadMessageFile(kLaunch, write("kept.pdf", 6000), {}, second);
    const auto stopLater = [this](std::shared_ptr<UploadCancel> c) -> QCoro::Task<> {
        co_await test::until([this] { return putCount() == 2; });  // both reached the service, held there
        c->cancel();
    };
    auto stopping = stopLater(first);
    EXPECT_THROW(test::waitFor(std::move(stopped)), CancelledException);
    const QString keptId = test::waitFor(std::move(kept));
    test::waitFor(std::move(stopping));
    EXPECT_FALSE(second->isCancelled());

    const QList<test::StandinRequest> confirms = standin->requests(kConfirm, "POST");
    ASSERT_EQ(confirms.size(), 1);
    // The one confirm must name the kept file, which shows that the stopped upload did not reach
    // this step.
    EXPECT_EQ(confirms[0].body, QByteArray(R"({"file_id":")") + keptId.toUtf8() + R"("})");
    const test::StandinReply listed = standin->send("GET", "/__standin/portal/files");
    const JsonDocument doc = JsonDocument::parse(listed.body);
    const std::vector<JsonValue> uploads = asJsonList(doc.root()["body"]);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_FALSE(uploads[0]["confirmed"].toBool());
    EXPECT_TRUE(uploads[1]["confirmed"].toBool());
}

TEST_F(PortalFilesStandinTest, AStopThatComesWhileTheConfirmRunsStillWins) {
    // The confirm reaches the service and is answered late; the stop lands in between. The service keeps
    // the file (nothing can take it back), but its id is never handed out, so no message carries it.
    test::StandinFault slow;
    slow.method = "POST";
    slow.path = kConfirm;
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    auto cancel = std::make_shared<UploadCancel>();
    auto upload = api->uploadMessageFile(kLaunch, write("late.pdf", 4000), {}, cancel);
    const auto stopOnConfirm = [this](std::shared_ptr<UploadCancel> c) -> QCoro::Task<> {
        // The request is logged before its delayed reply, so the cancel falls inside the 1500 ms
        // in which the confirm is open.
        co_await test::until([this] { return confirmCount() > 0; });
        c->cancel();
    };
    auto stopping = stopOnConfirm(cancel);
    EXPECT_THROW(test::waitFor(std::move(upload)), CancelledException);
    test::waitFor(std::move(stopping));
    EXPECT_EQ(confirmCount(), 1);
}

TEST_F(PortalFilesStandinTest, AMessageAttachmentIsStoredAmongTheProjectsFiles) {
    const QString fileId = test::waitFor(api->uploadMessageFile(kLaunch, write("notes.txt", 70'000), {}));
    const QList<test::StandinRequest> presign = standin->requests(kPresign, "POST");
    ASSERT_EQ(presign.size(), 1);
    // An attachment takes no category from the caller: it is filed as "Supporting Document", and
    // no visibility field is sent.
    EXPECT_EQ(presign[0].body,
              R"({"filename":"notes.txt","size":70000,"mime_type":"text/plain","category":"Supporting Document"})");
    const QList<PortalFile> supporting = test::waitFor(api->files(kLaunch, QStringLiteral("Supporting Document")));
    ASSERT_EQ(supporting.size(), 1);
    EXPECT_EQ(supporting[0].id, fileId);
    const QUrl address(test::waitFor(api->downloadUrl(fileId)));
    // The id given back by the upload is the same one that the file list and the download address
    // use.
    EXPECT_EQ(address.path(), "/blob-sink/" + fileId);
}

TEST_F(PortalFilesStandinTest, AStorageAddressThatIsNotAWebAddressIsRefused) {
    test::StandinFault local;
    local.method = "POST";
    local.path = kPresign;
    // The presign succeeds as far as the envelope goes, so the client has to refuse the address by
    // its scheme. The id is present too, so a missing field cannot be the cause.
    local.rawBody = R"({"done": true, "body": {"upload_url": "file:///tmp/overwritten", "file_id": "f9"}})";
    ASSERT_FALSE(standin->addFault(local).isEmpty());
    EXPECT_THROW(test::waitFor(api->uploadMessageFile(kLaunch, write("a.txt", 3), {})), ServerException);
    EXPECT_FALSE(QFile::exists("/tmp/overwritten"));
    EXPECT_EQ(confirmCount(), 0);
}

}  // namespace
}  // namespace tallowen
