/*
 * Runs the dependency graph behind the observable values: elements are marked out of date at once,
 * but rebuilt only when read or, if listened to, in a queued flush. A change makes direct
 * dependents dirty and those beyond them possibly dirty; ensureFresh() then settles, inputs first,
 * whether a rebuild is needed. Rebuilds, notifications and disposal checks wait in three queues of
 * weak pointers, which flushOnce() works through in that order. A build ends in dropBuild(),
 * whether by invalidation, rebuild or disposal.
 */
#include "core/state/container.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <algorithm>

#include "core/state/ref.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {
// A flush that keeps producing work (a listener that invalidates what it listens to) stops after this
// many passes; the rest runs on the next turn of the event loop.
constexpr int kMaxFlushPasses = 64;

// Turns a queue into the elements to work on, each once and in the order first queued: A, B, A
// with B disposed gives just A. The shared pointers keep them alive during the work, and the
// emptied queue collects what that work adds.
template <class Vec>
std::vector<std::shared_ptr<ElementBase>> takeAlive(Vec& pending) {
    std::vector<std::shared_ptr<ElementBase>> out;
    std::unordered_set<const ElementBase*> seen;
    out.reserve(pending.size());
    seen.reserve(pending.size());
    for (auto& weak : pending) {
        if (auto element = weak.lock(); element && !element->disposed() && seen.insert(element.get()).second) {
            out.push_back(std::move(element));
        }
    }
    pending.clear();
    return out;
}
}  // namespace

// ---- Subscription and KeepAliveLink ----

void Subscription::cancel() {
    if (!slot_) return;
    // Null when the element was disposed first, as dispose() clears it; then only the slot is let
    // go.
    if (ElementBase* element = slot_->element) {
        slot_->element = nullptr;
        element->removeListenerSlot(slot_.get());
    }
    slot_.reset();
}

KeepAliveLink::KeepAliveLink(std::weak_ptr<ElementBase> element) : element_(std::move(element)) {
    if (auto locked = element_.lock()) locked->retainKeepAlive();
}

void KeepAliveLink::close() {
    if (auto locked = element_.lock()) locked->releaseKeepAlive();
    // After the reset a second close() does nothing, so each link lowers the count once.
    element_.reset();
}

// ---- ElementBase ----

void ElementBase::mount() {
    rebuild();
    mounted_ = true;
    container_.notifyAdded(*this);
}

void ElementBase::rebuild() {
    dropBuild();
    // Cleared before the build, so that an invalidation arriving while it runs is not lost.
    dirty_ = false;
    maybeDirty_ = false;
    // Each build has a RefState of its own. Work left over from an earlier build holds the old
    // one, whose element is null.
    ref_ = std::make_shared<detail::RefState>(detail::RefState{this, &container_});
    building_ = true;
    // Clears the flag also when the build throws; left set, it would block disposal for good.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{building_};
    performBuild(Ref(ref_));
}

// Ends the current build: its Ref goes stale, its dispose callbacks run, its dependencies are released.
void ElementBase::dropBuild() {
    if (ref_) {
        ref_->element = nullptr;
        ref_.reset();
    }
    // Taken out before they run, so a callback that invalidates this element again does not run
    // them twice.
    auto callbacks = std::move(disposeCallbacks_);
    disposeCallbacks_.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            container_.reportListenerError(e.what());
        }
    }
    // Inputs are released after the callbacks, which may still read them. Each dependency may have
    // lost its last user here, hence the disposal check.
    refSubscriptions_.clear();
    for (ElementBase* dependency : std::exchange(dependencies_, {})) {
        dependency->dependents_.erase(this);
        container_.scheduleDisposalCheck(*dependency);
    }
}

// Example: B watches A, C watches B, and A changes. B is dirty and C only possibly dirty, so C
// refreshes B first. If B reports a change, C turns dirty and rebuilds; if not, C keeps its value.
void ElementBase::ensureFresh() {
    if (disposed_) return;
    if (maybeDirty_ && !dirty_) {
        // A value we watched may have changed: bring our dependencies up to date first; a dependency that
        // really changed marks us dirty.
        auto dependencies = dependencies_;
        // Walks a copy, since a dependency that changes invalidates this element, which empties
        // dependencies_. Once dirty, the rest can wait: the rebuild chooses its inputs anew.
        for (ElementBase* dependency : dependencies) {
            dependency->ensureFresh();
            if (dirty_) break;
        }
        maybeDirty_ = false;
    }
    if (dirty_) rebuild();
}

void ElementBase::invalidate() {
    if (disposed_) return;
    dropBuild();
    dirty_ = true;
    markDependentsMaybeDirty();
    container_.scheduleRebuild(*this);
}

void ElementBase::markDependentsMaybeDirty() {
    std::vector<ElementBase*> stack(dependents_.begin(), dependents_.end());
    while (!stack.empty()) {
        ElementBase* element = stack.back();
        stack.pop_back();
        // The flags end the walk at elements marked before, so a dependent reached along two paths
        // is scheduled once.
        if (element->maybeDirty_ || element->dirty_) continue;
        element->maybeDirty_ = true;
        if (element->hasListeners()) container_.scheduleRebuild(*element);
        stack.insert(stack.end(), element->dependents_.begin(), element->dependents_.end());
    }
}

void ElementBase::requireLive() const {
    if (disposed_) throw CancelledException();
}

void ElementBase::stateChanged() {
    ++writes_;
    // Direct dependents must rebuild; theirs may have to.
    std::vector<ElementBase*> dependents(dependents_.begin(), dependents_.end());
    // Walks a copy, because invalidate() takes each dependent out of dependents_.
    for (ElementBase* dependent : dependents) {
        if (dependent->dirty_) continue;
        dependent->invalidate();
    }
    if (hasListeners()) container_.scheduleNotify(*this);
    // Changes made by the first build are not reported as updates; observers get didAddProvider
    // after it.
    if (mounted_) container_.notifyUpdated(*this);
}

void ElementBase::addDependency(ElementBase& dependency) {
    if (&dependency == this) throw std::logic_error("a value cannot watch itself");
    // Watching a value twice in one build keeps a single edge.
    if (std::find(dependencies_.begin(), dependencies_.end(), &dependency) != dependencies_.end()) return;
    dependencies_.push_back(&dependency);
    dependency.dependents_.insert(this);
}

void ElementBase::addListenerSlot(std::shared_ptr<detail::ListenerSlotBase> slot) {
    slot->element = this;
    listeners_.push_back(std::move(slot));
}

void ElementBase::removeListenerSlot(detail::ListenerSlotBase* slot) {
    std::erase_if(listeners_, [slot](const auto& s) { return s.get() == slot; });
    container_.scheduleDisposalCheck(*this);
}

void ElementBase::releaseKeepAlive() {
    if (disposed_) return;  // the container may be gone
    if (--keepAliveLinks_ <= 0) {
        keepAliveLinks_ = 0;
        container_.scheduleDisposalCheck(*this);
    }
}

void ElementBase::releaseWaiter() {
    if (disposed_) return;
    if (--waiters_ <= 0) {
        waiters_ = 0;
        container_.scheduleDisposalCheck(*this);
    }
}

// Asked again when the check runs, not when it was queued, as someone may have begun to use the
// value in between.
bool ElementBase::canDispose() const {
    return provider_.autoDispose() && listeners_.empty() && dependents_.empty() && keepAliveLinks_ == 0 &&
           waiters_ == 0 && !building_;
}

void ElementBase::dispose() {
    if (disposed_) return;
    dropBuild();
    disposed_ = true;
    // A Subscription may hold its slot longer than the element lives, so the pointer back is
    // cleared.
    for (auto& slot : listeners_) slot->element = nullptr;
    listeners_.clear();
    onDisposed();
}

// ---- Container ----

Container::Container() : Container(Options{}) {}

Container::Container(Options options)
    : overrides_(std::move(options.overrides)),
      observers_(std::move(options.observers)),
      scheduler_(std::make_unique<QObject>()) {}

Container::~Container() {
    // From here on elementFor() throws and no flush is queued.
    destroying_ = true;
    // First dispose everything, dependents before what they depend on, so dispose callbacks can still read
    // their inputs. Nothing is freed yet: a coroutine that a dispose callback resumes (a closing client
    // aborts its requests) finds disposed values, whose every access throws CancelledException.
    for (;;) {
        // Collected anew each round, since disposing leaves uncovers others: with B watching A,
        // the first round disposes B and the second A.
        std::vector<std::shared_ptr<ElementBase>> live;
        std::vector<std::shared_ptr<ElementBase>> leaves;
        for (auto& [provider, element] : elements_) {
            if (element->disposed()) continue;
            live.push_back(element);
            if (element->dependents_.empty()) leaves.push_back(element);
        }
        if (live.empty()) break;
        if (leaves.empty()) leaves = std::move(live);  // cycles cannot form, but never loop forever
        for (auto& element : leaves) {
            if (element->disposed()) continue;
            element->dispose();
            notifyDisposed(*element);
        }
    }
    // Then free. An element that a running controller method still holds outlives this, disposed.
    elements_.clear();
}

ElementBase* Container::existingElement(const ProviderBase& provider) const {
    auto it = elements_.find(&provider);
    return it == elements_.end() ? nullptr : it->second.get();
}

bool Container::exists(const ProviderBase& provider) const { return existingElement(provider) != nullptr; }

ElementBase& Container::elementFor(const ProviderBase& provider,
                                   const std::shared_ptr<const ProviderBase>& owner) {
    if (destroying_) throw CancelledException();
    if (ElementBase* existing = existingElement(provider)) {
        existing->ensureFresh();
        return *existing;
    }
    const std::any* overrideBuild = nullptr;
    // An override of the provider itself wins at once. A family override is only noted, so among
    // several for one family the last counts.
    for (const Override& o : overrides_) {
        if (o.target == &provider) {
            overrideBuild = &o.build;
            break;
        }
        if (provider.family() && o.target == provider.family()) overrideBuild = &o.build;
    }
    std::shared_ptr<ElementBase> element = provider.createElement(*this, overrideBuild);
    // A family member's provider is both the map key and referred to by the element, so the
    // element must keep it alive.
    if (owner) element->setOwnedProvider(owner);
    // Stored before it is built: a build that reaches its own provider again finds this element
    // instead of creating another without end.
    elements_.emplace(&provider, element);
    element->mount();
    scheduleDisposalCheck(*element);  // read once and never listened: disposed at the end of the turn
    return *element;
}

void Container::invalidate(const ProviderBase& provider) {
    if (destroying_) throw CancelledException();
    if (ElementBase* element = existingElement(provider)) element->invalidate();
}

void Container::invalidateFamily(const void* family) {
    std::vector<std::weak_ptr<ElementBase>> members;
    for (const auto& [provider, element] : elements_) {
        if (provider->family() == family) members.push_back(element);
    }
    // Invalidation runs dispose callbacks, which may add or remove elements: walk a copy.
    for (const auto& weak : members) {
        if (const auto element = weak.lock()) element->invalidate();
    }
}

void Container::scheduleRebuild(ElementBase& element) {
    pendingRebuild_.push_back(element.weak_from_this());
    scheduleFlush();
}

void Container::scheduleNotify(ElementBase& element) {
    pendingNotify_.push_back(element.weak_from_this());
    scheduleFlush();
}

void Container::scheduleDisposalCheck(ElementBase& element) {
    if (destroying_ || !element.provider().autoDispose()) return;
    pendingDispose_.push_back(element.weak_from_this());
    scheduleFlush();
}

void Container::scheduleFlush() {
    if (flushScheduled_ || destroying_) return;
    flushScheduled_ = true;
    // The scheduler is the context of the call: Qt drops queued calls of a destroyed object, so
    // the lambda cannot run on a container that is gone.
    QMetaObject::invokeMethod(
        scheduler_.get(),
        [this] {
            // Cleared before the pass, so work added during it can queue the next flush.
            flushScheduled_ = false;
            if (flushOnce()) scheduleFlush();
        },
        Qt::QueuedConnection);
}

void Container::flush() {
    for (int pass = 0; pass < kMaxFlushPasses; ++pass) {
        if (!flushOnce()) return;
    }
}

// One pass: rebuild what listeners need, notify listeners, dispose what nobody uses.
// Returns whether the pass left new work behind.
bool Container::flushOnce() {
    // A listener may call flush() itself; the nested pass leaves the queues to the one already
    // running.
    if (flushing_) return true;
    flushing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{flushing_};

    for (auto& element : takeAlive(pendingRebuild_)) {
        // A value without listeners stays dirty until it is read.
        if (element->hasListeners()) element->ensureFresh();
    }
    // Comes after the rebuilds, so the changes they made are delivered in this same pass.
    for (auto& element : takeAlive(pendingNotify_)) element->notifyListeners();
    // Disposal travels down the graph in rounds: once B is disposed, the A it watched is queued
    // and checked in the next round.
    for (int round = 0; round < kMaxFlushPasses && !pendingDispose_.empty(); ++round) {
        for (auto& element : takeAlive(pendingDispose_)) {
            if (!element->canDispose()) continue;
            element->dispose();
            notifyDisposed(*element);
            auto it = elements_.find(&element->provider());
            if (it != elements_.end() && it->second == element) elements_.erase(it);
        }
    }
    return !pendingRebuild_.empty() || !pendingNotify_.empty() || !pendingDispose_.empty();
}

void Container::reportListenerError(const char* what) { qWarning().noquote() << "[state] listener failed:" << what; }

void Container::notifyAdded(const ElementBase& element) {
    for (ContainerObserver* observer : observers_) observer->didAddProvider(element.provider(), element.isAsync());
}

void Container::notifyUpdated(const ElementBase& element) {
    for (ContainerObserver* observer : observers_) {
        observer->didUpdateProvider(element.provider(), element.isAsync());
    }
}

void Container::notifyDisposed(const ElementBase& element) {
    for (ContainerObserver* observer : observers_) {
        observer->didDisposeProvider(element.provider(), element.isAsync());
    }
}

}  // namespace tallowen
