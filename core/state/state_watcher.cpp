/*
 * Rebuilds by mark and sweep: a pass takes a new number, watch() stamps the entries it touches
 * with it, and entries still holding an older number are erased afterwards.
 */
#include "core/state/state_watcher.h"

#include <QMetaObject>

namespace tallowen {

StateWatcher::StateWatcher(Container& container, QObject* owner, std::function<void()> build)
    : QObject(owner), container_(container), build_(std::move(build)) {}

StateWatcher::~StateWatcher() { subscriptions_.clear(); }

void StateWatcher::rebuild() {
    if (building_) return;
    // Cleared before the build runs, so a change during the build can queue another pass.
    pending_ = false;
    building_ = true;
    ++pass_;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{building_};
    build_();
    std::erase_if(subscriptions_, [this](const auto& entry) { return entry.second.pass != pass_; });
}

void StateWatcher::scheduleRebuild() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &StateWatcher::rebuild, Qt::QueuedConnection);
}

}  // namespace tallowen
