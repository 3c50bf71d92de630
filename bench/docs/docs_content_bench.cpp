// A document of 5,000 blocks of every kind, with marks, links, mentions and nested lists.
//   ReadContent        the content JSON text read into lines (opening a document)
//   WriteContent       the lines written as content JSON (what the editor hands back after a change)
//   KeystrokeAndEmit   one character typed into a line in the middle of the document through its text
//                      controller, the line list rebuilt around the changed line and the whole document written
// Aims: reading and writing well under 500 ms; a keystroke with its emission inside one 16 ms frame.
#include <benchmark/benchmark.h>

#include "bench/docs/docs_bench_document.h"
#include "features/docs/application/doc_text_controller.h"
#include "features/docs/data/doc_content.h"

namespace {
using namespace tallowen;

void ReadContent(benchmark::State& state) {
    const QByteArray json = contentFromLines(fiveThousandBlocks(), 2);
    for (auto _ : state) {
        auto read = linesFromContent(json);
        benchmark::DoNotOptimize(read);
    }
    state.counters["bytes"] = double(json.size());
}
BENCHMARK(ReadContent)->Unit(benchmark::kMillisecond);

void WriteContent(benchmark::State& state) {
    const QList<DocLine> lines = fiveThousandBlocks();
    for (auto _ : state) {
        QByteArray json = contentFromLines(lines, 2);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(WriteContent)->Unit(benchmark::kMillisecond);

void KeystrokeAndEmit(benchmark::State& state) {
    QList<DocLine> lines = fiveThousandBlocks();
    const qsizetype middle = 2501;
    DocTextController controller(lines[middle]->text);
    controller.setValue(DocEditingValue::caretAt(controller.text(), 5));
    for (auto _ : state) {
        const DocEditingValue& now = controller.value();
        const int caret = now.selectionBase;
        controller.setValue(DocEditingValue::caretAt(now.text.left(caret) + u'x' + now.text.mid(caret), caret + 1));
        const DocRichText text = controller.richText();
        lines[middle] = lines[middle].copyWith([&text](DocLineFields& f) { f.text = text; });
        QByteArray json = contentFromLines(lines, 2);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(KeystrokeAndEmit)->Unit(benchmark::kMillisecond);

}  // namespace
