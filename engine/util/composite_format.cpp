/*
 * Expands composite format strings in one pass from left to right: literal text is copied, doubled
 * braces become single ones, and an item such as {0,8:0.0} is replaced by its argument. FormatList
 * parses the item and pads the result, while FormatArg::ToText makes the text, handing numbers to
 * FormatNumber. Faults are thrown as FormatError, and FormatList adds the whole format string and
 * the offset to those it gets from ToText.
 */
#include "engine/util/composite_format.h"

#include <charconv>

#include "engine/util/number_format.h"
#include "engine/util/utf8.h"

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view format, std::size_t offset, std::string_view why) {
    throw FormatError("format \"" + std::string(format) + "\" at offset " + std::to_string(offset) +
                      ": " + std::string(why));
}

}  // namespace

std::string FormatArg::ToText(std::string_view format) const {
    // kind_ tells which union member the constructor wrote, so a case must read that member and no
    // other.
    switch (kind_) {
        case Kind::Bool:
            // Booleans and texts reject a numeric format instead of ignoring it.
            if (!format.empty()) {
                throw FormatError("format \"" + std::string(format) + "\" applied to a boolean");
            }
            return integer_ != 0 ? "True" : "False";
        case Kind::Signed:
            return FormatNumber(integer_, format);
        case Kind::Unsigned:
            return FormatNumber(unsigned_, format);
        case Kind::Float:
            return FormatNumber(float_, format);
        case Kind::Double:
            return FormatNumber(double_, format);
        case Kind::Text:
            if (!format.empty()) {
                throw FormatError("format \"" + std::string(format) + "\" applied to the text \"" +
                                  std::string(Text()) + "\"");
            }
            return std::string(Text());
    }
    return {};
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, i, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t start = i;
        // The item ends at the first '}', so a numeric format cannot contain one. "{0}}}" is item
        // 0 followed by an escaped brace.
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            Fail(format, start, "'{' without '}' (write \"{{\" for a brace)");
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        // `i` moves past the item before it is parsed, so errors below report `start`.
        i = close + 1;

        std::size_t pos = 0;
        std::size_t index = 0;
        // from_chars skips no spaces and takes no sign for an unsigned type, so "{}", "{ 0}" and
        // "{-1}" fail here, as does an index too large for size_t.
        const auto [indexEnd, indexError] =
            std::from_chars(item.data(), item.data() + item.size(), index);
        pos = static_cast<std::size_t>(indexEnd - item.data());
        if (indexError != std::errc() || pos == 0) {
            Fail(format, start, "expected an argument number after '{'");
        }
        int alignment = 0;
        if (pos < item.size() && item[pos] == ',') {
            ++pos;
            // The minus selects left alignment and is kept as the sign of `alignment`: "{0,-8}"
            // gives -8, "{0,8}" gives 8.
            const bool left = pos < item.size() && item[pos] == '-';
            pos += left ? 1 : 0;
            int width = 0;
            const auto [widthEnd, widthError] =
                std::from_chars(item.data() + pos, item.data() + item.size(), width);
            if (widthError != std::errc() || widthEnd == item.data() + pos) {
                Fail(format, start, "expected a width after ','");
            }
            pos = static_cast<std::size_t>(widthEnd - item.data());
            alignment = left ? -width : width;
        }
        std::string_view numberFormat;
        if (pos < item.size()) {
            if (item[pos] != ':') {
                Fail(format, start, "unexpected character in a format item");
            }
            // "{0:}" leaves this empty, the same as no format.
            numberFormat = item.substr(pos + 1);
        }
        // Checked after the item's syntax, so a malformed item is reported before a missing
        // argument.
        if (index >= args.size()) {
            Fail(format, start,
                 "argument {" + std::to_string(index) + "} does not exist (" +
                     std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s") +
                     " given)");
        }
        std::string text;
        // ToText knows just the numeric part, so its message is wrapped with the full string and
        // position.
        try {
            text = args[index].ToText(numberFormat);
        } catch (const FormatError& error) {
            Fail(format, start, error.what());
        }
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        // Counted with Utf8Length, not in bytes, so accented text lines up. Text longer than the
        // width is kept whole.
        const std::size_t length = Utf8Length(text);
        if (length < width && alignment > 0) {
            out.append(width - length, ' ');
        }
        out += text;
        if (length < width && alignment < 0) {
            out.append(width - length, ' ');
        }
    }
    return out;
}

}  // namespace engine
