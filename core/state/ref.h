#pragma once
// Ref: what a provider's build receives. It is a cheap handle to one build of one value: when that build
// is superseded (the value was invalidated, rebuilt or disposed) the Ref goes stale, `mounted()` turns
// false and everything else throws CancelledException: watching, reading, invalidating, reaching the
// container. Coroutines take their Ref by value, so a stale Ref stays safe to hold across `co_await`,
// even after the container is gone. An object a build makes (actions, services) keeps its build's Ref
// and reaches the scope only through it after a suspension.

#include <functional>
#include <memory>

#include "core/state/container.h"

namespace tallowen {

class Ref {
public:
    explicit Ref(std::shared_ptr<detail::RefState> state) : state_(std::move(state)) {}

    // `P` is a provider or a family member (shared pointer); the typed bodies are in providers.h.

    // The current value of `provider`; this value rebuilds when it changes.
    template <class P>
    auto watch(const P& provider) const;

    // The current value of `provider`, without depending on it.
    template <class P>
    auto read(const P& provider) const;

    // Awaits the data of an asynchronous provider (rethrows its error) and depends on it.
    template <class P>
    auto watchFuture(const P& provider) const;

    // Listens to another value for as long as this build lives.
    template <class P, class F>
    void listen(const P& provider, F&& callback, bool fireImmediately = false) const;

    void invalidate(const ProviderBase& provider) const { container().invalidate(provider); }
    void invalidateSelf() const {
        if (auto* e = element()) e->invalidate();
    }
    // Runs when this build ends: on invalidation, rebuild or disposal.
    void onDispose(std::function<void()> callback) const { requireElement().addDisposeCallback(std::move(callback)); }
    // Keeps this value alive, even when nothing watches it, until the link is closed.
    KeepAliveLink keepAlive() const { return KeepAliveLink(requireElement().weak_from_this()); }

    bool mounted() const { return state_ && state_->element; }
    // The container; CancelledException once this Ref is stale.
    Container& container() const;

    ElementBase* element() const { return state_ ? state_->element : nullptr; }
    ElementBase& requireElement() const;

private:
    std::shared_ptr<detail::RefState> state_;
};

}  // namespace tallowen
