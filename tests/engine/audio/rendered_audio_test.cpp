// The shipped music and effects as the mixer decodes them: loops without a click or a gap,
// effects that start at once and stay below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sdl_mixer_backend.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SdlMixerBackend;

namespace {

const fs::path kAudio = fs::path(GRAVEWICK_SOURCE_DIR) / "assets/bundles/audio";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How far the waveform jumps where the end wraps to the start, against the ordinary jump
// from one sample to the next (the mean over the clip), for the worse channel. A seam near 1
// is invisible; a click is tens of times the ordinary step.
double SeamRatio(const std::vector<std::int16_t>& pcm, int channels) {
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    double worst = 0;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](size_t i) { return static_cast<double>(pcm[i * channels + c]); };
        double sum = 0;
        for (size_t i = 1; i < frames; ++i)
            sum += std::abs(at(i) - at(i - 1));
        const double typical = sum / static_cast<double>(frames - 1);
        const double seam = std::abs(at(0) - at(frames - 1));
        worst = std::max(worst, typical > 0 ? seam / typical : 1e9);
    }
    return worst;
}

class RenderedAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend_ = SdlMixerBackend::Open(error);
        ASSERT_NE(backend_, nullptr) << error;
    }

    std::vector<std::int16_t> Decode(const std::string& rel, int& channels) {
        const AudioClip clip({"audio", rel}, ReadAll(kAudio / rel));
        std::string error;
        auto pcm = backend_->DecodePcm(clip, channels, error);
        EXPECT_FALSE(pcm.empty()) << error;
        return pcm;
    }

    std::unique_ptr<SdlMixerBackend> backend_;
};

TEST(SeamRatio, TellsAClickFromASmoothWrap) {
    std::vector<std::int16_t> whole, cut;
    for (int i = 0; i < 44100; ++i)  // 100 whole cycles, then the same cut mid-cycle
        whole.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 100 * i / 44100.0)));
    cut.assign(whole.begin(), whole.begin() + 44100 - 110);
    EXPECT_LT(SeamRatio(whole, 1), 2.0);  // pi/2 at a zero crossing
    EXPECT_GT(SeamRatio(cut, 1), 50);
}

TEST_F(RenderedAudio, MusicLoopsOnTheBarWithoutAClick) {
    const auto renders = nlohmann::json::parse(
        ReadAll(fs::path(GRAVEWICK_SOURCE_DIR) / "assets/audio-source/renders.json"))["renders"];
    int tracks = 0;
    for (const auto& entry : fs::directory_iterator(kAudio / "music")) {
        if (entry.path().extension() != ".ogg")
            continue;
        const std::string rel = "music/" + entry.path().filename().string();
        SCOPED_TRACE(rel);
        ++tracks;
        int channels = 0;
        const auto pcm = Decode(rel, channels);
        ASSERT_EQ(channels, 2);
        const auto& facts = renders.at("bundles/audio/" + rel);
        // Exactly the whole bars rendered: no silence padded on before the wrap.
        EXPECT_EQ(pcm.size() / 2, facts.at("loopFrames").get<size_t>());
        EXPECT_GE(pcm.size() / 2, 60u * 44100u);
        EXPECT_LE(pcm.size() / 2, 120u * 44100u);
        EXPECT_LT(SeamRatio(pcm, channels), 3.0);
    }
    EXPECT_EQ(tracks, 4);
}

TEST_F(RenderedAudio, EffectsStartAtOnceAndPeakBelowFullScale) {
    int effects = 0;
    for (const auto& entry : fs::directory_iterator(kAudio / "sfx")) {
        if (entry.path().extension() != ".ogg")
            continue;
        const std::string rel = "sfx/" + entry.path().filename().string();
        SCOPED_TRACE(rel);
        ++effects;
        int channels = 0;
        const auto pcm = Decode(rel, channels);
        ASSERT_FALSE(pcm.empty());
        int peak = 0;
        for (std::int16_t s : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 29205);  // -1 dBFS
        const size_t firstMs = 5 * 44100 / 1000 * static_cast<size_t>(channels);
        const auto loud = std::max_element(pcm.begin(), pcm.begin() + firstMs, [](auto a, auto b) {
            return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
        });
        EXPECT_GT(std::abs(static_cast<int>(*loud)), peak / 100) << "silent for its first 5 ms";
        EXPECT_LT(pcm.size() / static_cast<size_t>(channels), 4u * 44100u);
    }
    EXPECT_GT(effects, 0);
}

}  // namespace
