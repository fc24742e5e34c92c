#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/util/enum_names.h"
#include "engine/util/format_error.h"

namespace engine {

// One argument of a composite format: a number, a text, or something with ToString().
// Texts are viewed, not copied: an argument lives as long as the Format call.
class FormatArg {
public:
    FormatArg(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}
    template <std::signed_integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) FormatArg(I value)
        : kind_(Kind::Signed), integer_(value) {}
    template <std::unsigned_integral U>
    requires(!std::same_as<U, bool> && !std::same_as<U, char>) FormatArg(U value)
        : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(char value) : kind_(Kind::Text), owned_(1, value), ownsText_(true) {}
    FormatArg(const char* value) : kind_(Kind::Text), view_(value) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), view_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), view_(value) {}
    // An absent text formats as nothing.
    FormatArg(const std::optional<std::string>& value)
        : kind_(Kind::Text), view_(value ? std::string_view(*value) : std::string_view()) {}
    // Named enumerations by name, others by number.
    template <class E>
    requires std::is_enum_v<E> FormatArg(E value) {
        if constexpr (NamedEnum<E>) {
            const std::string_view name = EnumToName(value);
            if (!name.empty()) {
                kind_ = Kind::Text;
                view_ = name;
                return;
            }
        }
        kind_ = Kind::Signed;
        integer_ = static_cast<std::int64_t>(value);
    }
    template <class T>
    requires requires(const T& t) {
        { t.ToString() } -> std::convertible_to<std::string>;
    }
    FormatArg(const T& value) : kind_(Kind::Text), owned_(value.ToString()), ownsText_(true) {}

    // The argument as text under `format` (empty: its default text).
    std::string ToText(std::string_view format) const;

private:
    enum class Kind : std::uint8_t { Bool, Signed, Unsigned, Float, Double, Text };

    std::string_view Text() const { return ownsText_ ? std::string_view(owned_) : view_; }

    Kind kind_ = Kind::Signed;
    union {
        std::int64_t integer_ = 0;
        std::uint64_t unsigned_;
        float float_;
        double double_;
    };
    std::string_view view_;
    std::string owned_;
    bool ownsText_ = false;
};

// Composite formatting: "{0}", "{1}", ... replaced by the arguments; "{{" and "}}" stand
// for braces; "{0,8}" right-aligns in 8 characters, "{0,-8}" left-aligns; "{0:0.0#}" applies
// a numeric format (see number_format.h). A bad format string or an argument index out of
// range throws FormatError naming the format.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    // One spare element: an array may not be empty.
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
    return FormatList(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace engine
