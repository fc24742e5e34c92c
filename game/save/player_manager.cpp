/*
 * Reads and changes the player's saved records, each through its own file stream; Create makes the
 * streams and must run first. Saved records are not cached: a getter reads the file, and a change
 * loads the whole record, edits that copy, writes it back and, where one exists, raises an event.
 * Whether the event comes before or after the write differs between methods. Asking for the fish
 * count can itself write, since it credits fish earned by waiting. The chosen stage and its parsed
 * map are held only in memory.
 */
#include "game/save/player_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/util/date_time.h"
#include "game/content/content_error.h"
#include "game/content/language_code.h"
#include "game/content/model_manager.h"
#include "game/save/new_player.h"
#include "game/save/save_clock.h"
#include "game/save/save_error.h"
#include "game/save/save_storage.h"
#include "game/stage/map_reader.h"

namespace Gravewick::Save {

using namespace Gravewick::Save;

namespace {

// An absent list (a record rebuilt after its file was lost) is an empty one.
template <class T>
std::vector<T>& Present(std::optional<std::vector<T>>& list) {
    // The returned reference points into the record, so edits made through it are saved when that
    // record is written.
    if (!list) {
        list.emplace();
    }
    return *list;
}

// For reading without changing the record. The result refers to the given list or to a shared
// empty one, so the record must outlive it.
template <class T>
const std::vector<T>& OrEmpty(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kEmpty;
    return list ? *list : kEmpty;
}

}  // namespace

template <class T>
const JsonFileStream<T>& PlayerManager::Stream(const std::optional<JsonFileStream<T>>& stream) {
    if (!stream) {
        throw SaveError("PlayerManager used before Create() made its save file streams");
    }
    return *stream;
}

void PlayerManager::Create() {
    // Each stream takes its configuration from SaveStorage::Current() as it is built, so the
    // storage has to be set up before this call.
    mailSave_.emplace("Mail");
    stageSave_.emplace("Stage");
    playerSave_.emplace("Player");
    optionSave_.emplace("Option");
    scenarioSave_.emplace("Scenario");
    characterSave_.emplace("Character");
    attendanceSave_.emplace("Attendance");
    valuesSave_.emplace("Values");
    // Texts that code builds (mission texts) follow the player's stored language.
    Gravewick::SetLanguageCodeSource([] {
        // The manager is looked up on every call instead of being captured, so the callback holds
        // no pointer that could outlive it. "ko" serves only while there is no manager; a record
        // without a code gives an empty string.
        const PlayerManager* manager = PlayerManager::TryInstance();
        return manager != nullptr ? manager->LanguageCode() : std::string("ko");
    });
}

// Record access.

PlayerSaveData PlayerManager::PlayerData() const {
    return Stream(playerSave_).ReadJson();
}
void PlayerManager::SetPlayerData(const PlayerSaveData& data) const {
    Stream(playerSave_).WriteJson(data);
}
StageSaveData PlayerManager::StageSaveData() const {
    return Stream(stageSave_).ReadJson();
}
// The type is written in full because inside the class StageSaveData names the getter.
void PlayerManager::SetStageSaveData(const Gravewick::Save::StageSaveData& data) const {
    Stream(stageSave_).WriteJson(data);
}
MailSaveData PlayerManager::MailData() const {
    return Stream(mailSave_).ReadJson();
}
void PlayerManager::SetMailData(const MailSaveData& data) const {
    Stream(mailSave_).WriteJson(data);
}
OptionSaveData PlayerManager::OptionData() const {
    return Stream(optionSave_).ReadJson();
}
void PlayerManager::SetOptionData(const OptionSaveData& data) const {
    Stream(optionSave_).WriteJson(data);
}
ScenarioSaveData PlayerManager::ScenarioSave() const {
    return Stream(scenarioSave_).ReadJson();
}
void PlayerManager::SetScenarioSave(const ScenarioSaveData& data) const {
    Stream(scenarioSave_).WriteJson(data);
}
CharacterSaveData PlayerManager::CharacterSave() const {
    return Stream(characterSave_).ReadJson();
}
void PlayerManager::SetCharacterSave(const CharacterSaveData& data) const {
    Stream(characterSave_).WriteJson(data);
}
AttendanceSaveData PlayerManager::AttendanceData() const {
    return Stream(attendanceSave_).ReadJson();
}
void PlayerManager::SetAttendanceData(const AttendanceSaveData& data) const {
    Stream(attendanceSave_).WriteJson(data);
}
ValuesSaveData PlayerManager::ValuesSave() const {
    return Stream(valuesSave_).ReadJson();
}
void PlayerManager::SetValuesSave(const ValuesSaveData& data) const {
    Stream(valuesSave_).WriteJson(data);
}

// Set-up and checks.

bool PlayerManager::VaildData() const {
    // Tests only that the files exist, not that they can be read. The Values file is not part of
    // the test, so its absence alone does not make the player count as new.
    return Stream(attendanceSave_).Exist() && Stream(scenarioSave_).Exist() &&
           Stream(playerSave_).Exist() && Stream(stageSave_).Exist() &&
           Stream(optionSave_).Exist() && Stream(characterSave_).Exist() &&
           Stream(mailSave_).Exist();
}

void PlayerManager::WriteNewPlayer() const {
    const NewPlayerRecords records = MakeNewPlayerRecords(
        UtcNow(), LocalNow(), SaveStorage::Current().config().newPlayerLanguage);
    SetPlayerData(records.player);
    SetCharacterSave(records.character);
    SetAttendanceData(records.attendance);
    SetStageSaveData(records.stage);
    SetOptionData(records.option);
    SetMailData(records.mail);
    SetScenarioSave(records.scenario);
    SetValuesSave(records.values);
}

// One missing file among those VaildData checks is enough to rewrite all eight records with a new
// player's. Otherwise only the last access time changes.
void PlayerManager::PrepareSaveFiles() const {
    if (VaildData()) {
        PlayerSaveData player = PlayerData();
        player.LastAccess = UtcNow();
        SetPlayerData(player);
    } else {
        WriteNewPlayer();
    }
}

// Stage.

void PlayerManager::SetStageData(const Gravewick::StageData* stage) {
    if (stage != nullptr) {
        stageData_ = *stage;
    } else {
        stageData_.reset();
    }
}

Gravewick::MapData PlayerManager::MapData() const {
    if (!stageData_)
        throw MapError("no stage is chosen, so there is no stage map to read");
    // The parsed map is kept for as long as the map text stays the same. The comparison is on the
    // text, not the stage ID, so choosing the same stage again costs no second parse.
    if (!parsedMap_ || parsedMapText_ != stageData_->Map) {
        parsedMap_.reset();  // a text that does not parse leaves nothing kept
        parsedMap_ = ParseMapData(stageData_->Map, "stage " + std::to_string(stageData_->ID));
        parsedMapText_ = stageData_->Map;
    }
    return *parsedMap_;
}

int PlayerManager::Stage() const {
    return StageSaveData().Stage;
}

void PlayerManager::SetStage(int stage) {
    Gravewick::Save::StageSaveData data = StageSaveData();
    data.Stage = stage;
    SetStageSaveData(data);
    On_StageChanged.Emit(stage);
}

int PlayerManager::GetStars(int stage) const {
    // Kept in a local variable because OrEmpty returns a reference into it that the loop uses.
    const Gravewick::Save::StageSaveData data = StageSaveData();
    for (const StageClear& clear : OrEmpty(data.StageClears)) {
        if (clear.StageID == stage) {
            const std::vector<bool>& mission = OrEmpty(clear.Mission);
            // One star per mission done: {true, false, true} gives 2. A stage with no entry falls
            // through to 0.
            return static_cast<int>(std::count(mission.begin(), mission.end(), true));
        }
    }
    return 0;
}

std::vector<std::string> PlayerManager::GetMissions(int stage) const {
    const auto& missions = ModelManager::Instance().MissionDataContainer();
    if (!missions) {
        throw ContentError("mission texts of stage " + std::to_string(stage) +
                           " asked for before MissionDataContainer was loaded");
    }
    const MissionData* row = missions->FindByStage(stage);
    if (row == nullptr) {
        throw ContentError("MissionDataContainer has no row for stage " + std::to_string(stage));
    }
    return {row->GetMission(0), row->GetMission(1), row->GetMission(2)};
}

// Currencies.

PlayerSaveData PlayerManager::RechargeFish(FishEvent order) {
    PlayerSaveData p = PlayerData();
    const engine::DateTime now = UtcNow();
    constexpr std::int64_t kPeriod =
        std::int64_t{kFishRechargeSeconds} * engine::DateTime::kTicksPerSecond;
    // If the clock was set back this is negative, and the test below returns the record unchanged,
    // with no write and no event.
    const std::int64_t waited = now.UtcTicks() - p.FishDrop.UtcTicks();
    // Fish are due for every whole period that now is strictly later than.
    if (waited <= kPeriod || p.Fish >= kFishCap) {
        return p;
    }
    // Subtracting one tick makes the comparison strict: a wait of exactly two periods gives 1
    // fish, and one tick more gives 2.
    const std::int64_t due = (waited - 1) / kPeriod;
    const std::int64_t missing = std::int64_t{kFishCap} - p.Fish;
    // Fish is below the cap here, so missing is at least 1. With 3 missing, 3 due are all added,
    // while 4 due take the other branch.
    if (due <= missing) {
        p.Fish += static_cast<int>(due);
        // Moves forward by the paid periods only, so the part of a period already waited counts
        // towards the next fish.
        p.FishDrop = p.FishDrop.AddTicks(due * kPeriod);
    } else {
        // Capped with more periods due: time beyond the cap is not kept.
        p.Fish = kFishCap;
        p.FishDrop = now;
    }
    // With AfterWrite, a listener that reads the record back finds the new amount; with
    // BeforeWrite the file still holds the old one when the event is raised.
    if (order == FishEvent::BeforeWrite) {
        On_FishChanged.Emit(p.Fish);
        SetPlayerData(p);
    } else {
        SetPlayerData(p);
        On_FishChanged.Emit(p.Fish);
    }
    return p;
}

int PlayerManager::Fish() {
    return RechargeFish(FishEvent::BeforeWrite).Fish;
}

void PlayerManager::FishEndCount() {
    RechargeFish(FishEvent::AfterWrite);
}

void PlayerManager::SetFish(int value) {
    PlayerSaveData p = PlayerData();
    // Recharging leaves FishDrop alone while the stock is full, so it may be long past. Restarting
    // it when a full stock changes keeps that idle time from being paid out as fish after
    // spending.
    if (p.Fish > kFishCap - 1) {
        p.FishDrop = UtcNow();
    }
    // The value is stored as given, without clamping, so rewards can lift the stock above the cap;
    // recharging then waits until it drops below.
    p.Fish = value;
    On_FishChanged.Emit(value);
    SetPlayerData(p);
}

int PlayerManager::Jewel() const {
    return PlayerData().Jewel;
}

void PlayerManager::SetJewel(int value) {
    PlayerSaveData p = PlayerData();
    p.Jewel = value;
    On_JewelChanged.Emit(value);
    SetPlayerData(p);
}

// Characters and costumes.

int PlayerManager::Character() const {
    return CharacterSave().Character;
}

// The caller must pass an owned character: ownership is not checked here, and Costume() throws
// when the selected one is missing from the list.
void PlayerManager::SetCharacter(int value) {
    CharacterSaveData data = CharacterSave();
    data.Character = value;
    SetCharacterSave(data);
    On_CharacterChanged.Emit(value);
}

int PlayerManager::Costume() const {
    const CharacterSaveData data = CharacterSave();
    for (const CharacterItem& item : OrEmpty(data.Characters)) {
        if (item.CharacterID == data.Character) {
            return item.Costume;
        }
    }
    throw SaveError("the selected character " + std::to_string(data.Character) +
                    " is not owned in the \"Character\" record, so it wears no costume");
}

namespace {

// Returns the loaded table or throws; purpose opens the error message, so it should read as the
// action being attempted.
const CharacterSkinDataContainer& SkinTable(const std::string& purpose) {
    const auto& skins = ModelManager::Instance().CharacterSkinDataContainer();
    if (!skins) {
        throw ContentError(purpose + " needs CharacterSkinDataContainer, which is not loaded");
    }
    return *skins;
}

}  // namespace

// Finds which character the costume belongs to from its table row and dresses that one, whether or
// not it is selected. The two-argument form skips the table and trusts the caller's pairing.
void PlayerManager::SetCostume(int value) {
    const std::string purpose = "wearing costume " + std::to_string(value);
    const CharacterSkinData* skin = SkinTable(purpose).FindById(value);
    if (skin == nullptr) {
        throw ContentError(purpose + ": CharacterSkinDataContainer has no row with that ID");
    }
    DressCharacter(static_cast<int>(skin->CharacterType), value);
}

void PlayerManager::SetCostume(int character, int costume) {
    DressCharacter(character, costume);
}

void PlayerManager::DressCharacter(int character, int costume) {
    CharacterSaveData data = CharacterSave();
    std::vector<CharacterItem>& owned = Present(data.Characters);
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const CharacterItem& item) {
        return item.CharacterID == character;
    });
    // Thrown before anything is written, so the stored record stays as it was.
    if (it == owned.end()) {
        throw SaveError("cannot dress character " + std::to_string(character) + " in costume " +
                        std::to_string(costume) + ": the \"Character\" record does not own it");
    }
    it->Costume = costume;
    SetCharacterSave(data);
    On_CostumeChanged.Emit(character, costume);
}

void PlayerManager::AddCostume(int id) {
    CharacterSaveData data = CharacterSave();
    std::vector<Gravewick::Save::Costume>& costumes = Present(data.Costumes);
    // A costume already owned keeps its first BuyDate, and neither a write nor an event follows.
    if (std::any_of(costumes.begin(), costumes.end(),
                    [&](const Gravewick::Save::Costume& c) { return c.CostumeID == id; })) {
        return;
    }
    costumes.push_back(Gravewick::Save::Costume{id, UtcNow()});
    SetCharacterSave(data);
    On_CostumeListChanged.Emit(costumes);
}

void PlayerManager::AddCharacter(int id) {
    CharacterSaveData data = CharacterSave();
    std::vector<CharacterItem>& owned = Present(data.Characters);
    // Checked before the skin table is touched, so adding an owned character again works even when
    // the table is not loaded.
    if (std::any_of(owned.begin(), owned.end(),
                    [&](const CharacterItem& item) { return item.CharacterID == id; })) {
        return;
    }
    const std::string purpose = "adding character " + std::to_string(id);
    // A new character starts out wearing the first costume listed for its type, so the row order
    // in the table decides which one.
    const CharacterSkinData* skin = SkinTable(purpose).FindFirst(
        [&](const CharacterSkinData& row) { return static_cast<int>(row.CharacterType) == id; });
    if (skin == nullptr) {
        throw ContentError(purpose + ": CharacterSkinDataContainer has no costume of it");
    }
    owned.push_back(CharacterItem{id, skin->ID, UtcNow()});
    SetCharacterSave(data);
    On_CostumeListChanged.Emit(Present(data.Costumes));
}

// Options.

std::string PlayerManager::LanguageCode() const {
    return OptionData().LanguageCode.value_or(std::string());
}

void PlayerManager::SetLanguageCode(const std::string& value) {
    OptionSaveData data = OptionData();
    data.LanguageCode = value;
    // Raised before the write, so listeners should take the code from the event's argument; the
    // file still holds the previous one.
    On_LanguageCodeChanged.Emit(value);
    SetOptionData(data);
}

// Scenarios.

void PlayerManager::AddScenarios(int id) const {
    ScenarioSaveData data = ScenarioSave();
    std::vector<ScenarioBuyItem>& owned = Present(data.Scenarios);
    // Adding an owned scenario again changes nothing and keeps its first date. No event is raised
    // in either case.
    if (std::any_of(owned.begin(), owned.end(),
                    [&](const ScenarioBuyItem& item) { return item.ID == id; })) {
        return;
    }
    owned.push_back(ScenarioBuyItem{id, LocalNow()});
    SetScenarioSave(data);
}

// Mail.

void PlayerManager::RaiseMailCount(const MailSaveData& mail) {
    On_MailReward.Emit(static_cast<int>(OrEmpty(mail.MailItems).size()));
}

void PlayerManager::AddMail(const MailItem& mailItem) {
    MailSaveData data = MailData();
    MailItem mail = mailItem;
    // Any ID the caller set is replaced. With MailIndex at 7 the mail gets ID 7 and the index
    // becomes 8; both are saved in one write, and removing mail never lowers the index, so IDs are
    // not reused.
    mail.ID = data.MailIndex;
    data.MailIndex += 1;
    Present(data.MailItems).push_back(std::move(mail));
    SetMailData(data);
    RaiseMailCount(data);
}

void PlayerManager::ReceiveMail(int id) {
    MailSaveData data = MailData();
    std::vector<MailItem>& mails = Present(data.MailItems);
    for (const MailItem& mail : mails) {
        if (mail.ID != id) {
            continue;
        }
        // The reward is stored before the mail is removed, so a failed currency write throws while
        // the mail is still in the mailbox.
        if (mail.MailItemType == MailItemType::Jewel) {
            SetJewel(Jewel() + mail.Count);
        } else {
            // Fish() first credits and saves any recharge due, so the mail's fish are added to the
            // current amount. SetFish then reads the record again and keeps the updated timer.
            SetFish(Fish() + mail.Count);
        }
    }
    std::erase_if(mails, [&](const MailItem& mail) { return mail.ID == id; });
    SetMailData(data);
    RaiseMailCount(data);
}

// Discards the mail without paying its reward. An unknown ID removes nothing, but the record is
// still written and the count raised, as in ReceiveMail.
void PlayerManager::RemoveMail(int id) {
    MailSaveData data = MailData();
    std::erase_if(Present(data.MailItems), [&](const MailItem& mail) { return mail.ID == id; });
    SetMailData(data);
    RaiseMailCount(data);
}

}  // namespace Gravewick::Save
