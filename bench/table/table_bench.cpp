// Scrolling a table of 100,000 rows a viewport at a time: TlDataTable (recycled row widgets) beside a
// plain QTableView over the same rows, in the same run. Each step scrolls one viewport down and paints
// the view at once; both views are 900 by 600 with five text columns.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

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

// Scrolls from the top by whole viewports, wrapping at the end, and paints after each step.
template <class View>
void scrollSteps(benchmark::State& state, View* view) {
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum()) next = 0;
        bar->setValue(next);
        view->viewport()->repaint();
    }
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
    scrollSteps(state, table);
    state.counters["row_widgets_at_start"] = before;
    state.counters["row_widgets_at_end"] = table->rowWidgetCount();
    delete table;
}
BENCHMARK(TlDataTableScrollStep)->Unit(benchmark::kMicrosecond);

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
    scrollSteps(state, view);
    delete view;
}
BENCHMARK(QTableViewScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {900, 636}, g_window);
}
