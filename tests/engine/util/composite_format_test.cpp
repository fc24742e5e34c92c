/*
 * Pins down the text that engine::Format builds from a format string and its arguments: numbered
 * items in braces, an optional width after a comma and an optional number format after a colon.
 * The first test covers substitution and alignment, the second the messages of the thrown
 * engine::FormatError, and the last rounding, padding and exponents. One enumeration here has a
 * name table and the other has none, which decides whether a name or a number is printed.
 */
#include "engine/util/composite_format.h"

#include <gtest/gtest.h>

#include "engine/util/date_time.h"
#include "engine/util/number_format.h"
#include "engine/util/version.h"

namespace {

enum class Currency { Fish = 0, Jewel = 1 };
constexpr auto EnumNames(Currency) {
    return std::to_array<engine::EnumName<Currency>>(
        {{Currency::Fish, "Fish"}, {Currency::Jewel, "Jewel"}});
}
enum class Plain { Seven = 7 };

TEST(CompositeFormat, ReplacesItemsInOrderAndEscapesBraces) {
    EXPECT_EQ(engine::Format("{0} and {1}", 1, "two"), "1 and two");
    EXPECT_EQ(engine::Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    EXPECT_EQ(engine::Format("{{0}} is {0}", 5), "{0} is 5");
    EXPECT_EQ(engine::Format("no items"), "no items");
    EXPECT_EQ(engine::Format("}}{{"), "}{");
    EXPECT_EQ(engine::Format("Rope_{0}", 12), "Rope_12");
    EXPECT_EQ(engine::Format("({0},{1})", 1.5f, -0.25f), "(1.5,-0.25)");
    // A float is printed from its own shortest digits; widened to double first, 0.1f would show
    // extra digits such as 0.10000000149.
    EXPECT_EQ(engine::Format("({0},{1})", 0.1f, 0.3), "(0.1,0.3)");
    EXPECT_EQ(engine::Format("{0}|{1}|{2}", true, Currency::Jewel, Plain::Seven), "True|Jewel|7");
    EXPECT_EQ(engine::Format("{0}", std::optional<std::string>()), "");
    EXPECT_EQ(
        engine::Format("{0} {1}", engine::DateTime::Utc(2024, 5, 1), engine::Version(0, 0, 1)),
        "2024-05-01T00:00:00Z 0.0.1");
    // A positive width pads on the left, a negative one on the right. Width counts characters, not
    // bytes: the two Korean letters take six bytes in UTF-8 and still get one space to reach 3.
    EXPECT_EQ(engine::Format("[{0,5}][{0,-5}][{1,3}]", 42, "한글"), "[   42][42   ][ 한글]");
    EXPECT_EQ(engine::Format("{0}", -5'000'000'000LL), "-5000000000");
    EXPECT_EQ(engine::Format("{0}", 18'446'744'073'709'551'615ULL), "18446744073709551615");
}

TEST(CompositeFormat, BadFormatsRaiseClearErrors) {
    const auto message = [](auto&&... args) {
        try {
            (void)engine::Format(args...);
        } catch (const engine::FormatError& error) {
            return std::string(error.what());
        }
        // Returned when nothing was thrown. It contains none of the expected fragments, so a
        // format that is wrongly accepted fails the checks below.
        return std::string("no error");
    };
    // Offsets count from zero and point at the opening brace: "{0} " takes positions 0 to 3, so
    // the second item starts at 4.
    EXPECT_EQ(message("{0} {2}", 1, 2),
              "format \"{0} {2}\" at offset 4: argument {2} does not exist (2 arguments given)");
    EXPECT_EQ(message("{0}"),
              "format \"{0}\" at offset 0: argument {0} does not exist (0 arguments given)");
    EXPECT_NE(message("{0", 1).find("'{' without '}'"), std::string::npos);
    EXPECT_NE(message("0}", 1).find("'}' without '{'"), std::string::npos);
    EXPECT_NE(message("{x}", 1).find("expected an argument number"), std::string::npos);
    EXPECT_NE(message("{0:D2}", 1.5).find("integers only"), std::string::npos);
    EXPECT_NE(message("{0:0.0}", "text").find("applied to the text"), std::string::npos);
    EXPECT_NE(message("{0:0%}", 1).find("'%' is not supported"), std::string::npos);
}

TEST(CompositeFormat, NumericFormats) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // In "0.0#" the first decimal is required and the second optional, so 9.999 rounds to 10.00
    // and prints "10.0". A value that rounds to zero loses its sign, as -0.001 does. Without a
    // format, 15 digits stay plain and 1e15 turns to an exponent.
    const Case cases[] = {
        {"{0:0.0#}", 12.0, "12.0"},
        {"{0:0.0#}", 12.3, "12.3"},
        {"{0:0.0#}", 12.345, "12.35"},
        {"{0:0.0#}", 1.005, "1.01"},  // decimal digits first, then half away from zero
        {"{0:0.0#}", 0.125, "0.13"},
        {"{0:0.0#}", -0.125, "-0.13"},
        {"{0:0.0#}", 9.999, "10.0"},
        {"{0:0.0#}", -0.001, "0.0"},
        {"({0:0.0#}MB)", 152.456789, "(152.46MB)"},
        {"{0:0}", 2.5, "3"},
        {"{0:0}", -2.5, "-3"},
        {"{0:00.00}", 3.14159, "03.14"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:#,##0.00}", 1234567.891, "1,234,567.89"},
        {"{0:'x'0' y'}", 4.0, "x4 y"},
        {"{0:N0}", 1234.5, "1,235"},
        {"{0:N}", 1234.5, "1,234.50"},
        {"{0:F3}", 2.0, "2.000"},
        {"{0:F0}", 0.5, "1"},
        {"{0:G}", 0.1, "0.1"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 1.5e-7, "1.5E-07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Format(c.format, c.value), c.text) << c.format << " " << c.value;
    }
    EXPECT_EQ(engine::Format("{0:D2}", 7), "07");
    // The precision of D counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(engine::Format("{0:D3}", -7), "-007");
    EXPECT_EQ(engine::Format("{0:0.0#}", 3), "3.0");
    EXPECT_EQ(engine::Format("{0:N0}", 1234567), "1,234,567");
    EXPECT_EQ(engine::Format("{0:0}", 42), "42");
    // A float switches to an exponent sooner than a double: seven digits stay plain, 1e7f does
    // not.
    EXPECT_EQ(engine::Format("{0}", 1e7f), "1E+07");
    EXPECT_EQ(engine::Format("{0}", 1234567.0f), "1234567");
    EXPECT_EQ(engine::Format("{0:0.0#}", 0.125f), "0.13");
    EXPECT_EQ(engine::FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(engine::FormatNumber(-std::numeric_limits<double>::infinity(), "0.0"), "-Infinity");
}

}  // namespace
