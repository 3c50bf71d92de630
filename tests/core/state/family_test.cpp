// Families keyed by value records: identity per argument, disposal per member, family overrides.
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "tests/core/state/gate.h"

namespace tallowen {
namespace {

// Checks how a family maps arguments to providers and how the container treats the resulting
// members. Equal arguments must lead to the same member, so a key type needs equality and a
// matching hash, as this record shows. Each member then has its own value, state and disposal,
// while an override given for the family applies to its members together. The last test checks at
// compile time which build signatures a family accepts.
struct Query {
    QString projectId;
    int page = 1;
    friend bool operator==(const Query&, const Query&) = default;
    // Hashes the same fields that the defaulted equality compares, so equal queries hash alike. A
    // new field joins the equality by itself but must be added here by hand, or queries differing
    // only in it would collide.
    friend size_t qHash(const Query& q, size_t seed) { return qHashMulti(seed, q.projectId, q.page); }
};

TEST(StateFamily, EqualArgumentsShareOneMemberAndOneValue) {
    int builds = 0;
    ProviderFamily<QString, Query> label([&](Ref, Query q) {
        ++builds;
        return q.projectId + QStringLiteral("#") + QString::number(q.page);
    });
    Container container;
    auto sub = container.listen(label(Query{"p1", 2}), [](const QString*, const QString&) {});
    EXPECT_EQ(container.read(label(Query{"p1", 2})), QStringLiteral("p1#2"));
    EXPECT_EQ(container.read(label(Query{"p1", 2})), QStringLiteral("p1#2"));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(label(Query{"p1", 2}), label(Query{"p1", 2}));
    EXPECT_NE(label(Query{"p1", 2}), label(Query{"p1", 3}));
}

TEST(StateFamily, AMemberIsDisposedWhenItsLastWatcherGoesAndOthersStay) {
    int disposed = 0;
    FutureProviderFamily<int, int> square([&](Ref ref, int n) -> QCoro::Task<int> {
        ref.onDispose([&] { ++disposed; });
        co_return n * n;
    });
    Container container;
    auto keep = container.listen(square(2), [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    {
        auto drop = container.listen(square(3), [](const AsyncValue<int>*, const AsyncValue<int>&) {});
        // Lets the coroutine finish first, so that value() below finds the result 9 and not a load
        // still under way.
        test::settle(container);
        EXPECT_EQ(container.read(square(3)).value(), 9);
    }
    test::settle(container);
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(container.exists(*square(2)));
    EXPECT_EQ(container.read(square(2)).value(), 4);
}

class Cart : public Notifier<int> {
public:
    explicit Cart(const QString& owner) : owner_(owner) {}
    int build() override { return owner_.size(); }
    void add() { setState(state() + 1); }

private:
    QString owner_;
};

// The state starts at the length of the argument: "ann" gives 3, and add() makes it 4. "bo" still
// reads 2, so the change stayed within one member.
TEST(StateFamily, NotifierFamilyConstructsEachNotifierFromItsArgument) {
    NotifierProviderFamily<Cart, QString> cart;
    Container container;
    auto sub = container.listen(cart(QStringLiteral("ann")), [](const int*, const int&) {});
    container.notifier(cart(QStringLiteral("ann"))).add();
    EXPECT_EQ(container.read(cart(QStringLiteral("ann"))), 4);
    EXPECT_EQ(container.read(cart(QStringLiteral("bo"))), 2);
}

TEST(StateFamily, FamilyOverrideReplacesEveryMember) {
    ProviderFamily<int, int> plusOne([](Ref, int n) { return n + 1; });
    Container container({.overrides = {plusOne.overrideWith([](Ref, int n) { return n + 100; })}});
    EXPECT_EQ(container.read(plusOne(1)), 101);
    EXPECT_EQ(container.read(plusOne(2)), 102);
}

// Member n goes from n to 2n when the base goes from 1 to 2. The listeners add up only the new
// values, 2 * 49,995,000 = 99,990,000; if the first builds were reported as well, the sum would be
// half as much again.
TEST(StateFamily, TenThousandMembersWatchedInvalidatedAndReleased) {
    StateProvider<int> base([](Ref) { return 1; });
    ProviderFamily<int, int> scaled([&](Ref ref, int n) { return ref.watch(base) * n; });
    Container container;
    std::vector<Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < 10000; ++i) {
        subs.push_back(container.listen(scaled(i), [&](const int*, const int& v) { sum += v; }));
        // Builds the member now so that it already watches the base when the base changes.
        container.read(scaled(i));
    }
    container.notifier(base).set(2);
    container.flush();
    EXPECT_EQ(sum, 2LL * (9999LL * 10000 / 2));
    // Drops all the subscriptions at once; the flush must then dispose the members and also the
    // base they shared.
    subs.clear();
    container.flush();
    EXPECT_EQ(container.size(), 0u);
}

// A coroutine keeps its parameters across suspensions: a reference to the argument would outlive it.
TEST(StateFamily, BuildsTakeTheirArgumentByValue) {
    const auto byValue = [](Ref, QString id) -> QCoro::Task<int> { co_return int(id.size()); };
    const auto byReference = [](Ref, const QString& id) -> QCoro::Task<int> { co_return int(id.size()); };
    const auto refByReference = [](const Ref&, QString id) -> QCoro::Task<int> { co_return int(id.size()); };
    // Plain auto deduces a value, so this one is accepted, while const auto& below is refused
    // although both can be called with the same argument.
    const auto generic = [](Ref, auto id) -> QCoro::Task<int> { co_return int(id.size()); };
    const auto genericByReference = [](Ref, const auto& id) -> QCoro::Task<int> { co_return int(id.size()); };
    using Family = FutureProviderFamily<int, QString>;
    static_assert(std::is_constructible_v<Family, decltype(byValue)>);
    static_assert(std::is_constructible_v<Family, decltype(generic)>);
    static_assert(!std::is_constructible_v<Family, decltype(byReference)>);
    static_assert(!std::is_constructible_v<Family, decltype(refByReference)>);
    static_assert(!std::is_constructible_v<Family, decltype(genericByReference)>);
    // The rule also holds for a family whose builds are not coroutines, and for plain function
    // pointers.
    static_assert(!std::is_constructible_v<ProviderFamily<int, QString>, int (*)(Ref, const QString&)>);
    SUCCEED();
}

}  // namespace
}  // namespace tallowen
