// The lobby scene of the game's own content, opened as a development start opens it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/content/scene_provider.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/ui_view.h"
#include "game/play/register_game_components.h"
#include "tests/game/game_content_runtime.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;

namespace {

struct LobbyScene {
    save_test::TempFolder folder;
    engine::Runtime rt;

    explicit LobbyScene(int localHour) {
        game_test::UseGameContent(rt, folder.path());
        rt.clock().Pin(engine::Clock::TicksFromDate(2026, 3, 1, localHour), 0);
        rt.scenes().LoadScene("Lobby");
        for (int i = 0; i < 120 && !built(); ++i)
            rt.Frame(1.0 / 30);
    }
    bool built() const {
        const LobbyMasterView* view = LobbyMasterView::TryInstance();
        return view && view->LobbyMasterContext;
    }
    engine::GameObject* Find(const std::string& path) {
        const engine::Scene* scene = rt.scenes().GetSceneByName("Lobby");
        return scene ? scene->FindByPath("LobbyMaster/" + path) : nullptr;
    }
};

// The time of day shows one sea, and only that picture is decoded: each is large.
TEST(LobbyScene, OnlyTheSeaOfTheTimeOfDayIsShownAndDecoded) {
    struct Case {
        int hour;
        const char* shown;
    };
    const Case cases[] = {{12, "SeaMorning"}, {19, "SeaEvening"}, {23, "SeaDawning"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        LobbyScene lobby(c.hour);
        ASSERT_TRUE(lobby.built());
        for (const char* sea : {"SeaMorning", "SeaEvening", "SeaDawning"}) {
            engine::GameObject* o = lobby.Find(std::string("WorldMap/Content/Sky/") + sea);
            ASSERT_NE(o, nullptr) << sea;
            const bool shown = std::string(sea) == c.shown;
            EXPECT_EQ(o->activeInHierarchy(), shown) << sea;
            EXPECT_EQ(o->GetComponent<engine::Image>()->sprite() != nullptr, shown) << sea;
        }
    }
}

// Every panel a lobby command pushes stands in the scene under its name, so no push finds
// nothing, and each starts closed but the attendance of the run's first lobby.
TEST(LobbyScene, EveryNavigationNameHasItsPanel) {
    LobbyScene lobby(12);
    ASSERT_TRUE(lobby.built());
    const char* names[] = {
        "StageInfomation", "Shop",     "Mail",   "Attendance", "CharacterSelection",
        "Costume",         "Scenario", "Option", "Credit",     "LanagueChange"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        int found = 0;
        for (UIView* v : lobby.rt.scenes().FindObjectsOfType<UIView>(true))
            if (v->viewName() == name) {
                ++found;
                EXPECT_EQ(v->gameObject().activeSelf(), std::string(name) == "Attendance");
            }
        EXPECT_EQ(found, 1);
    }
}

// A press clicks once: a button whose command plays the click itself carries no second sound.
TEST(LobbyScene, EveryTopButtonClicksOnce) {
    LobbyScene lobby(12);
    ASSERT_TRUE(lobby.built());
    const char* buttons[] = {"TopInterface/Fish/Plus", "TopInterface/Jewel/Plus",
                             "TopInterface/Mail",      "TopInterface/Option",
                             "Profile/Portrait",       "Profile/Attendance"};
    auto& silent =
        static_cast<engine::SilentAudioBackend&>(lobby.rt.Get<engine::AudioServer>().backend());
    for (const char* path : buttons) {
        SCOPED_TRACE(path);
        engine::GameObject* o = lobby.Find(path);
        ASSERT_NE(o, nullptr);
        silent.ClearEvents();
        o->GetComponent<engine::Button>()->Click();
        int clicks = 0;
        for (const engine::AudioEvent& e : silent.events())
            clicks += e.channel == "effect" && e.action == "play";
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
