// The documents of a team at size: 2,000 pages in trees up to five levels deep. Measures the sidebar's
// rows (the tree in display order), one hover step of a drag (whether the drop is allowed: the moved
// page's subtree, the target's depth), the plan of a drop over every page, and the autosave fingerprint of
// a page of 5,000 blocks (the sidebar's widgets are measured beside it). Aim: the rows within a 16 ms frame, a hover step and a plan under 2 ms.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

#include "bench/support/themed_window_main.h"
#include "features/docs/application/doc_autosave.h"
#include "features/docs/application/doc_tree.h"
#include "core/theme/tl_theme.h"

namespace {
using namespace tallowen;

// 2,000 pages: 40 top-level pages, each the root of a tree of 49 pages over four more levels.
QList<DocSummary> benchDocs() {
    QList<DocSummary> pages;
    pages.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        DocSummary page;
        page.id = QStringLiteral("doc-%1").arg(i);
        const int inTree = i % 50;
        const int root = i - inTree;
        if (inTree > 0) {
            // 1..4 under the root, then each further page under one of the previous ones, at most level 5.
            const int parent = inTree <= 4 ? root : root + 1 + (inTree - 5) / 4 % 40;
            page.parentId = QStringLiteral("doc-%1").arg(parent);
        }
        page.position = (i * 7) % 13;
        page.title = QStringLiteral("Page %1 of the handbook").arg(i);
        page.updatedAt = QStringLiteral("2026-01-15T09:00:00.000Z");
        pages.append(page);
    }
    return pages;
}

void BM_SidebarRows(benchmark::State& state) {
    const QList<DocSummary> pages = benchDocs();
    for (auto _ : state) benchmark::DoNotOptimize(docTree(pages));
}
BENCHMARK(BM_SidebarRows)->Unit(benchmark::kMillisecond);

void BM_DragHoverStep(benchmark::State& state) {
    const QList<DocSummary> pages = benchDocs();
    int n = 0;
    for (auto _ : state) {
        const QString moved = pages[(n * 37) % pages.size()].id;
        const QString target = pages[(n * 101 + 3) % pages.size()].id;
        const QList<QString> below = docDescendants(pages, moved);
        benchmark::DoNotOptimize(below.contains(target) || docDepth(pages, target) >= kMaxDocDepth);
        ++n;
    }
}
BENCHMARK(BM_DragHoverStep)->Unit(benchmark::kMillisecond);

void BM_PlanMove(benchmark::State& state) {
    const QList<DocSummary> pages = benchDocs();
    for (auto _ : state) benchmark::DoNotOptimize(planDocMove(pages, "doc-1999", "doc-50", DocDrop::before));
}
BENCHMARK(BM_PlanMove)->Unit(benchmark::kMillisecond);

void BM_AutosaveFingerprint(benchmark::State& state) {
    QByteArray content = R"({"version":2,"sections":[)";
    for (int i = 0; i < 5000; ++i) {
        if (i) content += ',';
        content += QStringLiteral(R"({"id":"b%1","type":"paragraph","content":[{"type":"text","text":"Line %1 of the page"}]})")
                       .arg(i)
                       .toUtf8();
    }
    content += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(DocAutosave::fingerprint(QStringLiteral("Handbook"), content));
}
BENCHMARK(BM_AutosaveFingerprint)->Unit(benchmark::kMillisecond);

QWidget* g_window = nullptr;

}  // namespace

namespace tallowen {
// The themed window the sidebar's list is measured in.
QWidget* docsBenchWindow() { return g_window; }
}  // namespace tallowen

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1000, 760}, g_window);
}
