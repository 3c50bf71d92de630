#include "core/utils/interned_text.h"

#include <QtGlobal>
#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace tallowen {

namespace interned_text_detail {

namespace {

// Entries come in chunks that are made as the table grows and never move, so a number is read without a
// lock: the chunk's pointer, then the entry. 16 K chunks of 1 K entries: sixteen million texts at once.
constexpr std::uint32_t kChunkBits = 10;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kChunks = 1u << 14;

struct ViewHash {
    std::size_t operator()(QStringView text) const noexcept { return qHash(text); }
};

class Table {
public:
    const Entry& at(std::uint32_t number) const noexcept {
        return chunks_[number >> kChunkBits].load(std::memory_order_acquire)[number & (kChunkSize - 1)];
    }

    // The number of the text (not empty), with a reference taken; `keep` is the text to hold when it is
    // new (the caller's, so that no characters are copied).
    template <class Keep>
    std::uint32_t intern(QStringView text, Keep&& keep) {
        const std::lock_guard lock(mutex_);
        if (const auto found = numbers_.find(text); found != numbers_.end()) {
            mutable_at(found->second).refs.fetch_add(1, std::memory_order_relaxed);
            return found->second;
        }
        const std::uint32_t number = freeEntry();
        Entry& e = mutable_at(number);
        e.text = keep();
        e.refs.store(1, std::memory_order_relaxed);
        // The key views the entry's own characters, which stay put while it is in use.
        e.text.visit([&](QStringView own) { numbers_.emplace(own, number); });
        return number;
    }

    void releaseLast(std::uint32_t number) noexcept {
        const std::lock_guard lock(mutex_);
        Entry& e = mutable_at(number);
        // Entered again (from 0, which only happens under the lock) or let go by another thread meanwhile.
        if (e.refs.load(std::memory_order_acquire) != 0 || e.text.isNull()) return;
        e.text.visit([&](QStringView own) { numbers_.erase(own); });
        e.text = CompactText();
        e.nextFree = firstFree_;
        firstFree_ = number;
        --inUse_;
    }

    std::size_t inUse() {
        const std::lock_guard lock(mutex_);
        return inUse_;
    }

private:
    Entry& mutable_at(std::uint32_t number) noexcept { return const_cast<Entry&>(at(number)); }

    std::uint32_t freeEntry() {
        ++inUse_;
        if (firstFree_) {
            const std::uint32_t number = firstFree_;
            firstFree_ = at(number).nextFree;
            return number;
        }
        const std::uint32_t number = next_++;
        const std::uint32_t chunk = number >> kChunkBits;
        if (chunk >= kChunks) qFatal("The table of repeated texts is full");
        if (!chunks_[chunk].load(std::memory_order_relaxed))
            chunks_[chunk].store(new Entry[kChunkSize], std::memory_order_release);
        return number;
    }

    std::mutex mutex_;
    std::array<std::atomic<Entry*>, kChunks> chunks_{};
    // Texts as views of the entries' own characters: each entry's text is a UTF-16 block of its own (not
    // a share of the block it was read into, which a long-lived entry would keep alive with all its
    // neighbours).
    std::unordered_map<QStringView, std::uint32_t, ViewHash> numbers_;
    std::uint32_t next_ = kFirstEntry;
    std::uint32_t firstFree_ = 0;
    std::size_t inUse_ = 0;
};

// Made on first use and never destroyed: handles in static records may be let go after main returns.
Table& table() {
    static Table* const instance = new Table;
    return *instance;
}

}  // namespace

const Entry& entry(std::uint32_t number) noexcept {
    return table().at(number);
}

std::uint32_t intern(const CompactText& text) {
    return text.visit([&](QStringView view) { return table().intern(view, [&] { return CompactText(view); }); });
}

std::uint32_t intern(QStringView text) {
    return table().intern(text, [&] { return CompactText(text); });
}

void releaseLast(std::uint32_t number) noexcept {
    table().releaseLast(number);
}

std::size_t entriesInUse() {
    return table().inUse();
}

}  // namespace interned_text_detail

const CompactText& OptionalInternedText::bare(std::uint32_t n) noexcept {
    // A null text reads as the null CompactText, as OptionalCompactText's does.
    static const CompactText null;
    static const CompactText empty = CompactText(QStringView(u""));
    return n == kEmptyText ? empty : null;
}

}  // namespace tallowen
