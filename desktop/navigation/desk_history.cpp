/*
 * Keeps two lists in step, the shown locations and the state kept with each, and one cursor into
 * both. visit() edits the two lists together, so an index into one holds for the other. back() and
 * forward() just move the cursor; the visit() that follows finds its own location there and
 * returns at once.
 */
#include "desktop/navigation/desk_history.h"

namespace tallowen {

namespace {

QStringView pathPart(const QString& location) {
    const qsizetype query = location.indexOf(QLatin1Char('?'));
    return query < 0 ? QStringView(location) : QStringView(location).left(query);
}

}  // namespace

void DeskHistory::visit(const QString& location) {
    if (cursor_ >= 0 && entries_.at(cursor_) == location) return;
    // Another state of the same page (a tab, an open task) updates its entry: Back leaves the page as it
    // was last seen.
    if (cursor_ >= 0 && pathPart(entries_.at(cursor_)) == pathPart(location)) {
        // The kept state and the forward part stay as they are.
        entries_[cursor_] = location;
        return;
    }
    // With A, B, C and the cursor on A, visiting D leaves A, D. While empty the cursor is -1 and
    // both ranges are empty.
    entries_.erase(entries_.begin() + (cursor_ + 1), entries_.end());
    states_.erase(states_.begin() + (cursor_ + 1), states_.end());
    entries_.push_back(location);
    states_.emplace_back();
    if (entries_.size() > kMaxEntries) {
        entries_.removeFirst();
        states_.erase(states_.begin());
    }
    cursor_ = int(entries_.size()) - 1;
}

void DeskHistory::keep(const QString& path, std::any state) {
    if (cursor_ < 0 || pathPart(entries_.at(cursor_)) != path) return;
    states_[std::size_t(cursor_)] = std::move(state);
}

const std::any* DeskHistory::keptAt(const QString& path) const {
    if (cursor_ < 0 || pathPart(entries_.at(cursor_)) != path) return nullptr;
    const std::any& state = states_[std::size_t(cursor_)];
    return state.has_value() ? &state : nullptr;
}

std::optional<QString> DeskHistory::back() {
    if (cursor_ < 1) return std::nullopt;
    return entries_.at(--cursor_);
}

std::optional<QString> DeskHistory::forward() {
    // While empty, -1 + 1 >= 0 gives none.
    if (cursor_ + 1 >= entries_.size()) return std::nullopt;
    return entries_.at(++cursor_);
}

const Provider<std::shared_ptr<DeskHistory>> deskHistoryProvider([](Ref) { return std::make_shared<DeskHistory>(); },
                                                                  ProviderOptions{false, "deskHistoryProvider"});

}  // namespace tallowen
