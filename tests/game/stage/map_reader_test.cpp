/*
 * Checks the reading of stage maps from JSON text, from accepted maps to the wording of refusals.
 * ParseMapData turns text into data, while ReadPlayableMap also checks that the map can be built,
 * asking a callback what kind of entity each template name stands for. That kind decides which
 * settings an entry must have. Refused maps throw MapError with the map's name and, where there is
 * one, the entry at fault. The last test covers the vector types, whose conversions either round
 * or copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/json_record.h"
#include "game/stage/map_reader.h"

using namespace Gravewick;

namespace {

// Templates by name, as the generator's entity table would answer.
std::optional<MapEntityKind> Kinds(std::string_view name) {
    // The kind decides which settings are required: a ground needs "Open" and "Points", a gear
    // "Speed". A name that isn't listed gives no kind, which the reader reports as a missing
    // template.
    if (name == "Ground_A")
        return MapEntityKind::Ground;
    if (name == "Rope_A")
        return MapEntityKind::Rope;
    if (name == "Gear_A")
        return MapEntityKind::Gear;
    if (name == "Crate" || name == "Zombie_Walker")
        return MapEntityKind::Plain;
    return std::nullopt;
}

// A complete ground with two points, the first giving its tangent type by name and the second by
// number.
constexpr const char* kGround =
    R"({"ID":1,"Name":"Ground_A","Type":2,"Open":false,"Points":[)"
    R"({"Position":{"x":0,"y":0},"Left":{"x":-1,"y":0},"Right":{"x":1,"y":0},"Height":1,"Type":"Linear"},)"
    R"({"Position":{"x":4,"y":0},"Left":{"x":-1,"y":0},"Right":{"x":1,"y":0},"Height":1,"Type":2}]})";

// Wraps entity and effector entries in a map whose top level is complete, so a refusal can come
// only from the entries passed in. Both arguments are the inside of a JSON array, with commas
// between entries.
std::string Map(const std::string& entities, const std::string& effectors = "") {
    return R"({"Version":"1.0.2","ID":7,"GameTime":60,"CameraSize":6,)"
           R"("CharacterPosition":{"x":-4,"y":1},"Projectile":{"Knife":3,"Balloon":1},)"
           R"("Entities":[)" +
           entities + R"(],"PhysicsEffectors":[)" + effectors + "]}";
}

}  // namespace

TEST(StageMap, DeclaredKeysIgnoreCaseAndOpenSettingsKeepExactKeys) {
    // The ground writes its keys as "ID" and "Name", the zombie as "id" and "name"; both have to
    // be read alike.
    const MapData map = ReadPlayableMap(
        Map(std::string(kGround) +
            R"(,{"id":2,"name":"Zombie_Walker","type":"Zombie","position":{"x":1.005,"y":-2.125},"open":1})"),
        "Stage 7", Kinds);
    ASSERT_EQ(map.Entities->size(), 2u);
    const EntityModel& ground = (*map.Entities)[0];
    EXPECT_EQ(ground.Type, EntityType::Ground);
    // "ID", "Name" and "Type" go to declared fields, which leaves "Open" and "Points" as the two
    // open settings.
    ASSERT_EQ(ground.Values.size(), 2u);  // declared keys never land in Values
    EXPECT_TRUE(ground.Values.count("Open") && ground.Values.count("Points"));

    const EntityModel& zombie = (*map.Entities)[1];
    EXPECT_EQ(zombie.Type, EntityType::Zombie);
    ASSERT_TRUE(zombie.Position);
    // Positions are rounded in single precision, ties to even: 100.5 → 100, −212.5 → −212.
    EXPECT_FLOAT_EQ(zombie.Position->ToVector3().x, 1.0f);
    EXPECT_FLOAT_EQ(zombie.Position->ToVector3().y, -2.12f);
    // Open settings are looked up by exact key, so "open" is kept under that spelling and doesn't
    // count as "Open".
    EXPECT_EQ(zombie.Values.count("Open"), 0u);
    EXPECT_EQ(zombie.Values.count("open"), 1u);

    ASSERT_TRUE(map.Version);
    EXPECT_EQ(map.Version->ToString(), "1.0.2");
    EXPECT_EQ(map.Projectile->Knife, 3);
    EXPECT_EQ(map.CharacterPosition->ToString(), "(-4,1)");
}

TEST(StageMap, PathPointsAreExactAndUnknownEffectorsAreSkipped) {
    const MapData map = ReadPlayableMap(
        Map(R"({"ID":5,"Name":"Crate"})",
            R"({"ID":5,"Name":"PathMovement","Speed":1,"Loop":true,"LoopType":"PingPong",)"
            R"("Paths":[{"x":1.005,"y":-2.125}]},{"ID":99,"Name":"Wobble"})"),
        "Stage 1", Kinds);
    // The second effector names an unknown type and an entity that doesn't exist, yet the map is
    // accepted. An unknown name is passed over before its ID matters; a known one with such an ID
    // is refused, as the "Rotation" case in the next test shows.
    const auto& paths = (*map.PhysicsEffectors)[0].Values.at("Paths");
    const JVector2 p = engine::FromJson<JVector2>(paths[0]);
    // An exact comparison, since 1.005 must not become 1 as it does for an entity's position.
    EXPECT_EQ(p.ToVector2().x, 1.005f);
    EXPECT_EQ(p.ToVector2().y, -2.125f);
    // Parsing alone accepts a map without a version, projectiles or effectors. ReadPlayableMap
    // would refuse this text.
    EXPECT_FALSE(ParseMapData(R"({"Entities":[]})", "m").Version.has_value());
}

TEST(StageMap, MapsThatBreakTheRulesAreRefusedNamingMapAndEntry) {
    struct Case {
        std::string text;
        std::string expected;  // part of the message
    };
    // Left open after "Target": so that a case can add the value and the closing brace. With 42
    // the map's one entity is the rope, ID 3, so the target can't be found.
    const std::string rope =
        R"({"ID":3,"Name":"Rope_A","Hanging":true,"Distance":3,"Anchor":{"x":0,"y":0},"Target":)";
    // The first cases break the text or the top level and are written out in full, because Map
    // would fill in the keys they leave out. The rest are complete maps with one bad entry, and
    // most expect the message to give its place in the list or the setting at fault.
    const Case cases[] = {
        {"{", "stage map \"S\""},
        {R"({"GameTime":"long"})", "GameTime"},
        {R"({"Entities":[],"PhysicsEffectors":[]})", "\"Projectile\" is missing"},
        {R"({"Projectile":{},"PhysicsEffectors":[]})", "\"Entities\" is missing"},
        {R"({"Projectile":{},"Entities":[]})", "\"PhysicsEffectors\" is missing"},
        {Map(R"({"ID":1,"Name":"Ghost"})"), "Entities[0] (ID 1, \"Ghost\"): no entity template"},
        {Map(R"({"ID":1,"Name":"Ground_A","Points":[]})"),
         "\"Open\" is missing (a ground needs it)"},
        {Map(R"({"ID":1,"Name":"Ground_A","Open":true,"Points":[{"Position":{"x":0,"y":0},"Left":{"x":0,"y":0},"Right":{"x":0,"y":0},"Type":0}]})"),
         "Points[0]: \"Height\" is missing"},
        {Map(R"({"ID":1,"Name":"Ground_A","Open":true,"Points":[{"Position":{"x":0,"y":0},"Left":{"x":0,"y":0},"Right":{"x":0,"y":0},"Height":1,"Type":"Curly"}]})"),
         "Points[0].Type"},
        {Map(rope + "42}"), "\"Target\" 42 names no entity"},
        {Map(R"({"ID":1,"Name":"Gear_A","Points":[]})"), "\"Speed\" is missing (a gear needs it)"},
        {Map(R"({"ID":1,"Name":"Crate"})", R"({"ID":2,"Name":"Rotation","Speed":30})"),
         "PhysicsEffectors[0] (ID 2, \"Rotation\"): \"ID\" 2 names no entity"},
        {Map(R"({"ID":1,"Name":"Crate"})",
             R"({"ID":1,"Name":"Rope","Distance":2,"Anchor":{"x":0,"y":0},"ConnectedAnchor":{"x":0,"y":0}})"),
         "\"ConnectedID\" is missing"},
        {Map(R"({"ID":1,"Name":"Crate"})",
             R"({"ID":1,"Name":"PathMovement","Speed":1,"Loop":true,"LoopType":0,"Paths":{"x":0}})"),
         "\"Paths\" must be an array of vector objects"},
    };
    for (const Case& c : cases) {
        try {
            (void)ReadPlayableMap(c.text, "S", Kinds);
            // An accepted map fails the test but doesn't end it, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("stage map \"S\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

// Numbers beyond a double, and places, sizes and distances far beyond any stage, are refused
// by the check naming the entry, before a builder would convert them to whole numbers.
TEST(StageMap, NumbersBeyondAnyStageAreRefusedNamingTheEntry) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Stops right after the "Right" key, so that the cases can finish the point with either a huge
    // tangent or a huge height.
    const std::string groundAt = R"({"ID":1,"Name":"Ground_A","Open":true,"Points":[)"
                                 R"({"Position":{"x":0,"y":0},"Left":{"x":0,"y":0},"Right":)";
    // Two different checks are covered. 1e999 and -1e400 don't fit in a double and fail while the
    // text is parsed. Values such as 1e9 or 1e300 parse normally and are caught by the limit of
    // 10000 either way, which also names the setting. The limit reaches into lists too, as
    // "Points[0].y" and "Paths[0].x" show.
    const Case cases[] = {
        {R"({"CameraSize":1e999})", "number overflow"},
        {Map(R"({"ID":1,"Name":"Crate","Position":{"x":-1e400,"y":0}})"), "number overflow"},
        {R"({"Version":"1.0","Entities":[],"PhysicsEffectors":[],"Projectile":{},"CameraSize":1e9})",
         "top level: \"CameraSize\" must be a number within ±10000"},
        {Map(R"({"ID":1,"Name":"Crate","Position":{"x":1e9,"y":0}})"),
         "Entities[0] (ID 1, \"Crate\"): \"Position.x\""},
        {Map(R"({"ID":1,"Name":"Crate","Scale":{"x":1,"y":-3e38}})"), "\"Scale.y\""},
        {Map(R"({"ID":1,"Name":"Crate","Rotate":2e10})"), "\"Rotate\""},
        {Map(groundAt + R"({"x":1e12,"y":0},"Height":1,"Type":0}]})"), "Right.x"},
        {Map(groundAt + R"({"x":1,"y":0},"Height":1e300,"Type":0}]})"), "\"Points[0].Height\""},
        {Map(R"({"ID":3,"Name":"Rope_A","Hanging":false,"Distance":1e9,"Anchor":{"x":0,"y":0}})"),
         "Entities[0] (ID 3, \"Rope_A\"): \"Distance\""},
        {Map(R"({"ID":1,"Name":"Gear_A","Speed":1,"Points":[{"x":0,"y":-1e10}]})"), "Points[0].y"},
        {Map(R"({"ID":1,"Name":"Crate"})",
             R"({"ID":1,"Name":"PathMovement","Speed":1,"Loop":true,"LoopType":0,"Paths":[{"x":5e9,"y":0}]})"),
         "PhysicsEffectors[0] (ID 1, \"PathMovement\"): \"Paths[0].x\""},
        {Map(R"({"ID":1,"Name":"Crate"})", R"({"ID":1,"Name":"Rotation","Speed":-1e20})"),
         "\"Speed\""},
    };
    for (const Case& c : cases) {
        try {
            (void)ReadPlayableMap(c.text, "S", Kinds);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapError& e) {
            // The map's name has to be in the message for both kinds of refusal, even where
            // parsing failed before any entry was read.
            const std::string message = e.what();
            EXPECT_NE(message.find("stage map \"S\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
    // The bound itself is allowed.
    EXPECT_NO_THROW((void)ReadPlayableMap(
        Map(R"({"ID":1,"Name":"Crate","Position":{"x":-10000,"y":10000}})"), "S", Kinds));
}

TEST(StageMap, RepeatedIdsResolveToTheFirstEntity) {
    // A repeated ID is accepted, and SortOrder tells the two crates apart. Anything that refers to
    // ID 4 gets the first; an ID that isn't there gives null.
    const MapData map = ReadPlayableMap(
        Map(R"({"ID":4,"Name":"Crate","SortOrder":1},{"ID":4,"Name":"Crate","SortOrder":2})"), "S",
        Kinds);
    ASSERT_NE(map.FindEntity(4), nullptr);
    EXPECT_EQ(map.FindEntity(4)->SortOrder, 1);
    EXPECT_EQ(map.FindEntity(5), nullptr);
}

TEST(JVector, ConversionsRoundOrCopyAsTheirUseNeeds) {
    // 0.125 is exact in binary, so it makes a true tie: 12.5 hundredths go to the even 12, giving
    // 0.12. ToVector2 copies the value and keeps 1.234.
    const JVector2 v(1.234f, 0.125f);
    EXPECT_FLOAT_EQ(v.ToVector3().x, 1.23f);
    EXPECT_FLOAT_EQ(v.ToVector3().y, 0.12f);
    EXPECT_EQ(v.ToVector2().x, 1.234f);
    // The constructor copies while FromVector2 rounds, so the same 0.115 stays as it is here and
    // becomes 0.12 in the next line. Which one is used decides whether a point keeps its exact
    // place.
    EXPECT_EQ(JVector2(engine::Vec2{0.115f, 1.0f}).x, 0.115f);
    EXPECT_FLOAT_EQ(JVector2::FromVector2({0.115f, 1.0f}).x, 0.12f);
    // Whole numbers are written without decimals.
    EXPECT_EQ(JVector3(1.5f, -2, 0).ToString(), "(1.5,-2,0)");
    // Ties go to even for negative values as well: -212.5 becomes -212, not -213.
    EXPECT_FLOAT_EQ(JVector3::FromVector3({-2.125f, 0, 0}).x, -2.12f);
}
