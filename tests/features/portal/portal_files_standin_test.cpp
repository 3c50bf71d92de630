// Message attachments against the stand-in: the whole upload road, the download address, and an upload
// stopped before or during its confirm.
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/portal/data/portal_workspace_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class PortalFilesStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(portalProjectWorkspaceApiProvider);
    }
    PickedFile write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PickedFile{.path = file.fileName()};
    }
    QJsonArray storedFiles() {
        const test::StandinReply reply = standin->send("GET", "/__standin/portal/files");
        return QJsonDocument::fromJson(reply.body).object().value("body").toArray();
    }

    QTemporaryDir dir;
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<PortalProjectWorkspaceApi> api;
};

TEST_F(PortalFilesStandinTest, UploadsConfirmsAndGivesADownloadAddress) {
    const QByteArray bytes(70'000, 'x');
    QList<double> progress;
    const QString fileId = test::waitFor(api->uploadMessageFile(
        "pp 1", write("notes.txt", bytes), [&](double fraction) { progress.append(fraction); }));
    EXPECT_FALSE(fileId.isEmpty());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);

    const QList<test::StandinRequest> presign = standin->requests("/api/v1/clients/portal/v2/projects/**", "POST");
    ASSERT_EQ(presign.size(), 2);
    EXPECT_EQ(presign[0].path, "/api/v1/clients/portal/v2/projects/pp%201/files/presign");
    EXPECT_EQ(presign[0].body, R"({"filename":"notes.txt","size":70000,"mime_type":"text/plain","category":"Supporting Document"})");
    const QList<test::StandinRequest> put = standin->requests("/blob/portal/*", "PUT");
    ASSERT_EQ(put.size(), 1);
    EXPECT_EQ(put[0].header("content-type"), "text/plain");
    EXPECT_FALSE(put[0].hasHeader("x-ms-blob-type")) << "only for the blob-storage domain";
    EXPECT_FALSE(put[0].hasHeader("cookie")) << "the storage address carries its own grant";

    const QString address = test::waitFor(api->downloadUrl(fileId));
    const test::StandinReply download = standin->send("GET", QUrl(address).path());
    EXPECT_EQ(download.body, bytes);
}

TEST_F(PortalFilesStandinTest, ACancelledUploadIsNeverConfirmed) {
    test::StandinFault slow;
    slow.method = "PUT";
    slow.path = "/blob/portal/*";
    slow.delayMs = 3000;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    auto cancel = std::make_shared<UploadCancel>();
    auto upload = api->uploadMessageFile("pp1", write("secret.pdf", QByteArray(5000, 'p')), {}, cancel);
    const auto stopLater = [](std::shared_ptr<UploadCancel> c) -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        c->cancel();
    };
    auto stopping = stopLater(cancel);
    EXPECT_THROW(test::waitFor(std::move(upload)), CancelledException);
    test::waitFor(std::move(stopping));
    EXPECT_TRUE(standin->requests("/api/v1/clients/portal/v2/projects/*/files/confirm").isEmpty());
    const QJsonArray files = storedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files[0].toObject().value("confirmed").toBool());
}

TEST_F(PortalFilesStandinTest, AStopThatComesWhileTheConfirmRunsStillWins) {
    // The confirm reaches the service and is answered late; the stop lands in between. The service keeps
    // the file (nothing can take it back), but its id is never handed out, so no message carries it.
    test::StandinFault slow;
    slow.method = "POST";
    slow.path = "/api/v1/clients/portal/v2/projects/*/files/confirm";
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    auto cancel = std::make_shared<UploadCancel>();
    auto upload = api->uploadMessageFile("pp1", write("late.pdf", QByteArray(4000, 'l')), {}, cancel);
    const auto stopOnConfirm = [this](std::shared_ptr<UploadCancel> c) -> QCoro::Task<> {
        for (int i = 0; i < 500; ++i) {
            if (!standin->requests("/api/v1/clients/portal/v2/projects/*/files/confirm", "POST").isEmpty()) break;
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        }
        c->cancel();
    };
    auto stopping = stopOnConfirm(cancel);
    EXPECT_THROW(test::waitFor(std::move(upload)), CancelledException);
    test::waitFor(std::move(stopping));
    EXPECT_EQ(standin->requests("/api/v1/clients/portal/v2/projects/*/files/confirm", "POST").size(), 1);
}

TEST_F(PortalFilesStandinTest, AStorageAddressThatIsNotAWebAddressIsRefused) {
    test::StandinFault local;
    local.method = "POST";
    local.path = "/api/v1/clients/portal/v2/projects/*/files/presign";
    local.rawBody = R"({"done": true, "body": {"upload_url": "file:///tmp/overwritten", "file_id": "f9"}})";
    ASSERT_FALSE(standin->addFault(local).isEmpty());
    EXPECT_THROW(test::waitFor(api->uploadMessageFile("pp1", write("a.txt", "abc"), {})), ServerException);
    EXPECT_FALSE(QFile::exists("/tmp/overwritten"));
}

}  // namespace
}  // namespace tallowen
