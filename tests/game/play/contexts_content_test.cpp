// The game screen's real interface content, bound to a root context built from the real
// tables, and drawn offscreen in each state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/render/graphics_server.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_device.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "game/content/model_manager.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/register_lobby_components.h"
#include "game/play/clear_view.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/register_play_components.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

using Gravewick::Contexts::Game::GameMasterContext;
using Gravewick::Contexts::Game::GameState;

// Length of one stepped frame in seconds, so the 15-frame wait below lasts half a second and the
// 40-frame wait about 1.33 s.
constexpr double kFrame = 1.0 / 30;

// The constructor prepares what a root context reads: saves, assets, component types, tables, a
// player and a chosen stage. Each test then calls Show first, because At and TextAt search the
// interface that Show builds.
class GameScreenContent : public ::testing::Test {
protected:
    GameScreenContent() {
        // The saves are pointed at the temporary folder before WriteNewPlayer runs further down,
        // so the new player's data is written there.
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());
        rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
            std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
        engine::RegisterRenderComponents(rt.registry());
        engine::RegisterUiComponents(rt.registry());
        RegisterLobbyComponents(rt.registry());
        RegisterPlayComponents(rt.registry());
        rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
        rt.scenes().CreateScene("Game");
        bool loaded = false;
        // LoadAll reports through its callback, so frames are stepped until the flag is set. The
        // limit of 30 frames turns a load that never finishes into a failed expectation instead of
        // an endless loop.
        ModelManager::Instance().LoadAll([&] { loaded = true; });
        for (int i = 0; i < 30 && !loaded; ++i)
            rt.Frame(kFrame);
        EXPECT_TRUE(loaded);
        PlayerManager::Instance().WriteNewPlayer();
        // The tests compare English texts such as "Stage 1-1" and "Resume", so the language has to
        // be set before a context is created and bound.
        PlayerManager::Instance().SetLanguageCode("en");
        // This reads row 0 of the stage table, so the tables must be loaded by now. The choice
        // must also come before Show, since the root context takes its stage from the player.
        PlayerManager::Instance().LoadStage(
            ModelManager::Instance().StageDataContainer()->ListItem[0]);
        rt.Get<engine::GraphicsServer>().OpenOffscreen();
    }

    /// Builds the interface and binds a fresh root context to it.
    void Show() {
        // The context is handed to the interface's BindingHolder, through which the bound
        // components get their values. One frame then runs before a test looks at the result.
        screen = GameMasterContext::Create();
        ui = &engine::Instantiate(*rt.LoadTemplate({"game", "ui/GameMaster.json"}));
        ui->GetComponent<engine::BindingHolder>()->SetContext(screen);
        rt.Frame(kFrame);
    }
    // The path starts at the interface root, and one that is not found is reported by name.
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = ui->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string TextAt(const std::string& path) {
        return At(path).GetComponent<engine::Text>()->text();
    }
    void Shoot(const std::string& name) {
        const std::string shot = GRAVEWICK_BINARY_DIR "/" + name;
        // Removing an older picture first makes the existence check below prove that this run
        // wrote the file.
        std::filesystem::remove(shot);
        // The picture is requested for the frame after the current one, which is the frame the
        // next call runs: with frameCount at 10, the request names 11.
        rt.Get<engine::GraphicsServer>().RequestScreenshot(rt.time().frameCount + 1, shot);
        rt.Frame(kFrame);
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }

    engine::Runtime rt;
    save_test::TempFolder folder;
    std::shared_ptr<GameMasterContext> screen;
    engine::GameObject* ui = nullptr;
};

TEST_F(GameScreenContent, PlayScreenShowsTheStageTheClockTheCountsAndTheChoice) {
    Show();
    EXPECT_TRUE(At("Hud").activeSelf());
    EXPECT_EQ(TextAt("Hud/StagePlate/Value/Face"), "Stage 1-1");
    EXPECT_EQ(TextAt("Hud/ClockPlate/Value/Face"), "1:00");
    EXPECT_EQ(TextAt("Hud/KnifeButton/Badge/Count/Face"), "3");
    EXPECT_EQ(TextAt("Hud/BalloonButton/Badge/Count/Face"), "0");
    auto& main = *screen->GameMain.Get();
    EXPECT_EQ(At("Hud/KnifeButton/Icon").GetComponent<engine::Image>()->spriteRef(),
              main.KnifeIcon.Get());
    // No frame runs between these writes and the checks, so the bound text and the rings must
    // change as soon as the context does.
    main.Zombie = 2;
    main.OnKnife();
    EXPECT_EQ(TextAt("Hud/ZombiePlate/Value/Face"), "2");
    EXPECT_TRUE(At("Hud/KnifeButton/Ring").activeSelf());
    EXPECT_FALSE(At("Hud/BalloonButton/Ring").activeSelf());
    // The pause button pauses.
    EXPECT_TRUE(engine::ClickObject(At("Hud/PauseButton")));
    EXPECT_EQ(screen->GameState.Get(), GameState::Pause);
    EXPECT_TRUE(At("PausePanel").activeSelf());
    EXPECT_EQ(TextAt("PausePanel/Panel/Resume/Label/Face"), "Resume");
    Shoot("game_pause.png");
    // Replay without fish: the popup opens over the paused game, on real time.
    PlayerManager::Instance().SetFish(0);
    EXPECT_TRUE(engine::ClickObject(At("PausePanel/Panel/Replay")));
    for (int i = 0; i < 15; ++i)
        rt.Frame(kFrame);
    EXPECT_EQ(rt.scenes().FindObjectsOfType<PopupWindow>().size(), 1u);
    // The popup must not resume the game: the state under it is still Pause.
    EXPECT_EQ(screen->GameState.Get(), GameState::Pause);
    Shoot("game_pause_popup.png");
    // The window is destroyed so that the last picture shows the play screen without it.
    for (PopupWindow* window : rt.scenes().FindObjectsOfType<PopupWindow>())
        engine::Destroy(window->gameObject());
    EXPECT_TRUE(engine::ClickObject(At("PausePanel/Panel/Resume")));
    EXPECT_EQ(screen->GameState.Get(), GameState::Game);
    EXPECT_FALSE(At("PausePanel").activeSelf());
    Shoot("game_hud.png");
}

TEST_F(GameScreenContent, TutorialOfStageZeroHasFourPagesWithTexts) {
    Show();
    auto& tutorial = *screen->Tutorial.Get();
    // No game controller takes part here, so the test raises Show and places both pointers itself.
    tutorial.Show = true;
    tutorial.ZombiePosition = engine::Vec3{400, -100, 0};
    tutorial.CharacterPosition = engine::Vec3{-700, -200, 0};
    EXPECT_TRUE(At("Tutorial/Overlay").activeSelf());
    // Pages 0 to 3 appear in turn, with NextPage called at the end of each round. The call after
    // page 3 has no page left to turn to, so it hides the overlay.
    for (int page = 0; page < 4; ++page) {
        const std::string path = "Tutorial/Overlay/Stage0_Page" + std::to_string(page);
        EXPECT_TRUE(At(path).activeSelf()) << page;
        EXPECT_FALSE(TextAt(path + "/Card/Line0/Face").empty()) << page;
        if (page == 1)
            Shoot("game_tutorial.png");
        tutorial.NextPage();
    }
    EXPECT_FALSE(At("Tutorial/Overlay").activeSelf());
}

TEST_F(GameScreenContent, FailAndClearPanelsShowTheirState) {
    Show();
    screen->GameState = GameState::Fail;
    EXPECT_TRUE(At("FailPanel").activeSelf());
    // The HUD stays up together with the fail panel, whereas the clear panel further down replaces
    // it.
    EXPECT_TRUE(At("Hud").activeSelf());
    Shoot("game_fail.png");

    screen->GameState = GameState::Game;
    // The clear panel is not showing in the Game state, so the search has to include inactive
    // objects.
    auto* view = rt.scenes().FindObjectOfType<ClearView>(/*includeInactive=*/true);
    ASSERT_NE(view, nullptr);
    // The stars and mission results are set before the state changes, so they are in place when
    // the panel comes up. A value of 2 wins Star0 and Star1 and leaves Star2 unwon.
    view->Star = 2;
    screen->GameMissionItems[0]->Success = true;
    screen->GameMissionItems[2]->Success = true;
    screen->GameState = GameState::Clear;
    EXPECT_TRUE(At("ClearPanel").activeSelf());
    EXPECT_FALSE(At("Hud").activeSelf());
    EXPECT_TRUE(At("ClearPanel/Card/Star0/Won").activeSelf());
    EXPECT_TRUE(At("ClearPanel/Card/Star1/Won").activeSelf());
    EXPECT_FALSE(At("ClearPanel/Card/Star2/Won").activeSelf());
    ASSERT_EQ(At("ClearPanel/Card/Missions").childCount(), 3u);
    // After the stars have popped in.
    for (int i = 0; i < 40; ++i)
        rt.Frame(kFrame);
    EXPECT_FLOAT_EQ(At("ClearPanel/Card/Star1/Won").transform().localScale().x, 1);
    Shoot("game_clear.png");
}

}  // namespace
