#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/play/contexts/clear_context.h"
#include "game/play/contexts/day_date.h"
#include "game/play/contexts/fail_context.h"
#include "game/play/contexts/game_main_context.h"
#include "game/play/contexts/game_mission_item_context.h"
#include "game/play/contexts/pause_context.h"
#include "game/play/contexts/tutorial_context.h"
#include "game/play/game_state.h"

namespace Gravewick {
struct CharacterSkinData;
}  // namespace Gravewick

namespace Gravewick::Contexts::Game {

/// What the game screen is built from: the chosen stage and its map, the stage's mission
/// texts, the worn costume, the player's language and the local hour.
struct GameScreenSetup {
    int stageId = 0;
    bool fromFile = false;  ///< a map opened from a file, no row of the stage table
    int mainStage = 0;
    int subStage = 0;
    int gameTime = 0;       ///< seconds, from the map
    int knife = 0;          ///< knife allowance, from the map
    int balloon = 0;        ///< balloon allowance, from the map
    std::string stageText;  ///< the stage's label, already in the player's language
    /// The three mission texts in mission order; empty when the stage has no mission row.
    std::vector<std::string> missions;
    const CharacterSkinData* skin = nullptr;  ///< worn costume's row; null: no pictures
    std::string languageCode;
    float localHours = 12.f;  ///< hours since the start of the local day

    /// From the player manager (chosen stage, its map, language, worn costume), the model
    /// manager's mission and costume tables, and the device's local clock. Throws MapError
    /// when no stage is chosen or its map cannot be read.
    static GameScreenSetup FromPlayer();
};

/// The game screen's root context, bound under "GameMaster".
class GameMasterContext : public engine::Context {
public:
    using State = ::Gravewick::Contexts::Game::GameState;

    explicit GameMasterContext(const GameScreenSetup& setup);
    /// Built from the player's state (GameScreenSetup::FromPlayer).
    static std::shared_ptr<GameMasterContext> Create();

    engine::Property<std::shared_ptr<GameMainContext>> GameMain{this, "GameMain"};
    engine::Property<std::shared_ptr<PauseContext>> Pause{this, "Pause"};
    engine::Property<std::shared_ptr<FailContext>> Fail{this, "Fail"};
    engine::Property<std::shared_ptr<ClearContext>> Clear{this, "Clear"};
    engine::Property<std::shared_ptr<Game::TutorialContext>> Tutorial{this, "Tutorial"};
    /// The stage's three mission lines in mission order (none without a mission row).
    engine::Collection<Game::GameMissionItemContext> GameMissionItems{this, "GameMissionItems"};
    engine::Property<State> GameState{this, "GameState", State::Game};
    engine::Property<Game::DayDate> DayDate{this, "DayDate", Game::DayDate::Morning};
    engine::Property<std::string> LanguageCode{this, "LanguageCode"};

    /// The stage played (not bound).
    int stageId() const { return stageId_; }
    /// Whether the stage is a map opened from a file (not bound).
    bool fromFile() const { return fromFile_; }

    /// In `Game`: time scale 0 and `Pause`; otherwise nothing.
    void OnPause();
    /// In `Pause`: time scale 1 and `Game`; otherwise nothing.
    void OnUnpause();
    /// Time scale 1, then the scene "Lobby". Nothing is refunded or recorded.
    void OnGameExit();

private:
    int stageId_ = 0;
    bool fromFile_ = false;
    engine::Command OnPause_{this, "OnPause", [this] { OnPause(); }};
    engine::Command OnUnpause_{this, "OnUnpause", [this] { OnUnpause(); }};
    engine::Command OnGameExit_{this, "OnGameExit", [this] { OnGameExit(); }};
};

}  // namespace Gravewick::Contexts::Game
