/*
 * Checks and converts single JSON values for reading and writing records, matches keys, and wraps
 * nlohmann's parsing and dumping. A value that does not fit is reported through ThrowAt, which
 * turns its path into text and throws JsonMappingError. Errors from the library are translated
 * into the same type with an empty path, since no position in a record is known there.
 */
#include "engine/util/json_record.h"

#include <charconv>
#include <cmath>

#include "engine/util/text_compare.h"
#include "engine/util/utf8.h"

namespace engine::json_detail {
namespace {

std::string_view TypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::object:
            return "object";
        // Binary and discarded values, which parsing JSON text does not produce.
        default:
            return "binary value";
    }
}

[[noreturn]] void OutOfRange(const JsonPath& path, const nlohmann::json& value, std::int64_t min,
                             std::int64_t max) {
    ThrowAt(path, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                      ", got " + value.dump());
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionId(const char* message) {
    std::string_view text(message);
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string_view::npos) {
            text.remove_prefix(end + 2);
        }
    }
    return std::string(text);
}

}  // namespace

void ThrowAt(const JsonPath& path, const std::string& detail) {
    throw JsonMappingError(path.ToString(), detail);
}

void ThrowExpected(const JsonPath& path, std::string_view expected, const nlohmann::json& got) {
    ThrowAt(path, "expected " + std::string(expected) + ", got " + std::string(TypeName(got)));
}

std::int64_t ReadInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                         const JsonPath& path) {
    // This test has to come first, because is_number_integer is also true for unsigned numbers,
    // and reading one above the signed maximum as int64 would turn it negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // A negative max cast to unsigned would become a huge limit and let everything through, so
        // it is tested separately.
        if (max < 0 || number > static_cast<std::uint64_t>(max)) {
            OutOfRange(path, value, min, max);
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < min || number > max) {
            OutOfRange(path, value, min, max);
        }
        return number;
    }
    if (value.is_number_float()) {
        // 3.0 is an integer in JSON terms; 3.5 is not.
        const double number = value.get<double>();
        // NaN differs from itself and is refused here; an infinity equals its truncation and is
        // caught by the range test below.
        if (number != std::trunc(number)) {
            ThrowAt(path, "expected an integer, got " + value.dump());
        }
        // Casting a double outside the int64 range is undefined, so this precedes the cast. The
        // upper test uses >= because 2^63 is exact as a double while 2^63 - 1 is not and would
        // round up to it.
        if (number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
            OutOfRange(path, value, min, max);
        }
        const auto integer = static_cast<std::int64_t>(number);
        if (integer < min || integer > max) {
            OutOfRange(path, value, min, max);
        }
        return integer;
    }
    ThrowExpected(path, "number", value);
}

std::uint64_t ReadUnsigned64(const nlohmann::json& value, const JsonPath& path) {
    // The parser stores non-negative integers as unsigned, so the full 64-bit range passes here.
    // The fallback refuses negatives and accepts whole floats only within the signed range: 3.0
    // gives 3, but 1e19 is refused although 10000000000000000000 is accepted.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    return static_cast<std::uint64_t>(
        ReadInteger(value, 0, std::numeric_limits<std::int64_t>::max(), path));
}

double ReadDouble(const nlohmann::json& value, const JsonPath& path) {
    if (!value.is_number()) {
        ThrowExpected(path, "number", value);
    }
    return value.get<double>();
}

float ReadFloat(const nlohmann::json& value, const JsonPath& path) {
    const double number = ReadDouble(value, path);
    // Compared as doubles before narrowing, since converting a value beyond float's range is
    // undefined. Lost precision is accepted silently.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        ThrowAt(path, "number " + value.dump() + " is too large for single precision");
    }
    return static_cast<float>(number);
}

const std::string& ReadString(const nlohmann::json& value, const JsonPath& path) {
    if (!value.is_string()) {
        ThrowExpected(path, "string", value);
    }
    // Returns a reference into the JSON value, so it is valid only while that value lives
    // unchanged.
    return value.get_ref<const std::string&>();
}

DateTime ReadDateTime(const nlohmann::json& value, const JsonPath& path) {
    Result<DateTime> parsed = DateTime::Parse(ReadString(value, path));
    if (!parsed) {
        ThrowAt(path, parsed.error());
    }
    return *parsed;
}

Version ReadVersion(const nlohmann::json& value, const JsonPath& path) {
    Result<Version> parsed = Version::Parse(ReadString(value, path));
    if (!parsed) {
        ThrowAt(path, parsed.error());
    }
    return *parsed;
}

double FloatForWriting(float value, const JsonPath& path) {
    if (!std::isfinite(value)) {
        ThrowAt(path, "cannot write a non-finite number");
    }
    // The double nearest the float's shortest decimal, so 0.1f is written "0.1" and not
    // "0.10000000149011612"; it reads back to the same float.
    char buffer[32];
    // Without a precision argument, to_chars writes the shortest digits that read back to the same
    // float, and 32 characters are ample for that. It adds no terminator, so from_chars is given
    // the written end.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

double DoubleForWriting(double value, const JsonPath& path) {
    if (!std::isfinite(value)) {
        ThrowAt(path, "cannot write a non-finite number");
    }
    return value;
}

// Reports the path of the bad text, which the similar failure in DumpJson cannot name.
void CheckUtf8(std::string_view text, const JsonPath& path) {
    if (!IsValidUtf8(text)) {
        ThrowAt(path, "text is not valid UTF-8");
    }
}

// Two full passes let an exact match win over an earlier key that differs only in case. With keys
// "id" and "ID", "ID" gives 1, while "Id" matches neither exactly and gives 0. No match gives -1.
int MatchKey(std::span<const std::string_view> keys, std::string_view key) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (EqualsIgnoreCase(keys[i], key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

nlohmann::json ParseText(std::string_view text) {
    try {
        // The whole range must be one JSON value; empty text or anything but whitespace after the
        // value is an error.
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax: a number beyond the range of a double is the library's
        // out_of_range, and must read as bad input like any other.
        throw JsonMappingError("", "not valid JSON: " + WithoutExceptionId(error.what()));
    }
}

}  // namespace engine::json_detail

namespace engine {

std::string DumpJson(const nlohmann::ordered_json& json) {
    try {
        // Without an indent argument the output is compact, and ordered_json keeps keys in
        // insertion order. nlohmann's exception types are shared by its JSON types, so the handler
        // for json::type_error also catches errors from ordered_json.
        return json.dump();
    } catch (const nlohmann::json::type_error& error) {
        // Only text that is not UTF-8 inside a stored JSON value gets this far.
        throw JsonMappingError(
            "", "cannot write JSON: " + json_detail::WithoutExceptionId(error.what()));
    }
}

}  // namespace engine
