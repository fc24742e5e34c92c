/*
 * Builds a mission's display text from its type and value, and finds the mission row of a stage.
 */
#include "game/content/mission_data.h"

#include "game/content/character_data.h"
#include "game/content/locale_data.h"
#include "game/content/locale_format.h"

namespace Gravewick {

std::string MissionData::MissionText(MissionType missionType, int value,
                                     const LocaleDataContainer& locale,
                                     const CharacterDataContainer* characters,
                                     std::string_view code) {
    auto text = [&](std::string_view key) { return locale.GetLocaleText(key, code); };
    switch (missionType) {
        case MissionType::Character: {
            // The value is cast without a range check; one that matches no row leaves the name
            // empty.
            const CharacterData* who =
                characters ? characters->FindByType(static_cast<CharacterType>(value)) : nullptr;
            const std::string name = who ? text(who->Name) : std::string();
            return FormatLocaleText(text("mission.character"), name);
        }
        // Particles are chosen after the number is filled in: with value 3, "{0}(으)로" becomes
        // "3으로", because 삼 ends in a consonant.
        case MissionType::TimeAttack:
            return FormatLocaleText(text("mission.timeAttack"), value);
        case MissionType::GameClear:
            // This text takes no value, so composite formatting is skipped.
            return ChooseParticles(text("mission.gameClear"));
        case MissionType::BallonUsed:
            return FormatLocaleText(text("mission.ballonUsed"), value);
        case MissionType::KnifeUsed:
            return FormatLocaleText(text("mission.knifeUsed"), value);
    }
    // Reached when the type equals none of the cases above.
    return {};
}

const MissionData* MissionDataContainer::FindByStage(int stage) const {
    return FindFirst([stage](const MissionData& m) { return m.StageID == stage; });
}

}  // namespace Gravewick
