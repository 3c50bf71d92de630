#include "core/json/shared_texts.h"

#include <cstring>
#include <utility>

namespace tallowen {

namespace {
thread_local SharedTexts* tCurrent = nullptr;
}  // namespace

SharedTexts* SharedTexts::current() {
    return tCurrent;
}

namespace {

std::uint64_t word(const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A hash of the length and at most three words of the bytes (the first, a middle and the last eight).
std::uint32_t quickHash(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::uint64_t a = n, b = 0x9e3779b97f4a7c15ULL;
    if (n >= 8) {
        a ^= word(bytes.data());
        b ^= word(bytes.data() + n - 8);
        if (n > 16) a += word(bytes.data() + n / 2 - 4) * 0xff51afd7ed558ccdULL;
    } else {
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes.data(), n);
        a ^= tail;
    }
    std::uint64_t h = (a * 0xbf58476d1ce4e5b9ULL) ^ (b * 0x94d049bb133111ebULL);
    h ^= h >> 31;
    return std::uint32_t(h ^ (h >> 32));
}

}  // namespace

QString SharedTexts::text(std::string_view utf8) {
    return compactText(utf8).toString();
}

template <class Take>
auto SharedTexts::withSlot(std::string_view utf8, Take&& take) {
    const std::uint32_t hash = quickHash(utf8);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.data) {
            slot.data = utf8.data();
            slot.size = std::uint32_t(utf8.size());
            slot.hash = hash;
            slot.text = writer_.text(utf8, false);
            auto made = take(slot);
            if (++used_ * 2 > slots_.size()) grow();
            return made;
        }
        if (slot.hash == hash && slot.size == utf8.size() && std::memcmp(slot.data, utf8.data(), utf8.size()) == 0) {
            return take(slot);
        }
    }
}

CompactText SharedTexts::compactText(std::string_view utf8) {
    return withSlot(utf8, [](const Slot& slot) { return slot.text; });
}

OptionalInternedText SharedTexts::internedText(std::string_view utf8) {
    return withSlot(utf8, [](Slot& slot) {
        if (!slot.interned) slot.interned = OptionalInternedText(slot.text);
        return slot.interned;
    });
}

CompactText SharedTexts::packed(std::string_view utf8) {
    return writer_.text(utf8, true);
}

void SharedTexts::grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (!slot.data) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].data) i = (i + 1) & mask;
        slots_[i] = std::move(slot);
    }
}

std::size_t SharedTexts::KeyHash::operator()(const Key& key) const noexcept {
    std::uint64_t h = (reinterpret_cast<std::uintptr_t>(key.type) ^ reinterpret_cast<std::uintptr_t>(key.kind)) *
                      0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < key.count; ++i) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(key.parts[i])) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 29;
    }
    return std::size_t(h);
}

SharedTextScope::SharedTextScope() {
    if (tCurrent) return;
    owned_ = std::make_unique<SharedTexts>();
    tCurrent = owned_.get();
}

SharedTextScope::~SharedTextScope() {
    if (owned_ && tCurrent == owned_.get()) tCurrent = nullptr;
}

}  // namespace tallowen
