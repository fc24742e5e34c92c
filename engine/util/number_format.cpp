/*
 * Turns numbers into text under a format string, either a letter with an optional precision or a
 * pattern of digit placeholders. Each finite value first becomes a Decimal, so that rounding and
 * layout work on decimal digits and not on binary fractions. Apply then picks the route: no format
 * or 'G' prints the shortest digits through DefaultText, while fixed formats and patterns use
 * digits of limited precision. On that second route RoundAt has to run before Fixed, which only
 * lays digits out and drops those beyond the last place.
 */
#include "engine/util/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/util/format_error.h"

namespace engine {
namespace {

// value = 0.d1d2d3... × 10^exponent; digits carry no leading or trailing zeros (empty = 0).
struct Decimal {
    bool negative = false;
    // Most significant digit first, without sign or point.
    std::string digits;
    // The number of digits before the point when positive: 123.45 is "12345" with 3, and 0.05 is
    // "5" with -1.
    int exponent = 0;
};

void StripTrailingZeros(Decimal& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
}

// From "d.ddde±XX" as printf and to_chars write it.
Decimal FromScientific(std::string_view text, bool negative) {
    // Example: "1.25e+02" gives the digits "125" and the exponent 2 + 1 = 3, one more because the
    // point moves in front of the first digit.
    Decimal number;
    number.negative = negative;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            number.digits += text[i];
        }
    }
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so a '+' is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    number.exponent = exponent + 1;
    StripTrailingZeros(number);
    // Zero arrives as "0e+00" and would keep the exponent 1, which makes Fixed print a digit even
    // for a pattern such as "#" that asks for none.
    if (number.digits.empty()) {
        number.exponent = 0;
    }
    return number;
}

// Correctly rounded to `significant` digits (glibc's printf converts exactly).
Decimal Precise(double value, int significant) {
    char buffer[64];
    // One digit stands before the point, hence significant - 1. The sign is left out of the text
    // and taken with std::signbit, which also sees negative zero.
    const int length =
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(length)),
                          std::signbit(value));
}

template <class F>
Decimal Shortest(F value) {
    char buffer[64];
    // Without a precision, std::to_chars writes the fewest digits that read back as the same F.
    // The type must stay float for floats: 0.1f gives "1e-01", but widened to double it would need
    // many more digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                          std::signbit(value));
}

Decimal FromMagnitude(std::uint64_t magnitude, bool negative) {
    Decimal number;
    number.negative = negative;
    if (magnitude != 0) {
        number.digits = std::to_string(magnitude);
        // Must be taken before the zeros are stripped: 1200 has the exponent 4 and keeps only the
        // digits "12".
        number.exponent = static_cast<int>(number.digits.size());
        StripTrailingZeros(number);
    }
    return number;
}

// Half away from zero at `decimals` places after the point.
void RoundAt(Decimal& number, int decimals) {
    // The number of digits that survive. For 2.675 at 2 places the digits are "2675" with exponent
    // 1, so keep is 3; the dropped '5' rounds "267" up to "268".
    const int keep = number.exponent + decimals;
    if (number.digits.empty() || keep >= static_cast<int>(number.digits.size())) {
        return;
    }
    // The first digit lies at least two places beyond the last one kept, so the value is under a
    // tenth of a unit there and becomes zero.
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front, or no digit was kept at all. 9.96 at 1 place goes from "99"
        // to "00" and then "100" with exponent 2, which is 10.0; 0.5 at 0 places becomes "1" with
        // exponent 1.
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(number);
}

// minInteger pads with zeros on the left. Decimals between minDecimals and maxDecimals are shown
// only as far as the last nonzero one.
struct Layout {
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool groups = false;
};

// `number` must already be rounded to layout.maxDecimals.
std::string Fixed(const Decimal& number, const Layout& layout) {
    const auto length = static_cast<int>(number.digits.size());
    std::string integer;
    // Places beyond the stored digits are zeros: "12" with exponent 4 gives 1200. With an exponent
    // of 0 or less the integer part stays empty until the padding below.
    for (int i = 0; i < number.exponent; ++i) {
        integer += i < length ? number.digits[static_cast<std::size_t>(i)] : '0';
    }
    if (static_cast<int>(integer.size()) < layout.minInteger) {
        integer.insert(0, static_cast<std::size_t>(layout.minInteger) - integer.size(), '0');
    }
    if (layout.groups && integer.size() > 3) {
        std::string grouped;
        const std::size_t lead = integer.size() % 3;
        for (std::size_t i = 0; i < integer.size(); ++i) {
            if (i != 0 && (i - lead) % 3 == 0) {
                grouped += ',';
            }
            grouped += integer[i];
        }
        integer = std::move(grouped);
    }
    std::string fraction;
    for (int i = 0; i < layout.maxDecimals; ++i) {
        // Negative for the zeros right after the point: 0.05 has exponent -1, so the first place
        // gives '0' and the second '5'.
        const int index = number.exponent + i;
        fraction +=
            index >= 0 && index < length ? number.digits[static_cast<std::size_t>(index)] : '0';
    }
    while (static_cast<int>(fraction.size()) > layout.minDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out;
    // A negative value that was rounded to zero loses its sign: -0.004 at 2 places gives "0.00".
    if (number.negative && !number.digits.empty()) {
        out += '-';
    }
    out += integer;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

std::string DefaultText(const Decimal& number, int scientificFrom) {
    // Unlike Fixed, this keeps the sign of negative zero.
    if (number.digits.empty()) {
        return number.negative ? "-0" : "0";
    }
    const int exponent = number.exponent - 1;
    // For a double, scientificFrom is 15: 1e14 is written out in full and 1e15 becomes "1E+15". At
    // the small end 0.0001 stays plain and 0.00001 becomes "1E-05".
    if (exponent >= scientificFrom || exponent < -4) {
        std::string out = number.negative ? "-" : "";
        out += number.digits[0];
        if (number.digits.size() > 1) {
            out += '.';
            out.append(number.digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
        return out;
    }
    Layout layout;
    // Just enough places for every stored digit, so nothing has to be rounded: 0.0001 is "1" with
    // exponent -3 and needs 1 + 3 = 4.
    layout.maxDecimals = std::max(0, static_cast<int>(number.digits.size()) - number.exponent);
    return Fixed(number, layout);
}

[[noreturn]] void Unsupported(std::string_view format, std::string_view why) {
    throw FormatError("numeric format \"" + std::string(format) + "\": " + std::string(why));
}

// First splits the pattern into leading text, placeholders and trailing text, then derives the
// layout from the placeholders.
std::string Custom(Decimal number, std::string_view format) {
    std::string prefix;
    std::string suffix;
    std::string integerPart;
    std::string fractionPart;
    bool seenPoint = false;
    // Only moves forward. Literal text after a placeholder ends the number, so a pattern such as
    // "0 0" throws at the second zero.
    int state = 0;  // 0 prefix, 1 number, 2 suffix
    const auto literal = [&](std::string_view text) {
        if (state == 0) {
            prefix += text;
        } else {
            state = 2;
            suffix += text;
        }
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            // Only the same quote character closes the text, so the other kind can stand inside
            // it.
            const std::size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) {
                Unsupported(format, "unterminated quoted text");
            }
            literal(format.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 == format.size()) {
                Unsupported(format, "'\\' at the end");
            }
            // The increment consumes the escaped character, so a '#' after the backslash is
            // written out and not taken as a placeholder.
            literal(format.substr(++i, 1));
        } else if (c == '0' || c == '#' || c == ',' || c == '.') {
            if (state == 2) {
                Unsupported(format, "digit placeholders after literal text");
            }
            state = 1;
            if (c == '.') {
                if (seenPoint) {
                    Unsupported(format, "more than one decimal point");
                }
                seenPoint = true;
            } else if (seenPoint) {
                if (c == ',') {
                    Unsupported(format, "',' after the decimal point");
                }
                fractionPart += c;
            } else {
                integerPart += c;
            }
        } else if (c == '%' || c == ';' ||
                   ((c == 'E' || c == 'e') && i + 1 < format.size() &&
                    (format[i + 1] == '0' || format[i + 1] == '+' || format[i + 1] == '-'))) {
            // An 'E' or 'e' gets here only before '0', '+' or '-'; elsewhere it is plain text.
            Unsupported(format, std::string("'") + c + "' is not supported");
        } else {
            literal(format.substr(i, 1));
        }
    }
    Layout layout;
    layout.minInteger = 0;
    bool digitSeen = false;
    bool zeroSeen = false;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        const char c = integerPart[i];
        if (c == ',') {
            // Needs a digit placeholder on both sides: "#,##0" passes, ",0" and "0," throw.
            if (!digitSeen || integerPart.find_first_of("0#", i) == std::string::npos) {
                Unsupported(format, "',' must stand between integer digits");
            }
            layout.groups = true;
            continue;
        }
        digitSeen = true;
        zeroSeen = zeroSeen || c == '0';
        // From the first '0' on, each placeholder demands a digit, '#' included: "0##" prints 7 as
        // "007", while "##" demands none.
        if (zeroSeen) {
            ++layout.minInteger;
        }
    }
    layout.maxDecimals = static_cast<int>(fractionPart.size());
    const std::size_t lastZero = fractionPart.rfind('0');
    // Places up to the last '0' are fixed and later ones optional: the fraction "0#0#" has at
    // least 3 decimals and at most 4.
    layout.minDecimals = lastZero == std::string::npos ? 0 : static_cast<int>(lastZero) + 1;
    RoundAt(number, layout.maxDecimals);
    return prefix + Fixed(number, layout) + suffix;
}

// `shortest` and `precise` describe the same value; they differ for binary fractions.
std::string Apply(const Decimal& shortest, Decimal precise, bool isInteger, int scientificFrom,
                  std::string_view format) {
    if (format.empty()) {
        return DefaultText(shortest, scientificFrom);
    }
    const char letter = format[0];
    // One letter followed by nothing but digits, such as "F2" or "N". Other formats are read as
    // patterns.
    const bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
                          format.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if (!standard) {
        return Custom(std::move(precise), format);
    }
    int digits = -1;
    if (format.size() > 1) {
        // At most two digits remain after this check, so the parse below cannot overflow.
        if (format.size() > 3) {
            Unsupported(format, "precision above 99");
        }
        std::from_chars(format.data() + 1, format.data() + format.size(), digits);
    }
    switch (letter) {
        case 'G':
        case 'g':
            if (digits >= 0) {
                Unsupported(format, "'G' with a precision is not supported");
            }
            return DefaultText(shortest, scientificFrom);
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            Layout layout;
            // Without a precision, two decimals are shown.
            layout.minDecimals = layout.maxDecimals = digits < 0 ? 2 : digits;
            layout.groups = letter == 'N' || letter == 'n';
            // Rounds the limited-precision digits, not the exact binary value. The double 2.675
            // lies slightly below that number, but its 15 digits read 2.675, so "F2" gives "2.68".
            RoundAt(precise, layout.maxDecimals);
            return Fixed(precise, layout);
        }
        case 'D':
        case 'd': {
            if (!isInteger) {
                Unsupported(format, "'D' applies to integers only");
            }
            Layout layout;
            // The precision is a minimum count of digits: "D5" prints 42 as "00042". Longer
            // numbers are not cut.
            layout.minInteger = std::max(1, digits);
            return Fixed(precise, layout);
        }
        default:
            Unsupported(format, "unknown standard format");
    }
}

std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    // The format is not looked at here, so even an unsupported one does not throw for NaN or
    // infinity.
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return Apply(Shortest(value), Precise(value, 15), false, 15, format);
}

std::string FormatNumber(float value, std::string_view format) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    // Seven digits and a scientific threshold of 7 for float, against 15 and 15 for double.
    return Apply(Shortest(value), Precise(value, 7), false, 7, format);
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    // Negated as unsigned because the lowest std::int64_t has no positive counterpart in its own
    // type; this way it gives 9223372036854775808.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const Decimal number = FromMagnitude(magnitude, value < 0);
    // Integers are exact, so one Decimal serves as both shortest and precise. The huge threshold
    // keeps them out of scientific notation.
    return Apply(number, number, true, std::numeric_limits<int>::max(), format);
}

std::string FormatNumber(std::uint64_t value, std::string_view format) {
    const Decimal number = FromMagnitude(value, false);
    return Apply(number, number, true, std::numeric_limits<int>::max(), format);
}

}  // namespace engine
