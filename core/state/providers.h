#pragma once
// Typed providers:
//   Provider<T>               a plain value built from other values (services, derived values)
//   StateProvider<T>          a plain value that code sets (flags, counters, selections)
//   NotifierProvider<N>       a plain value held by a Notifier<T> subclass with its own mutations
//   FutureProvider<T>         a loaded value: a coroutine builds it; its state is AsyncValue<T>
//   AsyncNotifierProvider<N>  a loaded value held by an AsyncNotifier<T> subclass (a controller)
// Families of any of them (family.h) are keyed by a value record.
//
//   const Provider<int> answerProvider([](Ref) { return 42; });
//   const FutureProvider<Project> projectProvider([](Ref ref) -> QCoro::Task<Project> {
//       auto api = ref.watch(projectsApiProvider);
//       co_return co_await api->detail(...);
//   });

#include <QCoroTask>
#include <functional>
#include <type_traits>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/async_value.h"
#include "core/state/container.h"
#include "core/state/ref.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace detail {

template <class S>
constexpr bool statesEqual(const S& a, const S& b) {
    if constexpr (requires { a == b; }) {
        return a == b;
    } else {
        return false;  // values that cannot be compared always notify
    }
}

template <class S>
struct ListenerSlot : ListenerSlotBase {
    std::function<void(const S* previous, const S& next)> callback;
    std::optional<S> lastSeen;
};

}  // namespace detail

// Common part of every typed element: the state S, its listeners, and the error of a failed plain build.
template <class S>
class StateElement : public ElementBase {
public:
    using ElementBase::ElementBase;
    using State = S;

    bool isAsync() const override { return IsAsyncValue<S>::value; }

    // The current state; rethrows the error of a plain build that failed.
    const S& state();
    bool hasState() const { return state_.has_value(); }
    const S* peek() const { return state_ ? &*state_ : nullptr; }

    // Replaces the state; dependents rebuild and listeners hear of it when it differs.
    void setState(S next);
    void setBuildError(std::exception_ptr error);

    Subscription addListener(std::function<void(const S*, const S&)> callback, bool fireImmediately);

protected:
    void notifyListeners() override;

    std::optional<S> state_;
    std::exception_ptr buildError_;
};

// The member bodies of the element and provider templates stand outside their classes, so that a provider's
// header can declare them compiled once in its library ("Compiled once", at the end of this file).

template <class S>
const S& StateElement<S>::state() {
    ensureFresh();
    if (buildError_) std::rethrow_exception(buildError_);
    if (!state_) throw std::logic_error("state read before it was built");
    return *state_;
}

template <class S>
void StateElement<S>::setState(S next) {
    const bool wasError = std::exchange(buildError_, nullptr) != nullptr;
    if (!wasError && state_ && detail::statesEqual(*state_, next)) return;
    state_ = std::move(next);
    stateChanged();
}

template <class S>
void StateElement<S>::setBuildError(std::exception_ptr error) {
    buildError_ = error;
    stateChanged();
}

template <class S>
Subscription StateElement<S>::addListener(std::function<void(const S*, const S&)> callback, bool fireImmediately) {
    auto slot = std::make_shared<detail::ListenerSlot<S>>();
    slot->callback = std::move(callback);
    if (state_) slot->lastSeen = *state_;
    addListenerSlot(slot);
    Subscription subscription(slot);
    if (fireImmediately && state_ && !buildError_) slot->callback(nullptr, *state_);
    return subscription;
}

template <class S>
void StateElement<S>::notifyListeners() {
    if (!state_) return;
    // Copy the slots: a callback may subscribe or cancel.
    auto current = listenerSlots();
    for (auto& base : current) {
        auto* slot = static_cast<detail::ListenerSlot<S>*>(base.get());
        if (!slot->element || !state_) continue;  // cancelled during this round
        if (slot->lastSeen && detail::statesEqual(*slot->lastSeen, *state_)) continue;
        std::optional<S> previous = std::exchange(slot->lastSeen, *state_);
        try {
            slot->callback(previous ? &*previous : nullptr, *state_);
        } catch (const std::exception& e) {
            container().reportListenerError(e.what());
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Plain values

template <class T>
class PlainElement : public StateElement<T> {
public:
    using Build = std::function<T(Ref)>;
    PlainElement(Container& c, const ProviderBase& p, Build build) : StateElement<T>(c, p), build_(std::move(build)) {}

protected:
    void performBuild(Ref ref) override;

private:
    Build build_;
};

template <class T>
void PlainElement<T>::performBuild(Ref ref) {
    try {
        this->setState(build_(ref));
    } catch (...) {
        this->setBuildError(std::current_exception());
    }
}

// The part every provider kind shares: a recipe (`Build`) that an override may replace in one container,
// handed to the element that holds the value.
template <class BuildT, class Element>
class RecipeProvider : public ProviderBase {
public:
    using Build = BuildT;
    using ElementType = Element;

    std::shared_ptr<ElementBase> createElement(Container& c, const std::any* overrideBuild) const override;
    Override overrideWith(Build build) const { return Override{this, std::move(build)}; }

protected:
    RecipeProvider(Build build, ProviderOptions options) : ProviderBase(options), build_(std::move(build)) {}

private:
    Build build_;
};

template <class BuildT, class Element>
std::shared_ptr<ElementBase> RecipeProvider<BuildT, Element>::createElement(Container& c,
                                                                            const std::any* overrideBuild) const {
    const Build& build = overrideBuild ? std::any_cast<const Build&>(*overrideBuild) : build_;
    return std::make_shared<Element>(c, *this, build);
}

template <class T>
class Provider : public RecipeProvider<std::function<T(Ref)>, PlainElement<T>> {
public:
    using State = T;
    using Build = std::function<T(Ref)>;

    explicit Provider(Build build, ProviderOptions options = {})
        : RecipeProvider<Build, PlainElement<T>>(std::move(build), options) {}

    Override overrideWithValue(T value) const {
        return this->overrideWith(Build([value](Ref) { return value; }));
    }
};

// ---------------------------------------------------------------------------------------------------
// Notifiers: plain values with their own mutations

template <class T>
class Notifier {
public:
    using State = T;
    virtual ~Notifier() = default;
    virtual T build() = 0;

    // Each of these throws CancelledException once the notifier is disposed.
    const T& state() const { return *live().peek(); }
    void setState(T next) { live().setState(std::move(next)); }
    // The Ref of the current build.
    Ref ref() const { return Ref(live().currentRef()); }
    // The scope this notifier lives in.
    Container& container() const { return live().container(); }

private:
    template <class>
    friend class NotifierElement;
    StateElement<T>& live() const {
        element_->requireLive();
        return *element_;
    }
    StateElement<T>* element_ = nullptr;
};

template <class N>
class NotifierElement : public StateElement<typename N::State> {
public:
    using T = typename N::State;
    NotifierElement(Container& c, const ProviderBase& p, const std::function<std::unique_ptr<N>()>& create)
        : StateElement<T>(c, p), notifier_(create()) {
        static_cast<Notifier<T>&>(*notifier_).element_ = this;
    }
    N& notifier() {
        this->ensureFresh();
        return *notifier_;
    }

protected:
    void performBuild(Ref) override;

private:
    std::unique_ptr<N> notifier_;
};

template <class N>
void NotifierElement<N>::performBuild(Ref) {
    try {
        this->setState(notifier_->build());
    } catch (...) {
        this->setBuildError(std::current_exception());
    }
}

template <class N>
class NotifierProvider : public RecipeProvider<std::function<std::unique_ptr<N>()>, NotifierElement<N>> {
public:
    using State = typename N::State;
    using NotifierType = N;
    using Build = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(ProviderOptions options = {})
        : NotifierProvider([] { return std::make_unique<N>(); }, options) {}
    explicit NotifierProvider(Build create, ProviderOptions options = {})
        : RecipeProvider<Build, NotifierElement<N>>(std::move(create), options) {}
};

// A value that code sets: `container.notifier(p).set(value)`.
template <class T>
class StateNotifier : public Notifier<T> {
public:
    explicit StateNotifier(std::function<T(Ref)> initial) : initial_(std::move(initial)) {}
    T build() override { return initial_(this->ref()); }
    void set(T value) { this->setState(std::move(value)); }
    template <class F>
    void update(F&& change) {
        this->setState(change(this->state()));
    }

private:
    std::function<T(Ref)> initial_;
};

template <class T>
class StateProvider : public NotifierProvider<StateNotifier<T>> {
public:
    explicit StateProvider(std::function<T(Ref)> initial, ProviderOptions options = {})
        : NotifierProvider<StateNotifier<T>>(
              [initial] { return std::make_unique<StateNotifier<T>>(initial); }, options) {}
    Override overrideWithValue(T value) const {
        return this->overrideWith([value] {
            return std::make_unique<StateNotifier<T>>([value](Ref) { return value; });
        });
    }
};

// ---------------------------------------------------------------------------------------------------
// Loaded values

template <class T>
class AsyncElement : public StateElement<AsyncValue<T>> {
public:
    using Base = StateElement<AsyncValue<T>>;
    using Base::Base;

    // Resumes the awaiting coroutine when the value is no longer loading, or when it is disposed.
    struct Completion {
        std::weak_ptr<ElementBase> element;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    // Starts the build's coroutine; its result is taken only while this build is current.
    void startBuild(Ref ref, QCoro::Task<T> task);
    void complete(AsyncValue<T> result);

    // Awaits data (or throws the error) of the current build. A template, so that the code compiled once
    // leaves this coroutine to the files that await (few values are awaited).
    template <class Self = AsyncElement>
    static QCoro::Task<T> future(std::weak_ptr<ElementBase> weak);

protected:
    void onDisposed() override;

private:
    static QCoro::Task<void> deliver(std::weak_ptr<AsyncElement> weak, Ref ref, QCoro::Task<T> task);
    void resumeWaiters();
    void resumeQueued();

    std::vector<std::coroutine_handle<>> waiters_;
    std::vector<std::coroutine_handle<>> queued_;  // resumed on the next turn, or at disposal
};

template <class T>
void AsyncElement<T>::Completion::await_suspend(std::coroutine_handle<> handle) {
    auto locked = std::static_pointer_cast<AsyncElement>(element.lock());
    if (!locked) {
        handle.resume();
        return;
    }
    locked->retainWaiter();
    locked->waiters_.push_back(handle);
}

template <class T>
void AsyncElement<T>::startBuild(Ref ref, QCoro::Task<T> task) {
    const AsyncValue<T>* previous = this->peek();
    AsyncValue<T> loading = AsyncValue<T>::loading();
    this->setState(previous ? loading.withPreviousValue(*previous) : loading);
    deliver(std::static_pointer_cast<AsyncElement>(this->shared_from_this()), ref, std::move(task));
}

template <class T>
void AsyncElement<T>::complete(AsyncValue<T> result) {
    const AsyncValue<T>* previous = this->peek();
    this->setState(previous ? result.withPreviousValue(*previous) : std::move(result));
    resumeWaiters();
}

template <class T>
template <class Self>
QCoro::Task<T> AsyncElement<T>::future(std::weak_ptr<ElementBase> weak) {
    for (;;) {
        auto element = std::static_pointer_cast<Self>(weak.lock());
        if (!element || element->disposed()) throw CancelledException();
        const AsyncValue<T>& state = element->state();
        if (!state.isLoading()) {
            if (state.hasError()) std::rethrow_exception(state.error());
            co_return state.value();
        }
        element.reset();
        // A named awaiter: GCC 12 destroys a temporary built inside a co_await expression twice,
        // which would drop a weak count the awaiter does not own.
        Completion completion{weak};
        co_await completion;
    }
}

template <class T>
void AsyncElement<T>::onDisposed() {
    resumeWaiters();
}

template <class T>
QCoro::Task<void> AsyncElement<T>::deliver(std::weak_ptr<AsyncElement> weak, Ref ref, QCoro::Task<T> task) {
    std::optional<AsyncValue<T>> result;
    try {
        result = AsyncValue<T>::data(co_await std::move(task));
    } catch (...) {
        result = AsyncValue<T>::error(std::current_exception());
    }
    auto element = weak.lock();
    if (element && ref.mounted() && ref.element() == element.get()) element->complete(std::move(*result));
}

template <class T>
void AsyncElement<T>::resumeWaiters() {
    queued_.insert(queued_.end(), waiters_.begin(), waiters_.end());
    waiters_.clear();
    if (queued_.empty()) return;
    if (this->disposed()) {
        // Disposed (the container may be going): the event loop will not run for us again.
        for (auto handle : std::exchange(queued_, {})) handle.resume();
        return;
    }
    // Resume on the next turn of the event loop, never inside the change that completed the value;
    // the value counts as awaited until the waiter has run.
    std::weak_ptr<ElementBase> weak = this->weak_from_this();
    QMetaObject::invokeMethod(
        this->container().scheduler(),
        [weak] {
            if (auto element = std::static_pointer_cast<AsyncElement>(weak.lock())) element->resumeQueued();
        },
        Qt::QueuedConnection);
}

template <class T>
void AsyncElement<T>::resumeQueued() {
    for (auto handle : std::exchange(queued_, {})) {
        handle.resume();
        this->releaseWaiter();
    }
}

template <class T>
class FutureElement : public AsyncElement<T> {
public:
    using Build = std::function<QCoro::Task<T>(Ref)>;
    FutureElement(Container& c, const ProviderBase& p, Build build) : AsyncElement<T>(c, p), build_(std::move(build)) {}

protected:
    void performBuild(Ref ref) override;

private:
    Build build_;
};

template <class T>
void FutureElement<T>::performBuild(Ref ref) {
    this->startBuild(ref, build_(ref));
}

template <class T>
class FutureProvider : public RecipeProvider<std::function<QCoro::Task<T>(Ref)>, FutureElement<T>> {
public:
    using Value = T;
    using State = AsyncValue<T>;
    using Build = std::function<QCoro::Task<T>(Ref)>;

    explicit FutureProvider(Build build, ProviderOptions options = {})
        : RecipeProvider<Build, FutureElement<T>>(std::move(build), options) {}

    Override overrideWithValue(T value) const {
        return this->overrideWith(Build([value](Ref) -> QCoro::Task<T> { co_return value; }));
    }
};

// A controller of a loaded value: `build` loads it, methods change it.
//
// A method that suspends begins with `auto edit = this->edit();` and writes through the edit:
//
//   QCoro::Task<> TitleController::rename(QString title) {
//       auto edit = this->edit();                 // holds this controller until the method ends
//       const AsyncValue<QString> before = edit.state();
//       edit.setData(title);                      // shown at once
//       try {
//           co_await api->rename(title);
//       } catch (const CancelledException&) {
//           throw;                                // nothing to put back: the scope is going
//       } catch (...) {
//           edit.setState(before);                // dropped if a reload or another write came meanwhile
//           throw;
//       }
//   }
template <class T>
class AsyncNotifier {
public:
    using Value = T;
    using State = AsyncValue<T>;
    virtual ~AsyncNotifier() = default;
    virtual QCoro::Task<T> build() = 0;

    // One method's hold on its controller. While an edit lives, the controller is not disposed
    // automatically and is not freed, so the method may resume after any turn of events: once the
    // controller is disposed (its scope went) every access throws CancelledException instead.
    // A write through the edit lands only while it is current: the controller's build is still the one
    // the edit began in, and nothing else wrote since the edit last looked (began, read `state()` or wrote).
    // Otherwise the write is dropped (false); and when this edit's own earlier write was overwritten in the
    // same build, the value is invalidated so that it reloads instead of showing a mix.
    class Edit {
    public:
        Edit(Edit&&) noexcept = default;
        Edit& operator=(Edit&&) noexcept = default;
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

        // The current state; the edit looks at it now.
        const AsyncValue<T>& state() {
            element_->requireLive();
            seen_ = element_->writes();
            return *element_->peek();
        }
        // Whether a write would land now (false once disposed).
        bool current() const {
            return !element_->disposed() && build_->element == element_.get() && element_->writes() == seen_;
        }
        bool setState(AsyncValue<T> next) {
            element_->requireLive();
            if (!current()) {
                if (wrote_ && build_->element == element_.get()) element_->invalidate();
                return false;
            }
            element_->setState(std::move(next));
            seen_ = element_->writes();
            wrote_ = true;
            return true;
        }
        bool setData(T value) { return setState(AsyncValue<T>::data(std::move(value))); }

    private:
        friend class AsyncNotifier;
        explicit Edit(AsyncElement<T>& element)
            : element_(std::static_pointer_cast<AsyncElement<T>>(element.shared_from_this())),
              build_(element.currentRef()),
              keepAlive_(element.weak_from_this()),
              seen_(element.writes()) {}

        std::shared_ptr<AsyncElement<T>> element_;
        std::shared_ptr<detail::RefState> build_;
        KeepAliveLink keepAlive_;
        std::uint64_t seen_ = 0;
        bool wrote_ = false;
    };

    // Begins a method's work on this controller (see Edit).
    Edit edit() { return Edit(live()); }

    // Each of these throws CancelledException once the controller is disposed. The plain writes land
    // unconditionally: use them before the first suspension, or for a result that must win (a sign-in).
    const AsyncValue<T>& state() const { return *live().peek(); }
    void setState(AsyncValue<T> next) { live().setState(std::move(next)); }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }
    // The Ref of the current build (a stale one between an invalidation and the next build).
    Ref ref() const { return Ref(live().currentRef()); }
    // The scope this controller lives in.
    Container& container() const { return live().container(); }
    // Awaits the value of the current build.
    QCoro::Task<T> future() const { return AsyncElement<T>::future(live().weak_from_this()); }

private:
    template <class>
    friend class AsyncNotifierElement;
    AsyncElement<T>& live() const {
        element_->requireLive();
        return *element_;
    }
    AsyncElement<T>* element_ = nullptr;
};

template <class N>
class AsyncNotifierElement : public AsyncElement<typename N::Value> {
public:
    using T = typename N::Value;
    AsyncNotifierElement(Container& c, const ProviderBase& p, const std::function<std::unique_ptr<N>()>& create)
        : AsyncElement<T>(c, p), notifier_(create()) {
        static_cast<AsyncNotifier<T>&>(*notifier_).element_ = this;
    }
    N& notifier() {
        this->ensureFresh();
        return *notifier_;
    }

protected:
    void performBuild(Ref ref) override;

private:
    std::unique_ptr<N> notifier_;
};

template <class N>
void AsyncNotifierElement<N>::performBuild(Ref ref) {
    this->startBuild(ref, notifier_->build());
}

template <class N>
class AsyncNotifierProvider : public RecipeProvider<std::function<std::unique_ptr<N>()>, AsyncNotifierElement<N>> {
public:
    using Value = typename N::Value;
    using State = AsyncValue<Value>;
    using NotifierType = N;
    using Build = std::function<std::unique_ptr<N>()>;

    explicit AsyncNotifierProvider(ProviderOptions options = {})
        : AsyncNotifierProvider([] { return std::make_unique<N>(); }, options) {}
    explicit AsyncNotifierProvider(Build create, ProviderOptions options = {})
        : RecipeProvider<Build, AsyncNotifierElement<N>>(std::move(create), options) {}
};

// ---------------------------------------------------------------------------------------------------
// Typed access through Ref and Container

namespace detail {

template <class X>
struct IsSharedPtr : std::false_type {};
template <class X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

// The provider type behind a provider or a family member.
template <class X>
struct ProviderOfImpl {
    using Type = X;
};
template <class X>
struct ProviderOfImpl<std::shared_ptr<X>> {
    using Type = std::remove_const_t<X>;
};
template <class X>
using ProviderOf = typename ProviderOfImpl<X>::Type;

// The element of a provider or of a family member (which the element then keeps alive).
template <class X>
typename ProviderOf<X>::ElementType& elementOf(Container& container, const X& provider) {
    using Element = typename ProviderOf<X>::ElementType;
    if constexpr (IsSharedPtr<X>::value) {
        return static_cast<Element&>(container.elementFor(*provider, provider));
    } else {
        return static_cast<Element&>(container.elementFor(provider));
    }
}

}  // namespace detail

template <class P>
auto Ref::watch(const P& provider) const {
    ElementBase& self = requireElement();
    auto& element = detail::elementOf(container(), provider);
    self.addDependency(element);
    return typename detail::ProviderOf<P>::State(element.state());
}

template <class P>
auto Ref::read(const P& provider) const {
    return typename detail::ProviderOf<P>::State(detail::elementOf(container(), provider).state());
}

template <class P>
auto Ref::watchFuture(const P& provider) const {
    ElementBase& self = requireElement();
    auto& element = detail::elementOf(container(), provider);
    self.addDependency(element);
    return detail::ProviderOf<P>::ElementType::future(element.weak_from_this());
}

template <class P, class F>
void Ref::listen(const P& provider, F&& callback, bool fireImmediately) const {
    ElementBase& self = requireElement();
    auto& element = detail::elementOf(container(), provider);
    self.addRefSubscription(element.addListener(std::forward<F>(callback), fireImmediately));
}

template <class P>
auto Container::read(const P& provider) {
    using Provider = detail::ProviderOf<P>;
    return typename Provider::State(detail::elementOf(*this, provider).state());
}

template <class P, class F>
Subscription Container::listen(const P& provider, F&& callback, bool fireImmediately) {
    return detail::elementOf(*this, provider).addListener(std::forward<F>(callback), fireImmediately);
}

template <class P>
auto& Container::notifier(const P& provider) {
    return detail::elementOf(*this, provider).notifier();
}

template <class P>
auto Container::refresh(const P& provider) {
    if constexpr (detail::IsSharedPtr<P>::value) {
        invalidate(*provider);
    } else {
        invalidate(provider);
    }
    return read(provider);
}

template <class P>
auto Container::future(const P& provider) {
    using Provider = detail::ProviderOf<P>;
    return Provider::ElementType::future(detail::elementOf(*this, provider).weak_from_this());
}

}  // namespace tallowen

// ---------------------------------------------------------------------------------------------------
// Compiled once
//
// Each file that reads a provider would otherwise compile the code of its element (its state, its listeners,
// the coroutines of a loaded value) and of a family's members again. A provider's header declares that code
// compiled elsewhere, after the provider:
//   extern const FutureProvider<Project> projectProvider;
//   TALLOWEN_EXTERN_FUTURE(projectProvider);
// and one source of its library compiles it, once for each type (the library's provider_code.cpp, split in
// two or three when long):
//   TALLOWEN_ASYNC_CODE(Project);
//   TALLOWEN_FUTURE_CODE(Project);
// A declaration without that source fails to link; a provider without either still works, and each reader
// then compiles its code again. The ..._CODE lines stand inside `namespace tallowen`.
#define TALLOWEN_TYPE_OF_(provider) std::remove_cvref_t<decltype(provider)>
#define TALLOWEN_STATE_CODE_(ext, ...) ext template class ::tallowen::StateElement<__VA_ARGS__>
#define TALLOWEN_PLAIN_ONLY_(ext, ...)                                                                  \
    ext template class ::tallowen::PlainElement<__VA_ARGS__>;                                           \
    ext template class ::tallowen::RecipeProvider<std::function<__VA_ARGS__(::tallowen::Ref)>,          \
                                                  ::tallowen::PlainElement<__VA_ARGS__>>
#define TALLOWEN_PLAIN_CODE_(ext, ...) TALLOWEN_STATE_CODE_(ext, __VA_ARGS__); TALLOWEN_PLAIN_ONLY_(ext, __VA_ARGS__)
#define TALLOWEN_ASYNC_CODE_(ext, ...)                                                                  \
    TALLOWEN_STATE_CODE_(ext, ::tallowen::AsyncValue<__VA_ARGS__>);                                     \
    ext template class ::tallowen::AsyncElement<__VA_ARGS__>
#define TALLOWEN_FUTURE_ONLY_(ext, ...)                                                                 \
    ext template class ::tallowen::FutureElement<__VA_ARGS__>;                                          \
    ext template class ::tallowen::RecipeProvider<std::function<QCoro::Task<__VA_ARGS__>(::tallowen::Ref)>, \
                                                  ::tallowen::FutureElement<__VA_ARGS__>>
#define TALLOWEN_FUTURE_CODE_(ext, ...) TALLOWEN_ASYNC_CODE_(ext, __VA_ARGS__); TALLOWEN_FUTURE_ONLY_(ext, __VA_ARGS__)
#define TALLOWEN_NOTIFIER_ONLY_(ext, ...)                                                               \
    ext template class ::tallowen::NotifierElement<__VA_ARGS__>;                                        \
    ext template class ::tallowen::RecipeProvider<std::function<std::unique_ptr<__VA_ARGS__>()>,        \
                                                  ::tallowen::NotifierElement<__VA_ARGS__>>
#define TALLOWEN_NOTIFIER_CODE_(ext, ...)                                                               \
    TALLOWEN_STATE_CODE_(ext, __VA_ARGS__::State); TALLOWEN_NOTIFIER_ONLY_(ext, __VA_ARGS__)
#define TALLOWEN_ASYNC_NOTIFIER_ONLY_(ext, ...)                                                         \
    ext template class ::tallowen::AsyncNotifierElement<__VA_ARGS__>;                                   \
    ext template class ::tallowen::RecipeProvider<std::function<std::unique_ptr<__VA_ARGS__>()>,        \
                                                  ::tallowen::AsyncNotifierElement<__VA_ARGS__>>
#define TALLOWEN_ASYNC_NOTIFIER_CODE_(ext, ...)                                                         \
    TALLOWEN_ASYNC_CODE_(ext, __VA_ARGS__::Value); TALLOWEN_ASYNC_NOTIFIER_ONLY_(ext, __VA_ARGS__)

// In a header, after the provider. The ..._OF_ forms take the provider's type (a family's member's, in family.h).
#define TALLOWEN_EXTERN_PROVIDER_OF_(P) TALLOWEN_PLAIN_CODE_(extern, P::State)
#define TALLOWEN_EXTERN_FUTURE_OF_(P) TALLOWEN_FUTURE_CODE_(extern, P::Value)
#define TALLOWEN_EXTERN_NOTIFIER_OF_(P) TALLOWEN_NOTIFIER_CODE_(extern, P::NotifierType)
#define TALLOWEN_EXTERN_ASYNC_NOTIFIER_OF_(P) TALLOWEN_ASYNC_NOTIFIER_CODE_(extern, P::NotifierType)
#define TALLOWEN_EXTERN_PROVIDER(provider) TALLOWEN_EXTERN_PROVIDER_OF_(TALLOWEN_TYPE_OF_(provider))
#define TALLOWEN_EXTERN_FUTURE(provider) TALLOWEN_EXTERN_FUTURE_OF_(TALLOWEN_TYPE_OF_(provider))
#define TALLOWEN_EXTERN_NOTIFIER(provider) TALLOWEN_EXTERN_NOTIFIER_OF_(TALLOWEN_TYPE_OF_(provider))
#define TALLOWEN_EXTERN_ASYNC_NOTIFIER(provider) TALLOWEN_EXTERN_ASYNC_NOTIFIER_OF_(TALLOWEN_TYPE_OF_(provider))

// In the library's source, once per type: a kind's own line, and the line of its state, which kinds of the
// same state type share (a notifier's state and a plain value's; a controller's value and a loaded value's).
#define TALLOWEN_STATE_CODE(...) TALLOWEN_STATE_CODE_(, __VA_ARGS__)
#define TALLOWEN_ASYNC_CODE(...) TALLOWEN_ASYNC_CODE_(, __VA_ARGS__)
#define TALLOWEN_PLAIN_CODE(...) TALLOWEN_PLAIN_ONLY_(, __VA_ARGS__)
#define TALLOWEN_FUTURE_CODE(...) TALLOWEN_FUTURE_ONLY_(, __VA_ARGS__)
#define TALLOWEN_NOTIFIER_CODE(...) TALLOWEN_NOTIFIER_ONLY_(, __VA_ARGS__)
#define TALLOWEN_ASYNC_NOTIFIER_CODE(...) TALLOWEN_ASYNC_NOTIFIER_ONLY_(, __VA_ARGS__)
