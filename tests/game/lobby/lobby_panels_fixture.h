#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "game/content/mail_icon_data.h"
#include "game/content/sound_data.h"
#include "game/content/table_reader.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/ui_navigation.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/game/lobby/lobby_master_fixture.h"

namespace lobby_test {

/// The lobby fixture with a click and a lobby track in the sound table, the game's own mail
/// icon table, the mailbox texts, and a recording sound backend.
class LobbyPanelsTest : public LobbyMasterTest {
protected:
    LobbyPanelsTest() {
        player().FirstLobby = true;  // no attendance in the way
        memory_->Put("audio:click.wav", audio_test::MakeWav());
        memory_->Put("audio:lobby.wav", audio_test::MakeWav(0.2));
        auto sounds = std::make_shared<Gravewick::SoundDataContainer>();
        sounds->ListItem = {{{}, "Ui_Click", {"audio", "click.wav"}},
                            {{}, "Lobby", {"audio", "lobby.wav"}}};
        Gravewick::ModelManager& model = Gravewick::ModelManager::Instance();
        model.SetSoundDataContainer(sounds);
        model.SetMailIconDataContainer(Gravewick::LoadTable<Gravewick::MailIconDataContainer>(
            rt().assets(), {"builtin", "Container/MailIconDataContainer.json"}));
        auto locale =
            std::make_shared<Gravewick::LocaleDataContainer>(*model.LocaleDataContainer());
        for (const char* key : {"mail.reward", "mail.allReward"})
            locale->ListItem.push_back({{}, key, key, key, key, key});
        model.SetLocaleDataContainer(locale);
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        sound_ = backend.get();
        audio().UseBackend(std::move(backend));
    }

    engine::AudioServer& audio() { return rt().Get<engine::AudioServer>(); }
    int64_t clicks() { return audio().effects().playCount(); }
    /// What the sound backend was asked since the last call, as "channel action".
    std::vector<std::string> SoundRequests() {
        std::vector<std::string> out;
        for (const engine::AudioEvent& e : sound_->events())
            out.push_back(e.channel + " " + e.action +
                          (e.action == "mute" ? (e.value != 0 ? " on" : " off") : ""));
        sound_->ClearEvents();
        return out;
    }

    /// A lobby root bound under "LobbyMaster" with `children` (JSON entries) below it.
    Gravewick::LobbyMasterView& OpenLobby(const std::string& children) {
        auto& root = Build(R"({"name":"Lobby","components":[
            {"type":"BindingHolder","name":"LobbyMaster"},
            {"type":"LobbyMasterView","contextHolder":"."},
            {"type":"Canvas"}],"children":[)" +
                           children + "]}");
        Frames(1);
        return *root.GetComponent<Gravewick::LobbyMasterView>();
    }

    engine::SilentAudioBackend* sound_ = nullptr;
};

}  // namespace lobby_test
