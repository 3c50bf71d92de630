// A 250 MiB portal file uploaded to the stand-in's streaming blob sink, over real HTTP: presign, the PUT of
// the bytes through the storage client, confirm. Reports how much the upload raised the peak resident size
// (aim: under 3 % of the file, as the bytes are streamed from disk and never held whole):
//   file_MiB, peak_growth_MiB, peak_share_pct (growth over the file's size), peak_reset (1 when the peak
//   could be started anew right before the upload; else the growth of the process's peak), upload_ms.
//
//   build-rel/bin/bench_portal_uploads
//
// The stand-in is started by the benchmark (node standin/server.js --seed test). Exits with 1 when the aim
// is missed, so the run in CI guards it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/support/resident_memory.h"
#include "bench/support/standin_process.h"
#include "core/state/state.h"
#include "features/portal/data/portal_workspace_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/leak_check.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace {

using namespace tallowen;

constexpr qint64 kFileBytes = 262'144'000;
constexpr double kAimShare = 3.0;
// The demo project "Tallowen Launch" of the stand-in's seed.
const char* const kProject = "2e7efd38-79f8-426d-9809-13624a5be96e";

struct Shared {
    std::unique_ptr<QProcess> standin;
    std::optional<test::StandinClient> client;
    bool aimMissed = false;
};
Shared* shared = nullptr;

bool startStandin() {
    shared->standin = std::make_unique<QProcess>();
    const std::optional<QString> url = bench::startStandin(*shared->standin);
    if (!url) return false;
    shared->client.emplace(QUrl(*url));
    return true;
}

// A file of `size` bytes, written a mebibyte at a time, no two mebibytes alike.
bool writeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray chunk(1 << 20, '\0');
    for (int i = 0; i < chunk.size(); ++i) chunk[i] = char((i * 131) & 0xff);
    for (qint64 done = 0; done < size;) {
        // Each mebibyte starts with its own number.
        std::memcpy(chunk.data(), &done, sizeof done);
        const qint64 n = std::min<qint64>(chunk.size(), size - done);
        if (file.write(chunk.constData(), n) != n) return false;
        done += n;
    }
    return true;
}

void PortalUpload250MiBToTheStreamingSink(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site-archive.zip"));
    if (!writeFile(path, kFileBytes)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    Container container(test::standinScope(*shared->client));
    test::signInAs(container, QStringLiteral("ada@demo.tallowen.test"));
    const auto api = container.read(portalProjectWorkspaceApiProvider);
    // A small upload first, so that what every upload sets up once (the storage client's network stack and
    // its thread) is not counted against the file.
    const QString small = dir.filePath(QStringLiteral("warm-up.txt"));
    if (!writeFile(small, 4096)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    try {
        test::waitFor(api->uploadMessageFile(QString::fromLatin1(kProject), PickedFile{.path = small}, {}));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }

    double growth = 0;
    double uploadMs = 0;
    bool peakKnown = true;
    for (auto _ : state) {
        const double before = std::max(bench::statusMib("VmRSS"), 0.0);
        const double peakBefore = bench::statusMib("VmHWM");
        const bool reset = bench::resetPeak();
        peakKnown = peakKnown && reset;
        QElapsedTimer timer;
        timer.start();
        try {
            test::waitFor(api->uploadMessageFile(QString::fromLatin1(kProject), PickedFile{.path = path}, {}),
                          std::chrono::minutes(10));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        uploadMs = double(timer.elapsed());
        const double peak = bench::statusMib("VmHWM");
        growth = std::max(growth, reset ? peak - before : peak - peakBefore);
        state.SetIterationTime(uploadMs / 1000.0);
    }
    const double fileMib = double(kFileBytes) / (1024.0 * 1024.0);
    const double share = 100.0 * std::max(growth, 0.0) / fileMib;
    state.counters["file_MiB"] = fileMib;
    state.counters["peak_growth_MiB"] = growth;
    state.counters["peak_share_pct"] = share;
    state.counters["peak_reset"] = peakKnown ? 1 : 0;
    state.counters["upload_ms"] = uploadMs;
    if (share >= kAimShare) {
        shared->aimMissed = true;
        std::fprintf(stderr, "the upload raised the peak resident size by %.2f %% of the file (aim: under %.0f %%)\n",
                     share, kAimShare);
    }
}
BENCHMARK(PortalUpload250MiBToTheStreamingSink)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    shared = new Shared;
    if (!startStandin()) {
        std::fputs("the stand-in could not be started\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool missed = shared->aimMissed;
    shared->client.reset();
    shared->standin->terminate();
    shared->standin->waitForFinished(5000);
    delete shared;
    return tallowen::test::checkLeaksAndFinish(missed ? 1 : 0);
}
