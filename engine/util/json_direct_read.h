#pragma once

// A direct reader of records from JSON text, for hot paths that read the same small record
// over and over (the save files). It reads straight into the record without building a JSON
// document, but only takes the plain form that the writer (json_record.h) produces: declared
// keys in exact case, each once; integers without fraction or exponent; strings without
// escapes; booleans, null, arrays and nested records.
//
// Anything else (an escape, an undeclared or differently cased key, a float, a value of the
// wrong type, a syntax error) makes it give up, and the caller reads the text with ParseJson,
// which gives the same record or the error with its path. So whenever TryReadJsonDirect
// succeeds, its record equals ParseJson's.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/enum_names.h"
#include "engine/util/json_record.h"
#include "engine/util/version.h"

namespace engine {
namespace json_direct {

// The text being read, with the few token readers the record reader needs. Every reader
// skips the whitespace before its token and returns false, consuming nothing useful, when
// the token is not there in its plain form.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool Consume(char c);
    // A quoted string without escapes or control characters, in valid UTF-8.
    bool String(std::string_view& out);
    // -?(0|[1-9][0-9]*) within 64 bits, not followed by a fraction or exponent.
    bool Integer(std::int64_t& out);
    bool Literal(std::string_view word);
    bool Peek(char c);
    bool AtEnd();

private:
    void SkipSpace();

    std::string_view text_;
    std::size_t at_ = 0;
};

template <class T>
bool Read(Cursor& in, T& out);

template <class N>
bool ReadInteger(Cursor& in, N& out) {
    std::int64_t value = 0;
    if (!in.Integer(value)) {
        return false;
    }
    if constexpr (std::is_same_v<N, std::uint64_t>) {
        if (value < 0) {
            return false;
        }
    } else {
        if (value < static_cast<std::int64_t>(std::numeric_limits<N>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<N>::max())) {
            return false;
        }
    }
    out = static_cast<N>(value);
    return true;
}

template <class T>
bool ReadRecord(Cursor& in, T& out) {
    using Shape = json_detail::RecordShape<T>;
    if constexpr (Shape::extraCount > 0) {
        return false;  // undeclared keys are kept: the document reader does that
    } else {
        if (!in.Consume('{')) {
            return false;
        }
        if (in.Consume('}')) {
            return true;
        }
        std::array<bool, Shape::fieldCount> seen{};
        do {
            std::string_view key;
            if (!in.String(key) || !in.Consume(':')) {
                return false;
            }
            bool read = false;
            bool known = false;
            json_detail::ForEachEntry<T>([&](const auto& entry, auto index) {
                if constexpr (json_detail::IsField<std::remove_cvref_t<decltype(entry)>>::value) {
                    if (!known && entry.key == key) {
                        known = true;
                        if (!seen[index]) {
                            seen[index] = true;
                            read = Read(in, out.*(entry.member));
                        }
                    }
                }
            });
            if (!read) {
                return false;  // undeclared, repeated or unreadable
            }
        } while (in.Consume(','));
        return in.Consume('}');
    }
}

template <class T>
bool Read(Cursor& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (in.Literal("true")) {
            out = true;
            return true;
        }
        if (in.Literal("false")) {
            out = false;
            return true;
        }
        return false;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(in, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> value{};
        if (!ReadInteger(in, value)) {
            return false;
        }
        out = static_cast<T>(value);
        if constexpr (NamedEnum<T>) {
            return IsDeclaredEnumValue(out);
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string_view text;
        if (!in.String(text)) {
            return false;
        }
        out.assign(text);
        return true;
    } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, Version>) {
        std::string_view text;
        if (!in.String(text)) {
            return false;
        }
        auto parsed = T::Parse(text);
        if (!parsed) {
            return false;
        }
        out = *parsed;
        return true;
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (in.Literal("null")) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!Read(in, value)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!in.Consume('[')) {
            return false;
        }
        T values;
        if (!in.Consume(']')) {
            do {
                typename T::value_type value{};
                if (!Read(in, value)) {
                    return false;
                }
                values.push_back(std::move(value));
            } while (in.Consume(','));
            if (!in.Consume(']')) {
                return false;
            }
        }
        out = std::move(values);
        return true;
    } else if constexpr (JsonRecord<T>) {
        return ReadRecord(in, out);
    } else {
        return false;  // floats, JSON values, maps: the document reader's
    }
}

}  // namespace json_direct

// Reads `text` into `out` when it is in the plain form described above; false otherwise,
// with `out` in an unspecified state (read the text with ParseJson then).
template <class T>
bool TryReadJsonDirect(std::string_view text, T& out) {
    json_direct::Cursor in(text);
    return json_direct::Read(in, out) && in.AtEnd();
}

}  // namespace engine
