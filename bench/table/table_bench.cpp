// Scrolling a table of 100,000 rows a viewport at a time: TlDataTable (recycled row widgets) beside a
// plain QTableView over the same rows, in the same run. Each step scrolls one viewport down and paints
// the view at once; both views are 900 by 600 with five text columns. QTableView runs first, and
// TlDataTable's line gives its processor time per step over QTableView's ("x_qtableview").
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "bench/support/reply_pieces.h"
#include "bench/support/themed_window_main.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"

namespace {
using namespace tallowen;

constexpr int kRows = 100000;
constexpr int kColumns = 5;

struct Row {
    QString cells[kColumns];
};

const QList<Row>& rows() {
    static const QList<Row> list = [] {
        QList<Row> r;
        r.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            r.append(Row{{QStringLiteral("Task %1 of the relaunch").arg(i), QStringLiteral("In progress"),
                          QStringLiteral("Ada Lovelace"), QStringLiteral("2025-01-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                          QString::number(i % 40)}});
        }
        return r;
    }();
    return list;
}

class RowsModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return rows().at(index.row()).cells[index.column()];
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return QStringLiteral("Column %1").arg(section);
    }
};

// Paints seen by a watched widget and its children, so a step is known to have painted rows.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// QTableView's processor time per step in this run (it runs first), for TlDataTable's ratio.
double g_tableViewStepNs = 0;

// Scrolls from the top by whole viewports, wrapping at the end, and paints after each step; the processor
// time of this thread per step. A step that moves nothing or paints nothing fails the line.
template <class View>
double scrollSteps(benchmark::State& state, View* view, PaintCounter& painted) {
    QScrollBar* bar = view->verticalScrollBar();
    double cpu = 0;
    long long steps = 0, moved = 0;
    const int paintsBefore = painted.paints;
    for (auto _ : state) {
        const double start = tallowen::bench::threadCpuNs();
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum()) next = 0;
        if (next != bar->value()) ++moved;
        bar->setValue(next);
        view->viewport()->repaint();
        cpu += tallowen::bench::threadCpuNs() - start;
        ++steps;
    }
    if (bar->maximum() <= 0 || moved == 0 || painted.paints - paintsBefore < steps)
        state.SkipWithError("the table did not scroll or paint");
    return steps ? cpu / double(steps) : 0;
}

// The themed window both views sit in (made by main).
QWidget* g_window = nullptr;

QWidget* window() {
    return g_window;
}

void TlDataTableScrollStep(benchmark::State& state) {
    auto* table = new TlDataTable<Row>(window());
    QList<TlColumn<Row>> columns;
    for (int c = 0; c < kColumns; ++c)
        columns.append({.key = QString::number(c), .label = QStringLiteral("Column %1").arg(c),
                        .text = [c](const Row& r) { return r.cells[c]; }, .width = 170});
    table->setColumns(columns);
    table->setRowHeight(30);
    table->setRows(rows());
    table->setGeometry(0, 0, 900, 636);
    table->show();
    QCoreApplication::processEvents();
    const int before = table->rowWidgetCount();
    PaintCounter painted;
    for (QWidget* row : table->viewport()->findChildren<QWidget*>()) row->installEventFilter(&painted);
    const double stepNs = scrollSteps(state, table, painted);
    state.counters["cpu_us_per_step"] = stepNs / 1e3;
    if (g_tableViewStepNs > 0) state.counters["x_qtableview"] = stepNs / g_tableViewStepNs;
    state.counters["row_widgets_at_start"] = before;
    state.counters["row_widgets_at_end"] = table->rowWidgetCount();
    delete table;
}

void QTableViewScrollStep(benchmark::State& state) {
    RowsModel model;
    auto* view = new QTableView(window());
    view->setModel(&model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(30);
    for (int c = 0; c < kColumns; ++c) view->setColumnWidth(c, 170);
    view->setGeometry(0, 0, 900, 636);
    view->show();
    QCoreApplication::processEvents();
    PaintCounter painted;
    view->viewport()->installEventFilter(&painted);
    g_tableViewStepNs = scrollSteps(state, view, painted);
    state.counters["cpu_us_per_step"] = g_tableViewStepNs / 1e3;
    delete view;
}

// The baseline first: TlDataTable's line gives its time per step over QTableView's ("x_qtableview"; aim 0.5).
BENCHMARK(QTableViewScrollStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(TlDataTableScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {900, 636}, g_window);
}
