/*
 * Checks the mapping between C++ records and JSON text in both directions. A record lists its keys
 * and member pointers in Fields(); ParseJson and FromJson fill members from that list, and
 * ToJsonText and ToJsonValue write them in the same order. The tests cover key matching, defaults,
 * null against empty, enumerations, and round trips. Input that does not fit, and values that
 * could not be read back, raise JsonMappingError, whose message starts with the path to the bad
 * value when there is one.
 */
#include "engine/util/json_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class EntityKind { Survivor = 0, Object = 1, Ground = 2, Zombie = 3, Decoration = 4 };
// The order of this table is visible to users: error messages list the accepted names and numbers
// in it.
constexpr auto EnumNames(EntityKind) {
    return std::to_array<engine::EnumName<EntityKind>>({{EntityKind::Survivor, "Survivor"},
                                                        {EntityKind::Object, "Object"},
                                                        {EntityKind::Ground, "Ground"},
                                                        {EntityKind::Zombie, "Zombie"},
                                                        {EntityKind::Decoration, "Decoration"}});
}

// Without a name table, this enumeration can only travel as its number.
enum class Unnamed { A = 0, B = 1 };

struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
    static constexpr auto Fields() {
        return std::tuple{engine::Field{"x", &Vec2::x}, engine::Field{"y", &Vec2::y}};
    }
};

// Mixes declared members with a catch-all: keys that match no declared field end up in Values with
// their original spelling.
struct Entry {
    int ID = 0;
    std::optional<std::string> Name;
    EntityKind Type = EntityKind::Object;
    Vec2 Position;
    float Rotate = 0;
    engine::JsonValues Values;
    static constexpr auto Fields() {
        using R = Entry;
        // This order is the order of the written keys, so moving a line changes the output text.
        // The entries of Values follow after the declared fields.
        return std::tuple{
            engine::Field{"ID", &R::ID},         engine::Field{"Name", &R::Name},
            engine::Field{"Type", &R::Type},     engine::Field{"Position", &R::Position},
            engine::Field{"Rotate", &R::Rotate}, engine::ExtraKeys{&R::Values}};
    }
};

// Has no ExtraKeys entry, so undeclared keys in the text are dropped without an error.
struct Map {
    std::optional<engine::Version> Version;
    int GameTime = 90;  // a constructor value that a missing key must keep
    double CameraSize = 5.0;
    std::optional<std::vector<Entry>> Entities;
    static constexpr auto Fields() {
        using R = Map;
        return std::tuple{
            engine::Field{"Version", &R::Version}, engine::Field{"GameTime", &R::GameTime},
            engine::Field{"CameraSize", &R::CameraSize}, engine::Field{"Entities", &R::Entities}};
    }
};

// Holds one member of each supported type, both plain and optional where that matters. A new
// member also needs a line in Fields(); otherwise it is neither written nor read, and the round
// trip only notices if the test gives it a value other than its default.
struct Everything {
    bool flag = false;
    int number = 0;
    std::int64_t big = 0;
    float single = 0;
    double real = 0;
    std::string text;
    std::optional<std::string> maybeText;
    std::vector<int> list;
    std::optional<std::vector<int>> maybeList;
    EntityKind kind = EntityKind::Survivor;
    Unnamed plain = Unnamed::A;
    engine::DateTime when;
    engine::Version version;
    std::optional<engine::Version> maybeVersion;
    std::optional<Vec2> maybeVec;
    std::vector<bool> bits;
    // Raw JSON, kept as it is without mapping to a C++ type.
    nlohmann::json any;
    bool operator==(const Everything&) const = default;
    static constexpr auto Fields() {
        using R = Everything;
        return std::tuple{engine::Field{"flag", &R::flag},
                          engine::Field{"number", &R::number},
                          engine::Field{"big", &R::big},
                          engine::Field{"single", &R::single},
                          engine::Field{"real", &R::real},
                          engine::Field{"text", &R::text},
                          engine::Field{"maybeText", &R::maybeText},
                          engine::Field{"list", &R::list},
                          engine::Field{"maybeList", &R::maybeList},
                          engine::Field{"kind", &R::kind},
                          engine::Field{"plain", &R::plain},
                          engine::Field{"when", &R::when},
                          engine::Field{"version", &R::version},
                          engine::Field{"maybeVersion", &R::maybeVersion},
                          engine::Field{"maybeVec", &R::maybeVec},
                          engine::Field{"bits", &R::bits},
                          engine::Field{"any", &R::any}};
    }
};

// Two declared keys that differ only in case.
struct Twins {
    int Id = 0;
    int ID = 0;
    static constexpr auto Fields() {
        // Id comes first on purpose: a key that matches neither spelling exactly goes to the first
        // declared one.
        return std::tuple{engine::Field{"Id", &Twins::Id}, engine::Field{"ID", &Twins::ID}};
    }
};

// Parses the text as a Map and returns the error message. Only JsonMappingError is caught, so any
// other exception type fails the calling test by itself.
std::string MappingError(const std::string& text) {
    try {
        (void)engine::ParseJson<Map>(text);
    } catch (const engine::JsonMappingError& error) {
        return error.what();
    }
    return "no error";
}

TEST(JsonRecord, DeclaredKeysMatchWithoutCaseAndTheRestGoToValues) {
    // Case is ignored at each level: "X" inside "position" also finds its member.
    const auto entry = engine::ParseJson<Entry>(
        R"({"id":7,"NAME":"Ground_A","position":{"X":1.5,"y":-2},"Open":true,)"
        R"("Points":[{"Position":{"x":0,"y":0}}]})");
    EXPECT_EQ(entry.ID, 7);
    EXPECT_EQ(entry.Name, "Ground_A");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(entry.Position, (Vec2{1.5f, -2.0f}));
    ASSERT_EQ(entry.Values.size(), 2u);
    EXPECT_EQ(entry.Values.at("Open"), true);
    EXPECT_TRUE(entry.Values.at("Points").is_array());
    // Values keep their exact case: a lower-case lookup finds nothing.
    EXPECT_EQ(entry.Values.count("open"), 0u);
}

TEST(JsonRecord, ExactKeyWinsOverOtherCaseAndFirstDeclaredWinsOtherwise) {
    // "position" comes first in the text, yet the exact spelling wins and x becomes 2. The losing
    // key counts as declared, so it is discarded and does not land in Values.
    const auto entry = engine::ParseJson<Entry>(R"({"position":{"x":1},"Position":{"x":2}})");
    EXPECT_EQ(entry.Position.x, 2.0f);
    EXPECT_TRUE(entry.Values.empty());

    const auto lower = engine::ParseJson<Twins>(R"({"id":5})");
    EXPECT_EQ(lower.Id, 5);
    EXPECT_EQ(lower.ID, 0);
    // With both exact spellings present, each goes to its own member, whatever their order in the
    // text.
    const auto exact = engine::ParseJson<Twins>(R"({"ID":6,"Id":4})");
    EXPECT_EQ(exact.Id, 4);
    EXPECT_EQ(exact.ID, 6);
}

TEST(JsonRecord, EnumsReadFromNumberOrName) {
    // 3.0 is accepted because its value is whole, and names are matched without regard to case.
    for (const char* text :
         {R"({"Type":3})", R"({"Type":"Zombie"})", R"({"Type":"zombie"})", R"({"Type":3.0})"}) {
        EXPECT_EQ(engine::ParseJson<Entry>(text).Type, EntityKind::Zombie) << text;
    }
    const auto error = [](const char* text) {
        try {
            (void)engine::ParseJson<Entry>(text);
        } catch (const engine::JsonMappingError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error(R"({"Type":"Vampire"})"),
              "Type: unknown name \"Vampire\" (expected one of Survivor, Object, Ground, Zombie, "
              "Decoration)");
    EXPECT_EQ(error(R"({"Type":9})"), "Type: no value 9 (expected one of 0, 1, 2, 3, 4)");
    EXPECT_EQ(error(R"({"Type":true})"), "Type: expected number or name, got boolean");
}

TEST(JsonRecord, MissingKeysKeepConstructorValuesAndUnknownKeysAreIgnored) {
    const auto map = engine::ParseJson<Map>(R"({"camerasize":7.5,"Whatever":[1,2]})");
    EXPECT_EQ(map.GameTime, 90);
    EXPECT_EQ(map.CameraSize, 7.5);
    EXPECT_FALSE(map.Version.has_value());
    EXPECT_FALSE(map.Entities.has_value());
}

TEST(JsonRecord, NullAndEmptyListsStayApart) {
    Map map;
    // An absent optional is written as null, not left out, so the text has the same declared keys
    // for each record.
    EXPECT_EQ(engine::ToJsonText(map), R"({"Version":null,"GameTime":90,"CameraSize":5.0,)"
                                       R"("Entities":null})");
    // emplace() makes the list present but empty, which must be written as [] and not as null.
    map.Entities.emplace();
    EXPECT_EQ(engine::ToJsonText(map), R"({"Version":null,"GameTime":90,"CameraSize":5.0,)"
                                       R"("Entities":[]})");
    EXPECT_FALSE(engine::ParseJson<Map>(R"({"Entities":null})").Entities.has_value());
    const auto empty = engine::ParseJson<Map>(R"({"Entities":[]})");
    ASSERT_TRUE(empty.Entities.has_value());
    EXPECT_TRUE(empty.Entities->empty());
    // A list that may not be absent does not take null.
    EXPECT_THROW((void)engine::ParseJson<Everything>(R"({"list":null})"), engine::JsonMappingError);
}

TEST(JsonRecord, WrongTypesNameThePath) {
    // The first three entities are empty objects and therefore valid, so the error must carry
    // index 3, counted from zero.
    const std::string fourEntities = R"({"Entities":[{},{},{},{"Position":{"x":"1","y":0}}]})";
    EXPECT_EQ(MappingError(fourEntities), "Entities[3].Position.x: expected number, got string");
    // The path repeats the key as the text spells it, here in lower case, so it can be searched
    // for in the input.
    EXPECT_EQ(MappingError(R"({"entities":[{"Rotate":null}]})"),
              "entities[0].Rotate: expected number, got null");
    EXPECT_EQ(MappingError(R"({"GameTime":3.5})"), "GameTime: expected an integer, got 3.5");
    // 3,000,000,000 exceeds the int limit of 2,147,483,647; it must be reported instead of
    // wrapping to a negative number.
    EXPECT_EQ(MappingError(R"({"GameTime":3000000000})"),
              "GameTime: expected an integer from -2147483648 to 2147483647, got 3000000000");
    // The version parser's own message is passed on behind the path. Its offset counts within the
    // quoted version: "1." takes 0 and 1, so the x is at 2.
    EXPECT_EQ(MappingError(R"({"Version":"1.x"})"),
              "Version: invalid version \"1.x\": expected a number at offset 2");
    // At the root there is no path yet, so the message starts directly with the reason.
    EXPECT_EQ(MappingError(R"([1,2])"), "expected object, got array");
    // Text that stops early and text that goes on after the value are both syntax errors, found
    // before any mapping, so no path is expected.
    EXPECT_NE(MappingError(R"({"GameTime":)").find("not valid JSON"), std::string::npos);
    EXPECT_NE(MappingError(R"({"GameTime":1} x)").find("not valid JSON"), std::string::npos);
    // A number beyond a double is the library's range error, anywhere in the text: it must
    // read as bad input too, not escape as the library's own exception.
    for (const char* text : {R"({"GameTime":1e999})", R"({"Rotate":-1e400})",
                             R"({"Unknown":[1,{"deep":1e309}]})", "1e999"}) {
        EXPECT_NE(MappingError(text).find("not valid JSON: number overflow"), std::string::npos)
            << text;
    }
}

TEST(JsonRecord, WritesCompactDeterministicTextInDeclarationOrder) {
    Entry entry;
    entry.ID = 3;
    entry.Name = "Zombie_Walker";
    entry.Type = EntityKind::Zombie;
    entry.Position = {0.1f, -2.125f};
    // Speed is inserted before Anchor, but the output is sorted by key. The same holds for y and x
    // inside Anchor, so equal records give equal text however they were filled.
    entry.Values["Speed"] = 1.5;
    // A list of pairs that each begin with a string becomes a JSON object in this library, not an
    // array of arrays.
    entry.Values["Anchor"] = {{"y", 1}, {"x", 0}};
    const std::string text = engine::ToJsonText(entry);
    // 0.1f must appear as 0.1, not as its longer double expansion, and a whole float keeps its
    // ".0".
    EXPECT_EQ(text, R"({"ID":3,"Name":"Zombie_Walker","Type":3,"Position":{"x":0.1,"y":-2.125},)"
                    R"("Rotate":0.0,"Anchor":{"x":0,"y":1},"Speed":1.5})");
    EXPECT_EQ(engine::ToJsonText(engine::ParseJson<Entry>(text)), text);
    // rfind with position 0 can only match at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(engine::ToJsonText(entry, {.enumNames = true})
                  .rfind(R"({"ID":3,"Name":"Zombie_Walker","Type":"Zombie",)", 0),
              0u);
}

TEST(JsonRecord, EveryMemberTypeRoundTrips) {
    Everything value;
    // The values differ from the defaults, so a member lost on the way makes the final comparison
    // fail.
    value.flag = true;
    value.number = -12;
    value.big = 9'000'000'000'000LL;
    value.single = 0.3f;
    // One third has no finite decimal form, so equality afterwards needs enough digits to restore
    // the exact double.
    value.real = 1.0 / 3.0;
    value.text = "로딩중 \"quoted\"";
    value.maybeText = "here";
    value.list = {1, 2, 3};
    // Present but empty; it must not come back as absent.
    value.maybeList = std::vector<int>{};
    value.kind = EntityKind::Decoration;
    value.plain = Unnamed::B;
    value.when = engine::DateTime::Utc(2024, 2, 29, 13, 5, 9).AddSeconds(0.25);
    value.version = engine::Version(1, 2, 3, 4);
    value.maybeVersion = engine::Version(0, 0, 1);
    value.maybeVec = Vec2{1, 2};
    value.bits = {true, false, true};
    // The outer braces make an object with the key k; the inner ones start with a number and so
    // make an array.
    value.any = {{"k", {1, "two", nullptr}}};
    const std::string text = engine::ToJsonText(value);
    EXPECT_EQ(engine::ParseJson<Everything>(text), value) << text;
    EXPECT_NE(text.find(R"("single":0.3,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("when":"2024-02-29T13:05:09.25Z")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("version":"1.2.3.4","maybeVersion":"0.0.1")"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 1);  // the one inside `text`
}

TEST(JsonRecord, RefusesToWriteWhatCannotBeReadBack) {
    Entry clash;
    // Differs from the declared Position only in case. Once written, the exact key would win on
    // reading and this entry would be lost, so writing is refused.
    clash.Values["position"] = 1;
    EXPECT_THROW((void)engine::ToJsonText(clash), engine::JsonMappingError);
    Everything badText;
    // The byte 0xFF never occurs in valid UTF-8, so this string has no JSON form.
    badText.text = "\xff";
    EXPECT_THROW((void)engine::ToJsonText(badText), engine::JsonMappingError);
    Everything infinite;
    // JSON has no notation for infinity.
    infinite.real = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)engine::ToJsonText(infinite), engine::JsonMappingError);
}

TEST(JsonRecord, ReadsValuesEntriesWithANamedRoot) {
    // The first point is valid and the second has text for x, so the path must combine the given
    // root name, the index 1 and the key.
    const nlohmann::json points = nlohmann::json::parse(R"([{"x":1,"y":2},{"x":"3"}])");
    try {
        (void)engine::FromJson<std::vector<Vec2>>(points, "Values.Paths");
        // Reached only if nothing was thrown; FAIL() then leaves the test.
        FAIL() << "expected an error";
    } catch (const engine::JsonMappingError& error) {
        EXPECT_STREQ(error.what(), "Values.Paths[1].x: expected number, got string");
        // path() gives the location alone, without the reason that what() appends after the colon.
        EXPECT_EQ(error.path(), "Values.Paths[1].x");
    }
    // Enumerations are written as numbers unless enumNames asks for names.
    EXPECT_EQ(engine::ToJsonValue(EntityKind::Ground, {.enumNames = true}), "Ground");
    EXPECT_EQ(engine::ToJsonValue(EntityKind::Ground), 2);
}

}  // namespace
