/*
 * Exercises the lookups of the content tables, each on a few rows of inline JSON. The rows are
 * ordered, repeated or left incomplete on purpose, so that a lookup by position, by ID and by
 * first match give different answers where they should. Lookups return pointers, null when nothing
 * matches, so several tests assert on the result before reading through it. Asset paths are
 * checked in resolved form, with the bundle taken from the table's own reference unless the cell
 * names another.
 */
#include <gtest/gtest.h>

#include "game/content/attendance_data.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/effect_data.h"
#include "game/content/entity_data.h"
#include "game/content/mail_icon_data.h"
#include "game/content/mission_data.h"
#include "game/content/scenario_data.h"
#include "game/content/scenario_event_data.h"
#include "game/content/scenario_talk_data.h"
#include "game/content/sound_data.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"

using namespace Gravewick;

namespace {

// The second argument matters only where a row holds relative asset paths, because its bundle
// becomes theirs; other tests leave the default.
template <class T>
T Parse(const char* text, const char* ref = "test:Table.json") {
    return ParseTable<T>(text, engine::AssetRef::Parse(ref));
}

TEST(TableLookup, StagesByIdByNextPositionAndCount) {
    auto stages = Parse<StageDataContainer>(R"({"ListItem":[
        {"ID":0,"MainStage":1,"SubStage":1},{"ID":1,"MainStage":1,"SubStage":2}]})");
    EXPECT_EQ(stages.Count(), 2u);
    ASSERT_NE(stages.FindById(1), nullptr);
    EXPECT_EQ(stages.FindById(1)->SubStage, 2);
    EXPECT_EQ(stages.FindById(2), nullptr);
    // The result points into the table's own list, so it is usable only while that table exists
    // and its list is unchanged.
    EXPECT_EQ(stages.NextAfter(0), &stages.ListItem[1]);
    EXPECT_EQ(stages.NextAfter(1), nullptr);
    // Out-of-range input is answered with null at both ends: nothing follows the last row, and -2
    // does not lead to one.
    EXPECT_EQ(stages.NextAfter(-2), nullptr);
}

// Two rows for stage 3 are accepted, and the later one is simply never found by this lookup. The
// mission type may be written as a name or as a number.
TEST(TableLookup, MissionsTakeTheFirstRowOfAStage) {
    auto missions = Parse<MissionDataContainer>(R"({"ListItem":[
        {"StageID":3,"MissionType_0":"KnifeUsed","MssionValue_0":2},
        {"StageID":3,"MissionType_0":1,"MssionValue_0":9}]})");
    ASSERT_NE(missions.FindByStage(3), nullptr);
    EXPECT_EQ(missions.FindByStage(3)->MissionType_0, MissionType::KnifeUsed);
    // The spelling MssionValue_0 is shared by the field and the JSON key; changing only one of
    // them would leave the value unread.
    EXPECT_EQ(missions.FindByStage(3)->MssionValue_0, 2);
    EXPECT_EQ(missions.FindByStage(4), nullptr);
}

TEST(TableLookup, CharactersByPositionTypeAndId) {
    auto characters = Parse<CharacterDataContainer>(R"({"ListItem":[
        {"ID":0,"Name":"a","CharacterType":"Angler"},{"ID":1,"Name":"b","CharacterType":1},
        {"ID":2,"Name":"n","CharacterType":"nurse"},{"ID":3,"Name":"i","CharacterType":"Idol",
         "Portraits":["p/i0.png","lobby:p/i1.png"]}]})",
                                                    "character:CharacterDataContainer.json");
    // Position and type lead to the same row because the parser insists that characters stand in
    // the order of their type. Enumeration names ignore case, as "nurse" shows.
    EXPECT_EQ(characters.AtPosition(CharacterType::Nurse)->Name, "n");
    EXPECT_EQ(characters.FindByType(CharacterType::Nurse)->Name, "n");
    EXPECT_EQ(characters.FindById(3)->Name, "i");
    EXPECT_EQ(characters.FindById(7), nullptr);
    // Picture lists resolve against the table's bundle unless they name one.
    const auto& portraits = characters.FindById(3)->Portraits;
    // Asserted, not expected, because the next lines index the list.
    ASSERT_EQ(portraits.size(), 2u);
    EXPECT_EQ(portraits[0].ToString(), "character:p/i0.png");
    EXPECT_EQ(portraits[1].ToString(), "lobby:p/i1.png");
}

TEST(TableLookup, CostumesByPositionIdCharacterAndDefault) {
    auto skins = Parse<CharacterSkinDataContainer>(R"({"ListItem":[
        {"ID":0,"CharacterType":"Angler"},{"ID":1,"CharacterType":"BaseballBoy"},
        {"ID":2,"CharacterType":"Nurse"},{"ID":3,"CharacterType":"Idol"},
        {"ID":4,"CharacterType":"Nurse","Knife":"art/k.png","BalloonEffect":"fx/pop.json"}]})",
                                                   "costuome:CharacterSkinDataContainer.json");
    // Costume IDs equal their positions, so both lookups reach the same row.
    EXPECT_EQ(skins.At(4)->ID, 4);
    EXPECT_EQ(skins.FindById(4)->Knife.ToString(), "costuome:art/k.png");
    EXPECT_EQ(skins.FindById(4)->BalloonEffect.ToString(), "costuome:fx/pop.json");
    // A picture cell that is left out becomes an empty reference, not an error.
    EXPECT_TRUE(skins.FindById(0)->Knife.empty());
    // Returns the matching rows in table order, here IDs 2 and 4 with the Idol's row 3 between
    // them skipped.
    const auto nurse = skins.OfCharacter(CharacterType::Nurse);
    ASSERT_EQ(nurse.size(), 2u);
    EXPECT_EQ(nurse[0]->ID, 2);
    EXPECT_EQ(nurse[1]->ID, 4);
    // With two Nurse costumes, 2 and 4, the default is the one that comes first in the table.
    EXPECT_EQ(skins.DefaultOf(CharacterType::Nurse)->ID, 2);
}

// Scenario IDs run 0, 6, 2, 3 and are accepted, so unlike stages these rows are found by searching
// and not by position.
TEST(TableLookup, ScenariosEventsAndTalk) {
    auto scenarios = Parse<ScenarioDataContainer>(R"({"ListItem":[
        {"ID":0,"ScenarioType":"Character","CharacterType":"Nurse"},
        {"ID":6,"ScenarioType":"Stage","CharacterType":"Nurse"},
        {"ID":2,"ScenarioType":"Character","CharacterType":"Nurse"},
        {"ID":3,"ScenarioType":"Character","CharacterType":"Idol"}]})");
    const auto stories = scenarios.CharacterStories(CharacterType::Nurse);
    // Both the kind and the character must match: row 6 belongs to the Nurse but is a Stage
    // scenario, and row 3 is a story of the Idol.
    ASSERT_EQ(stories.size(), 2u);
    EXPECT_EQ(stories[0]->ID, 0);
    EXPECT_EQ(stories[1]->ID, 2);
    EXPECT_EQ(scenarios.FindById(6)->ScenarioType, ScenarioType::Stage);

    auto events = Parse<ScenarioEventDataContainer>(R"({"ListItem":[
        {"ScenarioID":6,"StageID":0,"EventType":"Enter"},
        {"ScenarioID":7,"StageID":0,"EventType":"Clear","EventReward":"Jewel","Value":5},
        {"ScenarioID":8,"StageID":2,"EventType":"Enter"},
        {"ScenarioID":9,"StageID":0,"EventType":"Enter","EventReward":"Fish","Value":3}]})");
    const auto enter0 = events.EventsOf(EventType::Enter, 0);
    // Four events are filtered on type and stage together. 7 is a Clear event and 8 belongs to
    // stage 2, which leaves 6 and 9 in table order.
    ASSERT_EQ(enter0.size(), 2u);
    EXPECT_EQ(enter0[0]->ScenarioID, 6);
    EXPECT_EQ(enter0[1]->ScenarioID, 9);
    const auto grouped = events.GroupedByStage(EventType::Enter);
    // One group for each stage with an Enter event, here 0 and 2. The Clear event adds nothing to
    // stage 0's group.
    EXPECT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped.at(2).front()->ScenarioID, 8);
    EXPECT_EQ(events.EventsOf(EventType::Clear, 0).front()->EventReward, EventReward::Jewel);

    auto talk = Parse<ScenarioTalkDataContainer>(R"({"ListItem":[
        {"ID":6,"Order":2,"Context":"c"},{"ID":5,"Order":0,"Context":"x"},
        {"ID":6,"Order":0,"Context":"a"},{"ID":6,"Order":1,"Context":"b",
         "Portrait":"art/nurse.png","Background":""}]})",
                                                 "scenario:ScenarioTalkDataContainer.json");
    const auto lines = talk.LinesOf(6);
    ASSERT_EQ(lines.size(), 3u);
    // Lines come back sorted by Order and not as written: the rows for ID 6 stand as c, a, b with
    // Orders 2, 0, 1, and reading them gives "abc". The row for ID 5 is left out.
    EXPECT_EQ(lines[0]->Context + lines[1]->Context + lines[2]->Context, "abc");
    EXPECT_EQ(lines[1]->Portrait.ToString(), "scenario:art/nurse.png");
    EXPECT_TRUE(lines[1]->Background.empty());
}

TEST(TableLookup, SoundsEffectsAndMailIconsByKey) {
    auto sounds = Parse<SoundDataContainer>(R"({"ListItem":[
        {"SoundKey":"Throw","Audio":"sfx/throw.wav"},{"SoundKey":"Throw","Audio":"sfx/b.wav"},
        {"SoundKey":"Lobby","Audio":"music/lobby.wav","SoundType":"BGM"}]})",
                                            "audio:SoundDataContainer.json");
    // "Throw" appears twice and the first row wins, so sfx/b.wav is not reached by key.
    EXPECT_EQ(sounds.FindByKey("Throw")->Audio.ToString(), "audio:sfx/throw.wav");
    EXPECT_EQ(sounds.FindByKey("throw"), nullptr);  // keys compare exactly
    // The search compares resolved references: the cell says "music/lobby.wav", which the table's
    // bundle turned into "audio:music/lobby.wav".
    EXPECT_EQ(sounds.FindByAudio(engine::AssetRef::Parse("audio:music/lobby.wav"))->SoundKey,
              "Lobby");
    EXPECT_EQ(sounds.FindByAudio(engine::AssetRef::Parse("audio:none.wav")), nullptr);

    auto effects = Parse<EffectDataContainer>(
        R"({"ListItem":[{"EffectKey":"LPG_Explosion","Effect":"builtin:fx/lpg.json"}]})");
    // A path that already names its bundle keeps it, although this table was read under "test".
    EXPECT_EQ(effects.FindByKey("LPG_Explosion")->Effect.ToString(), "builtin:fx/lpg.json");
    EXPECT_EQ(effects.FindByKey("Balloon_Explosion"), nullptr);

    auto icons = Parse<MailIconDataContainer>(
        R"({"ListItem":[{"ID":0,"Key":"Fish_0","Icon":"i/f.png"},{"ID":1,"Key":"Jewel_0"}]})");
    // This row has no Icon, which does not stop it from loading or being found.
    EXPECT_EQ(icons.FindByKey("Jewel_0")->ID, 1);
    EXPECT_EQ(icons.FindByKey("Heart"), nullptr);
}

// The rows of the two calendars are interleaved, and A lists Order 1 before Order 0. That is
// accepted: the rule against gaps looks at a group's complete set of Orders, not at the sequence
// in which they are written.
TEST(TableLookup, AttendanceCalendarsInOrderOfFirstAppearance) {
    auto days = Parse<AttendanceDataContainer>(R"({"ListItem":[
        {"Group":"B","Order":0,"RewardType":"Fish","RewardValue":1},
        {"Group":"A","Order":1,"RewardType":"Costume","RewardValue":4},
        {"Group":"B","Order":1,"RewardType":"Jewel","RewardValue":2},
        {"Group":"A","Order":0,"FixedDate":"2026-12-24T00:00:00Z"}]})");
    // B comes first because its first row does; the groups are not sorted by name.
    EXPECT_EQ(days.Groups(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(days.DaysOf("A").size(), 2u);
    // The second argument is the Order within the group, not a row number. A's Order 1 is the
    // Costume row, even though it is written before A's Order 0.
    EXPECT_EQ(days.Day("A", 1)->RewardType, RewardType::Costume);
    EXPECT_EQ(days.Day("B", 1)->RewardValue, 2);
    // B has Orders 0 and 1 only, so asking for the next day gives null and a caller can detect the
    // end of the calendar.
    EXPECT_EQ(days.Day("B", 2), nullptr);
}

TEST(TableLookup, EntitiesByTheKeyOfTheirTemplatesEntityComponent) {
    const engine::AssetRef ref = engine::AssetRef::Parse("game:EntityDataContainer.json");
    TableReadOptions options;
    // Serves the one template the table refers to and throws for anything else, so a request for a
    // wrong path would fail the parse.
    options.readText = [](const engine::AssetRef& r) -> std::string {
        if (r.path == "entities/walker.json")
            return R"({"name":"Walker","components":[{"type":"Rigidbody2D"},
                      {"type":"Zombie","key":"Zombie_Walker"}]})";
        throw engine::AssetError("asset " + r.ToString() + " not found");
    };
    // The row's own EntityKey "x" disagrees with the key in the template on purpose, to show which
    // of the two the lookup uses. "entity" and "Entity" carry the same path.
    auto entities = ParseTable<EntityDataContainer>(
        R"({"ListItem":[{"ID":0,"EntityKey":"x","entity":"entities/walker.json",
            "Entity":"entities/walker.json","entityType":"Zombie"}]})",
        ref, options);
    // The key comes from the template's second component; the Rigidbody2D before it has none and
    // is passed over.
    ASSERT_NE(entities.FindByEntityKey("Zombie_Walker"), nullptr);
    EXPECT_EQ(entities.FindByEntityKey("Zombie_Walker")->entity.Template.ToString(),
              "game:entities/walker.json");
    // The key written in the row itself finds nothing.
    EXPECT_EQ(entities.FindByEntityKey("x"), nullptr);
}

}  // namespace
