/*
 * Plays the splash scene in a real runtime and checks when a press counts. Time passes only
 * through frames of a thirtieth of a second, so the test decides exactly where in the title
 * animation each press falls. Early presses must change nothing, and the first one after the
 * animation must lead to the lobby scene.
 */
#include "game/loading/splash.h"

#include <gtest/gtest.h>

#include "engine/core/asset_source.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "game/play/register_game_components.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick::Loading;
using namespace Gravewick;

namespace {

// The splash scene of the game's own content.
struct SplashWorld {
    save_test::TempFolder folder;
    engine::Runtime rt;

    SplashWorld() {
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());
        auto assets = std::make_shared<engine::LayeredAssetSource>();
        assets->Add(std::make_shared<engine::FolderAssetSource>(std::string(GRAVEWICK_SOURCE_DIR) +
                                                                "/assets"));
        rt.SetAssetSource(assets);
        RegisterGameComponents(rt.registry());
        rt.scenes().LoadScene(*rt.LoadTemplate({"splash", "scene.json"}));
    }
    Splash& splash() {
        return *rt.scenes().Find("UI")->FindByPath("Title")->GetComponent<Splash>();
    }
    void Seconds(double s) {
        // Adding a half rounds to the nearest frame count, so a product just under a whole number
        // loses no frame: 0.5 seconds gives 15 frames.
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i)
            rt.Frame(1.0 / 30);
    }
    // Down and up go into separate frames, so the game sees the button held before it is released.
    // A press therefore also moves time on by two frames.
    void Press() {
        rt.input().PushPointer(engine::PointerAction::Down, {960, 540});
        rt.Frame(1.0 / 30);
        rt.input().PushPointer(engine::PointerAction::Up, {960, 540});
        rt.Frame(1.0 / 30);
    }
};

TEST(Splash, PressesBeforeTheTitleAnimationEndsAreIgnoredAndTheFirstAfterOpensTheLobby) {
    SplashWorld w;
    engine::GameObject* prompt = w.rt.scenes().Find("UI")->FindByPath("ClickText");
    w.Seconds(0.5);
    EXPECT_FALSE(prompt->activeSelf());
    w.Press();  // during the wait
    w.Seconds(1.0);
    w.Press();  // while the title grows
    w.rt.input().PushKey(engine::Key::Return);
    w.rt.Frame(1.0 / 30);
    // About 50 frames, or 1.7 seconds, have passed by now, presses included.
    EXPECT_FALSE(w.splash().waitingForPress());
    EXPECT_FALSE(w.rt.quitRequested());
    EXPECT_FALSE(prompt->activeSelf());

    w.Seconds(1.5);  // the animation has ended: its event called EndSplash
    EXPECT_TRUE(w.splash().waitingForPress());
    EXPECT_TRUE(prompt->activeSelf());
    w.Press();
    // The lobby may take some frames to open, so up to three seconds are allowed.
    for (int i = 0; i < 90 && !w.rt.scenes().GetSceneByName("Lobby"); ++i)
        w.rt.Frame(1.0 / 30);
    EXPECT_NE(w.rt.scenes().GetSceneByName("Lobby"), nullptr) << "the press opens the lobby";
    EXPECT_FALSE(w.rt.quitRequested());
}

}  // namespace
