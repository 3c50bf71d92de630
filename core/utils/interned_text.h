#pragma once
// Texts that repeat across the rows of long lists (status and priority ids, colours, phases, people),
// four bytes wide. A task list holds tens of thousands of rows with some ten such texts each, and a
// handful of distinct values among them; as pointers the fields alone outweigh everything the rows share.
//
// An OptionalInternedText is the number of an entry in the process's table of texts: each distinct text
// has one entry, made when the first handle to it is and let go with the last. So two handles hold equal
// texts exactly when they hold the same number, and copying one is one reference count. Read and set as
// std::optional<QString> is, like OptionalCompactText:
//
//   OptionalInternedText status = QStringLiteral("todo");   // found in the table, or entered
//   if (status) use(*status);                               // the text as a QString, without a copy
//   status = std::nullopt;
//
// The table is shared by every thread: entering a text takes a lock, reading one takes none.
#include <QHashFunctions>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <atomic>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/utils/compact_text.h"

namespace tallowen {

namespace interned_text_detail {

// Numbers below kFirstEntry have no entry: none, a null text, the empty text.
enum : std::uint32_t { kNone = 0, kNullText = 1, kEmptyText = 2, kFirstEntry = 3 };

struct Entry {
    mutable std::atomic<std::uint32_t> refs{0};
    std::uint32_t nextFree = 0;  // while free: the next free entry's number, or 0
    CompactText text;            // UTF-16, never empty while in use
};

// The entry of a number in use (at least kFirstEntry). Entries never move.
const Entry& entry(std::uint32_t number) noexcept;

// The number of this text, with one reference taken.
std::uint32_t intern(const CompactText& text);
std::uint32_t intern(QStringView text);

inline void retain(std::uint32_t number) noexcept {
    if (number >= kFirstEntry) entry(number).refs.fetch_add(1, std::memory_order_relaxed);
}
void releaseLast(std::uint32_t number) noexcept;
inline void release(std::uint32_t number) noexcept {
    if (number >= kFirstEntry && entry(number).refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        releaseLast(number);
}

// The texts in the table now (for tests).
std::size_t entriesInUse();

}  // namespace interned_text_detail

class OptionalInternedText {
public:
    OptionalInternedText() noexcept = default;
    OptionalInternedText(std::nullopt_t) noexcept {}
    OptionalInternedText(const QString& text) : n_(text.isNull() ? kNullText : internOf(QStringView(text))) {}
    OptionalInternedText(QStringView text) : n_(text.isNull() ? kNullText : internOf(text)) {}
    OptionalInternedText(const CompactText& text)
        : n_(text.isNull() ? kNullText : text.isEmpty() ? kEmptyText : interned_text_detail::intern(text)) {}
    OptionalInternedText(const OptionalCompactText& text)
        : OptionalInternedText(text ? OptionalInternedText(text.compact()) : OptionalInternedText()) {}
    OptionalInternedText(QLatin1StringView text) : OptionalInternedText(QString(text)) {}
    OptionalInternedText(const char* utf8) : OptionalInternedText(QString::fromUtf8(utf8)) {}
    OptionalInternedText(const char16_t* text) : OptionalInternedText(QString::fromUtf16(text)) {}
    OptionalInternedText(const std::optional<QString>& text)
        : OptionalInternedText(text ? OptionalInternedText(*text) : OptionalInternedText()) {}

    OptionalInternedText(const OptionalInternedText& other) noexcept : n_(other.n_) {
        interned_text_detail::retain(n_);
    }
    OptionalInternedText(OptionalInternedText&& other) noexcept : n_(std::exchange(other.n_, kNone)) {}
    OptionalInternedText& operator=(const OptionalInternedText& other) noexcept {
        OptionalInternedText(other).swap(*this);
        return *this;
    }
    OptionalInternedText& operator=(OptionalInternedText&& other) noexcept {
        OptionalInternedText(std::move(other)).swap(*this);
        return *this;
    }
    OptionalInternedText& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    ~OptionalInternedText() { interned_text_detail::release(n_); }
    void swap(OptionalInternedText& other) noexcept { std::swap(n_, other.n_); }

    bool has_value() const noexcept { return n_ != kNone; }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept { OptionalInternedText().swap(*this); }

    QString operator*() const { return compact().toString(); }
    QString value() const { return compact().toString(); }
    QString value_or(const QString& fallback) const { return has_value() ? compact().toString() : fallback; }
    // The text itself, for reading it without a copy (empty when absent, null for a null text).
    const CompactText& compact() const noexcept {
        return n_ >= interned_text_detail::kFirstEntry ? interned_text_detail::entry(n_).text : bare(n_);
    }

    struct Arrow {
        QString text;
        const QString* operator->() const noexcept { return &text; }
    };
    Arrow operator->() const { return Arrow{compact().toString()}; }

    operator std::optional<QString>() const {
        return has_value() ? std::optional(compact().toString()) : std::nullopt;
    }
    operator OptionalCompactText() const {
        return has_value() ? OptionalCompactText(compact()) : OptionalCompactText();
    }

    // One entry per text: equal texts have equal numbers (a null and an empty text are both empty).
    friend bool operator==(const OptionalInternedText& a, const OptionalInternedText& b) noexcept {
        return a.n_ == b.n_ || (isEmptyNumber(a.n_) && isEmptyNumber(b.n_));
    }
    friend bool operator==(const OptionalInternedText& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalInternedText& a, const std::optional<QString>& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.compact() == *b);
    }
    friend bool operator==(const OptionalInternedText& a, const QString& b) noexcept {
        return a.has_value() && a.compact() == b;
    }
    friend bool operator==(const OptionalInternedText& a, QStringView b) noexcept {
        return a.has_value() && a.compact() == b;
    }
    friend bool operator==(const OptionalInternedText& a, const char* utf8) {
        return a.has_value() && a.compact() == utf8;
    }
    friend bool operator==(const OptionalInternedText& a, QLatin1StringView b) noexcept {
        return a.has_value() && a.compact() == b;
    }
    friend bool operator==(const OptionalInternedText& a, const CompactText& b) noexcept {
        return a.has_value() && a.compact() == b;
    }
    friend bool operator==(const OptionalInternedText& a, const OptionalCompactText& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.compact() == b.compact());
    }
    // As std::optional<QString> orders: none first, then the texts as QString orders them.
    friend std::strong_ordering operator<=>(const OptionalInternedText& a, const OptionalInternedText& b) noexcept {
        if (a.has_value() != b.has_value()) return a.has_value() <=> b.has_value();
        if (a == b) return std::strong_ordering::equal;
        return a.compact() <=> b.compact();
    }
    // As OptionalCompactText's hash.
    friend std::size_t qHash(const OptionalInternedText& text, std::size_t seed = 0) noexcept {
        return text.has_value() ? qHash(text.compact(), seed) ^ 1u : seed;
    }

private:
    static constexpr std::uint32_t kNone = interned_text_detail::kNone;
    static constexpr std::uint32_t kNullText = interned_text_detail::kNullText;
    static constexpr std::uint32_t kEmptyText = interned_text_detail::kEmptyText;

    static std::uint32_t internOf(QStringView text) {
        return text.isEmpty() ? kEmptyText : interned_text_detail::intern(text);
    }
    static bool isEmptyNumber(std::uint32_t n) noexcept { return n == kNullText || n == kEmptyText; }
    static const CompactText& bare(std::uint32_t n) noexcept;

    std::uint32_t n_ = kNone;
};

}  // namespace tallowen
