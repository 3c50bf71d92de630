// Replays every saved input of every fuzz target (fuzz/corpus/<target> and fuzz/crashes/<target>) through
// the same entry points libFuzzer calls, so a fault once found stays mended without a fuzzing run.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

// What one input may take, under the sanitizers of the test build on a busy machine. A parser reads
// outside input in linear time, so even the largest seed (a few hundred kilobytes) takes a fraction of it;
// one that turns quadratic takes far longer.
constexpr qint64 kInputTimeLimitMs = 15000;

// Runs the entry over every file of the target's folders; returns how many corpus files there were.
int replay(const char* target, Entry entry) {
    const QString root = qEnvironmentVariable("TALLOWEN_FUZZ_DIR");
    if (root.isEmpty()) ADD_FAILURE() << "TALLOWEN_FUZZ_DIR is not set";
    prepare();
    int corpus = 0;
    for (const char* kind : {"corpus", "crashes"}) {
        const QDir dir(QStringLiteral("%1/%2/%3").arg(root, QLatin1String(kind), QLatin1String(target)));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << info.filePath().toStdString();
                continue;
            }
            const QByteArray bytes = file.readAll();
            const std::string path = info.filePath().toStdString();
            setCurrentInput(path.c_str());
            QElapsedTimer timer;
            timer.start();
            entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            const qint64 elapsed = timer.elapsed();
            setCurrentInput(nullptr);
            EXPECT_LT(elapsed, kInputTimeLimitMs) << path << " took " << elapsed << " ms";
            if (QLatin1String(kind) == QLatin1String("corpus")) ++corpus;
        }
    }
    return corpus;
}

#define TALLOWEN_FUZZ_REPLAY(name) \
    TEST(FuzzReplay, name) { EXPECT_GT(replay(#name, &::tallowen::fuzz::name), 0) << "no seed corpus"; }
TALLOWEN_FUZZ_TARGETS(TALLOWEN_FUZZ_REPLAY)
#undef TALLOWEN_FUZZ_REPLAY

// The targets are the files of targets/: each is an entry here, and scripts/fuzz (whose "all" is what it knows)
// fuzzes each of them.
TEST(FuzzTargets, EveryFileIsAnEntryAndTheScriptFuzzesIt) {
    const QString root = qEnvironmentVariable("TALLOWEN_FUZZ_DIR");
    ASSERT_FALSE(root.isEmpty()) << "TALLOWEN_FUZZ_DIR is not set";
    QStringList files = QDir(root + QStringLiteral("/targets")).entryList({QStringLiteral("*.cpp")}, QDir::Files);
    files.replaceInStrings(QStringLiteral(".cpp"), QString());
    files.sort();
    ASSERT_FALSE(files.isEmpty());

    QStringList entries;
#define TALLOWEN_FUZZ_NAME(name) entries.append(QStringLiteral(#name));
    TALLOWEN_FUZZ_TARGETS(TALLOWEN_FUZZ_NAME)
#undef TALLOWEN_FUZZ_NAME
    entries.sort();
    EXPECT_EQ(entries, files);

    // An unknown target is refused with the list of the known ones.
    QProcess script;
    script.start(QStringLiteral("bash"), {root + QStringLiteral("/../scripts/fuzz"), QStringLiteral("no-such-target")});
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_EQ(script.exitCode(), 2);
    const QString refusal = QString::fromUtf8(script.readAllStandardError()).trimmed();
    const QString listed = refusal.section(QStringLiteral("targets: "), 1);
    ASSERT_FALSE(listed.isEmpty()) << refusal.toStdString();
    QStringList known = listed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    known.sort();
    EXPECT_EQ(known, files);
}

}  // namespace
}  // namespace tallowen::fuzz
