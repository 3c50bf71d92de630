// Lifetimes across suspension: a controller whose page closes while one of its writes runs.
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "core/state/state.h"
#include "core/utils/errors.h"
#include "tests/core/state/gate.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Gate;
using test::settle;

// A controller written the usual way: the new state at once, the write, the old state back on failure.
class TitleController : public AsyncNotifier<QString> {
public:
    QCoro::Task<QString> build() override { co_return QStringLiteral("old"); }

    QCoro::Task<> rename(QString title, Gate& answer, bool refused) {
        const AsyncValue<QString> before = state();
        setData(std::move(title));
        co_await answer.wait();
        if (refused) {
            setState(before);
            throw RequestException(QStringLiteral("refused"));
        }
    }
};

TEST(ControllerLifetime, APageThatClosesDuringARefusedWriteLeavesNothingDangling) {
    const AsyncNotifierProvider<TitleController> titleProvider;  // disposed automatically
    Container container;
    auto page = container.listen(titleProvider, [](const AsyncValue<QString>*, const AsyncValue<QString>&) {});
    settle(container);

    Gate answer;
    QCoro::Task<> write = container.notifier(titleProvider).rename(QStringLiteral("new"), answer, true);
    EXPECT_EQ(container.read(titleProvider).value(), QStringLiteral("new"));
    page.cancel();  // the page closes while the write runs
    settle(container);

    answer.open();  // the service refuses
    EXPECT_THROW(test::waitFor(std::move(write)), RequestException);
    settle(container);
    EXPECT_FALSE(container.exists(titleProvider));
}

}  // namespace
}  // namespace tallowen
