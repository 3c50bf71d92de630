// The portal's data layer at the sizes its screens meet:
//   - the totals of a 500-line document, which the quote and invoice editors recompute on every keystroke
//     ("x_frame": its time over a 16-ms frame; aim 0.01);
//   - a page of 100 change requests, each with its conversation, history and files, parsed and read into
//     records, against simdjson's bare parse of the same bytes (the baseline, run first; "x_simdjson": aim 6).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <string>

#include "bench/support/reply_pieces.h"
#include "bench/support/simdjson_baseline.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/data/portal_documents.h"

namespace {

using namespace tallowen;
using tallowen::bench::Lcg;

// Two separate costs are measured. The page benchmarks share one generated JSON reply, made on
// first use, which is parsed bare and then parsed and read into records. The totals benchmark uses
// no JSON: it runs computeTotals over lines made up front and keeps its own sum of time for the
// frame counter.
constexpr int kRequests = 100;

// The text goes in as it is, so one with a quote or a backslash would break the JSON.
std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

// {"done": true, "body": {"items": [...], "total": ..., "stats": {...}}}
const QByteArray& reply() {
    static const QByteArray bytes = [] {
        Lcg rng;
        std::string out = R"({"done":true,"body":{"items":[)";
        for (int i = 0; i < kRequests; ++i) {
            if (i) out += ',';
            out += R"({"id":)" + quoted(bench::uuid(rng)) + R"(,"cr_no":"CR-)" + std::to_string(100 + i) + '"';
            out += R"(,"title":)" + quoted(bench::words(rng, 6) + " &amp; " + bench::words(rng, 2));
            out += R"(,"description":)" + quoted("<p>" + bench::words(rng, 40) + "</p>");
            out += R"(,"status":"under_review","priority":"high","organization_id":)" + quoted(bench::uuid(rng));
            out += R"(,"organization_name":"Northwind Traders","project_id":)" + quoted(bench::uuid(rng));
            out += R"(,"project_name":"Website Redesign","requester_name":"Maya Lind","response":"")";
            out += R"(,"assignee":{"id":)" + quoted(bench::uuid(rng)) + R"(,"name":"Ada Lindqvist"})";
            out += R"(,"estimate":{"hours":"12.5","cost":1187.5},"billing":{"quotes":["Q-2001"],"invoices":[]})";
            // bench::instant is inserted without quoted(), so it has to return a complete JSON
            // value, quotes included.
            out += R"(,"submitted_at":)" + bench::instant(rng) + R"(,"updated_at":)" + bench::instant(rng);
            out += R"(,"attachments":[)";
            for (int a = 0; a < 2; ++a) {
                // The std::string is needed for the joining: two plain character pointers can't be
                // added with +.
                out += std::string(a ? "," : "") + R"({"id":)" + quoted(bench::uuid(rng)) + R"(,"name":"mockup.png",)";
                // The first file has an id, the second a bare null, so the reader meets both cases
                // in every request.
                out += R"("file_id":)" + (a ? std::string("null") : quoted(bench::uuid(rng))) + R"(,"size":48213})";
            }
            out += R"(],"messages":[)";
            for (int m = 0; m < 6; ++m) {
                out += std::string(m ? "," : "") + R"({"id":)" + quoted(bench::uuid(rng)) + R"(,"author":"Maya Lind",)";
                // The sides alternate, beginning with the client: messages 0, 2 and 4 are the
                // client's, 1, 3 and 5 the staff's. At 25 words each, the six messages hold 150
                // words against 40 in the description.
                out += R"("from":)" + quoted(m % 2 ? "staff" : "client") + R"(,"text":)" + quoted(bench::words(rng, 25));
                out += R"(,"at":)" + bench::instant(rng) + '}';
            }
            out += R"(],"history":[)";
            for (int h = 0; h < 5; ++h) {
                out += std::string(h ? "," : "") + R"({"actor":"Ada Lindqvist","side":"staff","text":"Started the review",)";
                out += R"("at":)" + bench::instant(rng) + '}';
            }
            out += R"(],"linked_work":null})";
        }
        // The total is larger than the 100 items, as on one page of a longer list, so the count
        // check compares with kRequests and not with this number.
        out += R"(],"total":312,"stats":{"needs_review":12,"waiting_on_client":3,"approved_or_in_progress":7,"completed":40}}})";
        return QByteArray::fromStdString(out);
    }();
    return bytes;
}

void BM_SimdjsonParse(benchmark::State& state) {
    bench::measureSimdjsonParse(state, reply());
}

void BM_ReadChangeRequestPage(benchmark::State& state) {
    const QByteArray& bytes = reply();
    bench::measure(state, false, std::size_t(bytes.size()), [&] {
        // The document stays alive until the page has been read from its root; only the page
        // leaves the lambda.
        const JsonDocument doc = JsonDocument::parse(bytes);
        ChangeRequestPage page = PortalChangeRequestsApi::readPage(ApiEnvelope::bodyMap(doc.root()));
        if (page.items.size() != kRequests) state.SkipWithError("wrong request count");
        return page;
    });
}

void BM_TotalsOf500Lines(benchmark::State& state) {
    QList<DocumentLine> lines;
    for (int i = 0; i < 500; ++i) lines.push_back({QStringLiteral("Line %1").arg(i), 1.5 + i % 7, 19.99 + i});
    double totalNs = 0;
    for (auto _ : state) {
        // Read right before and after the call, so the sum leaves out the loop's own work.
        const double start = bench::threadCpuNs();
        benchmark::DoNotOptimize(computeTotals(lines, DiscountType::percentage, 12.5, 8.25));
        totalNs += bench::threadCpuNs() - start;
    }
    // The mean time in nanoseconds over the 16,000,000 of a frame: a mean of 160,000 ns gives
    // 0.01.
    state.counters["x_frame"] = totalNs / double(state.iterations()) / 16e6;
}

// Registration order is run order: the baseline first.
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ReadChangeRequestPage)->Unit(benchmark::kMicrosecond)->UseManualTime();
// Without UseManualTime the time column comes from the library's clock and includes the two clock
// reads of each pass; x_frame is worked out apart from it.
BENCHMARK(BM_TotalsOf500Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
