/*
 * Tests whether a mission makes sense for a stage before anyone plays it, and answers with a
 * sentence for the content's author or an empty string. MissionProblem indexes the character array
 * in its MissionStage, which CharactersWithinReach can fill from the starting records and the two
 * reward tables. Its bounds follow from how a clear is judged: projectiles used must be at most
 * the value, and time left at least the value.
 */
#include "game/play/mission_rules.h"

#include "engine/util/enum_names.h"
#include "game/content/attendance_data.h"
#include "game/content/scenario_event_data.h"
#include "game/save/new_player.h"

namespace Gravewick {

namespace {

// The clear sequence waits this long on the running clock before it judges the missions.
constexpr int kClearWaitSeconds = 2;

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ProjectileProblem(int value, int allowance, const char* one, const char* many) {
    // Tested first, because without an allowance the two limits below would give a misleading
    // reason.
    if (allowance <= 0)
        return std::string("asks about ") + many + ", which the stage does not offer";
    if (value < 0)
        return "at most " + std::to_string(value) + " " + many + " cannot be met";
    // Nobody can use more than the allowance, so with 5 offered a value of 5 or more demands
    // nothing, while 0 to 4 are accepted.
    if (value >= allowance)
        return "at most " + Plural(value, one, many) + " is met by every clear: the stage offers " +
               Plural(allowance, one, many);
    return {};
}

}  // namespace

std::array<bool, kCharacterCount> CharactersWithinReach(int stageId,
                                                        const ScenarioEventDataContainer* events,
                                                        const AttendanceDataContainer* attendance) {
    std::array<bool, kCharacterCount> reach{};
    auto grant = [&reach](int type) {
        // Table values come in as plain integers; one outside the character range is dropped here
        // instead of indexing past the array.
        if (type >= 0 && type < kCharacterCount)
            reach[static_cast<size_t>(type)] = true;
    };
    // Taking the starting characters from the records a new player really gets keeps this check in
    // step with them.
    const auto newPlayer = Gravewick::Save::MakeNewPlayerRecords({}, {});
    if (newPlayer.character.Characters)
        for (const auto& item : *newPlayer.character.Characters)
            grant(item.CharacterID);
    if (events)
        for (const ScenarioEventData& e : events->ListItem) {
            // A clear reward arrives too late for its own stage: for stage 3, clear events count
            // up to stage 2, and other events up to stage 3.
            const bool before =
                e.EventType == EventType::Clear ? e.StageID < stageId : e.StageID <= stageId;
            if (before && e.EventReward == EventReward::Character)
                grant(e.Value);
        }
    // Attendance rows carry no stage condition here, so their characters count as reachable for
    // every stage, even the first.
    if (attendance)
        for (const AttendanceData& a : attendance->ListItem)
            if (a.RewardType == RewardType::Character)
                grant(a.RewardValue);
    return reach;
}

std::string MissionProblem(MissionType missionType, int value, const MissionStage& stage) {
    switch (missionType) {
        case MissionType::GameClear:
            return {};
        case MissionType::KnifeUsed:
            return ProjectileProblem(value, stage.knives, "knife", "knives");
        case MissionType::BallonUsed:
            return ProjectileProblem(value, stage.balloons, "balloon", "balloons");
        case MissionType::TimeAttack:
            if (value <= 0)
                return std::to_string(value) + " s left is met by every clear";
            // The clock keeps running during the wait, so from 60 s even an instant clear is
            // judged with about 58 s left; 58 is refused and 57 is the highest value accepted.
            if (value >= stage.gameTime - kClearWaitSeconds)
                return std::to_string(value) + " s left cannot be met: the clock starts at " +
                       std::to_string(stage.gameTime) + " s and a clear is judged " +
                       std::to_string(kClearWaitSeconds) + " s after the last zombie dies";
            return {};
        case MissionType::Character: {
            // This range test has to come before the array lookup and the cast to CharacterType
            // below.
            if (value < 0 || value >= kCharacterCount)
                return "no character " + std::to_string(value);
            if (!stage.characters[static_cast<size_t>(value)])
                return "asks for " +
                       std::string(engine::EnumToName(static_cast<CharacterType>(value))) +
                       ", whom a player cannot have when the stage opens (not a new player's, "
                       "and no earlier stage event or attendance day grants it)";
            return {};
        }
    }
    // Reached only by a number that matches none of the enumerators above, such as one cast from
    // bad data.
    return "unknown mission kind " + std::to_string(static_cast<int>(missionType));
}

}  // namespace Gravewick
