// The story scene and scenario 0 of the real content, drawn offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics_server.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_device.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "game/scenario/register_scenario_components.h"
#include "game/scenario/scenario_manager.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

// At this step 200 frames are about 6.7 s of game time and 3000 frames are 100 s, which is how
// long the bounded loops below wait at most.
constexpr double kFrame = 1.0 / 30;

// Plays the shipped scenario 0 up to its second line and checks the widgets first, then pixels of
// the frame drawn from them.
TEST(ScenarioContent, TheStorySceneShowsScenarioZeroOverTheLobbyAndDrawsIt) {
    engine::Runtime rt;
    save_test::TempFolder folder;
    Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());
    rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
    // Entering a scenario asks for its scene by name, so the provider answers to "Scenario" and
    // gives null for other names.
    rt.scenes().SetSceneProvider([&rt](std::string_view name) {
        return name == "Scenario" ? rt.LoadTemplate({"scenario", "scene.json"}) : nullptr;
    });
    engine::RegisterRenderComponents(rt.registry());
    engine::RegisterUiComponents(rt.registry());
    RegisterScenarioComponents(rt.registry());
    rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
    rt.scenes().CreateScene("Lobby").CreateObject("LobbyMaster");

    bool loaded = false;
    // Loading finishes over several frames and reports through the callback, so frames must run
    // until the flag is set. The bound of 30 turns a load that hangs into a failed assertion.
    ModelManager::Instance().LoadAll([&] { loaded = true; });
    for (int i = 0; i < 30 && !loaded; ++i)
        rt.Frame(kFrame);
    ASSERT_TRUE(loaded);
    PlayerManager::Instance().WriteNewPlayer();
    // The dialogue and the speaker's name are compared with English text further down, so the
    // language is set before the story is entered.
    PlayerManager::Instance().SetLanguageCode("en");
    SoundManager::PlayBackground("Lobby");

    auto& graphics = rt.Get<engine::GraphicsServer>();
    graphics.OpenOffscreen();
    ScenarioManager::Enter(0, nullptr);
    ScenarioManager* manager = nullptr;
    // The scene is not there straight after Enter, so the search is repeated after each frame
    // until the manager exists.
    for (int i = 0; i < 5 && !manager; ++i) {
        rt.Frame(kFrame);
        manager = rt.scenes().FindObjectOfType<ScenarioManager>();
    }
    ASSERT_NE(manager, nullptr);
    // One more frame lets the manager start. Only then has it put on its own track and noted in
    // backgroundSound the one to give back at the end.
    rt.Frame(kFrame);
    EXPECT_EQ(SoundManager::GetBackground(), "Scenario");
    EXPECT_EQ(manager->backgroundSound, "Lobby");

    // The second line: the angler's portrait over the dawn pier.
    auto tap = [&] {
        // The press and the release go into separate frames. It is the release that the story acts
        // on.
        rt.input().PushPointer(engine::PointerAction::Down, {960, 540});
        rt.Frame(kFrame);
        rt.input().PushPointer(engine::PointerAction::Up, {960, 540});
        rt.Frame(kFrame);
    };
    auto untilWaiting = [&] {
        // The next marker is active once a line is fully shown and waits for a release. The loop
        // itself reports nothing when it runs out, so the marker is asserted after the last call.
        for (int i = 0; i < 200 && !manager->next->activeSelf(); ++i)
            rt.Frame(kFrame);
    };
    tap();  // shows the whole first line
    untilWaiting();
    tap();  // moves on
    // First wait for the marker of line one to go off. Otherwise untilWaiting could return at once
    // on that old marker and the checks would read the wrong line.
    for (int i = 0; i < 20 && manager->next->activeSelf(); ++i)
        rt.Frame(kFrame);
    untilWaiting();
    ASSERT_TRUE(manager->next->activeSelf());
    EXPECT_EQ(manager->context->text(),
              "My late wife made this lure. Every time I used it, I landed a big one.");
    EXPECT_EQ(manager->name->text(), "Old Dulgi");
    EXPECT_TRUE(manager->image->enabled());
    EXPECT_EQ(manager->background->spriteRef().ToString(), "scenario:backgrounds/pier_dawn.png");
    // Equal counts mean that the line has been typed out in full, not just assigned to the text.
    EXPECT_EQ(manager->context->maxVisibleCharacters(), manager->totalVisibleCharacters);

    const std::string shot = GRAVEWICK_BINARY_DIR "/scenario_line.png";
    // A picture left by an earlier run would satisfy the exists check below, so it is removed
    // first.
    std::filesystem::remove(shot);
    // The request names the coming frame, which the next call runs.
    graphics.RequestScreenshot(rt.time().frameCount + 1, shot);
    rt.Frame(kFrame);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Pixels from the bottom-left: the dialogue box's cream fill below the text, and the
    // dawn sky above the horizon.
    const engine::Color box = graphics.device()->ReadPixel(960, 180);
    EXPECT_GT(box.r, 0.95);
    EXPECT_GT(box.g, 0.9);
    EXPECT_GT(box.b, 0.8);
    // The sky must have blue below 0.7 while the box needs more than 0.8, so a screen filled with
    // one flat colour cannot pass both checks.
    const engine::Color sky = graphics.device()->ReadPixel(700, 1000);
    EXPECT_GT(sky.r, 0.9);
    EXPECT_LT(sky.b, 0.7);
}

TEST(ScenarioContent, OpenedOnItsOwnItLoadsTheTablesFirstAndPlaysEveryLineToTheEnd) {
    engine::Runtime rt;
    save_test::TempFolder folder;
    Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());
    rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
    engine::RegisterRenderComponents(rt.registry());
    engine::RegisterUiComponents(rt.registry());
    RegisterScenarioComponents(rt.registry());
    rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
    PlayerManager::Instance().WriteNewPlayer();
    // Nothing calls Enter in this test, so the scenario to play is chosen by hand. Completed is
    // static and could still hold a callback from an earlier test, hence the reset.
    PlayerManager::Instance().ScenarioID = 1;
    ScenarioManager::Completed = nullptr;

    // A development run opens the story scene directly, before any table is loaded.
    rt.scenes().LoadScene(*rt.LoadTemplate({"scenario", "scene.json"}));
    auto* manager = rt.scenes().FindObjectOfType<ScenarioManager>();
    ASSERT_NE(manager, nullptr);
    // The test never asks for the tables itself. They have to arrive because the opened scene
    // starts loading them.
    for (int i = 0; i < 30 && !ModelManager::Instance().ScenarioTalkDataContainer(); ++i)
        rt.Frame(kFrame);
    const auto& talk = ModelManager::Instance().ScenarioTalkDataContainer();
    ASSERT_TRUE(talk);
    const size_t lines = talk->LinesOf(1).size();
    // Ties the test to the content: adding or removing a line of scenario 1 means changing this
    // number.
    ASSERT_EQ(lines, 5u);

    // The manager goes away with its scene. A Ref turns empty then, so the loop can test it where
    // a raw pointer would dangle.
    engine::Ref<ScenarioManager> ref = engine::MakeRef(manager);
    std::vector<std::string> shown;
    // Each waiting line is noted once and then tapped. The frame at the end of the body handles
    // the release and switches the marker off, so the next round does not note the same line
    // again.
    for (int frame = 0; frame < 3000 && ref && !ref->returning(); ++frame) {
        if (ref->next->activeSelf()) {
            shown.push_back(ref->context->text());
            rt.input().PushPointer(engine::PointerAction::Down, {960, 540});
            rt.Frame(kFrame);
            rt.input().PushPointer(engine::PointerAction::Up, {960, 540});
        }
        rt.Frame(kFrame);
    }
    // A line noted twice or skipped would both change this count.
    EXPECT_EQ(shown.size(), lines);
    for (const std::string& text : shown)
        EXPECT_FALSE(text.empty());
    // returning() can be true before the scene is unloaded, so a few more frames are allowed for
    // that.
    for (int i = 0; i < 3 && rt.scenes().GetSceneByName("Scenario"); ++i)
        rt.Frame(kFrame);
    EXPECT_EQ(rt.scenes().GetSceneByName("Scenario"), nullptr);
}

}  // namespace
