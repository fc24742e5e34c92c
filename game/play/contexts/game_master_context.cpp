/*
 * Builds the context tree of the play scene and handles pausing and leaving. FromPlayer first
 * gathers everything from the save, the tables and the clock into a plain setup, and the
 * constructor then fills the child contexts from that alone. Pausing changes the time scale and
 * GameState together, so the two must stay in step.
 */
#include "game/play/contexts/game_master_context.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/util/format_error.h"
#include "game/content/character_skin_data.h"
#include "game/content/fade_manager.h"
#include "game/content/language_code.h"
#include "game/content/locale_format.h"
#include "game/content/model_manager.h"
#include "game/play/contexts/local_hours.h"
#include "game/play/contexts/worn_skin.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Game {

namespace {

// "ui.stage" with the island and stage numbers; plain "1-2" when the table is not loaded.
std::string StageLabel(int mainStage, int subStage, const std::string& code) {
    const std::string plain = std::to_string(mainStage) + "-" + std::to_string(subStage);
    const auto& locale = ModelManager::Instance().LocaleDataContainer();
    if (!locale)
        return plain;
    const std::string& format =
        locale->GetLocaleText("ui.stage", code.empty() ? CurrentLanguageCode() : code);
    if (format.empty())
        return plain;
    // A table text whose placeholders do not fit is logged and replaced by the plain label, so it
    // cannot stop the screen from being built.
    try {
        return FormatLocaleText(format, mainStage, subStage);
    } catch (const engine::FormatError& e) {
        engine::LogError(std::string("locale text ui.stage: ") + e.what());
        return plain;
    }
}

}  // namespace

GameScreenSetup GameScreenSetup::FromPlayer() {
    PlayerManager& player = PlayerManager::Instance();
    GameScreenSetup setup;
    setup.languageCode = player.LanguageCode();
    const Gravewick::MapData map = player.MapData();  // throws MapError without a readable stage
    // Dereferenced without a null test because the MapData call above throws when there is no
    // readable stage; keep this order.
    const Gravewick::StageData& stage = *player.StageData();
    setup.localHours = LocalHoursNow();
    setup.stageId = stage.ID;
    setup.fromFile = stage.FromFile;
    setup.mainStage = stage.MainStage;
    setup.subStage = stage.SubStage;
    setup.stageText = StageLabel(stage.MainStage, stage.SubStage, setup.languageCode);
    setup.gameTime = map.GameTime;
    // A map without projectile counts leaves both at the setup's defaults.
    if (map.Projectile) {
        setup.knife = map.Projectile->Knife;
        setup.balloon = map.Projectile->Balloon;
    }
    // Without the table or a row for this stage the list stays empty; otherwise it gets three
    // entries in mission order.
    if (const auto& missions = ModelManager::Instance().MissionDataContainer())
        if (const MissionData* row = missions->FindByStage(stage.ID))
            for (int i = 0; i < 3; ++i)
                setup.missions.push_back(row->GetMission(i));
    setup.skin = WornSkin();
    return setup;
}

GameMasterContext::GameMasterContext(const GameScreenSetup& setup)
    : stageId_(setup.stageId), fromFile_(setup.fromFile) {
    Pause = std::make_shared<PauseContext>();
    Fail = std::make_shared<FailContext>();
    Clear = std::make_shared<ClearContext>(setup.skin);
    Tutorial = std::make_shared<Game::TutorialContext>();
    LanguageCode = setup.languageCode;
    GameState = State::Game;
    for (const std::string& mission : setup.missions)
        GameMissionItems.Add(std::make_shared<Game::GameMissionItemContext>(mission));
    auto main = std::make_shared<GameMainContext>(setup.skin);
    // Assigned after construction, when the context already watches GameTime, so the clock text
    // follows: 90 seconds reads 1:30.
    main->GameTime = static_cast<float>(setup.gameTime);
    main->Balloon = setup.balloon;
    main->Knife = setup.knife;
    main->MainStage = setup.mainStage;
    main->SubStage = setup.subStage;
    main->StageText = setup.stageText;
    GameMain = std::move(main);
    // Chosen once, from the hours in the setup: 17.5 gives Morning, 18 gives Evening.
    DayDate = DayDateAt(setup.localHours);
}

// An exception from FromPlayer passes to the caller, and no context is created.
std::shared_ptr<GameMasterContext> GameMasterContext::Create() {
    return std::make_shared<GameMasterContext>(GameScreenSetup::FromPlayer());
}

void GameMasterContext::OnPause() {
    // In any other state the call does nothing, so it cannot stop time or overwrite that state.
    if (GameState != State::Game)
        return;
    engine::Time::SetTimeScale(0);
    GameState = State::Pause;
}

void GameMasterContext::OnUnpause() {
    // Only a pause is undone here; time halted in another state stays halted.
    if (GameState != State::Pause)
        return;
    engine::Time::SetTimeScale(1);
    GameState = State::Game;
}

void GameMasterContext::OnGameExit() {
    // Leaving is possible from any state, including Pause, where the scale is 0 and would
    // otherwise carry over into the lobby.
    engine::Time::SetTimeScale(1);
    FadeManager::Instance().LoadScene("Lobby");
}

}  // namespace Gravewick::Contexts::Game
