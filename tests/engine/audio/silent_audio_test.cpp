/*
 * Drives the audio server against a backend that makes no sound and records requests as AudioEvent
 * values of channel, action, clip and number. The fixture serves clips from memory, hands the
 * backend to the server and keeps a raw pointer to it, so a test can work the music and effect
 * channels and then compare the recorded list. Two tests swap in a second backend to see what
 * state the server passes on to it. The last test reads sound events back from a trace file, which
 * must be closed before it is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace engine;
using audio_test::MakeWav;
using audio_test::MemoryAssets;

namespace {

// Members are built in the order they are declared, so rt has to stay above audio, which is bound
// to the server obtained from it.
struct SilentAudioTest : ::testing::Test {
    Runtime rt;
    std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>();
    AudioServer& audio = rt.Get<AudioServer>();
    SilentAudioBackend* silent = nullptr;
    std::shared_ptr<const AudioClip> lobby, game, click;

    SilentAudioTest() {
        assets->files["audio:lobby.wav"] = MakeWav();
        assets->files["audio:game.wav"] = MakeWav();
        assets->files["audio:click.wav"] = MakeWav();
        // This asset exists but holds no sound, so loading it fails on its content and not because
        // it is missing.
        assets->files["audio:readme.txt"] = "not a sound";
        // The source has to be in place before the LoadClip calls below, which read from it.
        rt.SetAssetSource(assets);
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before the move, which leaves backend empty. It is of use only
        // while the server holds this backend, so tests that swap backends read the new one
        // afterwards.
        silent = backend.get();
        audio.UseBackend(std::move(backend));
        // Taking on a backend sends it the channels' current volume and mute, so the list is
        // emptied to let each test compare from its own first request.
        silent->ClearEvents();
        lobby = audio.LoadClip({"audio", "lobby.wav"});
        game = audio.LoadClip({"audio", "game.wav"});
        click = audio.LoadClip({"audio", "click.wav"});
    }
};

TEST_F(SilentAudioTest, RecordsPlaysAndMutesOfBothChannels) {
    MusicChannel& music = audio.music();
    EffectChannel& effects = audio.effects();
    music.SetVolume(0.5f);
    effects.SetVolume(0.5f);
    music.Play(lobby);
    music.Play(lobby);  // the same track again restarts it
    effects.SetMute(true);
    effects.PlayOneShot(click);  // muted effects still play, unheard
    effects.PlayOneShot(click);
    music.SetMute(true);
    music.Stop();

    // Both channels share one list, so the order across them is checked too. A mute is recorded as
    // 1, and plays and stops carry 0.
    const std::vector<AudioEvent> expected = {
        {"music", "volume", "", 0.5f},
        {"effect", "volume", "", 0.5f},
        {"music", "play", "audio:lobby.wav", 0},
        {"music", "play", "audio:lobby.wav", 0},
        {"effect", "mute", "", 1},
        {"effect", "play", "audio:click.wav", 0},
        {"effect", "play", "audio:click.wav", 0},
        {"music", "mute", "", 1},
        {"music", "stop", "", 0},
    };
    EXPECT_EQ(silent->events(), expected);
    EXPECT_EQ(effects.playCount(), 2);
    EXPECT_TRUE(effects.mute());
    EXPECT_TRUE(music.mute());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), lobby);  // stopping keeps the clip set
}

TEST_F(SilentAudioTest, LosingTheFocusMutesTheOutputUntilItReturns) {
    audio.music().Play(lobby);
    // The focus change is only queued here and takes effect in the next frame.
    rt.input().PushFocus(false);
    rt.Frame(1.0 / 30);
    rt.Frame(1.0 / 30);
    EXPECT_TRUE(audio.outputMuted());
    // Two frames passed without focus but one mute is expected: the request goes out when the
    // state changes, not once a frame.
    const std::vector<AudioEvent> first = {{"music", "play", "audio:lobby.wav", 0},
                                           {"output", "mute", "", 1}};
    EXPECT_EQ(silent->events(), first);
    // A backend chosen meanwhile starts muted too.
    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* second = next.get();
    audio.UseBackend(std::move(next));
    rt.input().PushFocus(true);
    rt.Frame(1.0 / 30);
    // The channels' state lies between the two output events, so only the ends are compared. Two
    // or more events make front and back different entries, and the assert ends the test before
    // either is called on an empty list.
    ASSERT_GE(second->events().size(), 2u);
    EXPECT_EQ(second->events().front(), (AudioEvent{"output", "mute", "", 1}));
    EXPECT_EQ(second->events().back(), (AudioEvent{"output", "mute", "", 0}));
    EXPECT_FALSE(audio.music().mute());  // the channel's own mute is the player's, untouched
}

// A headless run of hours must not keep every request it was ever asked.
TEST_F(SilentAudioTest, KeepsTheLatestRequestsWithinABound) {
    // Enough plays to pass the bound several times over: a bound of 100 would give 305.
    const std::size_t plays = SilentAudioBackend::kMaxEvents * 3 + 5;
    // Only the last play uses the lobby clip, so finding it at the back shows that the newest
    // request was kept.
    for (std::size_t i = 0; i < plays; ++i)
        audio.effects().PlayOneShot(i + 1 == plays ? lobby : click);
    EXPECT_LE(silent->events().size(), SilentAudioBackend::kMaxEvents);
    // The lower limit leaves room for dropping old events in blocks, but not for emptying the list
    // at the bound.
    EXPECT_GE(silent->events().size(), SilentAudioBackend::kMaxEvents / 2);
    EXPECT_EQ(silent->events().back().clip, "audio:lobby.wav");
}

TEST_F(SilentAudioTest, MusicClipChangesAndMissingClips) {
    MusicChannel& music = audio.music();
    music.Play(lobby);
    music.SetClip(game);  // another clip stops the one playing
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), game);
    music.SetClip(nullptr);
    music.Play();  // nothing to play
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), nullptr);
    // A null clip is ignored and not counted as a play.
    audio.effects().PlayOneShot(nullptr);
    EXPECT_EQ(audio.effects().playCount(), 0);
}

TEST_F(SilentAudioTest, NewBackendGetsTheChannelsState) {
    audio.music().SetMute(true);
    audio.effects().SetVolume(0.25f);
    audio.music().Play(game);
    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* second = next.get();
    audio.UseBackend(std::move(next));
    // Music comes before effects, and volume and mute before play, so a track does not start at
    // the wrong loudness. Values still at their defaults are sent as well: music volume 1 and
    // effect mute 0.
    const std::vector<AudioEvent> expected = {
        {"music", "volume", "", 1},
        {"music", "mute", "", 1},
        {"music", "play", "audio:game.wav", 0},
        {"effect", "volume", "", 0.25f},
        {"effect", "mute", "", 0},
    };
    EXPECT_EQ(second->events(), expected);
    // Configuring while music plays must leave a silent backend in use and the track still
    // playing.
    audio.Configure(true);
    EXPECT_EQ(audio.backendName(), "silent");
    EXPECT_TRUE(audio.music().isPlaying());
}

TEST_F(SilentAudioTest, ClipsAreCachedAndBadAssetsNamed) {
    // Comparing shared pointers compares addresses, so this passes only if the second load returns
    // the same clip object.
    EXPECT_EQ(audio.LoadClip({"audio", "lobby.wav"}), lobby);
    EXPECT_EQ(lobby->format(), AudioFormat::Wav);
    try {
        audio.LoadClip({"audio", "missing.ogg"});
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("audio:missing.ogg"), std::string::npos) << e.what();
    }
    try {
        audio.LoadClip({"audio", "readme.txt"});
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("audio:readme.txt"), std::string::npos) << e.what();
    }
}

TEST_F(SilentAudioTest, WritesSoundEventsToTheTrace) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("gravewick_audio_trace_" + std::to_string(::getpid()) + ".jsonl");
    rt.trace().Open(path.string());
    audio.music().Play(lobby);
    audio.effects().PlayOneShot(click);
    audio.effects().SetMute(true);
    rt.trace().Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> sounds;
    // Each line is a JSON document of its own; events of other kinds are passed over.
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "sound")
            sounds.push_back(j);
    }
    // Removed ahead of the asserts, since a failing ASSERT_EQ returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["channel"], "music");
    EXPECT_EQ(sounds[0]["action"], "play");
    EXPECT_EQ(sounds[0]["clip"], "audio:lobby.wav");
    EXPECT_EQ(sounds[1]["channel"], "effect");
    EXPECT_EQ(sounds[1]["clip"], "audio:click.wav");
    // The line holds the mute state at the time of the play, which came before SetMute.
    EXPECT_EQ(sounds[1]["muted"], false);
    EXPECT_EQ(sounds[2]["action"], "mute");
    EXPECT_EQ(sounds[2]["muted"], true);
}

}  // namespace
