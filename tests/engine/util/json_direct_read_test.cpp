/*
 * Compares engine::TryReadJsonDirect, which reads JSON text straight into a record, with
 * engine::ParseJson, the general reader. For plain text both must produce equal records; for other
 * forms the direct reader must return false, so that a caller can turn to the general one. The
 * records describe themselves through Fields(), which pairs each key with a member pointer.
 * Filled() supplies a record with extreme and unusual values that is written to text and read
 * back.
 */
#include "engine/util/json_direct_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The gap at 2 is deliberate test data: a number between declared values has to be refused.
enum class Kind { Survivor = 0, Object = 1, Zombie = 3 };
constexpr auto EnumNames(Kind) {
    return std::to_array<engine::EnumName<Kind>>(
        {{Kind::Survivor, "Survivor"}, {Kind::Object, "Object"}, {Kind::Zombie, "Zombie"}});
}
// Has no name table and a one-byte base type, so it covers enumerations that exist only as
// numbers.
enum class SmallEnum : std::uint8_t { A = 0, B = 1 };

struct Item {
    // Not zero, so that a Nested object without this key shows whether the default survived.
    int ID = 7;
    engine::DateTime When;
    bool operator==(const Item&) const = default;
    static constexpr auto Fields() {
        return std::tuple{engine::Field{"ID", &Item::ID}, engine::Field{"When", &Item::When}};
    }
};

// Every member type the save records use, with constructor values a missing key keeps.
struct Saved {
    bool Flag = true;
    int Count = 42;
    std::uint8_t Small = 9;
    std::int64_t Big = 0;
    std::string Text = "default";
    // Starts with a value, so reading null has to clear it; a reader that merely skipped null
    // would leave "kept".
    std::optional<std::string> Title = "kept";
    engine::DateTime Date;
    std::optional<engine::Version> Version;
    std::optional<std::vector<Item>> Items;
    std::optional<std::vector<bool>> Bits;
    Kind Type = Kind::Object;
    SmallEnum Letter = SmallEnum::B;
    Item Nested;
    // Compares each member, so one that a reader skips or mixes up makes the records differ.
    bool operator==(const Saved&) const = default;
    static constexpr auto Fields() {
        using R = Saved;
        return std::tuple{engine::Field{"Flag", &R::Flag},    engine::Field{"Count", &R::Count},
                          engine::Field{"Small", &R::Small},  engine::Field{"Big", &R::Big},
                          engine::Field{"Text", &R::Text},    engine::Field{"Title", &R::Title},
                          engine::Field{"Date", &R::Date},    engine::Field{"Version", &R::Version},
                          engine::Field{"Items", &R::Items},  engine::Field{"Bits", &R::Bits},
                          engine::Field{"Type", &R::Type},    engine::Field{"Letter", &R::Letter},
                          engine::Field{"Nested", &R::Nested}};
    }
};

// A single float member is enough to make the direct reader decline the whole record type, even
// for a text as plain as {"X":1}.
struct WithFloat {
    float X = 0;
    static constexpr auto Fields() { return std::tuple{engine::Field{"X", &WithFloat::X}}; }
};

// A record that collects undeclared keys is declined too, even when the text contains none.
struct WithExtras {
    int A = 0;
    engine::JsonValues Rest;
    static constexpr auto Fields() {
        return std::tuple{engine::Field{"A", &WithExtras::A}, engine::ExtraKeys{&WithExtras::Rest}};
    }
};

Saved Filled() {
    Saved s;
    s.Flag = false;
    // Written as a subtraction because 2147483648 does not fit an int, so the literal could not
    // simply be negated.
    s.Count = -2147483647 - 1;
    s.Small = 255;
    s.Big = INT64_MIN;
    s.Text = "낚시꾼 \xF0\x9F\x90\x9F";
    s.Title.reset();
    // 1,234,567 ticks are 0.1234567 seconds, which uses all seven fraction digits.
    s.Date = engine::DateTime::Utc(2026, 3, 1, 12, 0, 0).AddTicks(1234567);
    s.Version = engine::Version(0, 0, 1);
    // The second item keeps a default DateTime, so the start of the range and the Unspecified kind
    // also pass through the text.
    s.Items = std::vector<Item>{
        {1, engine::DateTime(2026, 2, 28, 23, 59, 59, engine::DateTimeKind::Local, 540)}, {2, {}}};
    s.Bits = std::vector<bool>{true, false, true};
    s.Type = Kind::Zombie;
    s.Letter = SmallEnum::A;
    s.Nested = {3, engine::DateTime(2026, 1, 1, 0, 0, 0)};
    return s;
}

TEST(JsonDirectRead, ReadsThePlainFormAsTheDocumentReaderDoes) {
    const std::string written = engine::ToJsonText(Filled());
    const std::string cases[] = {
        written,
        engine::ToJsonText(Saved{}),
        " {\n\t\"Count\" : 5 ,\r\n \"Items\" : [ ] , \"Bits\":[]}\n",
        "{}",
        "{\"Nested\":{\"When\":\"2026-03-01T00:00:00Z\"}}",  // keeps Nested.ID = 7
        "{\"Title\":null,\"Items\":null,\"Version\":null}",
        "{\"Count\":-0,\"Big\":9223372036854775807,\"Small\":0}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A new record for each text, because missing keys keep what the record already holds.
        Saved direct;
        ASSERT_TRUE(engine::TryReadJsonDirect(text, direct));
        // The general reader supplies the expected value, so a change in its rules shows up here
        // as a difference.
        EXPECT_EQ(direct, engine::ParseJson<Saved>(text));
    }
    Saved back;
    ASSERT_TRUE(engine::TryReadJsonDirect(written, back));
    EXPECT_EQ(back, Filled());
}

TEST(JsonDirectRead, LeavesEveryOtherFormToTheDocumentReader) {
    // False means "not handled here", not "invalid": the general reader accepts some of these,
    // such as a key in another case or an enumeration given by name. Others, such as the trailing
    // comma, are not JSON at all.
    const std::string cases[] = {
        "{\"Text\":\"a\\\"b\"}",          // escape
        "{\"count\":5}",                  // key in another case
        "{\"Unknown\":1}",                // undeclared key
        "{\"Count\":1,\"Count\":2}",      // repeated key
        "{\"Count\":3.0}",                // an integer written as a float
        "{\"Count\":1e2}",                // exponent
        "{\"Count\":01}",                 // leading zero
        "{\"Count\":2147483648}",         // out of range
        "{\"Small\":256}",                // out of range
        "{\"Small\":-1}",                 // out of range
        "{\"Big\":9223372036854775808}",  // beyond 64 bits
        "{\"Count\":\"5\"}",              // wrong type
        "{\"Flag\":null}",                // null where no absence is allowed
        "{\"Type\":\"Zombie\"}",          // enumeration by name
        "{\"Type\":2}",                   // undeclared enumeration value
        "{\"Date\":\"yesterday\"}",       // bad date-time
        "{\"Text\":\"\x01\"}",            // control character
        "{\"Text\":\"\xC3\x28\"}",        // not UTF-8
        "{\"Count\":1,}",                 // trailing comma
        "{\"Bits\":[true,]}",             // trailing comma
        "{\"Count\":1",                   // unterminated
        "{\"Count\":1} x",                // text after the value
        "{\"Flag\":truex}",               // literal run on
        "\xEF\xBB\xBF{}",                 // byte order mark
        "[]",                             // not an object
        "",                               // nothing
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Only the return value is checked; nothing here promises that the record is unchanged
        // after a refusal, so do not reuse it.
        Saved record;
        EXPECT_FALSE(engine::TryReadJsonDirect(text, record));
    }
    WithFloat withFloat;
    EXPECT_FALSE(engine::TryReadJsonDirect("{\"X\":1}", withFloat));
    WithExtras withExtras;
    EXPECT_FALSE(engine::TryReadJsonDirect("{\"A\":1}", withExtras));
}

}  // namespace
