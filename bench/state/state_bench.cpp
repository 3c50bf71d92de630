// Cost of the observable-state container at the scale of a large task list: 10,000 family members
// that watch one value, are invalidated through it, and are released.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/state/state.h"
#include "tests/support/leak_check.h"

namespace {
using namespace tallowen;

StateProvider<int> base([](Ref) { return 1; });
ProviderFamily<int, int> scaled([](Ref ref, int n) { return ref.watch(base) * n; });

void WatchTenThousandMembers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Container container;
        std::vector<Subscription> subs;
        subs.reserve(count);
        for (int i = 0; i < count; ++i) subs.push_back(container.listen(scaled(i), [](const int*, const int&) {}));
        benchmark::DoNotOptimize(container.size());
        subs.clear();
        container.flush();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(WatchTenThousandMembers)->Arg(10000)->Unit(benchmark::kMillisecond);

void InvalidateTenThousandDependants(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Container container;
    std::vector<Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        subs.push_back(container.listen(scaled(i), [&sum](const int*, const int& v) { sum += v; }));
    }
    int next = 2;
    for (auto _ : state) {
        container.notifier(base).set(next++);
        container.flush();  // every member rebuilds once and its listener hears once
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(InvalidateTenThousandDependants)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
