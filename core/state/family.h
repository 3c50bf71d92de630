#pragma once
// Families: one provider per argument, where the argument is a value record (hash + equality).
//
//   const FutureProviderFamily<TaskList, TaskQuery> taskListProvider(
//       [](Ref ref, TaskQuery query) -> QCoro::Task<TaskList> { ... });
//   ref.watch(taskListProvider(query));
//
// `family(arg)` returns the member provider for `arg` as a shared pointer: the same member for equal
// arguments while any element or caller holds it. A member's element keeps the member alive, so a
// member disposed by every container is dropped with its last holder.
// The argument needs `qHash(arg, seed)` or `std::hash<Arg>`, and `==`. A build takes the Ref and the
// argument by value (a build written with a reference parameter does not compile): a coroutine keeps its
// parameters across suspensions, and a reference would outlive the argument it names.

#include <QHashFunctions>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "core/state/providers.h"

namespace tallowen {

namespace detail {

template <class Arg>
struct FamilyHash {
    std::size_t operator()(const Arg& arg) const {
        if constexpr (requires { qHash(arg, std::size_t{0}); }) {
            return static_cast<std::size_t>(qHash(arg, std::size_t{0}));
        } else {
            return std::hash<Arg>{}(arg);
        }
    }
};

// Whether a callable's parameters are all taken by value; unknown (false) for a callable whose parameter
// types cannot be read, such as a generic lambda that does not fit (Ref, Arg).
template <class M>
struct ParamsOf {
    static constexpr bool byValue = false;
};
template <class R, class... A>
struct ParamsOf<R (*)(A...)> {
    static constexpr bool byValue = (!std::is_reference_v<A> && ...);
};
template <class C, class R, class... A>
struct ParamsOf<R (C::*)(A...)> : ParamsOf<R (*)(A...)> {};
template <class C, class R, class... A>
struct ParamsOf<R (C::*)(A...) const> : ParamsOf<R (*)(A...)> {};
template <class C, class R, class... A>
struct ParamsOf<R (C::*)(A...) noexcept> : ParamsOf<R (*)(A...)> {};
template <class C, class R, class... A>
struct ParamsOf<R (C::*)(A...) const noexcept> : ParamsOf<R (*)(A...)> {};

template <class F, class Arg>
constexpr bool takesValues() {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D>) {
        return ParamsOf<D>::byValue;
    } else if constexpr (requires { &D::operator(); }) {
        return ParamsOf<decltype(&D::operator())>::byValue;
    } else if constexpr (requires { &D::template operator()<Arg>; }) {
        return ParamsOf<decltype(&D::template operator()<Arg>)>::byValue;
    } else if constexpr (requires { &D::template operator()<Ref, Arg>; }) {
        return ParamsOf<decltype(&D::template operator()<Ref, Arg>)>::byValue;
    } else {
        return false;
    }
}

template <class F, class Arg>
concept ByValueBuild = takesValues<F, Arg>();

// The build of a whole family, derived from the member provider's build: a build that takes a Ref
// gains the argument after it; a notifier factory takes the argument.
template <class P, class Arg, bool TakesRef = std::is_invocable_v<typename P::Build, Ref>>
struct FamilyBuildOf;

template <class P, class Arg>
struct FamilyBuildOf<P, Arg, true> {
    static constexpr bool takesRef = true;
    using Result = std::invoke_result_t<typename P::Build, Ref>;
    using Type = std::function<Result(Ref, Arg)>;
    static typename P::Build bind(Type build, Arg arg) {
        return [build = std::move(build), arg = std::move(arg)](Ref ref) { return build(std::move(ref), arg); };
    }
};

template <class P, class Arg>
struct FamilyBuildOf<P, Arg, false> {
    static constexpr bool takesRef = false;
    using Result = std::invoke_result_t<typename P::Build>;
    using Type = std::function<Result(const Arg&)>;
    static typename P::Build bind(Type build, Arg arg) {
        return [build = std::move(build), arg = std::move(arg)] { return build(arg); };
    }
};

}  // namespace detail

template <class P, class Arg>
class Family {
public:
    using Helper = detail::FamilyBuildOf<P, Arg>;
    using FamilyBuild = typename Helper::Type;
    using Member = P;
    using Argument = Arg;

    template <class F>
        requires(Helper::takesRef && std::constructible_from<FamilyBuild, F> && detail::ByValueBuild<F, Arg>)
    explicit Family(F build, ProviderOptions options = {}) : build_(std::move(build)), options_(options) {}
    // Notifier families: `create(arg)` makes each member's notifier (by default its constructor).
    explicit Family(FamilyBuild create, ProviderOptions options = {})
        requires(!Helper::takesRef)
        : build_(std::move(create)), options_(options) {}
    // A template, so that a family's code compiled once (below) leaves it out for a family of other members.
    template <class Q = P>
        requires(!detail::FamilyBuildOf<Q, Arg>::takesRef)
    Family(ProviderOptions options = {})
        : Family([](const Arg& arg) { return std::make_unique<typename Q::NotifierType>(arg); }, options) {}

    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    std::shared_ptr<const P> operator()(const Arg& arg) const;

    // Replaces the build of every member in one container.
    template <class F>
        requires(std::constructible_from<FamilyBuild, F> && (!Helper::takesRef || detail::ByValueBuild<F, Arg>))
    Override overrideWith(F build) const {
        return Override{this, FamilyBuild(std::move(build))};
    }

private:
    class MemberProvider final : public P {
    public:
        MemberProvider(const Family& family, const Arg& arg);
        std::shared_ptr<ElementBase> createElement(Container& c, const std::any* overrideBuild) const override;

    private:
        Arg arg_;
    };

    // Forgets members that nobody holds any more, once the map has grown well past its live size.
    void sweep() const;

    FamilyBuild build_;
    ProviderOptions options_;
    mutable std::unordered_map<Arg, std::weak_ptr<const MemberProvider>, detail::FamilyHash<Arg>> members_;
    mutable std::size_t sweepAt_ = 64;
};

// Outside the class, so that a family's header can declare them compiled once (TALLOWEN_EXTERN_..._FAMILY below).

template <class P, class Arg>
std::shared_ptr<const P> Family<P, Arg>::operator()(const Arg& arg) const {
    if (auto it = members_.find(arg); it != members_.end()) {
        if (auto member = it->second.lock()) return member;
    }
    sweep();
    auto member = std::make_shared<MemberProvider>(*this, arg);
    members_[arg] = member;
    return member;
}

template <class P, class Arg>
Family<P, Arg>::MemberProvider::MemberProvider(const Family& family, const Arg& arg)
    : P(Helper::bind(family.build_, arg), family.options_), arg_(arg) {
    this->family_ = &family;
}

template <class P, class Arg>
std::shared_ptr<ElementBase> Family<P, Arg>::MemberProvider::createElement(Container& c,
                                                                         const std::any* overrideBuild) const {
    if (overrideBuild && overrideBuild->type() == typeid(FamilyBuild)) {
        std::any bound = Helper::bind(std::any_cast<const FamilyBuild&>(*overrideBuild), arg_);
        return P::createElement(c, &bound);
    }
    return P::createElement(c, overrideBuild);
}

template <class P, class Arg>
void Family<P, Arg>::sweep() const {
    if (members_.size() < sweepAt_) return;
    std::erase_if(members_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = members_.size() * 2 + 64;
}

template <class T, class Arg>
using ProviderFamily = Family<Provider<T>, Arg>;
template <class T, class Arg>
using FutureProviderFamily = Family<FutureProvider<T>, Arg>;
template <class N, class Arg>
using NotifierProviderFamily = Family<NotifierProvider<N>, Arg>;
template <class N, class Arg>
using AsyncNotifierProviderFamily = Family<AsyncNotifierProvider<N>, Arg>;

}  // namespace tallowen

// A family's code compiled once ("Compiled once" in providers.h): in the family's header, after it,
//   TALLOWEN_EXTERN_FUTURE_FAMILY(taskListProvider);
// and in the library's provider_code.cpp
//   TALLOWEN_ASYNC_CODE(TaskList);
//   TALLOWEN_FUTURE_CODE(TaskList);
//   TALLOWEN_FAMILY_CODE(taskListProvider);
#define TALLOWEN_FAMILY_CODE_(ext, family)                                                              \
    ext template class ::tallowen::Family<TALLOWEN_TYPE_OF_(family)::Member, TALLOWEN_TYPE_OF_(family)::Argument>
#define TALLOWEN_FAMILY_CODE(family) TALLOWEN_FAMILY_CODE_(, family)
// The member's code (its kind's TALLOWEN_EXTERN_..._OF_) and the family's own.
#define TALLOWEN_EXTERN_FAMILY_(kind, family)                                                           \
    TALLOWEN_EXTERN_##kind##_OF_(TALLOWEN_TYPE_OF_(family)::Member);                                    \
    TALLOWEN_FAMILY_CODE_(extern, family)
#define TALLOWEN_EXTERN_PROVIDER_FAMILY(family) TALLOWEN_EXTERN_FAMILY_(PROVIDER, family)
#define TALLOWEN_EXTERN_FUTURE_FAMILY(family) TALLOWEN_EXTERN_FAMILY_(FUTURE, family)
#define TALLOWEN_EXTERN_NOTIFIER_FAMILY(family) TALLOWEN_EXTERN_FAMILY_(NOTIFIER, family)
#define TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(family) TALLOWEN_EXTERN_FAMILY_(ASYNC_NOTIFIER, family)
