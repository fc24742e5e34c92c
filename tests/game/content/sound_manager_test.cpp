/*
 * Tests the static sound calls of the game against a silent audio backend that records events
 * instead of playing them. Keys go through the sound table held by ModelManager to a clip
 * reference, which the audio server loads from in-memory WAV files. Music and effects are separate
 * channels with their own mute and volume.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace Gravewick;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // Builds the whole chain without LoadAll: clips in memory, a recording backend and a three-row
    // sound table handed straight to ModelManager.
    void SetUp() override {
        auto assets = std::make_shared<audio_test::MemoryAssets>();
        assets->files["audio:lobby.wav"] = audio_test::MakeWav();
        assets->files["audio:game.wav"] = audio_test::MakeWav();
        assets->files["audio:click.wav"] = audio_test::MakeWav();
        rt.SetAssetSource(assets);
        rt.scenes().CreateScene("Lobby");
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before ownership moves to the audio server. It stays usable as
        // long as that server keeps this backend.
        silent = backend.get();
        rt.Get<engine::AudioServer>().UseBackend(std::move(backend));

        auto table = std::make_shared<SoundDataContainer>();
        table->ListItem = {{{}, "Lobby", {"audio", "lobby.wav"}},
                           {{}, "Game", {"audio", "game.wav"}},
                           {{}, "Ui_Click", {"audio", "click.wav"}}};
        ModelManager::Instance().SetSoundDataContainer(table);
    }
    engine::AudioServer& audio() { return rt.Get<engine::AudioServer>(); }

    engine::Runtime rt;
    engine::SilentAudioBackend* silent = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, MusicRestartsByKeyAndRemembersItsTrackWhenStopped) {
    SoundManager::PlayBackground("Lobby");
    // Drops the events of the first call, so whatever is recorded next comes from the repeated
    // one.
    silent->ClearEvents();
    SoundManager::PlayBackground("Lobby");  // the same track starts again from the beginning
    ASSERT_FALSE(silent->events().empty());
    EXPECT_EQ(silent->events().back().action, "play");
    EXPECT_EQ(silent->events().back().clip, "audio:lobby.wav");
    EXPECT_FLOAT_EQ(audio().music().volume(), 0.5f);

    SoundManager::StopBackground();
    EXPECT_FALSE(audio().music().isPlaying());
    // Stopping ends playback but keeps the key, so a caller can still ask which track was chosen.
    EXPECT_EQ(SoundManager::GetBackground(), "Lobby");

    SoundManager::PlayBackground("Game");
    // An unknown key is not ignored: it stops "Game", clears the clip and empties the remembered
    // key.
    SoundManager::PlayBackground("No_Such_Track");
    EXPECT_FALSE(audio().music().isPlaying());
    EXPECT_EQ(audio().music().clip(), nullptr);
    EXPECT_EQ(SoundManager::GetBackground(), "");  // not the "Game" track that played before
}

TEST_F(SoundManagerTest, MuteSwitchesTakeTheOptionsMeaningAndMutedEffectsStillPlay) {
    // The argument is the options switch, where true means sound on. Passing false therefore mutes
    // the channel.
    SoundManager::BackgroundMute(false);
    EXPECT_TRUE(audio().music().mute());
    SoundManager::BackgroundMute(true);
    EXPECT_FALSE(audio().music().mute());

    SoundManager::EffectMute(false);
    EXPECT_TRUE(audio().effects().mute());
    // Counted relative to the start. Of the two calls only "Ui_Click" has a table row, so the
    // count rises by exactly 1, even though the channel is muted.
    const auto before = audio().effects().playCount();
    SoundManager::PlayEffect("Ui_Click");
    SoundManager::PlayEffect("Nothing");
    EXPECT_EQ(audio().effects().playCount(), before + 1);
    EXPECT_FLOAT_EQ(audio().effects().volume(), 0.5f);
}
