// The clients page's largest read: a page of 1,000 client organizations, each with its counts, primary
// contact and unpaid amounts, parsed and read into records, against simdjson's bare parse of the same bytes
// (the baseline, run first; "x_simdjson": aim 6).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <string>

#include "bench/support/reply_pieces.h"
#include "bench/support/simdjson_baseline.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/portal/data/portal_clients_api.h"

namespace {

using namespace tallowen;
using tallowen::bench::Lcg;

// Both benchmarks work on the same generated reply, built as JSON text on first use and kept for
// the rest of the run. One only parses it, the other parses it and turns the body into a page of
// records, so the difference is the cost of the reading.
constexpr int kOrganizations = 1000;

// Adds quotes but escapes nothing, so the text must hold no quote, backslash or control character.
std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

// {"done": true, "body": {"items": [...], "total": ..., "stats": {...}}}
const QByteArray& reply() {
    // The lambda runs once, at the first call; later calls return a reference to the same bytes.
    static const QByteArray bytes = [] {
        Lcg rng;
        const char* access[] = {"active", "invited", "deactivated", "none"};
        std::string out = R"({"done":true,"body":{"items":[)";
        for (int i = 0; i < kOrganizations; ++i) {
            if (i) out += ',';
            out += R"({"id":)" + quoted(bench::uuid(rng)) + R"(,"name":)" + quoted(bench::words(rng, 2) + " &amp; Co");
            out += R"(,"portal_access":")" + std::string(access[i % 4]) + '"';
            out += R"(,"phone":"+1 206 555 0134","primary_contact_id":)" + quoted(bench::uuid(rng));
            out += R"(,"primary_contact_name":"Maya Lind","primary_contact_email":"maya@northwind.test")";
            out += R"(,"total_users":)" + std::to_string(i % 17) + R"(,"active_users":)" + std::to_string(i % 11);
            // Some numbers are sent as text, here and in the "480" below, so the reader meets both
            // forms.
            out += R"(,"invited_users":2,"deactivated_users":"1","portal_projects":)" + std::to_string(i % 5);
            out += R"(,"awaiting_approvals":3,"awaiting_change_requests":1,"outstanding":[)";
            out += R"({"amount":1250.5,"currency":"eur"},{"amount":"480","currency":"usd"}]})";
        }
        // The total is written out and has to follow kOrganizations by hand; the benchmark's check
        // counts the items instead.
        out += R"(],"total":1000,"stats":{"organizations":1000,"active_users":4200,"invited_users":310,)";
        out += R"("expired_invites":12,"awaiting_client_action":77}}})";
        return QByteArray::fromStdString(out);
    }();
    return bytes;
}

void BM_SimdjsonParse(benchmark::State& state) {
    bench::measureSimdjsonParse(state, reply());
}

void BM_ReadOrganizationPage(benchmark::State& state) {
    const QByteArray& bytes = reply();
    bench::measure(state, false, std::size_t(bytes.size()), [&] {
        const JsonDocument doc = JsonDocument::parse(bytes);
        ClientOrganizationPage page = PortalClientsApi::readOrganizationPage(ApiEnvelope::bodyMap(doc.root()));
        // A reader that dropped organizations would look fast, so a wrong count fails the
        // benchmark.
        if (page.items.size() != kOrganizations) state.SkipWithError("wrong organization count");
        return page;
    });
}

// Registration order is run order: the baseline first.
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMicrosecond)->UseManualTime();
// With UseManualTime the library reports the times given to SetIterationTime, not those of its own
// clock.
BENCHMARK(BM_ReadOrganizationPage)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
