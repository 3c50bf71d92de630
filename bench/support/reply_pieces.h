#pragma once
// Pieces of the parsing benchmarks: generated service replies (deterministic, so every run reads the same
// bytes), and the timing of each line with its report against the bare-parse baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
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

// CPU time of this thread: a ratio that holds on a busy machine, where wall time counts the waits for a core.
inline double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Ends the freeing of what an iteration made, outside the timed part: glibc merges the many small blocks
// freed before at the next large allocation, which would otherwise be the next reading's.
inline void settleAllocator() {
    void* block = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// Times body() per iteration in this thread's CPU time (register the line with UseManualTime()) and reports
// it against the baseline; `bytes` is the size of the reply an iteration reads. What body returns is
// destroyed outside the timed part: freeing what one reading made is not part of the next.
template <class Body>
void measure(benchmark::State& state, bool baseline, std::size_t bytes, Body&& body) {
    double totalNs = 0;
    for (auto _ : state) {
        std::optional<decltype(body())> result;
        const double start = threadCpuNs();
        result.emplace(body());
        const double ns = threadCpuNs() - start;
        benchmark::DoNotOptimize(*result);
        state.SetIterationTime(ns / 1e9);
        totalNs += ns;
        state.PauseTiming();
        result.reset();
        settleAllocator();
        state.ResumeTiming();
    }
    reportAgainstBaseline(state, totalNs, baseline, bytes);
}

}  // namespace tallowen::bench
