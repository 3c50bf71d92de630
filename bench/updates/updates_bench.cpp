// The updates thread's data costs: a reply of 5,000 updates (mentions, reactions, replies, attachments)
// read into records next to the bare parse of the same bytes (the baseline), and the upload body of a
// 50 MB file (read, Base64 and JSON), which runs on a worker thread so the interface keeps its frames.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>

#include "bench/support/once_size.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/project_updates/data/project_update.h"
#include "features/project_updates/data/project_updates_api.h"

namespace {

using namespace tallowen;

// Writes the JSON text by hand, one object per update. Optional parts follow the index, so equal
// counts give equal bytes: every tenth row quotes another update and every twentieth also has an
// attachment. Row 10 thus has a quote only, row 20 both, row 7 neither.
QByteArray threadReply(int count) {
    QByteArray out = R"({"done": true, "body": [)";
    for (int i = 0; i < count; ++i) {
        // Row 0 gets no comma, so the array stays valid JSON, also for a count of 0 (an empty
        // body).
        if (i) out += ',';
        const QByteArray n = QByteArray::number(i);
        // The minute is 10 + i % 50, from 10 to 59, so it keeps two digits without padding: row 0
        // gives 10:10:00 and row 49 gives 10:59:00.
        out += R"({"id": "u)" + n + R"(", "content": "Update )" + n +
               R"( for {0} with a link https://example.com/)" + n + R"( &amp; more<br/>text", "user_id": "user-)" +
               QByteArray::number(i % 7) + R"(", "created_by": "Person )" + QByteArray::number(i % 7) +
               R"(", "created_at": "2026-05-04T10:)" + QByteArray::number(10 + i % 50) +
               R"(:00Z", "edited": false, "edit_count": 0, "mentions": [{"user_name": "Ana Lima", "user_email": "ana@x.test"}],
                "reactions": [{"emoji": "👍", "count": 2, "users": [{"user_id": "user-1", "user_name": "Ben"},
                {"user_id": "user-2", "user_name": "Cy"}]}], "is_deleted": false, "reply_to_id": null,
                "reply_to": )" + (i % 10 == 0 ? QByteArray(R"({"id": "u0", "author_name": "Ana", "content_snippet": "x", "is_deleted": false})") : QByteArray("null")) +
               R"(, "pinned_at": null, "attachments": )" +
               (i % 20 == 0 ? QByteArray(R"([{"id": "f", "name": "a.png", "url": "https://x/a.png", "type": "image/png", "size": 10}])") : QByteArray("[]")) + "}";
    }
    out += "]}";
    return out;
}

// Built on the first call and then kept, so both reading benchmarks work on the same bytes.
const QByteArray& reply() {
    static const QByteArray bytes = threadReply(bench::sized(5000, 500));
    return bytes;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(reply());
        benchmark::DoNotOptimize(doc.root().isObject());
    }
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// Parses again in each pass, so the time beyond BM_BareParse is the cost of making the records;
// freeing the list and the document counts too, as both end inside the loop.
void BM_ReadThread(benchmark::State& state) {
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(reply());
        QList<ProjectUpdate> updates;
        for (const JsonValue& item : ApiEnvelope::bodyList(doc.root())) updates.push_back(ProjectUpdate::fromJson(item));
        benchmark::DoNotOptimize(updates.size());
    }
}
BENCHMARK(BM_ReadThread)->Unit(benchmark::kMillisecond);

void BM_UploadBody50MB(benchmark::State& state) {
    // Filled once before the loop, so making the buffer is not timed.
    const PickedFile file{QStringLiteral("/x/big.bin"), std::nullopt, std::nullopt, QByteArray(bench::sized(50, 5) * 1024 * 1024, 'x')};
    for (auto _ : state) benchmark::DoNotOptimize(ProjectUpdatesApi::uploadBody(QStringLiteral("p1"), file).size());
}
// One fixed pass, in place of the repeats the library would choose itself.
BENCHMARK(BM_UploadBody50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
