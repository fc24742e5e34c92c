/*
 * Provides the shared world for tests of the game screen's contexts: a runtime with saves, small
 * hand-made tables put into ModelManager, and a player with a chosen stage. The constructor fills
 * the tables first and chooses a stage last, because the choice reads a row of the stage table. A
 * test may choose another stage, then asks for a root context, which reads the player and the
 * tables as they stand at that moment. Interface objects are built from inline JSON and bound to
 * that context by the test itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/register_ui_components.h"
#include "game/content/model_manager.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/register_lobby_components.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/register_play_components.h"
#include "game/save/player_manager.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/memory_assets.h"

namespace contexts_test {

/// A stage map with the given clock and allowances.
inline std::string Map(int id, int gameTime, int knife, int balloon) {
    // SubStage is one more than the ID, so ID 1 is shown as stage 1-2. The entity list is empty:
    // these maps only supply the clock, the allowances and the thrower's place.
    return R"({"Version":"1.0.0","ID":)" + std::to_string(id) + R"(,"MainStage":1,"SubStage":)" +
           std::to_string(id + 1) + R"(,"GameTime":)" + std::to_string(gameTime) +
           R"(,"CameraSize":5,"CharacterPosition":{"x":-7,"y":-1.6},"Projectile":{"Knife":)" +
           std::to_string(knife) + R"(,"Balloon":)" + std::to_string(balloon) +
           R"(},"Entities":[],"PhysicsEffectors":[]})";
}

inline constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";

/// A new player's saves (10 fish, language "ko"), a three-stage table whose stage 1 is
/// chosen, mission rows for stages 0 and 1, a costume table whose row 0 has four victory
/// pictures, small locale texts, the real popup windows, and empty "Game" and "Lobby"
/// scenes in memory bundles, so that scene changes can be watched.
class ContextsTest : public ::testing::Test {
protected:
    ContextsTest() {
        memory_->Put("game:scene.json", R"({"name":"Game","objects":[]})");
        memory_->Put("lobby:scene.json", R"({"name":"Lobby","objects":[]})");
        auto assets = std::make_shared<engine::LayeredAssetSource>();
        // Both layers are needed: memory holds the scenes and pictures made here, and the folder
        // holds the real popup windows.
        assets->Add(memory_);
        assets->Add(std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
        rt().SetAssetSource(assets);
        // The component types must be registered before the first template that names them is
        // instantiated. Render components are not registered here, so a test whose JSON uses a
        // SpriteRenderer registers them itself.
        engine::RegisterUiComponents(rt().registry());
        Gravewick::RegisterLobbyComponents(rt().registry());
        Gravewick::RegisterPlayComponents(rt().registry());
        // Popups open over the first root canvas.
        engine::Instantiate(*engine::Template::Parse(
            "test:canvas.json", R"({"name":"Canvas","components":[{"type":"Canvas"}]})"));

        Gravewick::Save::PlayerManager::Instance().WriteNewPlayer();
        Gravewick::ModelManager& model = Gravewick::ModelManager::Instance();
        auto stages = std::make_shared<Gravewick::StageDataContainer>();
        for (int id = 0; id < 3; ++id) {
            Gravewick::StageData row;
            row.ID = id;
            row.MainStage = 1;
            row.SubStage = id + 1;
            // Each stage gets different numbers, so a value read from the wrong row shows up:
            // stage 1 has 46 seconds, 4 knives and 1 balloon.
            row.Map = Map(id, 45 + id, 3 + id, id);
            stages->ListItem.push_back(row);
        }
        model.SetStageDataContainer(stages);
        auto missions = std::make_shared<Gravewick::MissionDataContainer>();
        // Only the stage is set, so the row for stage 0 keeps its default mission types and
        // values.
        Gravewick::MissionData m0;
        m0.StageID = 0;
        Gravewick::MissionData m1;
        // With the clear mission in front, this row gives three lines: clear the stage, use at
        // most 2 knives, and leave 30 seconds.
        m1.StageID = 1;
        m1.MissionType_1 = Gravewick::MissionType::KnifeUsed;
        m1.MssionValue_1 = 2;
        m1.MissionType_2 = Gravewick::MissionType::TimeAttack;
        m1.MssionValue_2 = 30;
        missions->ListItem = {m0, m1};
        model.SetMissionDataContainer(missions);
        auto skins = std::make_shared<Gravewick::CharacterSkinDataContainer>();
        Gravewick::CharacterSkinData skin;
        skin.KnifeIcon = {"costuome", "knife_icon.png"};
        skin.BalloonIcon = {"costuome", "balloon_icon.png"};
        skin.Profiles = {{"costuome", "card.png"}};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "victory_" + std::to_string(i) + ".svg";
            skin.VictoryPose.push_back({"costuome", name});
            memory_->Put("costuome:" + name, kPicture);
        }
        skins->ListItem.push_back(skin);
        model.SetCharacterSkinDataContainer(skins);
        auto locale = std::make_shared<Gravewick::LocaleDataContainer>();
        // The text columns run Korean, English, Japanese, Chinese, as the languageCode row shows.
        // The marks {0} and {1} are filled with numbers, so stage 1 reads "스테이지 1-2" in Korean.
        locale->ListItem = {
            {{}, "language", "한국어", "English", "日本語", "中文"},
            {{}, "languageCode", "ko", "en", "jp", "zh"},
            {{}, "popup.confirm", "확인", "OK", "OK", "确定"},
            {{}, "popup.fishLack", "물고기가 부족해요", "Out of fish", "魚が足りません", "鱼不够"},
            {{}, "ui.stage", "스테이지 {0}-{1}", "Stage {0}-{1}", "", ""},
            {{}, "mission.gameClear", "클리어하기", "Clear the stage", "", ""},
            {{}, "mission.knifeUsed", "칼 {0}자루 이하", "{0} knives or fewer", "", ""},
            {{}, "mission.timeAttack", "{0}초 남기기", "{0} s to spare", "", ""},
        };
        model.SetLocaleDataContainer(locale);
        // This comes last because it looks up a row in the stage table set above.
        Choose(1);
    }
    // The time scale is set through a static call and not through this fixture's runtime, so it is
    // put back to 1 to keep a paused test from slowing the next one.
    ~ContextsTest() override { engine::Time::SetTimeScale(1); }

    engine::Runtime& rt() { return world_.runtime; }
    Gravewick::Save::PlayerManager& player() { return Gravewick::Save::PlayerManager::Instance(); }
    // The argument is a position in the table, which equals the ID here because the rows were
    // added in ID order. A position outside 0 to 2 makes at() throw.
    void Choose(int stage) {
        player().LoadStage(Gravewick::ModelManager::Instance().StageDataContainer()->ListItem.at(
            static_cast<size_t>(stage)));
    }
    // Each call creates a new context, so Choose has to come before it to have an effect.
    std::shared_ptr<Gravewick::Contexts::Game::GameMasterContext> Screen() {
        return Gravewick::Contexts::Game::GameMasterContext::Create();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt().Frame(1.0 / 30);
    }
    /// The active scene's name once pending scene changes are done.
    std::string SceneAfterChange() {
        Frames(4);
        return rt().scenes().activeScene().name();
    }
    // Inactive windows count too, so a popup that exists but is hidden is not missed.
    size_t popups() {
        return rt()
            .scenes()
            .FindObjectsOfType<Gravewick::PopupWindow>(/*includeInactive=*/true)
            .size();
    }
    engine::GameObject& Build(const std::string& json) {
        return engine::Instantiate(*engine::Template::Parse("test:screen.json", json));
    }

    save_test::SaveWorld world_;
    // The asset source shares this object, so a test can still add files after the constructor has
    // run.
    std::shared_ptr<MemoryAssets> memory_ = std::make_shared<MemoryAssets>();
};

}  // namespace contexts_test
