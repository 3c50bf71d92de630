#pragma once
// StateWatcher: how a screen (or any QObject) depends on observable values.
//
// The owner gives a rebuild function; inside it, `watch(p)` returns a value and subscribes to it. When a
// watched value changes, the rebuild runs again on the next turn of the event loop (once, however many
// values changed), and values that the new pass no longer watches are let go. Destroying the watcher
// drops every subscription first, so the rebuild never runs for a dead owner.
//
//   watcher_ = new StateWatcher(container, this, [this] {
//       const auto tasks = watcher_->watch(taskListProvider(query_));
//       list_->show(tasks);
//   });
//   watcher_->rebuild();

#include <QObject>
#include <functional>
#include <unordered_map>

#include "core/state/providers.h"

namespace tallowen {

class StateWatcher : public QObject {
    Q_OBJECT
public:
    StateWatcher(Container& container, QObject* owner, std::function<void()> build);
    ~StateWatcher() override;

    // Runs the rebuild function now and forgets the values this pass did not watch.
    void rebuild();
    bool rebuildPending() const { return pending_; }
    Container& container() const { return container_; }

    template <class P>
    auto watch(const P& provider) {
        auto& element = detail::elementOf(container_, provider);
        const ProviderBase* key = &element.provider();
        auto it = subscriptions_.find(key);
        if (it == subscriptions_.end()) {
            using State = typename detail::ProviderOf<P>::State;
            auto subscription = element.addListener([this](const State*, const State&) { scheduleRebuild(); }, false);
            it = subscriptions_.emplace(key, Entry{std::move(subscription), pass_}).first;
        }
        it->second.pass = pass_;
        return typename detail::ProviderOf<P>::State(element.state());
    }

private:
    struct Entry {
        Subscription subscription;
        std::uint64_t pass = 0;
    };
    void scheduleRebuild();

    Container& container_;
    std::function<void()> build_;
    std::unordered_map<const ProviderBase*, Entry> subscriptions_;
    std::uint64_t pass_ = 0;
    bool pending_ = false;
    bool building_ = false;
};

}  // namespace tallowen
