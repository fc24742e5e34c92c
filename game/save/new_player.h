#pragma once

#include <string>

#include "engine/util/date_time.h"
#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/mail_save_data.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"

namespace Gravewick::Save {

/// The save set a new player starts with: the Angler in costume 0, 10 fish, 1 jewel,
/// scenario 6 owned, the texts in `languageCode` (Korean unless the program's settings say
/// otherwise), all sound on. Lists are present and empty where nothing
/// is owned, unlike the records' constructors, which leave them absent.
struct NewPlayerRecords {
    PlayerSaveData player;
    CharacterSaveData character;
    AttendanceSaveData attendance;
    StageSaveData stage;
    OptionSaveData option;
    MailSaveData mail;
    ScenarioSaveData scenario;
    ValuesSaveData values;
};

/// `utcNow` stamps the player, character and costume times; `localNow` the attendance and
/// scenario times.
NewPlayerRecords MakeNewPlayerRecords(const engine::DateTime& utcNow,
                                      const engine::DateTime& localNow,
                                      const std::string& languageCode = "ko");

}  // namespace Gravewick::Save
