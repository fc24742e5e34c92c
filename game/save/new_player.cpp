/*
 * Builds in memory the complete set of records for a first start; nothing is written here, the
 * caller stores each record. The records must agree with one another, as the selected character
 * has to appear among the owned ones.
 */
#include "game/save/new_player.h"

namespace Gravewick::Save {

NewPlayerRecords MakeNewPlayerRecords(const engine::DateTime& utcNow,
                                      const engine::DateTime& localNow,
                                      const std::string& languageCode) {
    NewPlayerRecords r;
    r.player.ID = 5;
    r.player.Version = engine::Version(0, 0, 1);
    r.player.Fish = 10;
    r.player.Jewel = 1;
    r.player.FishDrop = utcNow;
    r.player.FristAccess = utcNow;
    r.player.LastAccess = utcNow;

    r.character.Character = 0;
    // Character 0 wearing costume 0. PlayerManager::Costume searches this list for the selected
    // character and throws when it is not there.
    r.character.Characters = std::vector<CharacterItem>{{0, 0, utcNow}};
    r.character.Costumes = std::vector<Costume>{{0, utcNow}};

    r.attendance.LastAttendanceDate = localNow;
    r.attendance.AttendanceGroups = std::vector<AttendanceGroup>{};

    r.stage.Stage = 0;
    r.stage.StageClears = std::vector<StageClear>{};

    r.option.Abs = true;
    r.option.BGM = true;
    r.option.Effect = true;
    r.option.LanguageCode = languageCode;

    // The first mail added therefore gets ID 0.
    r.mail.MailIndex = 0;
    r.mail.MailItems = std::vector<MailItem>{};

    r.scenario.Scenarios = std::vector<ScenarioBuyItem>{{6, localNow}};

    r.values.CharacterCount = 1;
    r.values.TutorialCount = 0;
    r.values.StageScenario = std::vector<int>{};
    return r;
}

}  // namespace Gravewick::Save
