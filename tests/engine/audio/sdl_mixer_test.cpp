/*
 * Plays real WAV and Ogg data through the audio server and its SDL_mixer backend, using SDL's
 * dummy driver so no sound hardware is needed. Clips come from an in-memory asset source, and the
 * checks go through the server's counters and last error, since nothing can be heard.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace engine;
using audio_test::MakeWav;
using audio_test::MemoryAssets;

namespace {

TEST(SdlMixerBackend, PlaysWavAndOggOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Runtime rt;
    auto assets = std::make_shared<MemoryAssets>();
    assets->files["audio:hit.wav"] = MakeWav(0.5);
    // The explicit length of 24 keeps the zero bytes, at which a plain literal would end. The RIFF
    // and WAVE marks are right but no valid chunk follows.
    assets->files["audio:broken.wav"] = std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24);
    assets->files["audio:tone.ogg"] =
        *ReadFileBytes(GRAVEWICK_SOURCE_DIR "/tests/engine/audio/data/tone.ogg");
    rt.SetAssetSource(assets);

    AudioServer& audio = rt.Get<AudioServer>();
    audio.Configure(false);
    ASSERT_EQ(audio.backendName(), "sdl_mixer");

    auto hit = audio.LoadClip({"audio", "hit.wav"});
    auto tone = audio.LoadClip({"audio", "tone.ogg"});
    EXPECT_EQ(tone->format(), AudioFormat::Ogg);
    audio.music().SetVolume(0.5f);
    audio.music().Play(tone);
    audio.music().Play(hit);  // a WAV streams as music too
    // More overlapping effects than the mixer starts with: it makes room.
    for (int i = 0; i < 40; ++i)
        audio.effects().PlayOneShot(hit);
    audio.effects().SetMute(true);
    audio.music().SetMute(true);
    audio.effects().PlayOneShot(hit);
    // Checked before the broken clip is played, while no error is expected.
    EXPECT_EQ(audio.backend().lastError(), "");
    auto* device = dynamic_cast<SdlMixerBackend*>(&audio.backend());
    ASSERT_NE(device, nullptr);
    EXPECT_GE(device->channelCount(), 40);
    // The 40 audible plays plus the muted one: muting does not stop a play from being counted.
    EXPECT_EQ(audio.effects().playCount(), 41);

    // A clip SDL_mixer cannot decode is reported by name, and nothing breaks.
    audio.effects().PlayOneShot(audio.LoadClip({"audio", "broken.wav"}));
    EXPECT_NE(audio.backend().lastError().find("audio:broken.wav"), std::string::npos)
        << audio.backend().lastError();
    audio.music().Stop();
    // The same server is switched over to the silent backend while running.
    audio.Configure(true);
    EXPECT_EQ(audio.backendName(), "silent");
}

}  // namespace
