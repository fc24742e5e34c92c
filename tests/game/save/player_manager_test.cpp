/*
 * Runs the player manager against save files in a test folder, with a clock that the tests move by
 * hand. Most tests store a known state, call one operation, then compare the record read back, the
 * events raised and sometimes the file's inode, which changes when a record is written. Whether an
 * event comes before or after its write differs between operations, so several callbacks read the
 * stored value while the event is running. The fish tests depend most on time: the count recharges
 * when it is read, from the stored count and the FishDrop time.
 */
#include "game/save/player_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/new_player.h"
#include "game/save/save_clock.h"
#include "game/save/save_error.h"
#include "save_test_support.h"

namespace {

using namespace Gravewick::Save;
using engine::DateTime;
using engine::DateTimeKind;

// WriteNewPlayer gives each test the same start: 10 fish, 1 jewel, character 0 in costume 0,
// scenario 6 and Korean. Many expected values below are built on these. world_ comes before pm_
// because the manager needs the save configuration when it is first asked for.
class PlayerManagerTest : public ::testing::Test {
protected:
    PlayerManagerTest() : pm_(PlayerManager::Instance()) { pm_.WriteNewPlayer(); }

    // Writes count and time straight into the record. SetFish would not do for this, since it can
    // set FishDrop itself when fish are spent from the cap.
    void SetPlayer(int fish, const DateTime& drop) {
        PlayerSaveData p = pm_.PlayerData();
        p.Fish = fish;
        p.FishDrop = drop;
        pm_.SetPlayerData(p);
    }
    // Record files are named by the SHA-256 hash of the record's name, so tests that delete or
    // inspect one must hash the name too.
    std::filesystem::path PathOf(const std::string& record) {
        return world_.config().folder / SaveFile::SHA256Hash(record);
    }
    ino_t Inode(const std::string& record) { return save_test::InodeOf(PathOf(record)); }

    save_test::SaveWorld world_;
    PlayerManager& pm_;
};

// Fish recharge from (count, FishDrop = T) read `elapsed` seconds later.
struct RechargeCase {
    const char* what;
    int fish;
    // Negative when the clock stands before FishDrop. The smallest step used is 0.0000001 seconds,
    // one tick.
    double elapsed;
    int expectFish;
    double expectDropAfterT;  // seconds after T of the stored FishDrop
    bool changes;             // one event and one write, or neither
};

class FishRecharge : public PlayerManagerTest,
                     public ::testing::WithParamInterface<RechargeCase> {};

// One fish is due for each 600 seconds, but only once the clock is strictly past the period's end.
// With 3 fish and 1800.5 seconds gone, the periods ending at 600, 1200 and 1800 count: the result
// is 6 fish with FishDrop at T + 1800, and the remaining half second counts towards the next fish.
TEST_P(FishRecharge, ReadingFishRunsTheRecharge) {
    const RechargeCase& c = GetParam();
    const DateTime t = save_test::T0();
    SetPlayer(c.fish, t);
    world_.AdvanceSeconds(c.elapsed);
    std::vector<int> events;
    std::vector<int> storedDuringEvent;
    const auto connection = pm_.On_FishChanged.Connect([&](int fish) {
        events.push_back(fish);
        // PlayerData() returns the stored record without running the recharge, so this shows what
        // the file held at the moment of the event.
        storedDuringEvent.push_back(pm_.PlayerData().Fish);
    });
    // Taken after SetPlayer's own write, so that a difference later can only come from reading the
    // fish.
    const ino_t before = Inode("Player");

    EXPECT_EQ(pm_.Fish(), c.expectFish);
    const PlayerSaveData stored = pm_.PlayerData();
    EXPECT_EQ(stored.Fish, c.expectFish);
    EXPECT_EQ(stored.FishDrop, t.AddSeconds(c.expectDropAfterT));
    if (c.changes) {
        EXPECT_EQ(events, std::vector<int>{c.expectFish});
        EXPECT_EQ(storedDuringEvent, std::vector<int>{c.fish}) << "raised before the write";
        EXPECT_NE(Inode("Player"), before);
    } else {
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(Inode("Player"), before) << "nothing may be written";
    }
}

// The cap is 10, and FishDrop depends on how it is reached. With 7 fish and 1800.5 seconds the
// third and last due period fills it, so FishDrop stops at 1800. With 9 fish and 3000 seconds the
// cap is met while periods are still due, and FishDrop moves to the current time, as it does for
// the count of -3. At or above the cap nothing changes, and 12 is not cut down to 10.
INSTANTIATE_TEST_SUITE_P(
    PlayerManager, FishRecharge,
    ::testing::Values(RechargeCase{"three periods and a half", 3, 1800.5, 6, 1800, true},
                      RechargeCase{"cap reached with periods left", 9, 3000, 10, 3000, true},
                      RechargeCase{"exactly one period is not later", 5, 600, 5, 0, false},
                      RechargeCase{"one tick after a period", 5, 600.0000001, 6, 600, true},
                      RechargeCase{"cap reached exactly on the last due period", 7, 1800.5, 10,
                                   1800, true},
                      RechargeCase{"at the cap", 10, 100000, 10, 0, false},
                      RechargeCase{"above the cap", 12, 1e7, 12, 0, false},
                      RechargeCase{"negative count recharges to the cap", -3, 1e6, 10, 1e6, true},
                      RechargeCase{"clock before FishDrop", 2, -5000, 2, 0, false}),
    [](const auto& info) {
        // Google Test accepts only letters, digits and underscores in parameter names, so the
        // descriptions are converted. They must stay distinct after conversion, because duplicate
        // names are rejected.
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// FishEndCount applies the same recharge as reading Fish() but in the opposite order, storing
// first and raising afterwards. The callback packs both values into one number: 1010 is event 10
// with 10 stored, whereas raising first would give 1007.
TEST_F(PlayerManagerTest, FishEndCountWritesBeforeRaising) {
    SetPlayer(7, save_test::T0());
    world_.AdvanceSeconds(3 * 600 + 1);
    std::vector<int> storedDuringEvent;
    const auto connection = pm_.On_FishChanged.Connect(
        [&](int fish) { storedDuringEvent.push_back(fish * 100 + pm_.PlayerData().Fish); });
    pm_.FishEndCount();
    EXPECT_EQ(storedDuringEvent, std::vector<int>{1010}) << "event 10 with 10 already stored";
    EXPECT_EQ(pm_.PlayerData().FishDrop, save_test::T0().AddSeconds(1800));
}

// The 5000 seconds spent at the cap must not count towards the next fish. If FishDrop stayed at T0
// when the tenth fish is spent, the next reading would refill it at once.
TEST_F(PlayerManagerTest, SpendingFromTheCapRestartsTheRechargeAtTheWrite) {
    SetPlayer(10, save_test::T0());
    world_.AdvanceSeconds(5000);
    const DateTime s = UtcNow();
    std::vector<int> events;
    const auto connection = pm_.On_FishChanged.Connect([&](int fish) { events.push_back(fish); });
    pm_.SetFish(9);
    EXPECT_EQ(events, std::vector<int>{9});
    EXPECT_EQ(pm_.PlayerData().FishDrop, s);
    // Exactly one period after the write is still too early; one tick more makes the fish due.
    world_.AdvanceSeconds(600);
    EXPECT_EQ(pm_.Fish(), 9);
    world_.AdvanceSeconds(0.0000001);
    EXPECT_EQ(pm_.Fish(), 10);

    // Below the cap a write leaves FishDrop alone.
    SetPlayer(5, save_test::T0());
    pm_.SetFish(4);
    // Read through PlayerData(), because Fish() would recharge here: the clock is already more
    // than nine periods past T0.
    EXPECT_EQ(pm_.PlayerData().FishDrop, save_test::T0());
    EXPECT_EQ(pm_.PlayerData().Fish, 4);
}

// Each callback stores the event value times 100 plus the stored value it can see. 701 is 7 jewels
// announced while 1 is stored, and 310 is 3 fish announced while 10 are stored, so both events
// precede their writes. 202 shows character 2 already stored when its event arrives.
TEST_F(PlayerManagerTest, CurrencyEventsSeeTheOldFileAndCharacterTheNew) {
    std::vector<int> seen;
    auto jewel = pm_.On_JewelChanged.Connect([&](int v) { seen.push_back(v * 100 + pm_.Jewel()); });
    auto fish =
        pm_.On_FishChanged.Connect([&](int v) { seen.push_back(v * 100 + pm_.PlayerData().Fish); });
    auto character =
        pm_.On_CharacterChanged.Connect([&](int v) { seen.push_back(v * 100 + pm_.Character()); });
    pm_.SetJewel(7);
    pm_.SetFish(3);
    pm_.SetCharacter(2);
    EXPECT_EQ(seen, (std::vector<int>{701, 310, 202}));
    EXPECT_EQ(pm_.Jewel(), 7);
    EXPECT_EQ(pm_.PlayerData().Fish, 3);
    pm_.SetJewel(-5);  // no bounds: the screens check first
    EXPECT_EQ(pm_.Jewel(), -5);
}

// The event comes before the write, so a listener has to use the code it is given: LanguageCode()
// still returns the previous one.
TEST_F(PlayerManagerTest, LanguageCodeEventSeesTheOldCode) {
    std::string seen;
    const auto connection = pm_.On_LanguageCodeChanged.Connect(
        [&](const std::string& code) { seen = code + "/" + pm_.LanguageCode(); });
    pm_.SetLanguageCode("jp");
    EXPECT_EQ(seen, "jp/ko");
    EXPECT_EQ(pm_.LanguageCode(), "jp");
}

// AddMail replaces the given ID with MailIndex and then raises the index, so the two mails get 0
// and 1 and the index ends at 2. On_MailReward carries the number of mails left in the box, for
// additions and receipts alike.
TEST_F(PlayerManagerTest, MailGetsIdsFromTheIndexAndReportsTheCount) {
    std::vector<int> counts;
    const auto connection = pm_.On_MailReward.Connect([&](int n) { counts.push_back(n); });
    MailItem fish;
    fish.ID = 77;  // ignored
    fish.Count = 3;
    fish.MailItemType = MailItemType::Fish;
    fish.Title = "a";
    // Copies the ID 77 as well, so both mails arrive with the same ID and must still be told apart
    // afterwards.
    MailItem jewel = fish;
    jewel.Count = 4;
    jewel.MailItemType = MailItemType::Jewel;
    pm_.AddMail(fish);
    pm_.AddMail(jewel);
    MailSaveData mail = pm_.MailData();
    EXPECT_EQ(mail.MailIndex, 2);
    ASSERT_EQ(mail.MailItems->size(), 2u);
    EXPECT_EQ((*mail.MailItems)[0].ID, 0);
    EXPECT_EQ((*mail.MailItems)[1].ID, 1);
    EXPECT_EQ((*mail.MailItems)[1].Title, "a");
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));

    std::vector<int> jewels;
    const auto jewelEvents = pm_.On_JewelChanged.Connect([&](int v) { jewels.push_back(v); });
    pm_.ReceiveMail(1);
    EXPECT_EQ(pm_.Jewel(), 1 + 4);
    EXPECT_EQ(jewels, std::vector<int>{5});
    pm_.ReceiveMail(0);
    // A fish reward is added in full even at the cap of 10.
    EXPECT_EQ(pm_.PlayerData().Fish, 10 + 3);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(pm_.MailData().MailItems, std::vector<MailItem>{});
    // Emptying the box does not lower the index, so later mails do not reuse the ids of received
    // ones.
    EXPECT_EQ(pm_.MailData().MailIndex, 2);
}

TEST_F(PlayerManagerTest, ReceivingAnUnknownMailGrantsNothingButRewritesAndReports) {
    // A default mail is of the Fish type, which is why the fish event is the one watched for a
    // grant below.
    MailItem mail;
    mail.Count = 9;
    pm_.AddMail(mail);
    const MailSaveData before = pm_.MailData();
    const ino_t inode = Inode("Mail");
    std::vector<int> counts;
    const auto connection = pm_.On_MailReward.Connect([&](int n) { counts.push_back(n); });
    bool granted = false;
    const auto fish = pm_.On_FishChanged.Connect([&](int) { granted = true; });
    // The only mail has ID 0, so nothing matches. The record is still written with equal content,
    // which shows as a new inode, and the unchanged count of 1 is reported.
    pm_.ReceiveMail(5);
    EXPECT_FALSE(granted);
    EXPECT_EQ(pm_.MailData(), before);
    EXPECT_NE(Inode("Mail"), inode);
    EXPECT_EQ(counts, std::vector<int>{1});
}

TEST_F(PlayerManagerTest, EveryMailOfAnIdIsGrantedAndRemoved) {
    MailSaveData data = pm_.MailData();
    MailItem mail;
    mail.ID = 3;
    mail.Count = 2;
    mail.MailItemType = MailItemType::Jewel;
    MailItem other = mail;
    other.ID = 4;
    // Stored through SetMailData because AddMail would give each mail its own ID. The two mails
    // with ID 3 stand on either side of another one, so receiving must go through the whole list
    // and not stop at the first match.
    data.MailItems = std::vector<MailItem>{mail, other, mail};
    pm_.SetMailData(data);
    pm_.ReceiveMail(3);
    EXPECT_EQ(pm_.Jewel(), 1 + 2 + 2);
    EXPECT_EQ(pm_.MailData().MailItems, std::vector<MailItem>{other});
    pm_.RemoveMail(4);
    EXPECT_EQ(pm_.Jewel(), 5) << "removing grants nothing";
    EXPECT_EQ(pm_.MailData().MailItems, std::vector<MailItem>{});
}

TEST_F(PlayerManagerTest, AddingOwnedCostumesAndScenariosChangesNothing) {
    int events = 0;
    const auto connection =
        pm_.On_CostumeListChanged.Connect([&](const std::vector<Costume>&) { ++events; });
    const ino_t character = Inode("Character");
    const ino_t scenario = Inode("Scenario");
    // Costume 0 and scenario 6 are what a new player already owns.
    pm_.AddCostume(0);
    pm_.AddScenarios(6);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Inode("Character"), character);
    EXPECT_EQ(Inode("Scenario"), scenario);
}

TEST_F(PlayerManagerTest, AddedCostumesAndScenariosAreStampedWithNow) {
    world_.AdvanceSeconds(60);
    std::vector<Costume> reported;
    const auto connection = pm_.On_CostumeListChanged.Connect(
        [&](const std::vector<Costume>& list) { reported = list; });
    pm_.AddCostume(5);
    const std::vector<Costume> owned = *pm_.CharacterSave().Costumes;
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[1], (Costume{5, save_test::T0().AddSeconds(60)}));
    EXPECT_EQ(reported, owned);

    pm_.AddScenarios(2);
    // Scenario purchases are stamped in local time. T0 is 12:00 UTC, so a minute later reads 21:01
    // at the +09:00 offset.
    const std::vector<ScenarioBuyItem> scenarios = *pm_.ScenarioSave().Scenarios;
    ASSERT_EQ(scenarios.size(), 2u);
    EXPECT_EQ(scenarios[1].ID, 2);
    EXPECT_EQ(scenarios[1].BuyDate.Kind(), DateTimeKind::Local);
    EXPECT_EQ(scenarios[1].BuyDate.ToString(), "2026-03-01T21:01:00+09:00");
}

// This overload names the character directly. The character must be owned but the costume need not
// be: a new player has bought only costume 0, yet 4 is accepted.
TEST_F(PlayerManagerTest, SetCostumeDressesAnOwnedCharacterOnly) {
    std::vector<std::pair<int, int>> events;
    const auto connection =
        pm_.On_CostumeChanged.Connect([&](int c, int s) { events.emplace_back(c, s); });
    pm_.SetCostume(0, 4);
    EXPECT_EQ((*pm_.CharacterSave().Characters)[0].Costume, 4);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 4}}));
    EXPECT_THROW(pm_.SetCostume(2, 1), SaveError);
}

// Stars are the true flags in the first result stored for a stage. Stage 1 has two results; the
// first holds two true flags and the later one none, so the answer is 2. An absent flag list and a
// stage without results both give 0.
TEST_F(PlayerManagerTest, StarsCountTheMissionsOfTheFirstResult) {
    EXPECT_EQ(pm_.GetStars(0), 0);
    Gravewick::Save::StageSaveData stage = pm_.StageSaveData();
    stage.StageClears =
        std::vector<StageClear>{{1, save_test::T0(), true, std::vector<bool>{true, false, true}},
                                {2, save_test::T0(), true, std::vector<bool>{true, true, true}},
                                {1, save_test::T0(), true, std::vector<bool>{false, false, false}},
                                {3, save_test::T0(), true, std::nullopt}};
    pm_.SetStageSaveData(stage);
    EXPECT_EQ(pm_.GetStars(1), 2);
    EXPECT_EQ(pm_.GetStars(2), 3);
    EXPECT_EQ(pm_.GetStars(3), 0);
    EXPECT_EQ(pm_.GetStars(4), 0);
    pm_.SetStage(7);
    EXPECT_EQ(pm_.Stage(), 7);
    EXPECT_EQ(pm_.GetStars(2), 3) << "setting the stage keeps the results";
}

TEST_F(PlayerManagerTest, NewPlayerRecordsFollowTheFirstRunTable) {
    const DateTime utc = save_test::T0();
    // The same instant as T0, written as local time 540 minutes ahead of UTC. Attendance and the
    // first scenario use this form; the player, character and costume dates use UTC.
    const DateTime local = DateTime(2026, 3, 1, 21, 0, 0, DateTimeKind::Local, 540);
    const PlayerSaveData player = pm_.PlayerData();
    EXPECT_EQ(player.ID, 5);
    EXPECT_EQ(player.Version, engine::Version(0, 0, 1));
    EXPECT_EQ(player.Fish, 10);
    EXPECT_EQ(player.Jewel, 1);
    for (const DateTime& t : {player.FishDrop, player.FristAccess, player.LastAccess}) {
        EXPECT_EQ(t, utc);
        EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
    }
    const CharacterSaveData character = pm_.CharacterSave();
    EXPECT_EQ(character.Character, 0);
    EXPECT_EQ(character.Characters, (std::vector<CharacterItem>{{0, 0, utc}}));
    EXPECT_EQ(character.Costumes, (std::vector<Costume>{{0, utc}}));
    EXPECT_EQ(pm_.AttendanceData(), (AttendanceSaveData{local, std::vector<AttendanceGroup>{}}));
    EXPECT_EQ(pm_.StageSaveData(), (Gravewick::Save::StageSaveData{0, std::vector<StageClear>{}}));
    EXPECT_EQ(pm_.OptionData(), (OptionSaveData{true, true, true, "ko"}));
    EXPECT_EQ(pm_.MailData(), (MailSaveData{0, std::vector<MailItem>{}}));
    EXPECT_EQ(pm_.ScenarioSave(), (ScenarioSaveData{std::vector<ScenarioBuyItem>{{6, local}}}));
    // A new player's second value is 1, unlike the 0 that is read back when the Values file is
    // missing.
    EXPECT_EQ(pm_.ValuesSave(), (ValuesSaveData{0, 1, std::vector<int>{}}));
}

TEST_F(PlayerManagerTest, VaildDataNeedsEveryFileButValues) {
    EXPECT_TRUE(pm_.VaildData());
    std::filesystem::remove(PathOf("Values"));
    EXPECT_TRUE(pm_.VaildData());
    // Reading a missing Values record gives the default record and also creates the file again, so
    // the read has a side effect on disk.
    EXPECT_EQ(pm_.ValuesSave(), (ValuesSaveData{0, 0, std::vector<int>{}}));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Values")));

    for (const char* record :
         {"Attendance", "Scenario", "Player", "Stage", "Option", "Character", "Mail"}) {
        SCOPED_TRACE(record);
        // The text is kept and put back, so that each pass of the loop tests exactly one missing
        // file.
        const auto saved = save_test::ReadText(PathOf(record));
        std::filesystem::remove(PathOf(record));
        EXPECT_FALSE(pm_.VaildData());
        save_test::WriteText(PathOf(record), *saved);
        EXPECT_TRUE(pm_.VaildData());
    }
}

// With a complete set only the last access moves, and the jewels and first access survive. Losing
// a single required file replaces every record, so the 40 jewels fall back to 1 and the first
// access becomes the current time.
TEST_F(PlayerManagerTest, PrepareSaveFilesStampsTheLastAccessOrStartsANewPlayer) {
    pm_.SetJewel(40);
    world_.AdvanceSeconds(3600);
    pm_.PrepareSaveFiles();
    EXPECT_EQ(pm_.Jewel(), 40);
    EXPECT_EQ(pm_.PlayerData().LastAccess, save_test::T0().AddSeconds(3600));
    EXPECT_EQ(pm_.PlayerData().FristAccess, save_test::T0());

    std::filesystem::remove(PathOf("Option"));
    pm_.PrepareSaveFiles();
    EXPECT_EQ(pm_.Jewel(), 1) << "an incomplete set starts over";
    EXPECT_EQ(pm_.PlayerData().FristAccess, save_test::T0().AddSeconds(3600));
}

TEST_F(PlayerManagerTest, LostFilesReadAsAbsentListsThatOperationsTreatAsEmpty) {
    for (const char* record : {"Mail", "Character", "Stage", "Scenario", "Option"}) {
        std::filesystem::remove(PathOf(record));
    }
    EXPECT_EQ(pm_.GetStars(0), 0);
    // A lost record reads as having no list at all, which is different from an empty one. AddMail,
    // AddCostume and AddScenarios each create the list when they need it.
    EXPECT_FALSE(pm_.MailData().MailItems.has_value());
    pm_.RemoveMail(0);
    pm_.AddMail(MailItem{});
    EXPECT_EQ(pm_.MailData().MailItems->size(), 1u);
    pm_.AddCostume(1);
    // Only the costume just added is there: the new player's costume 0 went with the file and is
    // not restored.
    EXPECT_EQ(pm_.CharacterSave().Costumes->size(), 1u);
    EXPECT_THROW(pm_.SetCostume(0, 1), SaveError) << "no character is owned any more";
    pm_.AddScenarios(3);
    EXPECT_EQ(pm_.ScenarioSave().Scenarios->size(), 1u);
    EXPECT_EQ(pm_.LanguageCode(), "");
}

// Builds its own runtime instead of using the fixture, because it has to call ConfigureSaves
// itself with chosen languages. The folder is declared first so that it outlives the runtime.
TEST(PlayerManagerSetUp, ANewPlayerTakesTheConfiguredLanguageAndAPlayerKeepsTheirs) {
    save_test::TempFolder folder;
    engine::Runtime runtime;
    runtime.scenes().CreateScene("Test");
    runtime.clock().Pin(save_test::T0().Ticks(), 0);
    EXPECT_THROW(ConfigureSaves(runtime, save_test::kKey, folder.path(), "fr"),
                 std::invalid_argument);
    ConfigureSaves(runtime, save_test::kKey, folder.path(), "en");
    PlayerManager& pm = PlayerManager::Instance();
    // The folder holds no records yet, so this call starts a new player, who takes "en" from the
    // configuration.
    pm.PrepareSaveFiles();
    EXPECT_EQ(pm.LanguageCode(), "en");
    pm.SetLanguageCode("zh");
    pm.PrepareSaveFiles();
    EXPECT_EQ(pm.LanguageCode(), "zh") << "a complete save set keeps the player's choice";
}

// The runtime has a scene but was never given to ConfigureSaves. Configuration made by an earlier
// test in the same process must not carry over to it.
TEST(PlayerManagerSetUp, RefusesToRunWithoutSaveConfiguration) {
    engine::Runtime runtime;
    runtime.scenes().CreateScene("Test");
    EXPECT_THROW(PlayerManager::Instance(), SaveError);
}

}  // namespace
