#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/vec3.h"

namespace engine {

class Context;
using ContextPtr = std::shared_ptr<Context>;

/// What a bound property holds, as widgets and commands see it: nothing, a flag, a whole
/// number (enumerations too), a number, a text, a picture or other asset, a colour, a vector,
/// or a nested context.
using BoundValue = std::variant<std::monostate, bool, int, double, std::string, AssetRef, Color,
                                Vec2, Vec3, ContextPtr>;

/// Text for display: numbers without trailing zeros ("3", "2.5"), flags as "true"/"false",
/// assets as "bundle:path", nothing as "".
std::string ToDisplayString(const BoundValue& v);
/// Numbers, flags and numeric texts as a number.
std::optional<double> AsNumber(const BoundValue& v);
/// Flags, and numbers as "not zero".
std::optional<bool> AsBool(const BoundValue& v);
/// The context held, cast to T (null when it holds none or another kind).
template <class T = Context>
std::shared_ptr<T> AsContext(const BoundValue& v) {
    if (auto* p = std::get_if<ContextPtr>(&v))
        return std::dynamic_pointer_cast<T>(*p);
    return nullptr;
}
/// The kind name for messages ("int", "string", "context", …).
const char* BoundKindName(const BoundValue& v);

/// How a property's C++ type is seen through the binding layer; types with no bound form
/// read as nothing.
template <class T>
BoundValue ToBound(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_constructible_v<ContextPtr, const T&>) {
        return ContextPtr(v);
    } else if constexpr (std::is_constructible_v<BoundValue, const T&>) {
        return BoundValue(v);
    } else {
        // Observable in code (lists of ids, records), but nothing a widget can show.
        return std::monostate{};
    }
}

}  // namespace engine
