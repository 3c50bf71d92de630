#pragma once
// AsyncValue<T>: the state of a loaded value: loading, data or error.
//
// A value that reloads, or whose reload failed, keeps the last data it had: `isLoading()` with
// `hasValue()` is a refresh in progress, `hasError()` with `hasValue()` a failed refresh over
// old data. Screens show the old data in both cases and decide how to show the progress or the error.

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tallowen {

template <class T>
class AsyncValue {
public:
    enum class Kind { Loading, Data, Error };

    using ValueType = T;

    static AsyncValue loading() { return AsyncValue(Kind::Loading, std::nullopt, nullptr); }
    static AsyncValue data(T value) { return AsyncValue(Kind::Data, std::move(value), nullptr); }
    static AsyncValue error(std::exception_ptr error) { return AsyncValue(Kind::Error, std::nullopt, error); }

    // Loading or error states that carry over the data of `previous`, when it has any.
    AsyncValue withPreviousValue(const AsyncValue& previous) const {
        if (kind_ == Kind::Data || !previous.value_) return *this;
        AsyncValue copy = *this;
        copy.value_ = previous.value_;
        return copy;
    }

    Kind kind() const { return kind_; }
    bool isLoading() const { return kind_ == Kind::Loading; }
    bool hasError() const { return kind_ == Kind::Error; }
    bool hasData() const { return kind_ == Kind::Data; }
    // True when a value is present: fresh data, or the data kept over a reload or a failure.
    bool hasValue() const { return value_.has_value(); }
    // Reloading while showing earlier data.
    bool isRefreshing() const { return kind_ == Kind::Loading && value_.has_value(); }

    // The value, fresh or kept; must only be called when hasValue().
    const T& value() const { return *value_; }
    const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
    std::exception_ptr error() const { return error_; }

    // The value when there is one; otherwise rethrows the error, or throws std::logic_error while loading.
    const T& requireValue() const {
        if (value_) return *value_;
        if (error_) std::rethrow_exception(error_);
        throw std::logic_error("AsyncValue: value requested while loading");
    }

    // Calls exactly one of the three functions: data when a value is present and the state is not an
    // error (or skipError), error for an error, loading otherwise.
    template <class OnData, class OnError, class OnLoading>
    auto when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
        if (kind_ == Kind::Error) return onError(error_);
        if (value_) return onData(*value_);
        return onLoading();
    }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b) {
        if (a.kind_ != b.kind_ || a.error_ != b.error_ || a.value_.has_value() != b.value_.has_value()) {
            return false;
        }
        if constexpr (requires(const T& x) { x == x; }) {
            return !a.value_ || *a.value_ == *b.value_;
        } else {
            return !a.value_;  // values that cannot be compared are never equal
        }
    }

private:
    AsyncValue(Kind kind, std::optional<T> value, std::exception_ptr error)
        : kind_(kind), value_(std::move(value)), error_(std::move(error)) {}

    Kind kind_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

template <class>
struct IsAsyncValue : std::false_type {};
template <class T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {};

}  // namespace tallowen
