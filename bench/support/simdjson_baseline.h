#pragma once
// The baseline line of the reply-reading benchmarks: simdjson's bare parse of the reply's bytes, with its
// buffers grown before timing. Register it first, so the lines after it report "x_simdjson" against it.
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <QByteArray>

#include "bench/support/reply_pieces.h"

namespace tallowen::bench {

inline void measureSimdjsonParse(benchmark::State& state, const QByteArray& bytes) {
    simdjson::dom::parser parser;
    (void)parser.parse(bytes.constData(), size_t(bytes.size()));
    measure(state, true, std::size_t(bytes.size()),
            [&] { return parser.parse(bytes.constData(), size_t(bytes.size())).error(); });
}

}  // namespace tallowen::bench
