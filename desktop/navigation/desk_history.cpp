#include "desktop/navigation/desk_history.h"

namespace tallowen {

void DeskHistory::visit(const QString& location) {
    if (cursor_ >= 0 && entries_.at(cursor_) == location) return;
    entries_.erase(entries_.begin() + (cursor_ + 1), entries_.end());
    entries_.push_back(location);
    if (entries_.size() > kMaxEntries) entries_.removeFirst();
    cursor_ = int(entries_.size()) - 1;
}

std::optional<QString> DeskHistory::back() {
    if (cursor_ < 1) return std::nullopt;
    return entries_.at(--cursor_);
}

std::optional<QString> DeskHistory::forward() {
    if (cursor_ + 1 >= entries_.size()) return std::nullopt;
    return entries_.at(++cursor_);
}

const Provider<std::shared_ptr<DeskHistory>> deskHistoryProvider([](Ref) { return std::make_shared<DeskHistory>(); },
                                                                  ProviderOptions{false, "deskHistoryProvider"});

}  // namespace tallowen
