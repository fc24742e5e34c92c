#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One value of a trace line: a boolean, a whole number, a number, a text or a list of
/// numbers (a position). Built where the event happens without the JSON library; the trace
/// writes it as JSON.
class TraceValue {
public:
    using Numbers = std::vector<double>;
    using Value = std::variant<bool, std::int64_t, std::uint64_t, double, std::string, Numbers>;

    // Templates, so that a text or a pointer never turns into a boolean on the way.
    template <class T>
    requires std::same_as<T, bool> TraceValue(T value) : value_(value) {}
    template <std::signed_integral T>
    TraceValue(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) TraceValue(T value)
        : value_(static_cast<std::uint64_t>(value)) {}
    template <std::floating_point T>
    TraceValue(T value) : value_(static_cast<double>(value)) {}
    TraceValue(const char* text) : value_(std::string(text)) {}
    TraceValue(std::string text) : value_(std::move(text)) {}
    TraceValue(std::string_view text) : value_(std::string(text)) {}
    TraceValue(std::initializer_list<double> numbers) : value_(Numbers(numbers)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

struct TraceField {
    std::string key;
    TraceValue value;
};

/// The fields of one trace line, written as `{{"stage", id}, {"stars", stars}}`. A key given
/// twice keeps its last value.
class TraceFields {
public:
    TraceFields() = default;
    TraceFields(std::initializer_list<TraceField> fields) : fields_(fields) {}

    const std::vector<TraceField>& fields() const { return fields_; }

private:
    std::vector<TraceField> fields_;
};

}  // namespace engine
