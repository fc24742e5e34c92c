/*
 * Checks the rules that tell whether a stage's mission is fair, without running a game.
 * MissionProblem weighs a mission against what the stage offers and answers with a message, or
 * with an empty text when nothing is wrong. CharactersWithinReach works out from the reward tables
 * which characters a player can have by a given stage, as flags like those the first test fills in
 * by hand.
 */
#include <gtest/gtest.h>

#include "game/content/attendance_data.h"
#include "game/content/scenario_event_data.h"
#include "game/content/table_reader.h"
#include "game/play/mission_rules.h"

using namespace Gravewick;

namespace {

TEST(MissionRules, AMissionAsksOnlyForWhatItsStageMakesPossible) {
    MissionStage stage;
    stage.gameTime = 60;
    stage.knives = 3;
    stage.balloons = 0;
    stage.characters = {true, true, false, false};
    // The knife value is a limit on throws: with 3 knives a limit of 3 cannot be broken, while 2
    // can. For time, a clear is judged after a 2 s wait, so a clock of 60 leaves less than 58 and
    // 57 is the last value accepted.
    const struct {
        MissionType type;
        int value;
        const char* problem;  ///< a part of the message, or "" for a fair mission
    } cases[] = {
        {MissionType::GameClear, 0, ""},
        {MissionType::KnifeUsed, 0, ""},
        {MissionType::KnifeUsed, 2, ""},
        {MissionType::KnifeUsed, 3, "met by every clear: the stage offers 3 knives"},
        {MissionType::KnifeUsed, -1, "cannot be met"},
        {MissionType::BallonUsed, 0, "asks about balloons, which the stage does not offer"},
        {MissionType::TimeAttack, 40, ""},
        {MissionType::TimeAttack, 57, ""},
        {MissionType::TimeAttack, 58, "cannot be met: the clock starts at 60 s"},
        {MissionType::TimeAttack, 0, "met by every clear"},
        {MissionType::Character, 1, ""},
        {MissionType::Character, 2, "asks for Nurse, whom a player cannot have"},
        {MissionType::Character, 4, "no character 4"},
    };
    for (const auto& c : cases) {
        const std::string problem = MissionProblem(c.type, c.value, stage);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.value) +
                     ": " + problem);
        // A part is searched for so that the rest of the wording may change. An empty part would
        // be found in any message, so a fair mission is compared for equality instead.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos);
    }
    // The kind refused above becomes fair once the stage has balloons, since a limit of 1 out of 2
    // can be both kept and broken.
    stage.balloons = 2;
    EXPECT_EQ(MissionProblem(MissionType::BallonUsed, 1, stage), "");
}

TEST(MissionRules, CharactersComeFromANewPlayerEarlierStagesAndAttendance) {
    // The third row rewards a costume with value 3. It must not be taken for character 3, whose
    // flag therefore stays false in the checks on this table, even at stage 4.
    const auto events = ParseTable<ScenarioEventDataContainer>(
        R"({"ListItem":[{"ScenarioID":7,"StageID":2,"EventType":"Clear","EventReward":"Character","Value":1},
            {"ScenarioID":8,"StageID":4,"EventType":"Enter","EventReward":"Character","Value":2},
            {"ScenarioID":9,"StageID":1,"EventType":"Clear","EventReward":"Costume","Value":3}]})",
        engine::AssetRef::Parse("scenario:E.json"));
    using Reach = std::array<bool, kCharacterCount>;
    // Either table may be null. Character 0 needs no reward at all.
    EXPECT_EQ(CharactersWithinReach(0, &events, nullptr), (Reach{true, false, false, false}));
    // Clearing stage 2 grants the Baseball Boy for stage 3 on, not for stage 2 itself.
    EXPECT_EQ(CharactersWithinReach(2, &events, nullptr), (Reach{true, false, false, false}));
    EXPECT_EQ(CharactersWithinReach(3, &events, nullptr), (Reach{true, true, false, false}));
    // Entering stage 4 grants the Nurse before its play.
    EXPECT_EQ(CharactersWithinReach(4, &events, nullptr), (Reach{true, true, true, false}));
    const auto attendance = ParseTable<AttendanceDataContainer>(
        R"({"ListItem":[{"Group":"G","RewardType":"Character","RewardValue":3,"Order":0}]})",
        engine::AssetRef::Parse("builtin:A.json"));
    // Attendance is not tied to progress, so its character already counts at stage 0.
    EXPECT_EQ(CharactersWithinReach(0, nullptr, &attendance), (Reach{true, false, false, true}));
}

}  // namespace
