#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/binding/signal.h"
#include "game/content/singleton_manager.h"
#include "game/content/stage_data.h"
#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/json_file_stream.h"
#include "game/save/mail_save_data.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"
#include "game/stage/map_data.h"

namespace Gravewick::Save {

/// The one owner of the player's saved progress and of the run's hand-over values.
///
/// It keeps no copy of any record: every read reads and deciphers the record's file anew,
/// and every change reads the record once, changes that copy and writes it back before
/// returning, so there is no save step and nothing to lose on a crash. A list that is absent
/// (a record rebuilt after its file was lost) counts as empty everywhere.
///
/// Events run their subscribers synchronously inside the operation; whether a subscriber
/// that reads the file sees the old or the new state is stated per operation.
class PlayerManager : public Gravewick::SingletonManager<PlayerManager> {
public:
    static constexpr const char* kServiceName = "PlayerManager";
    static constexpr int kFishCap = 10;
    static constexpr int kFishRechargeSeconds = 600;

    ENGINE_COMPONENT(PlayerManager)

    /// Makes the eight streams (Mail, Stage, Player, Option, Scenario, Character,
    /// Attendance, Values) with the Runtime's save configuration; touches no file.
    void Create() override;

    // Whole records: a fresh copy per read, the whole file replaced per write.
    Gravewick::Save::PlayerSaveData PlayerData() const;
    void SetPlayerData(const Gravewick::Save::PlayerSaveData& data) const;
    Gravewick::Save::StageSaveData StageSaveData() const;
    void SetStageSaveData(const Gravewick::Save::StageSaveData& data) const;
    Gravewick::Save::MailSaveData MailData() const;
    void SetMailData(const Gravewick::Save::MailSaveData& data) const;
    Gravewick::Save::OptionSaveData OptionData() const;
    void SetOptionData(const Gravewick::Save::OptionSaveData& data) const;
    Gravewick::Save::ScenarioSaveData ScenarioSave() const;
    void SetScenarioSave(const Gravewick::Save::ScenarioSaveData& data) const;
    Gravewick::Save::CharacterSaveData CharacterSave() const;
    void SetCharacterSave(const Gravewick::Save::CharacterSaveData& data) const;
    Gravewick::Save::AttendanceSaveData AttendanceData() const;
    void SetAttendanceData(const Gravewick::Save::AttendanceSaveData& data) const;
    Gravewick::Save::ValuesSaveData ValuesSave() const;
    void SetValuesSave(const Gravewick::Save::ValuesSaveData& data) const;

    /// True when the files Attendance, Scenario, Player, Stage, Option, Character and Mail
    /// all exist (Values is not needed: it is rebuilt on its next read).
    bool VaildData() const;
    /// Writes a new player's eight records, stamped with the clock's now, with the save
    /// configuration's language.
    void WriteNewPlayer() const;
    /// Start-up: a complete save set gets LastAccess = now (UTC); an incomplete one is
    /// replaced by a new player's records.
    void PrepareSaveFiles() const;

    // The stage chosen for the next game scene (run state); null when none is chosen.
    const Gravewick::StageData* StageData() const { return stageData_ ? &*stageData_ : nullptr; }
    void SetStageData(const Gravewick::StageData* stage);
    void LoadStage(const Gravewick::StageData& stage) { SetStageData(&stage); }
    /// The chosen stage's map; each reader owns its copy. The text is parsed once and kept
    /// for as long as the chosen map's text stays the same (every play of a stage).
    /// Throws MapError when no stage is chosen or its map text cannot be parsed.
    Gravewick::MapData MapData() const;

    // Stage progress.
    int Stage() const;
    /// Writes, then raises On_StageChanged(stage).
    void SetStage(int stage);
    /// Missions ever achieved on `stage` (0 to 3); 0 for a stage never cleared.
    int GetStars(int stage) const;
    /// The three mission texts of the first mission row of `stage`, in the player's
    /// language. Throws ContentError when the table is not loaded or has no such row.
    std::vector<std::string> GetMissions(int stage) const;

    // Currencies. No operation clamps or checks its value; the screens check first.
    /// Recharges (one fish per 600 s after FishDrop, up to 10), then returns the count. A
    /// recharge raises On_FishChanged before writing, so subscribers read the old file.
    int Fish();
    /// Sets the count; from a count above 9 the recharge restarts now. Raises
    /// On_FishChanged(value) before writing.
    void SetFish(int value);
    /// The lobby countdown's end: the same recharge, but written before On_FishChanged.
    void FishEndCount();
    int Jewel() const;
    /// Raises On_JewelChanged(value) before writing.
    void SetJewel(int value);

    // Characters and costumes.
    int Character() const;
    /// Writes, then raises On_CharacterChanged(value).
    void SetCharacter(int value);
    /// The skin the selected character wears. Throws SaveError when it is not owned.
    int Costume() const;
    /// Dresses the owner of skin `value` (by the costume table) in it, then raises
    /// On_CostumeChanged(owner, value). Throws ContentError for an unknown skin and
    /// SaveError when its owner is not owned.
    void SetCostume(int value);
    /// Writes, then raises On_CostumeChanged(character, costume). Throws SaveError when the
    /// character is not owned.
    void SetCostume(int character, int costume);
    /// Appends a costume with BuyDate now (UTC) and raises On_CostumeListChanged; an owned
    /// ID changes nothing.
    void AddCostume(int id);
    /// Appends character `id` with MeetDate now (UTC), wearing the first costume row of that
    /// character (the costume is not added to Costumes), then raises On_CostumeListChanged.
    /// An owned character changes nothing. Throws ContentError when no costume row is its.
    void AddCharacter(int id);

    // Options.
    /// The interface language code; empty when the record has none.
    std::string LanguageCode() const;
    /// Raises On_LanguageCodeChanged(value) before writing.
    void SetLanguageCode(const std::string& value);

    // Scenarios.
    /// Appends a scenario with BuyDate now (local time); an owned ID changes nothing.
    void AddScenarios(int id) const;

    // Mail.
    /// Appends the mail with the next mail ID (its own ID is ignored), then raises
    /// On_MailReward with the number of mails.
    void AddMail(const Gravewick::Save::MailItem& mailItem);
    /// Grants every mail with `id` through SetJewel / SetFish, removes them, writes and
    /// raises On_MailReward with the number left. Expiry is not checked.
    void ReceiveMail(int id);
    void RemoveMail(int id);

    // Run state: in memory only.
    int ScenarioID = 0;       ///< the story scenario being shown
    bool FirstLobby = false;  ///< the lobby has opened in this run
    bool FirstGame = false;   ///< the next game scene is a first entry of its stage

    engine::Signal<int> On_StageChanged;  ///< the reached stage
    engine::Signal<int> On_FishChanged;
    engine::Signal<int> On_JewelChanged;
    engine::Signal<int> On_CharacterChanged;
    engine::Signal<int> On_MailReward;
    engine::Signal<int, int> On_CostumeChanged;  ///< character type, skin ID
    engine::Signal<const std::vector<Gravewick::Save::Costume>&> On_CostumeListChanged;
    engine::Signal<const std::string&> On_LanguageCodeChanged;

private:
    enum class FishEvent { BeforeWrite, AfterWrite };
    Gravewick::Save::PlayerSaveData RechargeFish(FishEvent order);
    void RaiseMailCount(const Gravewick::Save::MailSaveData& mail);
    void DressCharacter(int character, int costume);

    // Checked: the streams exist only after Create().
    template <class T>
    static const Gravewick::Save::JsonFileStream<T>& Stream(
        const std::optional<Gravewick::Save::JsonFileStream<T>>& stream);

    std::optional<Gravewick::StageData> stageData_;
    mutable std::string parsedMapText_;  ///< the text parsedMap_ was read from
    mutable std::optional<Gravewick::MapData> parsedMap_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::MailSaveData>> mailSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::StageSaveData>> stageSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::PlayerSaveData>> playerSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::OptionSaveData>> optionSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::ScenarioSaveData>> scenarioSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::CharacterSaveData>>
        characterSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::AttendanceSaveData>>
        attendanceSave_;
    std::optional<Gravewick::Save::JsonFileStream<Gravewick::Save::ValuesSaveData>> valuesSave_;
};

}  // namespace Gravewick::Save
