// The block editor in the document mode over a document of 5,000 blocks, offscreen, 900 by 800.
//   EditorFirstPaint    the editor built from the lines, laid out and its text painted once (opening a page)
//   KeystrokeToPaint    one character typed in the middle of the document and the text painted again (a
//                       keystroke to the painted line, what the docs page does per key: it writes the content
//                       JSON only when the autosave's pause ends); /1 with the content JSON written on every key
//                       as well (the cost a pause's write adds once)
//   ScrollFrame         the text scrolled by a screenful and painted; `widgets` counts the editor's widgets,
//                       the same wherever it is scrolled
// Aims: under 500 ms to the first paint, a keystroke inside one 16 ms frame, a constant count of widgets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "bench/support/themed_window_main.h"
#include "bench/docs/docs_bench_document.h"
#include "core/theme/tl_theme.h"
#include "features/docs/data/doc_content.h"
#include "features/docs/presentation/doc_editor.h"

namespace {
using namespace tallowen;

QWidget* g_window = nullptr;

void paint(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

DocEditor* openEditor(const QList<DocLine>& lines, QByteArray* emitted) {
    auto* editor = new DocEditor({.documentMode = true,
                                  .initialLines = lines,
                                  .onChanged =
                                      [emitted](const QList<DocLine>& now) {
                                          // What the docs page stores for every change.
                                          if (emitted) *emitted = contentFromLines(now, 2);
                                      }},
                                 g_window);
    editor->setGeometry(0, 0, 900, 800);
    editor->show();
    return editor;
}

void EditorFirstPaint(benchmark::State& state) {
    const QList<DocLine> lines = fiveThousandBlocks();
    for (auto _ : state) {
        DocEditor* editor = openEditor(lines, nullptr);
        paint(editor);
        state.PauseTiming();
        delete editor;
        state.ResumeTiming();
    }
}
BENCHMARK(EditorFirstPaint)->Unit(benchmark::kMillisecond);

// state.range(0): 1 with the content JSON written on every key, 0 the keystroke as the docs page has it.
void KeystrokeToPaint(benchmark::State& state) {
    QByteArray emitted;
    DocEditor* editor = openEditor(fiveThousandBlocks(), state.range(0) ? &emitted : nullptr);
    QTextEdit* edit = editor->textEdit();
    edit->setFocus();
    const QTextBlock middle = edit->document()->findBlockByNumber(2501);
    QTextCursor caret(middle);
    caret.setPosition(middle.position() + 5);
    edit->setTextCursor(caret);
    edit->ensureCursorVisible();
    paint(edit->viewport());
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(edit, &release);
        paint(edit->viewport());
    }
    state.counters["json_bytes"] = double(emitted.size());
    delete editor;
}
BENCHMARK(KeystrokeToPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ScrollFrame(benchmark::State& state) {
    DocEditor* editor = openEditor(fiveThousandBlocks(), nullptr);
    QTextEdit* edit = editor->textEdit();
    paint(edit->viewport());
    const int top = int(editor->findChildren<QWidget*>().size());
    QScrollBar* bar = edit->verticalScrollBar();
    int step = edit->viewport()->height();
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
        bar->setValue(bar->value() + step);
        paint(edit->viewport());
    }
    state.counters["widgets_top"] = top;
    state.counters["widgets"] = double(editor->findChildren<QWidget*>().size());
    delete editor;
}
BENCHMARK(ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {900, 800}, g_window);
}
