#pragma once
// The observable-state container: the untyped core.
//
// A provider describes a value (how to build it, whether it is disposed automatically); the Container
// holds one element per provider in use with the value, the element's dependencies (values it watched
// while building), its dependents and its listeners. Typed providers live in providers.h; most code
// includes "core/state/state.h".
//
// Rules the container keeps:
// - A value is built on first use and rebuilt lazily after it was invalidated or a value it watched changed.
// - Notifications merge per event-loop turn: a burst of changes notifies each listener once, with the
//   value it saw last and the current one. `Container::flush()` runs the pending work at once (tests).
// - An automatically disposed value is disposed when nothing listens to it, watches it or keeps it alive.
// - A listener never runs after its subscription or its value was dropped; a build that was superseded
//   (invalidated, rebuilt, disposed) never writes into the newer state.
// - A disposed element never touches its container again, so whoever still holds it (a controller method
//   that holds its controller, see AsyncNotifier::edit) stays safe after the container is gone.
// - Destroying the container first disposes every value, then frees them all: work that resumes during
//   the teardown (a request that a closing client aborts) finds disposed values and every access throws
//   CancelledException; nothing resumes into freed memory.

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QObject;
namespace QCoro {
template <typename T>
class Task;
}

namespace tallowen {

class Container;
class ElementBase;
class Ref;

struct ProviderOptions {
    // Dispose the value when nothing listens to it, watches it or keeps it alive.
    bool autoDispose = true;
    // A name for debug lines.
    const char* name = nullptr;
    // A plain value that belongs to the active team all the same: a team switch rebuilds it with the loaded
    // values (see TeamDataReset).
    bool resetWithTeam = false;
};

// Identity and recipe of one observable value. Providers are immutable and usually global constants;
// family members are created on demand (see family.h) and owned by the elements that use them.
class ProviderBase {
public:
    explicit ProviderBase(ProviderOptions options) : options_(options) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    bool autoDispose() const { return options_.autoDispose; }
    bool resetWithTeam() const { return options_.resetWithTeam; }
    const char* name() const { return options_.name ? options_.name : "provider"; }
    // The family this provider is a member of, or null.
    const void* family() const { return family_; }

    // Creates the element that holds this provider's value. `overrideBuild`, when given, holds a build
    // function of this provider's own build type that replaces its recipe.
    virtual std::shared_ptr<ElementBase> createElement(Container& container,
                                                       const std::any* overrideBuild) const = 0;

protected:
    ProviderOptions options_;
    const void* family_ = nullptr;
    template <class, class>
    friend class Family;
};

// Replaces a provider's (or a whole family's) recipe in one container; made by `overrideWith...` methods.
struct Override {
    const void* target = nullptr;  // a ProviderBase* or a family
    std::any build;                // the provider's build type (a family: its member build type)
};

// Receives the container's life-cycle events. `isAsync` tells whether the value's state is an
// AsyncValue (a loaded value) rather than a plain value.
class ContainerObserver {
public:
    virtual ~ContainerObserver() = default;
    virtual void didAddProvider(const ProviderBase& provider, bool isAsync) { (void)provider, (void)isAsync; }
    virtual void didUpdateProvider(const ProviderBase& provider, bool isAsync) { (void)provider, (void)isAsync; }
    virtual void didDisposeProvider(const ProviderBase& provider, bool isAsync) { (void)provider, (void)isAsync; }
};

namespace detail {

// What a Ref points at: one build of one element. Dropped (element null) when that build is superseded.
struct RefState {
    ElementBase* element = nullptr;
    Container* container = nullptr;
};

struct ListenerSlotBase {
    ElementBase* element = nullptr;  // null once the slot or its element is gone
    virtual ~ListenerSlotBase() = default;
};

}  // namespace detail

// A listener registration; dropping it (destruction or `cancel`) removes the listener.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::ListenerSlotBase> slot) : slot_(std::move(slot)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel();
    bool active() const { return slot_ && slot_->element; }

private:
    std::shared_ptr<detail::ListenerSlotBase> slot_;
};

// Keeps an automatically disposed value alive until closed (or destroyed).
class [[nodiscard]] KeepAliveLink {
public:
    KeepAliveLink() = default;
    explicit KeepAliveLink(std::weak_ptr<ElementBase> element);
    KeepAliveLink(KeepAliveLink&& other) noexcept : element_(std::move(other.element_)) { other.element_.reset(); }
    KeepAliveLink& operator=(KeepAliveLink&& other) noexcept {
        if (this != &other) {
            close();
            element_ = std::move(other.element_);
            other.element_.reset();
        }
        return *this;
    }
    KeepAliveLink(const KeepAliveLink&) = delete;
    KeepAliveLink& operator=(const KeepAliveLink&) = delete;
    ~KeepAliveLink() { close(); }
    void close();

private:
    std::weak_ptr<ElementBase> element_;
};

// The holder of one provider's value in one container.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(Container& container, const ProviderBase& provider) : container_(container), provider_(provider) {}
    virtual ~ElementBase() = default;
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    const ProviderBase& provider() const { return provider_; }
    Container& container() const { return container_; }
    virtual bool isAsync() const = 0;
    bool disposed() const { return disposed_; }
    // Throws CancelledException once disposed.
    void requireLive() const;
    // How many times the state changed so far (a build's own results count): an edit compares it to tell
    // whether anybody else wrote meanwhile.
    std::uint64_t writes() const { return writes_; }

    // Brings the value up to date: rebuilds it when it was invalidated, or when a value it watched changed.
    void ensureFresh();
    // Drops the current build (its dispose callbacks run now) and rebuilds on next use.
    void invalidate();

    // Registration of dependencies, listeners and callbacks by Ref and the typed elements.
    void addDependency(ElementBase& dependency);
    void addDisposeCallback(std::function<void()> callback) { disposeCallbacks_.push_back(std::move(callback)); }
    void addRefSubscription(Subscription subscription) { refSubscriptions_.push_back(std::move(subscription)); }
    void addListenerSlot(std::shared_ptr<detail::ListenerSlotBase> slot);
    void removeListenerSlot(detail::ListenerSlotBase* slot);
    void retainKeepAlive() { ++keepAliveLinks_; }
    void releaseKeepAlive();
    void retainWaiter() { ++waiters_; }
    void releaseWaiter();
    // The Ref of the current build; a stale one between an invalidation and the next build.
    std::shared_ptr<detail::RefState> currentRef() const {
        return ref_ ? ref_ : std::make_shared<detail::RefState>(detail::RefState{nullptr, &container_});
    }

    // The owning family member (keeps a family member's provider alive as long as its element).
    void setOwnedProvider(std::shared_ptr<const ProviderBase> provider) { ownedProvider_ = std::move(provider); }

protected:
    // Runs the provider's build for the current Ref; sets the state through `stateChanged`.
    virtual void performBuild(Ref ref) = 0;
    // Delivers the change since the last notification to listeners.
    virtual void notifyListeners() = 0;
    // Called once when the element is disposed, before it is dropped.
    virtual void onDisposed() {}

    // Typed elements call this after a change of their state.
    void stateChanged();
    const std::vector<std::shared_ptr<detail::ListenerSlotBase>>& listenerSlots() const { return listeners_; }

private:
    friend class Container;
    void mount();
    void rebuild();
    void dropBuild();
    void dispose();
    void markDependentsMaybeDirty();
    bool canDispose() const;
    bool hasListeners() const { return !listeners_.empty(); }

    Container& container_;
    const ProviderBase& provider_;
    std::shared_ptr<const ProviderBase> ownedProvider_;
    std::shared_ptr<detail::RefState> ref_;
    std::vector<ElementBase*> dependencies_;
    std::unordered_set<ElementBase*> dependents_;
    std::vector<std::shared_ptr<detail::ListenerSlotBase>> listeners_;
    std::vector<std::function<void()>> disposeCallbacks_;
    std::vector<Subscription> refSubscriptions_;
    int keepAliveLinks_ = 0;
    int waiters_ = 0;
    std::uint64_t writes_ = 0;
    bool dirty_ = false;
    bool maybeDirty_ = false;
    bool building_ = false;
    bool mounted_ = false;
    bool disposed_ = false;
};

// The root scope of observable values.
class Container {
public:
    struct Options {
        std::vector<Override> overrides;
        std::vector<ContainerObserver*> observers;
    };

    Container();
    explicit Container(Options options);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Typed access (defined in providers.h). `P` is a provider or a family member (shared pointer).

    // The current value, built on first use. An automatically disposed value that nothing listens to is
    // disposed again at the end of the turn.
    template <class P>
    auto read(const P& provider);
    // Calls `callback(previous or null, next)` after each change, merged per turn of the event loop.
    template <class P, class F>
    Subscription listen(const P& provider, F&& callback, bool fireImmediately = false);
    // The notifier object of a notifier provider.
    template <class P>
    auto& notifier(const P& provider);
    // Invalidates and rebuilds at once; returns the new value.
    template <class P>
    auto refresh(const P& provider);
    // Awaits the data of a loaded value (rethrows its error).
    template <class P>
    auto future(const P& provider);

    // Invalidates the value of `provider` if it exists; it rebuilds on next use (or at once when listened).
    // Like every access above, CancelledException while the container is being destroyed.
    void invalidate(const ProviderBase& provider);
    // Invalidates every existing value of a family (pass the family object itself).
    void invalidateFamily(const void* family);
    bool exists(const ProviderBase& provider) const;
    std::size_t size() const { return elements_.size(); }

    // Runs every pending rebuild, notification and disposal now, until nothing is left (bounded).
    void flush();

    // Internal: the element of `provider`, created and built on first use.
    ElementBase& elementFor(const ProviderBase& provider, const std::shared_ptr<const ProviderBase>& owner = {});
    ElementBase* existingElement(const ProviderBase& provider) const;
    void scheduleRebuild(ElementBase& element);
    void scheduleNotify(ElementBase& element);
    void scheduleDisposalCheck(ElementBase& element);
    void reportListenerError(const char* what);
    QObject* scheduler() const { return scheduler_.get(); }
    bool destroying() const { return destroying_; }

private:
    friend class ElementBase;
    void scheduleFlush();
    bool flushOnce();
    void notifyAdded(const ElementBase& element);
    void notifyUpdated(const ElementBase& element);
    void notifyDisposed(const ElementBase& element);

    std::vector<Override> overrides_;
    std::vector<ContainerObserver*> observers_;
    std::unordered_map<const ProviderBase*, std::shared_ptr<ElementBase>> elements_;
    std::vector<std::weak_ptr<ElementBase>> pendingRebuild_;
    std::vector<std::weak_ptr<ElementBase>> pendingNotify_;
    std::vector<std::weak_ptr<ElementBase>> pendingDispose_;
    std::unique_ptr<QObject> scheduler_;
    bool flushScheduled_ = false;
    bool flushing_ = false;
    bool destroying_ = false;
};

}  // namespace tallowen
