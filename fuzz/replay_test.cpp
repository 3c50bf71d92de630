// Replays every saved input of every fuzz target (fuzz/corpus/<target> and fuzz/crashes/<target>) through
// the same entry points libFuzzer calls, so a fault once found stays mended without a fuzzing run.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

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

}  // namespace
}  // namespace tallowen::fuzz
