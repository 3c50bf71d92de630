#pragma once
// A number that may be absent, read and set as std::optional<double> is, in the room of one double (8 bytes
// instead of 16: the fields of long lists' rows hold it). A value that is not a number (NaN) stands for
// "none": setting one clears the field, as the readers already gave none for a value they could not read.
#include <QHashFunctions>
#include <cmath>
#include <limits>
#include <optional>

namespace tallowen {

class OptionalDouble {
public:
    OptionalDouble() noexcept = default;
    OptionalDouble(std::nullopt_t) noexcept {}
    OptionalDouble(double value) noexcept : value_(value) {}
    OptionalDouble(const std::optional<double>& value) noexcept : value_(value ? *value : kNone) {}

    OptionalDouble& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }

    bool has_value() const noexcept { return !std::isnan(value_); }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept { value_ = kNone; }

    double operator*() const noexcept { return value_; }
    double value() const noexcept { return value_; }
    double value_or(double fallback) const noexcept { return has_value() ? value_ : fallback; }

    operator std::optional<double>() const noexcept {
        return has_value() ? std::optional(value_) : std::nullopt;
    }

    friend bool operator==(const OptionalDouble& a, const OptionalDouble& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.value_ == b.value_);
    }
    friend bool operator==(const OptionalDouble& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalDouble& a, const std::optional<double>& b) noexcept {
        return a == OptionalDouble(b);
    }
    friend bool operator==(const OptionalDouble& a, double b) noexcept { return a.has_value() && a.value_ == b; }
    // As the record's hash of std::optional<double>: none, and 0.0 and -0.0 alike.
    friend std::size_t qHash(const OptionalDouble& v, std::size_t seed = 0) noexcept {
        return v.has_value() ? qHash(v.value_ == 0 ? 0.0 : v.value_, seed) ^ 1u : seed;
    }

private:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double value_ = kNone;
};

}  // namespace tallowen
