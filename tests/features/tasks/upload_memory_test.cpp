// The memory an upload takes: a 200 MB file (sparse, so it costs no disk) goes to the stand-in's blob
// sink through the storage client while the process's peak resident size is watched. The file is streamed
// from disk, so the peak must not grow with the file. Prints the figures.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "features/tasks/data/attachments_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

// A value of /proc/self/status in kB ("VmHWM": the peak resident size, "VmRSS": the current one).
qint64 statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

TEST(UploadMemoryTest, A200MegabyteUploadKeepsMemoryFlat) {
    auto standin = test::StandinClient::fromEnvironment();
    if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
    ASSERT_TRUE(standin->reset());
    Container container(test::standinScope(*standin));
    test::signInAs(container, QStringLiteral("ada@demo.tallowen.test"));
    const auto api = container.read(attachmentsApiProvider);
    const QString project = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    const QString task = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");

    QTemporaryDir dir;
    const auto sparse = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    // A first small upload warms up the network stack, so the figures below are the big file's alone.
    test::waitFor(api->upload(PickedFile{.path = sparse("warm.bin", 1 << 20)}, {}, project, task));

    constexpr qint64 kSize = 200LL * 1000 * 1000;
    const qint64 peakBefore = statusKb("VmHWM:");
    double last = 0;
    test::waitFor(
        api->upload(
            PickedFile{.path = sparse("big.bin", kSize)}, [&](double f) { last = f; }, project, task),
        std::chrono::minutes(5));
    const qint64 peakAfter = statusKb("VmHWM:");
    EXPECT_DOUBLE_EQ(last, 1.0);

    std::printf(
        "upload of %lld bytes: peak resident size %lld kB before, %lld kB after (+%lld kB); now %lld kB\n",
        static_cast<long long>(kSize), static_cast<long long>(peakBefore), static_cast<long long>(peakAfter),
        static_cast<long long>(peakAfter - peakBefore), static_cast<long long>(statusKb("VmRSS:")));
    RecordProperty("peak_kb_before", int(peakBefore));
    RecordProperty("peak_kb_after", int(peakAfter));
    // Holding the file would add 195,313 kB; a streamed upload adds buffers only.
    EXPECT_LT(peakAfter - peakBefore, 32 * 1024);
}

}  // namespace
}  // namespace tallowen
