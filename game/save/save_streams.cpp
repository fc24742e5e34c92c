#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/json_file_stream_io.h"
#include "game/save/mail_save_data.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"

// The streams of the records the player manager keeps, made once for the whole program.
namespace Gravewick::Save {

template class JsonFileStream<AttendanceSaveData>;
template class JsonFileStream<CharacterSaveData>;
template class JsonFileStream<MailSaveData>;
template class JsonFileStream<OptionSaveData>;
template class JsonFileStream<PlayerSaveData>;
template class JsonFileStream<ScenarioSaveData>;
template class JsonFileStream<StageSaveData>;
template class JsonFileStream<ValuesSaveData>;

}  // namespace Gravewick::Save
