#pragma once
// Pieces of the parsing benchmarks: generated service replies (deterministic, so every run reads the same
// bytes) and the report of each line against the bare-parse baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tallowen::bench {

// Deterministic pseudo-random numbers (a 64-bit LCG).
struct Lcg {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
};

inline std::string uuid(Lcg& rng) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%08x%04x", rng.next(), rng.next() & 0xFFFF,
                  rng.next() & 0xFFFF, rng.next() & 0xFFFF, rng.next(), rng.next() & 0xFFFF);
    return buf;
}

// A quoted ISO-8601 instant in UTC with milliseconds.
inline std::string instant(Lcg& rng) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "\"2026-%02d-%02dT%02d:%02d:%02d.%03dZ\"", 1 + rng.below(12),
                  1 + rng.below(28), rng.below(24), rng.below(60), rng.below(60), rng.below(1000));
    return buf;
}

// `count` words, some of them outside ASCII and outside the Basic Multilingual Plane.
inline std::string words(Lcg& rng, int count) {
    static const char* const kWords[] = {"release", "board",  "Grüße",   "sprint", "review", "design",
                                         "backlog", "client", "invoice", "phase",  "📝",      "ëndërr"};
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += kWords[rng.below(12)];
    }
    return out;
}

// Reports a line's mean time against the baseline's, measured earlier in the same run: the baseline line
// records its mean, every later line gets the counter "x_simdjson" (its mean over the baseline's).
inline void reportAgainstBaseline(benchmark::State& state, double totalNs, bool baseline, std::size_t bytes) {
    static double baselineNs = 0;
    const double mean = totalNs / double(state.iterations());
    if (baseline) {
        baselineNs = mean;
    } else if (baselineNs > 0) {
        state.counters["x_simdjson"] = mean / baselineNs;
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

}  // namespace tallowen::bench
