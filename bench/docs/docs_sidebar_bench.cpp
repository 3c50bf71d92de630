// The docs sidebar's list with a team of 2,000 pages: building it (the rows handed to the list, the rows
// in view made, laid out and painted) and one hover step of a drag over it (the row under the pointer found
// and given the drop background, the view painted). Aim: the build within a 16 ms frame, a hover step
// under 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include "desktop/widgets/docs/docs_page_row.h"
#include "desktop/widgets/docs/docs_row_list.h"

namespace tallowen {

QWidget* docsBenchWindow();

namespace {

QWidget* pageRow(const QString& id) {
    DocsPageRow::Options options;
    options.id = id;
    options.title = QStringLiteral("Page %1 of the handbook").arg(id);
    options.depth = 1 + int(qHash(id) % 5);
    options.starTip = QStringLiteral("Add to favorites");
    options.menuTip = QStringLiteral("Page actions");
    options.handleTip = QStringLiteral("Drag to reorder. Drag right to nest.");
    return new DocsPageRow(options);
}

void fill(DocsRowList* list) {
    list->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 2000; ++i) list->addRow(QStringLiteral("doc-%1").arg(i));
    list->finish();
}

DocsRowList* sidebarList() {
    auto* list = new DocsRowList(docsBenchWindow());
    list->setSideMargins(10, 10);
    list->setGeometry(0, 0, 268, 760);
    list->setRowFactory(pageRow);
    list->show();
    return list;
}

void BM_SidebarBuild(benchmark::State& state) {
    DocsRowList* list = sidebarList();
    for (auto _ : state) {
        fill(list);
        list->viewport()->repaint();
    }
    delete list;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_SidebarBuild)->Unit(benchmark::kMillisecond);

void BM_SidebarHoverStep(benchmark::State& state) {
    DocsRowList* list = sidebarList();
    fill(list);
    list->verticalScrollBar()->setValue(1000 * 33);
    DocsPageRow* lit = nullptr;
    int n = 0;
    for (auto _ : state) {
        const QPoint at(120, 1000 * 33 + (n++ * 37) % 700);
        DocsPageRow* over = qobject_cast<DocsPageRow*>(list->widget()->childAt(at));
        for (QWidget* w = list->widget()->childAt(at); w && !over; w = w->parentWidget())
            over = qobject_cast<DocsPageRow*>(w);
        if (over != lit) {
            if (lit) lit->setDropHover(false);
            lit = over;
            if (over) over->setDropHover(true);
        }
        list->dragAt(list->widget()->mapToGlobal(at));
        list->viewport()->repaint();
    }
    list->stopAutoScroll();
    delete list;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_SidebarHoverStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowen
