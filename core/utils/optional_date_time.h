#pragma once
// A moment that may be absent, read and set as std::optional<QDateTime> is, in the room of one QDateTime
// (8 bytes instead of 16: the fields of long lists' rows hold several). An invalid QDateTime is no moment,
// so it stands for "none": setting one clears the field.
#include <QDateTime>
#include <QHashFunctions>
#include <optional>
#include <utility>

namespace tallowen {

class OptionalDateTime {
public:
    OptionalDateTime() noexcept = default;
    OptionalDateTime(std::nullopt_t) noexcept {}
    OptionalDateTime(QDateTime value) noexcept : value_(std::move(value)) {}
    OptionalDateTime(const std::optional<QDateTime>& value) : value_(value ? *value : QDateTime()) {}

    OptionalDateTime& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }

    bool has_value() const noexcept { return value_.isValid(); }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept { value_ = QDateTime(); }

    const QDateTime& operator*() const noexcept { return value_; }
    const QDateTime* operator->() const noexcept { return &value_; }
    const QDateTime& value() const noexcept { return value_; }
    QDateTime value_or(const QDateTime& fallback) const { return has_value() ? value_ : fallback; }

    operator std::optional<QDateTime>() const { return has_value() ? std::optional(value_) : std::nullopt; }

    friend bool operator==(const OptionalDateTime& a, const OptionalDateTime& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.value_ == b.value_);
    }
    friend bool operator==(const OptionalDateTime& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalDateTime& a, const std::optional<QDateTime>& b) noexcept {
        return a == OptionalDateTime(b);
    }
    friend bool operator==(const OptionalDateTime& a, const QDateTime& b) noexcept {
        return a.has_value() && a.value_ == b;
    }
    // As std::optional orders: none before any moment.
    friend bool operator<(const OptionalDateTime& a, const OptionalDateTime& b) noexcept {
        if (!b.has_value()) return false;
        return !a.has_value() || a.value_ < b.value_;
    }
    friend std::size_t qHash(const OptionalDateTime& v, std::size_t seed = 0) noexcept {
        return v.has_value() ? qHash(v.value_, seed) ^ 1u : seed;
    }

private:
    QDateTime value_;
};

}  // namespace tallowen
