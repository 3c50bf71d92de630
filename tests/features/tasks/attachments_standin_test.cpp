// Attachments over real HTTP against the stand-in: uploads go to its blob sink through the storage client
// (no session, streamed from disk, the headers of the PUT), are confirmed, and show up on the task.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/tasks/data/attachments_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class AttachmentsStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(attachmentsApiProvider);
    }

    // A file of `size` bytes with varied content; gives its path.
    QString makeFile(const QString& name, int size) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = char((i * 131 + size) & 0xff);
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        hashes[name] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        return file.fileName();
    }

    // The stand-in's seed ids (ids.stable(kind, n)), the same in every run.
    static inline const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    static inline const QString kTask = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");

    QTemporaryDir dir;
    QMap<QString, QByteArray> hashes;
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<AttachmentsApi> api;
};

TEST_F(AttachmentsStandinTest, ThreeUploadsWhoseSecondPutFails) {
    // New records are numbered in test mode: the second presign hands out the second id.
    test::StandinFault fault;
    fault.method = "PUT";
    fault.path = QStringLiteral("/blob-sink/00000000-0000-4000-8000-000000000002");
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    const QList<TaskAttachment> before = test::waitFor(api->forTask(kTask));

    QList<QList<double>> progress(3);
    QList<std::optional<AppException::Kind>> outcomes;
    const QStringList names{"one.png", "two.csv", "three.bin"};
    for (int i = 0; i < 3; ++i) {
        try {
            test::waitFor(api->upload(
                PickedFile{.path = makeFile(names[i], 300000 + i)},
                [&, i](double f) { progress[i].push_back(f); }, kProject, kTask));
            outcomes.push_back(std::nullopt);
        } catch (const AppException& e) {
            outcomes.push_back(e.kind());
        }
    }
    EXPECT_EQ(outcomes, (QList<std::optional<AppException::Kind>>{std::nullopt, AppException::Kind::Server,
                                                                  std::nullopt}));
    for (int i : {0, 2}) {
        ASSERT_FALSE(progress[i].isEmpty());
        EXPECT_TRUE(std::is_sorted(progress[i].begin(), progress[i].end()));
        EXPECT_DOUBLE_EQ(progress[i].last(), 1.0);
    }

    const QList<TaskAttachment> after = test::waitFor(api->forTask(kTask));
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[after.size() - 2]->name, "one.png");
    EXPECT_EQ(after[after.size() - 2]->type, "image/png");
    EXPECT_EQ(after.last()->name, "three.bin");
    EXPECT_EQ(after.last()->size, "300002");

    // What the sink received: the bytes as they are on disk, with the type and length, and no cookie.
    const test::StandinReply sink = standin->send("GET", "/__standin/blob-sink");
    const JsonDocument doc = JsonDocument::parse(sink.body);
    QList<QString> received;
    for (const JsonValue upload : doc.root()["body"].items()) {
        received.push_back(upload["content_type"].toString());
        EXPECT_FALSE(upload["cookie"].toBool());
        EXPECT_TRUE(upload["blob_type"].isNull());  // not an Azure host
        EXPECT_EQ(upload["content_length"].toInt64(), upload["size"].toInt64());
    }
    EXPECT_EQ(received, (QList<QString>{"image/png", "application/octet-stream"}));
    EXPECT_EQ(doc.root()["body"].items().size(), 2u);
    const QList<test::StandinRequest> puts = standin->requests(QStringLiteral("/blob-sink/**"), "PUT");
    ASSERT_EQ(puts.size(), 3);
    for (const test::StandinRequest& put : puts) {
        EXPECT_FALSE(put.hasHeader("cookie"));
        EXPECT_FALSE(put.hasHeader("x-csrf-token"));
    }
}

TEST_F(AttachmentsStandinTest, DeletingAndDownloadAddresses) {
    const QList<TaskAttachment> files = test::waitFor(api->forTask(kTask));
    ASSERT_FALSE(files.isEmpty());
    const QUrl url = test::waitFor(api->downloadUrl(files.first()));
    EXPECT_EQ(url.scheme(), "http");
    EXPECT_TRUE(url.path().startsWith("/blob-sink/"));

    const ProjectAttachments project = test::waitFor(api->forProject(kProject));
    EXPECT_EQ(project.total, 4);
    test::waitFor(api->remove(files.first()->id));
    EXPECT_EQ(test::waitFor(api->forTask(kTask)).size(), files.size() - 1);
    EXPECT_THROW(test::waitFor(api->remove(files.first()->id)), NotFoundException);

    // The sink takes only signed uploads.
    EXPECT_EQ(
        standin->send("PUT", "/blob-sink/00000000-0000-4000-8000-000000000001?sig=forged", "abc").status,
        403);
}

}  // namespace
}  // namespace tallowen
