// The player manager's operations that look rows up in the game tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/abs_reward_data.h"
#include "game/content/content_error.h"
#include "game/content/model_manager.h"
#include "game/save/mail_item.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"
#include "save_test_support.h"

using namespace Gravewick;

namespace {

using namespace Gravewick::Save;

CharacterSkinData Skin(int id, CharacterType owner) {
    CharacterSkinData skin;
    skin.ID = id;
    skin.CharacterType = owner;
    return skin;
}

LocaleData Text(std::string key, std::string korean, std::string english) {
    LocaleData row;
    row.LocaleKey = std::move(key);
    row.Korean = std::move(korean);
    row.English = std::move(english);
    return row;
}

// Each test starts from a freshly written new player and the same five costume rows. world_ is
// declared before pm_ so that it is built first: PlayerManager::Instance() throws SaveError while
// no save configuration is in place.
class PlayerManagerTables : public ::testing::Test {
protected:
    PlayerManagerTables() : pm_(PlayerManager::Instance()) {
        pm_.WriteNewPlayer();
        // By owner the rows are: Angler 0 and 2, Nurse 1 and 4, Idol 3. In the tests below the
        // Angler is character 0, the Nurse 2 and the Idol 3; character 1 has no row at all.
        auto skins = std::make_shared<CharacterSkinDataContainer>();
        // A character's rows need not be adjacent; the first in list order counts.
        skins->ListItem = {Skin(0, CharacterType::Angler), Skin(1, CharacterType::Nurse),
                           Skin(2, CharacterType::Angler), Skin(3, CharacterType::Idol),
                           Skin(4, CharacterType::Nurse)};
        ModelManager::Instance().SetCharacterSkinDataContainer(skins);
    }
    // Tests compare this value before and after a call to tell whether the record was written: a
    // write leaves a different inode behind, even when the content is the same.
    ino_t CharacterInode() {
        return save_test::InodeOf(world_.config().folder / SaveFile::SHA256Hash("Character"));
    }

    save_test::SaveWorld world_;
    PlayerManager& pm_;
};

TEST_F(PlayerManagerTables, AddCharacterWearsItsFirstCostumeRowAndReportsTheCostumeList) {
    world_.AdvanceSeconds(30);
    std::vector<std::vector<Costume>> reported;
    const auto connection = pm_.On_CostumeListChanged.Connect(
        [&](const std::vector<Costume>& list) { reported.push_back(list); });
    // Character 2 is the Nurse, whose rows are 1 and 4, so she is expected to wear 1. The clock
    // has moved 30 seconds past T0, which becomes her meeting date.
    pm_.AddCharacter(2);
    const CharacterSaveData data = pm_.CharacterSave();
    ASSERT_EQ(data.Characters->size(), 2u);
    EXPECT_EQ((*data.Characters)[1], (CharacterItem{2, 1, save_test::T0().AddSeconds(30)}));
    EXPECT_EQ(data.Costumes->size(), 1u) << "the new character's costume is not bought";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], *data.Costumes);

    // Owned already: no write, no event.
    const ino_t inode = CharacterInode();
    // Character 2 was added just above and character 0 belongs to every new player, so both calls
    // find their character already owned.
    pm_.AddCharacter(2);
    pm_.AddCharacter(0);
    EXPECT_EQ(CharacterInode(), inode);
    EXPECT_EQ(reported.size(), 1u);

    // Nobody's costume row: a content error, nothing written.
    EXPECT_THROW(pm_.AddCharacter(1), ContentError);
    EXPECT_EQ(CharacterInode(), inode);
}

TEST_F(PlayerManagerTables, CostumeIsWhatTheSelectedCharacterWears) {
    pm_.AddCharacter(3);
    // Adding a character does not select it: the selection is still character 0, who wears costume
    // 0.
    EXPECT_EQ(pm_.Costume(), 0);
    pm_.SetCharacter(3);
    EXPECT_EQ(pm_.Costume(), 3);
    // Selecting does not check ownership, so this call succeeds and the error appears only when
    // the costume is read.
    pm_.SetCharacter(2);
    EXPECT_THROW((void)pm_.Costume(), SaveError) << "the selected character is not owned";
}

// The one-argument SetCostume finds the character through the costume's table row, not through the
// selection. Costume 4 therefore goes to character 2 and costume 2 to character 0, and each event
// carries the pair (owner, costume).
TEST_F(PlayerManagerTables, SettingCostumeDressesTheSkinsOwner) {
    pm_.AddCharacter(2);
    std::vector<std::pair<int, int>> events;
    const auto connection = pm_.On_CostumeChanged.Connect(
        [&](int character, int skin) { events.emplace_back(character, skin); });
    pm_.SetCostume(4);  // a Nurse costume, though the Angler is selected
    pm_.SetCostume(2);
    const CharacterSaveData data = pm_.CharacterSave();
    EXPECT_EQ((*data.Characters)[0].Costume, 2);
    EXPECT_EQ((*data.Characters)[1].Costume, 4);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 4}, {0, 2}}));

    // The two failures come from different steps. Costume 9 has no row, so no owner can be found;
    // costume 3 has one, but its owner is missing from the save. Neither raises an event.
    EXPECT_THROW(pm_.SetCostume(9), ContentError);
    EXPECT_THROW(pm_.SetCostume(3), SaveError) << "the Idol is not owned";
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PlayerManagerTables, GetMissionsGivesTheThreeTextsInThePlayersLanguage) {
    auto missions = std::make_shared<MissionDataContainer>();
    MissionData row;
    row.StageID = 4;
    // GameClear gets no value because its text has no placeholder. The other two values replace
    // {0} in their texts, so KnifeUsed with 2 becomes "At most 2 knives". The results keep the
    // order of the row's three mission slots.
    row.MissionType_0 = MissionType::GameClear;
    row.MissionType_1 = MissionType::KnifeUsed;
    row.MssionValue_1 = 2;
    row.MissionType_2 = MissionType::TimeAttack;
    row.MssionValue_2 = 30;
    missions->ListItem = {row};
    auto locale = std::make_shared<LocaleDataContainer>();
    locale->ListItem = {Text("mission.gameClear", "클리어", "Clear the stage"),
                        Text("mission.knifeUsed", "칼 {0}개 이하", "At most {0} knives"),
                        Text("mission.timeAttack", "{0}초 남기기", "{0} seconds left")};
    ModelManager& model = ModelManager::Instance();
    model.SetMissionDataContainer(missions);
    model.SetLocaleDataContainer(locale);

    // A new player starts in Korean here, so the first reading needs no language call. The second
    // shows that the language is looked up at each call.
    EXPECT_EQ(pm_.GetMissions(4),
              (std::vector<std::string>{"클리어", "칼 2개 이하", "30초 남기기"}));
    pm_.SetLanguageCode("en");
    EXPECT_EQ(pm_.GetMissions(4),
              (std::vector<std::string>{"Clear the stage", "At most 2 knives", "30 seconds left"}));
    EXPECT_THROW((void)pm_.GetMissions(5), ContentError);
}

TEST_F(PlayerManagerTables, ChosenStageIsRunStateOnly) {
    EXPECT_EQ(pm_.StageData(), nullptr);
    StageData stage;
    stage.ID = 3;
    stage.Map = "{}";
    // LoadStage makes the stage available through StageData(), and passing null to SetStageData
    // clears the choice again.
    pm_.LoadStage(stage);
    ASSERT_NE(pm_.StageData(), nullptr);
    EXPECT_EQ(pm_.StageData()->ID, 3);
    pm_.SetStageData(nullptr);
    EXPECT_EQ(pm_.StageData(), nullptr);
    EXPECT_EQ(pm_.ScenarioID, 0);
    EXPECT_FALSE(pm_.FirstLobby);
    EXPECT_FALSE(pm_.FirstGame);
}

TEST(MailItem, AbsRewardFillsCountIconAndTypeOnly) {
    struct Case {
        AbsRewardType type;
        int count;
        const char* icon;
        MailItemType mailType;
    };
    const Case cases[] = {{AbsRewardType::Fish, 3, "Fish_0", MailItemType::Fish},
                          {AbsRewardType::Jewel, 20, "Jewel_0", MailItemType::Jewel}};
    for (const Case& c : cases) {
        AbsRewardData prize;
        prize.AbsRewardType = c.type;
        prize.Count = c.count;
        MailItem mail;
        mail.ID = 8;
        mail.Title = "ad";
        mail.Icon = "old";
        // The mail starts with the opposite type, so a conversion that left the type alone would
        // fail for both cases. The old icon serves the same purpose, while ID and title must
        // survive.
        mail.MailItemType =
            c.mailType == MailItemType::Fish ? MailItemType::Jewel : MailItemType::Fish;
        mail.AbsRewardToMailItem(prize);
        EXPECT_EQ(mail.Count, c.count);
        EXPECT_EQ(mail.Icon, c.icon);
        EXPECT_EQ(mail.MailItemType, c.mailType);
        EXPECT_EQ(mail.ID, 8);
        EXPECT_EQ(mail.Title, "ad");
    }
}

}  // namespace
