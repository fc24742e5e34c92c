/*
 * Exercises text lookup in a small localization table and the mission sentences built on it. Each
 * test parses the table afresh from inline JSON, so no state passes between tests. Lookup takes a
 * key and a language code, and mission text goes one step further by filling the looked-up
 * sentence with a number or with a character name found through the same table. Most gaps give an
 * empty string instead of an error.
 */
#include <gtest/gtest.h>

#include "game/content/character_data.h"
#include "game/content/locale_data.h"
#include "game/content/mission_data.h"
#include "game/content/table_reader.h"

using namespace Gravewick;

namespace {

// The table carries deliberate irregularities: a repeated key, rows lacking some languages and a
// French cell that no code reaches. The "language" row comes with "languageCode" because the
// parser refuses a table without the latter.
LocaleDataContainer Locale() {
    return ParseTable<LocaleDataContainer>(R"({"ListItem":[
        {"LocaleKey":"language","Korean":"한국어","English":"English","Japanese":"日本語","Chinese":"中文"},
        {"LocaleKey":"languageCode","Korean":"ko","English":"en","Japanese":"jp","Chinese":"zh"},
        {"LocaleKey":"splash.click","Korean":"화면을 터치하세요","English":"Touch the screen",
         "Japanese":"画面をタッチしてね","Chinese":"请触摸屏幕","French":"Touchez l'écran"},
        {"LocaleKey":"splash.click","English":"second row"},
        {"LocaleKey":"half","English":"only English"},
        {"LocaleKey":"mission.character","Korean":"{0}(으)로 클리어하기","English":"Clear as {0}"},
        {"LocaleKey":"mission.timeAttack","English":"Clear with {0} seconds left"},
        {"LocaleKey":"mission.gameClear","English":"Clear the stage {0}"},
        {"LocaleKey":"mission.ballonUsed","English":"At most {0} balloons"},
        {"LocaleKey":"mission.knifeUsed","English":"At most {0} knives"},
        {"LocaleKey":"character.angler","Korean":"낚시꾼"},
        {"LocaleKey":"character.nurse","Korean":"간호사","English":"Nurse Mina"}]})",
                                           engine::AssetRef::Parse("builtin:L.json"));
}

// Codes match exactly, case included, and Japanese is "jp", so "ja" and "JP" both give empty text.
TEST(LocaleText, EachCodeSelectsItsColumnAndNothingElseDoes) {
    const LocaleDataContainer locale = Locale();
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"ko", "화면을 터치하세요"},
        {"en", "Touch the screen"},
        {"jp", "画面をタッチしてね"},
        {"zh", "请触摸屏幕"},
        {"ja", ""},
        {"JP", ""},
        {"EN", ""},
        {"fr", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale.GetLocaleText("splash.click", c.code), c.text) << "code " << c.code;
}

// The second "splash.click" row has a different English text, so a lookup that took the last match
// would show "second row" here.
TEST(LocaleText, UnknownKeysGiveEmptyTextAndTheFirstOfARepeatedKeyWins) {
    const LocaleDataContainer locale = Locale();
    for (const char* code : {"ko", "en", "jp", "zh", "xx"})
        EXPECT_EQ(locale.GetLocaleText("no.such.key", code), "");
    EXPECT_EQ(locale.GetLocaleText("splash.click", "en"), "Touch the screen");
    EXPECT_EQ(locale.GetLocaleText("Splash.Click", "en"), "");  // keys compare exactly
    // No fallback to another language: an empty cell is the empty text.
    EXPECT_EQ(locale.GetLocaleText("half", "ko"), "");
    EXPECT_EQ(locale.GetLocaleText("languageCode", "jp"), "jp");
}

TEST(MissionText, FormatsTheLocaleTextByKind) {
    const LocaleDataContainer locale = Locale();
    const auto characters = ParseTable<CharacterDataContainer>(R"({"ListItem":[
        {"ID":0,"CharacterType":0,"Name":"character.angler"},
        {"ID":1,"CharacterType":1,"Name":"character.boy"},
        {"ID":2,"CharacterType":2,"Name":"character.nurse"},
        {"ID":3,"CharacterType":3,"Name":"character.idol"}]})",
                                                               engine::AssetRef::Parse("c:C.json"));
    // Fixes the language to "en"; the Korean checks below call MissionText directly.
    auto text = [&](MissionType type, int value) {
        return MissionData::MissionText(type, value, locale, &characters, "en");
    };
    EXPECT_EQ(text(MissionType::TimeAttack, 30), "Clear with 30 seconds left");
    EXPECT_EQ(text(MissionType::GameClear, 7), "Clear the stage {0}");  // never formatted
    // Value 2 picks the character row whose Name is "character.nurse"; that key is looked up in
    // turn, giving "Nurse Mina" for {0}.
    EXPECT_EQ(text(MissionType::Character, 2), "Clear as Nurse Mina");
    EXPECT_EQ(text(MissionType::BallonUsed, 1), "At most 1 balloons");
    EXPECT_EQ(text(MissionType::KnifeUsed, 2), "At most 2 knives");
    // A kind outside the enumeration gives empty text.
    EXPECT_EQ(text(static_cast<MissionType>(9), 2), "");
    // The timeAttack row has no Korean cell, so the result is empty and not a bare "30".
    EXPECT_EQ(MissionData::MissionText(MissionType::TimeAttack, 30, locale, &characters, "ko"), "");
    // The Korean particle follows the name: 낚시꾼으로, 간호사로.
    EXPECT_EQ(MissionData::MissionText(MissionType::Character, 0, locale, &characters, "ko"),
              "낚시꾼으로 클리어하기");
    EXPECT_EQ(MissionData::MissionText(MissionType::Character, 2, locale, &characters, "ko"),
              "간호사로 클리어하기");
}

}  // namespace
