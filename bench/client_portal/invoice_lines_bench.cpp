// A keystroke in a rate of an invoice with 500 lines, until the totals are painted: the line editor reads
// its rows into lines, the editor keeps those worth saving and totals them, the totals box takes the new
// figures, and the edited row and the box are painted offscreen. Aim: within one 16 ms frame (release).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <string>

#include "bench/support/themed_window_main.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/client_portal/documents/document_parts.h"

namespace tallowen {
namespace {

QWidget* benchWindow = nullptr;

// Whether anything was painted over a picture filled with `blank`.
bool paintedOver(const QImage& frame, const QColor& blank) {
    const QRgb fill = blank.rgba();
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            if (line[x] != fill) return true;
    }
    return false;
}

void BM_InvoiceRateKeystroke(benchmark::State& state) {
    QList<DocumentLine> initial;
    for (int i = 0; i < 500; ++i) initial.append({QStringLiteral("Line %1").arg(i), 1.0 + i % 7, 10.0 + i % 13 * 0.25});
    auto* host = new QWidget(benchWindow);
    auto* row = new QHBoxLayout(host);
    auto* lines = new DeskCpLineItems(QStringLiteral("usd"), initial);
    auto* box = new DeskCpTotalsBox({}, QStringLiteral("usd"), 8);
    row->addWidget(lines, 1);
    row->addWidget(box);
    host->resize(1100, 800);
    host->show();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QObject::connect(lines, &DeskCpLineItems::changed, box, [box, &locale](const QList<DocumentLine>& all) {
        box->setTotals(computeTotals(usableLines(all), DiscountType::percentage, 5, 8), QStringLiteral("usd"), 8);
        Q_UNUSED(locale);
    });
    QApplication::processEvents();
    QLineEdit* rate = lines->rows().at(250).rate->lineEdit();
    QWidget* edited = lines->rows().at(250).box;
    // The row typed in is in view, as the one a person types in is.
    for (QWidget* w = edited->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(edited);
            break;
        }
    }
    QApplication::processEvents();
    if (!edited->isVisible()) {
        state.SkipWithError("the edited row is not shown");
        delete host;
        return;
    }
    // The row as laid out in the editor (its size, not a null picture that nothing can paint into).
    const QSize rowSize = edited->size().isEmpty() ? edited->sizeHint() : edited->size();
    if (rowSize.isEmpty()) {
        state.SkipWithError("the edited row has no size to paint");
        delete host;
        return;
    }
    QImage rowFrame(rowSize, QImage::Format_ARGB32_Premultiplied);
    QImage boxFrame(box->size().expandedTo(QSize(320, 200)), QImage::Format_ARGB32_Premultiplied);
    const QColor blank(1, 2, 3);
    int step = 0;
    int rowPainted = 0, boxPainted = 0;
    for (auto _ : state) {
        // What a typed character does: the field's text changes and it reports an edit.
        rate->setText(QString::number(10 + step % 90));
        emit lines->rows().at(250).rate->edited(rate->text());
        if (state.range(0)) {
            rowFrame.fill(blank);
            boxFrame.fill(blank);
            // The row as the window paints it: through the editor, over the row's place.
            lines->render(&rowFrame, QPoint(), QRegion(QRect(edited->mapTo(lines, QPoint()), rowSize)));
            box->render(&boxFrame);
            // Painted when the pictures hold more than the colour they were filled with.
            state.PauseTiming();
            rowPainted += paintedOver(rowFrame, blank) ? 1 : 0;
            boxPainted += paintedOver(boxFrame, blank) ? 1 : 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(boxFrame.constBits());
        ++step;
    }
    state.counters["lines"] = double(lines->rows().size());
    state.counters["rows_painted"] = rowPainted;
    state.counters["totals_painted"] = boxPainted;
    if (state.range(0) && (rowPainted < step || boxPainted < step)) {
        const std::string why = "a keystroke's row or totals were not painted (" + std::to_string(rowPainted) + " rows, " +
                                std::to_string(boxPainted) + " totals of " + std::to_string(step) + ", row " +
                                std::to_string(rowSize.width()) + "x" + std::to_string(rowSize.height()) + ")";
        state.SkipWithError(why.c_str());
    }
    delete host;
}
// Argument 1 paints the row and the box, 0 leaves the painting out.
BENCHMARK(BM_InvoiceRateKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowen

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1440, 900), tallowen::benchWindow);
}
