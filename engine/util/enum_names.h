#pragma once

#include <array>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/util/text_compare.h"

namespace engine {

// One named value of an enumeration.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// An enumeration gets names by a function found next to it (argument-dependent lookup):
//
//   enum class LoopType { Loop = 0, PingPong = 1 };
//   constexpr auto EnumNames(LoopType) {
//       return std::to_array<engine::EnumName<LoopType>>(
//           {{LoopType::Loop, "Loop"}, {LoopType::PingPong, "PingPong"}});
//   }
//
// Named enumerations are read from their number or their name, formatted by name, and
// written as numbers unless the writer asks for names.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EnumNames(e).size()};
    { EnumNames(e)[0].name } -> std::convertible_to<std::string_view>;
};

// The declared name of `value`; empty when the value has no name.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

// The value named `name`: an exact match first, then one that differs only in ASCII case.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto names = EnumNames(E{});
    for (const auto& entry : names) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    for (const auto& entry : names) {
        if (EqualsIgnoreCase(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsDeclaredEnumValue(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
