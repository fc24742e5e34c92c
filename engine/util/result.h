#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// The error side of a Result: a message a person can act on.
struct Failure {
    std::string message;
};

// A value or the reason there is none. Used where bad input is an expected outcome
// (corrupt files, malformed text); programming errors still throw.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Taking the value of a failed result is a caller bug; the message says what failed.
    const T& value() const& { return Checked(); }
    T& value() & { return Checked(); }
    T&& value() && { return std::move(Checked()); }

    const T& operator*() const& { return Checked(); }
    T& operator*() & { return Checked(); }
    const T* operator->() const { return &Checked(); }
    T* operator->() { return &Checked(); }

    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    void Check() const {
        if (!value_) {
            throw std::logic_error("value taken from a failed result: " + error_);
        }
    }
    const T& Checked() const {
        Check();
        return *value_;
    }
    T& Checked() {
        Check();
        return *value_;
    }

    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
