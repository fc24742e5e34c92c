/*
 * Pins down how save records look as JSON text and how they are read back. Default records are
 * compared with exact strings, filled ones are written, parsed and compared with the original, and
 * enumeration fields are tried as numbers, names and an unknown value. Two further tests cover the
 * text form of a mail and the options builder, neither of which involves JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/json_record.h"
#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/mail_item.h"
#include "game/save/mail_save_data.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"

namespace {

using namespace Gravewick::Save;

// The constructors' records as stored: every list absent but StageScenario, every date-time
// the default, no string set.
TEST(SaveRecords, ConstructorsGiveTheStoredDefaults) {
    // The comparison is exact, so it fixes field names, their order and the difference between
    // null and an empty list. Names such as FristAccess are part of the stored format: changing
    // the spelling would stop existing saves from matching the field.
    const std::pair<std::string, std::string> cases[] = {
        {engine::ToJsonText(PlayerSaveData{}),
         R"({"ID":0,"Version":null,"Fish":0,"Jewel":0,"FishDrop":"0001-01-01T00:00:00",)"
         R"("FristAccess":"0001-01-01T00:00:00","LastAccess":"0001-01-01T00:00:00"})"},
        {engine::ToJsonText(StageSaveData{}), R"({"Stage":0,"StageClears":null})"},
        {engine::ToJsonText(StageClear{}),
         R"({"StageID":0,"ClearDate":"0001-01-01T00:00:00","Clear":false,"Mission":null})"},
        {engine::ToJsonText(MailSaveData{}), R"({"MailIndex":0,"MailItems":null})"},
        {engine::ToJsonText(MailItem{}),
         R"({"ID":0,"Count":0,"Icon":null,"Title":null,"ReceivedDate":"0001-01-01T00:00:00",)"
         R"("ExpirationDate":"0001-01-01T00:00:00","MailItemType":0})"},
        {engine::ToJsonText(OptionSaveData{}),
         R"({"Abs":false,"BGM":false,"Effect":false,"LanguageCode":null})"},
        {engine::ToJsonText(ScenarioSaveData{}), R"({"Scenarios":null})"},
        {engine::ToJsonText(ScenarioBuyItem{}), R"({"ID":0,"BuyDate":"0001-01-01T00:00:00"})"},
        {engine::ToJsonText(CharacterSaveData{}),
         R"({"Character":0,"Characters":null,"Costumes":null})"},
        {engine::ToJsonText(CharacterItem{}),
         R"({"CharacterID":0,"Costume":0,"MeetDate":"0001-01-01T00:00:00"})"},
        {engine::ToJsonText(Costume{}), R"({"CostumeID":0,"BuyDate":"0001-01-01T00:00:00"})"},
        {engine::ToJsonText(AttendanceSaveData{}),
         R"({"LastAttendanceDate":"0001-01-01T00:00:00","AttendanceGroups":null})"},
        {engine::ToJsonText(AttendanceGroup{}), R"({"GroupName":null,"GroupItems":null})"},
        {engine::ToJsonText(AttendanceGroupItem{}), R"({"Date":"0001-01-01T00:00:00","Order":0})"},
        {engine::ToJsonText(ValuesSaveData{}),
         R"({"TutorialCount":0,"CharacterCount":0,"StageScenario":[]})"},
    };
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(written, expected);
    }
}

TEST(SaveRecords, NestedEntriesAndMissionFlagsRoundTrip) {
    StageSaveData stage;
    stage.Stage = 4;
    // A UTC date is written with a trailing Z, whereas the default date-times above carry no zone
    // mark.
    stage.StageClears = std::vector<StageClear>{{3, engine::DateTime::Utc(2026, 1, 2, 3, 4, 5),
                                                 true, std::vector<bool>{true, false, true}}};
    const std::string text = engine::ToJsonText(stage);
    EXPECT_EQ(text, R"({"Stage":4,"StageClears":[{"StageID":3,"ClearDate":"2026-01-02T03:04:05Z",)"
                    R"("Clear":true,"Mission":[true,false,true]}]})");
    EXPECT_EQ(engine::ParseJson<StageSaveData>(text), stage);

    AttendanceSaveData attendance;
    // LastAttendanceDate is left unset, so the default date has to survive the round trip together
    // with the nested group.
    attendance.AttendanceGroups = std::vector<AttendanceGroup>{
        {"Daily", std::vector<AttendanceGroupItem>{{engine::DateTime::Utc(2026, 3, 1), 0}}}};
    EXPECT_EQ(engine::ParseJson<AttendanceSaveData>(engine::ToJsonText(attendance)), attendance);
}

TEST(SaveRecords, EnumerationsReadFromNumbersOrNames) {
    EXPECT_EQ(engine::ParseJson<MailItem>(R"({"MailItemType":1})").MailItemType,
              MailItemType::Jewel);
    EXPECT_EQ(engine::ParseJson<MailItem>(R"({"MailItemType":"Jewel"})").MailItemType,
              MailItemType::Jewel);
    // Numbers are checked against the known members: 7 matches none, so parsing fails instead of
    // keeping an unnamed value.
    EXPECT_THROW((void)engine::ParseJson<MailItem>(R"({"MailItemType":7})"),
                 engine::JsonMappingError);
}

TEST(MailItem, ToStringFillsIdCountTitleExpirationAndTypeName) {
    MailItem mail;
    mail.ID = 2;
    mail.Count = 5;
    mail.Title = "t";
    mail.ExpirationDate = engine::DateTime::Utc(2026, 3, 4);
    mail.MailItemType = MailItemType::Jewel;
    EXPECT_EQ(mail.ToString(),
              "ID : 2, Count : 5, Title : t, Expiration : 2026-03-04T00:00:00Z, "
              "MailItemType : Jewel");
    // An absent title prints as nothing rather than as null, and the type is printed by name, with
    // 0 giving Fish.
    EXPECT_EQ(MailItem{}.ToString(),
              "ID : 0, Count : 0, Title : , Expiration : 0001-01-01T00:00:00, MailItemType : Fish");
}

TEST(OptionSaveData, BuilderChangesTheWrappedRecordItself) {
    OptionSaveData option;
    option.LanguageCode = "en";
    // The builder is a temporary that ends with this statement. The reference stays valid because
    // Build() returns the wrapped option itself, as the address comparison confirms, so no copy
    // has to be assigned back.
    OptionSaveData& built =
        OptionSaveData::Builder(option).SetAbs(true).SetBGM(false).SetEffect(true).Build();
    EXPECT_EQ(&built, &option);
    EXPECT_TRUE(option.Abs);
    EXPECT_FALSE(option.BGM);
    EXPECT_TRUE(option.Effect);
    // No setter was called for the language, so it must keep its earlier value.
    EXPECT_EQ(option.LanguageCode, "en");
}

}  // namespace
