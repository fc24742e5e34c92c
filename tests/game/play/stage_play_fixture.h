#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/model_manager.h"
#include "game/content/scene_provider.h"
#include "game/content/sound_data.h"
#include "game/play/character.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/game_manager.h"
#include "game/play/register_game_components.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "game/stage/stage_generator.h"
#include "tests/game/game_content_runtime.h"
#include "tests/game/save/save_test_support.h"

namespace stage_play_test {

constexpr double kFrame = 1.0 / 30;

/// The game's real content and tables, a new player's saves in a temporary folder, a silent
/// sound backend that records what plays and a trace file; scenes load by name from their
/// bundles as the program loads them.
class StagePlayTest : public ::testing::Test {
protected:
    StagePlayTest() {
        rt.clock().Pin(save_test::T0().Ticks(), 0);
        silent = game_test::UseGameContent(rt, folder.path());
        tracePath = folder.path() / "trace.jsonl";
        rt.trace().Open(tracePath.string());
        rt.scenes().CreateScene("Empty");

        bool loaded = false;
        Gravewick::ModelManager::Instance().LoadAll([&] { loaded = true; });
        for (int i = 0; i < 60 && !loaded; ++i)
            rt.Frame(kFrame);
        EXPECT_TRUE(loaded) << "the game's tables did not load";
        Gravewick::Save::PlayerManager::Instance().WriteNewPlayer();
    }

    /// Opens the game scene on stage `id` of the stage table, as a first entry or a replay.
    Gravewick::GameManager& Enter(int id, bool firstGame = true) {
        Gravewick::Save::PlayerManager& player = Gravewick::Save::PlayerManager::Instance();
        player.SetStageData(Gravewick::ModelManager::Instance().StageDataContainer()->FindById(id));
        player.FirstGame = firstGame;
        rt.scenes().LoadScene("Game");
        rt.Frame(kFrame);
        return Gravewick::GameManager::Instance();
    }
    /// The same with the tutorial marked as done, so play starts at once.
    Gravewick::GameManager& EnterPlaying(int id, bool firstGame = true) {
        auto values = Gravewick::Save::PlayerManager::Instance().ValuesSave();
        values.TutorialCount = 3;
        Gravewick::Save::PlayerManager::Instance().SetValuesSave(values);
        return Enter(id, firstGame);
    }

    static Gravewick::Contexts::Game::GameMainContext& Screen(Gravewick::GameManager& game) {
        return *game.gameMasterContext->GameMain.Get();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }

    /// Pixels of a screenshot (top-left origin) as the input takes them (bottom-left).
    static engine::Vec2 Pixel(float x, float yFromTop) { return {x, 1080 - yFromTop}; }
    /// A drag with the mouse: down, `steps` moves, up, one frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        rt.input().PushPointer(engine::PointerAction::Down, from);
        rt.Frame(kFrame);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            rt.input().PushPointer(engine::PointerAction::Move, from + (to - from) * t);
            rt.Frame(kFrame);
        }
        rt.input().PushPointer(engine::PointerAction::Up, to);
        rt.Frame(kFrame);
    }
    void Tap(engine::Vec2 at) {
        rt.input().PushPointer(engine::PointerAction::Down, at);
        rt.Frame(kFrame);
        rt.input().PushPointer(engine::PointerAction::Up, at);
        rt.Frame(kFrame);
    }

    /// How often the effect with sound key `key` was played.
    int Played(const std::string& key) const {
        const auto& table = Gravewick::ModelManager::Instance().SoundDataContainer();
        std::string clip;
        for (const Gravewick::SoundData& row : table->ListItem)
            if (row.SoundKey == key)
                clip = row.Audio.ToString();
        int n = 0;
        for (const auto& e : silent->events())
            n += e.channel == "effect" && e.action == "play" && !clip.empty() && e.clip == clip;
        return n;
    }

    /// The trace lines written so far with `event` as their event.
    std::vector<nlohmann::json> Trace(const std::string& event) {
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == event)
                out.push_back(std::move(j));
        }
        return out;
    }

    save_test::TempFolder folder;
    std::filesystem::path tracePath;
    engine::Runtime rt;
    engine::SilentAudioBackend* silent = nullptr;
};

}  // namespace stage_play_test
