// The mission texts in the player's language, from the loaded tables.
#include "game/content/language_code.h"
#include "game/content/mission_data.h"
#include "game/content/model_manager.h"

namespace Gravewick {

// The numbered fields are separate members, so the index is mapped to its pair by hand.
std::string MissionData::GetMission(int i) const {
    switch (i) {
        case 0:
            return GetMissionText(MissionType_0, MssionValue_0);
        case 1:
            return GetMissionText(MissionType_1, MssionValue_1);
        case 2:
            return GetMissionText(MissionType_2, MssionValue_2);
        default:
            return {};
    }
}

std::string MissionData::GetMissionText(MissionType missionType, int value) {
    const ModelManager& model = ModelManager::Instance();
    // Instance() creates the manager if needed, so a call before loading finds a null table here.
    if (!model.LocaleDataContainer())
        return {};
    // The character table loads after the locale table and may still be null, which MissionText
    // accepts.
    return MissionText(missionType, value, *model.LocaleDataContainer(),
                       model.CharacterDataContainer().get(), CurrentLanguageCode());
}

}  // namespace Gravewick
