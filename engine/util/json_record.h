/*
 * Maps C++ values to nlohmann::json and back, choosing the conversion at compile time from the
 * static type. FromJson and ParseJson start from a fresh T and go through ReadJsonInto to
 * ReadValue, which recurses into optionals and containers and hands records to ReadRecord. ToJson
 * and ToJsonValue go the other way through WriteValue and WriteRecord and differ only in the JSON
 * type they build. Both directions use the key table that RecordShape derives from T::Fields(). A
 * JsonPath grows by one step for each field, element or map key, so an error deep inside can name
 * its place.
 */
#pragma once

// Reading and writing typed records as JSON, on nlohmann::json. Records declare their keys
// with Fields() (json_fields.h), which is all a header declaring a record needs: this one is
// for the files that parse or write. Supported member types: bool, integers up to 64 bits,
// float, double, std::string, nlohmann::json, enumerations (named ones read by number or
// name), DateTime, Version, nested records, std::optional<T> (null = absent), std::vector<T>
// and std::map<std::string, T>.
//
// Reading is strict about types: a value of the wrong JSON type, an integer out of range, a
// bad date-time or version text, or an unknown enumeration name throws JsonMappingError with
// the path of the value. JSON null is accepted only where the member is optional.
// Writing is compact (no whitespace) and deterministic: declared keys in declaration order,
// extra keys after them in key order.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/enum_names.h"
#include "engine/util/json_error.h"
#include "engine/util/json_fields.h"
#include "engine/util/json_values.h"
#include "engine/util/version.h"

namespace engine {

// Passed down unchanged through the whole recursion, so a setting holds for nested records and
// container elements too.
struct JsonWriteOptions {
    // Enumerations with declared names are written as their names instead of numbers.
    bool enumNames = false;
};

namespace json_detail {

// Callers put no return after this or ThrowExpected and go on as if the check had passed, so
// neither may return.
[[noreturn]] void ThrowAt(const JsonPath& path, const std::string& detail);
[[noreturn]] void ThrowExpected(const JsonPath& path, std::string_view expected,
                                const nlohmann::json& got);
// ReadValue passes the limits of the member's type as min and max, which is what makes its
// narrowing cast of the result lossless.
std::int64_t ReadInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                         const JsonPath& path);
// Separate from ReadInteger because the upper half of the std::uint64_t range does not fit in
// std::int64_t bounds.
std::uint64_t ReadUnsigned64(const nlohmann::json& value, const JsonPath& path);
double ReadDouble(const nlohmann::json& value, const JsonPath& path);
float ReadFloat(const nlohmann::json& value, const JsonPath& path);
const std::string& ReadString(const nlohmann::json& value, const JsonPath& path);
DateTime ReadDateTime(const nlohmann::json& value, const JsonPath& path);
Version ReadVersion(const nlohmann::json& value, const JsonPath& path);
// The result is double because nlohmann::json stores its floating-point numbers as double.
double FloatForWriting(float value, const JsonPath& path);
double DoubleForWriting(double value, const JsonPath& path);
// Called before a string or key goes into the output, while its path is still at hand for the
// message.
void CheckUtf8(std::string_view text, const JsonPath& path);
// The declared key that `key` selects: an exact match first, then one differing only in
// ASCII case, the first declared winning; -1 for none.
int MatchKey(std::span<const std::string_view> keys, std::string_view key);
nlohmann::json ParseText(std::string_view text);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Only std::string keys match, with whatever comparator and allocator. A map with another key type
// ends at the static_assert in ReadValue or WriteValue.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

// Matches the plain type only. Tuple entries are seen as const references or const objects, so
// users strip those with std::remove_cvref_t first.
template <class T>
struct IsField : std::false_type {};
template <class R, class M>
struct IsField<Field<R, M>> : std::true_type {};

template <class T>
struct IsExtraKeys : std::false_type {};
template <class R, class M>
struct IsExtraKeys<ExtraKeys<R, M>> : std::true_type {};

template <class T>
inline constexpr bool kIsJson = nlohmann::detail::is_basic_json<T>::value;

// Number of declared fields among the first `End` entries of a Fields() tuple.
template <class Entries, std::size_t End>
constexpr std::size_t CountFields() {
    // Works on the tuple's types alone, so no entry object is needed. The leading zero gives the
    // fold a result when End is 0. For the entries Field, ExtraKeys, Field, End = 2 gives 1, which
    // is the field index of the third entry.
    return []<std::size_t... J>(std::index_sequence<J...>) {
        return (std::size_t{0} + ... +
                (IsField<std::remove_cvref_t<std::tuple_element_t<J, Entries>>>::value ? 1 : 0));
    }
    (std::make_index_sequence<End>{});
}

template <class Entries>
constexpr std::size_t CountExtraKeys() {
    return []<std::size_t... J>(std::index_sequence<J...>) {
        return (
            std::size_t{0} + ... +
            (IsExtraKeys<std::remove_cvref_t<std::tuple_element_t<J, Entries>>>::value ? 1 : 0));
    }
    (std::make_index_sequence<std::tuple_size_v<Entries>>{});
}

// Count must equal the number of Field entries, since it sizes the array that each of them writes
// one slot of.
template <std::size_t Count, class Entries>
constexpr std::array<std::string_view, Count> DeclaredKeys(const Entries& entries) {
    std::array<std::string_view, Count> out{};
    std::size_t i = 0;
    // The comma fold runs left to right, so slot i holds the i-th declared field. ForEachEntry
    // hands out the same numbers, and ReadRecord relies on the two agreeing.
    std::apply(
        [&](const auto&... entry) {
            (
                [&] {
                    if constexpr (IsField<std::remove_cvref_t<decltype(entry)>>::value) {
                        out[i++] = entry.key;
                    }
                }(),
                ...);
        },
        entries);
    return out;
}

// Everything about a record type that is known at compile time. T must be complete and its
// Fields() usable in a constant expression.
template <class T>
struct RecordShape {
    static constexpr auto entries = T::Fields();
    using Entries = std::remove_cvref_t<decltype(entries)>;
    static constexpr std::size_t entryCount = std::tuple_size_v<Entries>;
    static constexpr std::size_t fieldCount = CountFields<Entries, entryCount>();
    static constexpr std::size_t extraCount = CountExtraKeys<Entries>();
    // ReadRecord skips entries of other kinds and WriteRecord takes whatever is not a Field for
    // extra keys, so a foreign entry has to be stopped here.
    static_assert(fieldCount + extraCount == entryCount,
                  "Fields() may list only engine::Field and engine::ExtraKeys entries");
    // ReadRecord keeps a single pointer to the extra keys; with two such members only the last
    // would be filled.
    static_assert(extraCount <= 1, "a record keeps its extra keys in one member");
    static constexpr std::array<std::string_view, fieldCount> keys =
        DeclaredKeys<fieldCount>(entries);
};

// Calls visit(entry, fieldIndex) for every entry; fieldIndex counts declared fields only.
template <class T, class Visit>
void ForEachEntry(Visit&& visit) {
    using Shape = RecordShape<T>;
    // The index travels as a std::integral_constant and each entry keeps its own type, so a
    // generic visitor is instantiated per entry and can branch with if constexpr. Visits run in
    // declaration order, which gives ordered output its key order.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::get<I>(Shape::entries),
               std::integral_constant<std::size_t, CountFields<typename Shape::Entries, I>()>{}),
         ...);
    }
    (std::make_index_sequence<Shape::entryCount>{});
}

// Declared ahead because ReadRecord and ReadValue call each other.
template <class T>
void ReadValue(const nlohmann::json& json, T& out, const JsonPath& path);

// Numbers work for enumerations of both kinds, names only for those that satisfy NamedEnum. out is
// assigned only after the value has been accepted.
template <class E>
void ReadEnum(const nlohmann::json& json, E& out, const JsonPath& path) {
    using U = std::underlying_type_t<E>;
    if (json.is_number()) {
        const auto value = static_cast<E>(
            ReadInteger(json, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                        static_cast<std::int64_t>(std::numeric_limits<U>::max()), path));
        // A number may fit the underlying type and still not be a declared value. Enumerations
        // without names have no list to check against, so they skip this test.
        if constexpr (NamedEnum<E>) {
            if (!IsDeclaredEnumValue(value)) {
                std::string choices;
                for (const auto& entry : EnumNames(E{})) {
                    // The separator goes in front of each choice but the first: the values 0, 1
                    // and 4 give "0, 1, 4".
                    choices += choices.empty() ? "" : ", ";
                    choices += std::to_string(static_cast<std::int64_t>(entry.value));
                }
                ThrowAt(path, "no value " + json.dump() + " (expected one of " + choices + ")");
            }
        }
        out = value;
        return;
    }
    if constexpr (NamedEnum<E>) {
        if (json.is_string()) {
            const std::string& name = json.get_ref<const std::string&>();
            if (const std::optional<E> value = EnumFromName<E>(name)) {
                out = *value;
                return;
            }
            std::string choices;
            for (const auto& entry : EnumNames(E{})) {
                choices += choices.empty() ? "" : ", ";
                choices += entry.name;
            }
            ThrowAt(path, "unknown name \"" + name + "\" (expected one of " + choices + ")");
        }
        // Reached only when the value is neither a number nor a string, because an unknown name
        // has already thrown.
        ThrowExpected(path, "number or name", json);
    } else {
        ThrowExpected(path, "number", json);
    }
}

// Works in two passes: the first pairs the JSON keys with declared fields, the second reads the
// values in declaration order. With several bad values, the error therefore names the first one
// declared, not the first in the text. Fields read before a throw keep their new values, so out
// may be left partly updated.
template <class T>
void ReadRecord(const nlohmann::json& json, T& out, const JsonPath& path) {
    if (!json.is_object()) {
        ThrowExpected(path, "object", json);
    }
    using Shape = RecordShape<T>;
    // Pointers into json, which stays unchanged during the call. A null entry means that the
    // field's key was absent. foundKeys keeps the spelling used in the JSON so that error paths
    // show what the text says.
    std::array<const nlohmann::json*, Shape::fieldCount> found{};
    std::array<const std::string*, Shape::fieldCount> foundKeys{};
    std::array<bool, Shape::fieldCount> foundExact{};
    JsonValues* extra = nullptr;
    ForEachEntry<T>([&](const auto& entry, auto) {
        if constexpr (IsExtraKeys<std::remove_cvref_t<decltype(entry)>>::value) {
            static_assert(
                std::is_same_v<std::remove_cvref_t<decltype(out.*(entry.member))>, JsonValues>,
                "ExtraKeys must name a member of type engine::JsonValues");
            extra = &(out.*(entry.member));
            // Done even when the JSON has no undeclared keys, so entries from an earlier read do
            // not survive. Declared members, by contrast, stay as they are when their key is
            // missing.
            extra->clear();
        }
    });
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const int match = MatchKey(Shape::keys, key);
        if (match < 0) {
            // Records without an ExtraKeys member silently ignore unknown keys.
            if (extra != nullptr) {
                extra->map().emplace(key, it.value());
            }
            continue;
        }
        const auto index = static_cast<std::size_t>(match);
        // For the field "Position" and the keys "POSITION", "Position" and "position", in that key
        // order, the first is taken because the slot is free, the second replaces it as exact, and
        // the third is dropped. A losing key does not go to the extra keys either.
        const bool exact = Shape::keys[index] == key;
        // Two keys for one field ("Position" and "position"): the exact one wins, else the
        // first in key order.
        if (found[index] == nullptr || (exact && !foundExact[index])) {
            found[index] = &it.value();
            foundKeys[index] = &key;
            foundExact[index] = exact;
        }
    }
    ForEachEntry<T>([&](const auto& entry, auto fieldIndex) {
        if constexpr (IsField<std::remove_cvref_t<decltype(entry)>>::value) {
            if (const nlohmann::json* value = found[fieldIndex]) {
                ReadValue(*value, out.*(entry.member), JsonPath(path, *foundKeys[fieldIndex]));
            }
        }
    });
}

// The order of the branches matters: bool and std::uint64_t are integral types too, so they must
// be tested before the general integer branch.
template <class T>
void ReadValue(const nlohmann::json& json, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            ThrowExpected(path, "boolean", json);
        }
        out = json.get<bool>();
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        out = ReadUnsigned64(json, path);
    } else if constexpr (std::is_integral_v<T>) {
        // For std::uint8_t the bounds are 0 and 255, so 300 is refused instead of being cut to 44
        // by the cast.
        out = static_cast<T>(
            ReadInteger(json, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                        static_cast<std::int64_t>(std::numeric_limits<T>::max()), path));
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(json, path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ReadString(json, path);
    } else if constexpr (kIsJson<T>) {
        // Takes the value as it is, null included. The parentheses matter: with braces,
        // nlohmann::json may build a one-element array around the value.
        out = T(json);
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(json, out, path);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = ReadDateTime(json, path);
    } else if constexpr (std::is_same_v<T, Version>) {
        out = ReadVersion(json, path);
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
        } else {
            // Reads into a fresh value, so a record inside the optional starts from its defaults
            // and keeps nothing from what out held before. If reading throws, out is unchanged.
            typename T::value_type value{};
            ReadValue(json, value, path);
            out = std::move(value);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            ThrowExpected(path, "array", json);
        }
        // Filled aside and moved in at the end: the new elements replace the old ones instead of
        // being appended, and a bad element leaves out untouched.
        T values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            // A local of the element type also works for std::vector<bool>, whose elements cannot
            // be bound to a bool reference.
            typename T::value_type value{};
            ReadValue(json[i], value, JsonPath(path, i));
            values.push_back(std::move(value));
        }
        out = std::move(values);
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) {
            ThrowExpected(path, "object", json);
        }
        T values;
        // Map keys are data, so they are taken exactly as written, without the case-insensitive
        // matching that record keys get.
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename T::mapped_type value{};
            ReadValue(it.value(), value, JsonPath(path, it.key()));
            values.emplace(it.key(), std::move(value));
        }
        out = std::move(values);
    } else if constexpr (JsonRecord<T>) {
        ReadRecord(json, out, path);
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated and not
        // when the template is merely parsed.
        static_assert(sizeof(T) == 0, "type not supported by the JSON mapping");
    }
}

// Json comes first so that callers can name it and leave T to be deduced. It must be passed on in
// each recursive call.
template <class Json, class T>
Json WriteValue(const T& value, const JsonWriteOptions& options, const JsonPath& path);

// Every declared field is written, an empty optional as null, so the set of declared keys in the
// output does not depend on the values.
template <class Json, class T>
Json WriteRecord(const T& record, const JsonWriteOptions& options, const JsonPath& path) {
    using Shape = RecordShape<T>;
    Json object = Json::object();
    ForEachEntry<T>([&](const auto& entry, auto) {
        if constexpr (IsField<std::remove_cvref_t<decltype(entry)>>::value) {
            // An ordered_json appends a new key at its end, which keeps declaration order; a plain
            // json sorts it in.
            object[std::string(entry.key)] =
                WriteValue<Json>(record.*(entry.member), options, JsonPath(path, entry.key));
        } else {
            // Extra keys are written where the ExtraKeys entry stands in Fields(), so it has to be
            // listed last for them to follow all the fields.
            for (const auto& [key, extra] : (record.*(entry.member)).map()) {
                // Uses the same matching as ReadRecord. With a declared "Position", an extra key
                // "position" throws here; otherwise reading the output back would drop it or take
                // it for the field.
                const int match = MatchKey(Shape::keys, key);
                if (match >= 0) {
                    ThrowAt(JsonPath(path, key),
                            "extra key would read back as the declared key \"" +
                                std::string(Shape::keys[static_cast<std::size_t>(match)]) + "\"");
                }
                CheckUtf8(key, path);
                // The stored value is a plain json, so when Json is ordered_json this converts it,
                // and objects nested inside keep their sorted key order.
                object[key] = Json(extra);
            }
        }
    });
    return object;
}

template <class Json, class T>
Json WriteValue(const T& value, const JsonWriteOptions& options, const JsonPath& path) {
    if constexpr (std::is_same_v<T, bool>) {
        // Tested before the integers so that the output is true or false and not 1 or 0.
        return Json(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        // Kept apart from the signed branch so that values above the std::int64_t maximum stay
        // positive.
        return Json(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatForWriting(value, path));
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(DoubleForWriting(value, path));
    } else if constexpr (std::is_same_v<T, std::string>) {
        CheckUtf8(value, path);
        return Json(value);
    } else if constexpr (kIsJson<T>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            if (options.enumNames) {
                const std::string_view name = EnumToName(value);
                // A value without a name falls through to the number below, so writing does not
                // fail on it.
                if (!name.empty()) {
                    return Json(std::string(name));
                }
            }
        }
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, Version>) {
        return Json(value.ToString());
    } else if constexpr (IsOptional<T>::value) {
        return value ? WriteValue<Json>(*value, options, path) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The const reference also suits std::vector<bool>: it binds to a temporary bool,
            // whose life it extends to the end of the loop body.
            const typename T::value_type& element = value[i];
            array.push_back(WriteValue<Json>(element, options, JsonPath(path, i)));
        }
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        // Entries come in the map's own order, which is what an ordered_json keeps.
        for (const auto& [key, element] : value) {
            CheckUtf8(key, path);
            object[key] = WriteValue<Json>(element, options, JsonPath(path, key));
        }
        return object;
    } else if constexpr (JsonRecord<T>) {
        return WriteRecord<Json>(value, options, path);
    } else {
        static_assert(sizeof(T) == 0, "type not supported by the JSON mapping");
    }
}

}  // namespace json_detail

// Reads `json` into `out`; keys that are missing leave out's members as they are, so a
// default-constructed record keeps its constructor's values. `root` names the start of the
// path in messages ("Values.Points[2]").
template <class T>
void ReadJsonInto(const nlohmann::json& json, T& out, std::string_view root = {}) {
    json_detail::ReadValue(json, out, JsonPath(root));
}

template <class T>
T FromJson(const nlohmann::json& json, std::string_view root = {}) {
    // The braces value-initialize T, so members of a plain aggregate that has no initializers
    // start at zero and not at indeterminate values when their keys are missing.
    T out{};
    ReadJsonInto(json, out, root);
    return out;
}

// Parses a JSON text into a new T. Syntax errors are JsonMappingError too (with line and
// column); the text must hold one value and nothing after it.
template <class T>
T ParseJson(std::string_view text) {
    return FromJson<T>(json_detail::ParseText(text));
}

// The JSON value of `value`, keys in declaration order.
template <class T>
nlohmann::ordered_json ToJson(const T& value, const JsonWriteOptions& options = {}) {
    return json_detail::WriteValue<nlohmann::ordered_json>(value, options, JsonPath());
}

// The same as a plain nlohmann::json (keys sorted), as stored in JsonValues.
template <class T>
nlohmann::json ToJsonValue(const T& value, const JsonWriteOptions& options = {}) {
    return json_detail::WriteValue<nlohmann::json>(value, options, JsonPath());
}

// Compact text: no whitespace, byte for byte the same for equal values.
std::string DumpJson(const nlohmann::ordered_json& json);

template <class T>
std::string ToJsonText(const T& value, const JsonWriteOptions& options = {}) {
    // Goes through ToJson because its ordered_json carries the declaration order into the text;
    // ToJsonValue would sort the keys.
    return DumpJson(ToJson(value, options));
}

}  // namespace engine
