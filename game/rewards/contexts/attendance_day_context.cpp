/*
 * Turns one row of the attendance table into the values a day slot binds to. The constructor fills
 * them once; Picture chooses the table to search by reward type, and whatever can't be found ends
 * as an empty asset reference instead of an error.
 */
#include "game/rewards/contexts/attendance_day_context.h"

#include "game/content/attendance_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/mail_icon_data.h"
#include "game/content/model_manager.h"
#include "game/content/scenario_data.h"

namespace Gravewick::Contexts::Lobby {

namespace {

engine::AssetRef MailIcon(const std::string& key) {
    const auto& icons = ModelManager::Instance().MailIconDataContainer();
    const MailIconData* row = icons ? icons->FindByKey(key) : nullptr;
    return row ? row->Icon : engine::AssetRef();
}

// Searches by the skin's own ID, as costume rewards name a skin directly.
const CharacterSkinData* Skin(int id) {
    const auto& skins = ModelManager::Instance().CharacterSkinDataContainer();
    return skins ? skins->FindFirst([id](const CharacterSkinData& s) { return s.ID == id; })
                 : nullptr;
}

// A character reward holds a character number, not a skin ID, so the first skin that belongs to
// that character supplies the picture.
const CharacterSkinData* FirstSkinOf(int character) {
    const auto& skins = ModelManager::Instance().CharacterSkinDataContainer();
    return skins ? skins->FindFirst([character](const CharacterSkinData& s) {
        return static_cast<int>(s.CharacterType) == character;
    })
                 : nullptr;
}

engine::AssetRef Picture(const AttendanceData& row) {
    switch (row.RewardType) {
        case RewardType::Fish:
        case RewardType::Jewel:
            return MailIcon(row.Icon);
        case RewardType::Costume:
            if (const CharacterSkinData* skin = Skin(row.RewardValue))
                return skin->Profile;
            // A failed lookup breaks out to the empty reference at the end.
            break;
        case RewardType::Character:
            if (const CharacterSkinData* skin = FirstSkinOf(row.RewardValue))
                return skin->Profile;
            break;
        case RewardType::Scenario: {
            const auto& scenarios = ModelManager::Instance().ScenarioDataContainer();
            if (const ScenarioData* s = scenarios ? scenarios->FindById(row.RewardValue) : nullptr)
                return s->Unlock;
            break;
        }
        case RewardType::None:
            break;
    }
    return {};
}

}  // namespace

AttendanceDayContext::AttendanceDayContext(const AttendanceData& row) {
    // Orders start at 0 and shown days at 1, so order 6 is shown as day 7.
    Day = row.Order + 1;
    Icon = Picture(row);
    // Judged by the reference itself, so a missing row and a row with an empty picture both give
    // false.
    HasIcon = !Icon.Get().empty();
    // For the other types RewardValue is an ID, which would make no sense as an amount.
    if (row.RewardType == RewardType::Fish || row.RewardType == RewardType::Jewel)
        Amount = "\u00d7" + std::to_string(row.RewardValue);
}

}  // namespace Gravewick::Contexts::Lobby
