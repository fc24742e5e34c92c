/*
 * Keeps the two sound switches in step in three places: the bound properties, the sound manager
 * and the player's option record. The constructor copies the record into the properties and
 * applies it; each toggle then flips its property, passes it on and stores it. The language and
 * credits panels are opened by name through the UI navigation.
 */
#include "game/settings/contexts/option_context.h"

#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "game/save/option_save_data.h"
#include "game/save/player_manager.h"

using Gravewick::Save::OptionSaveData;
using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

OptionContext::OptionContext() {
    LanguageChange = std::make_shared<LanguageChangeContext>();
    Credit = std::make_shared<CreditContext>();
    const OptionSaveData option = PlayerManager::Instance().OptionData();
    Sound = option.BGM;
    EffectSound = option.Effect;
    SoundManager::BackgroundMute(Sound);
    SoundManager::EffectMute(EffectSound);
}

void OptionContext::OnSoundToggle() {
    Sound = !Sound;
    SoundManager::BackgroundMute(Sound);
    SoundManager::PlayEffect("Ui_Click");
    PlayerManager& player = PlayerManager::Instance();
    OptionSaveData option = player.OptionData();
    // The builder starts from the record just read, so storing the music switch leaves the effects
    // switch as it was.
    player.SetOptionData(OptionSaveData::Builder(option).SetBGM(Sound).Build());
}

void OptionContext::OnEffectSoundToggle() {
    EffectSound = !EffectSound;
    SoundManager::PlayEffect("Ui_Click");
    SoundManager::EffectMute(EffectSound);
    PlayerManager& player = PlayerManager::Instance();
    OptionSaveData option = player.OptionData();
    player.SetOptionData(OptionSaveData::Builder(option).SetEffect(EffectSound).Build());
}

void OptionContext::OnCredit() {
    UINavigation::Instance().Open("Credit");
}

void OptionContext::OnLanagueChange() {
    UINavigation::Instance().Open("LanagueChange");
}

void OptionContext::OnCloseOption() {
    UINavigation::Instance().CloseTop();
}

void OptionContext::Detach() {
    // The property holds a shared pointer that can be empty, hence the test.
    if (const auto& language = LanguageChange.Get())
        language->Detach();
}

}  // namespace Gravewick::Contexts::Lobby
