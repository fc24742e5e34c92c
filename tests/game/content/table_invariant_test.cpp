/*
 * Covers what the table parser accepts and refuses. Broken tables must raise a ContentError whose
 * text leads a content editor to the table, the row and the field, so the checks look for
 * fragments of the message and not its full wording. The remaining tests cover lenient key
 * spelling and the loading of stage maps through a caller-supplied text reader.
 */
#include <gtest/gtest.h>

#include "game/content/attendance_data.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/locale_data.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"

using namespace Gravewick;

namespace {

// The message of the ContentError that reading `text` as table T raises, or "" if none.
template <class T>
std::string RejectionOf(const char* text, const char* ref = "test:T.json") {
    // Only ContentError is caught. Any other exception type leaves the helper and fails the test,
    // so a reader that let a library exception through would not pass as a proper refusal.
    try {
        ParseTable<T>(text, engine::AssetRef::Parse(ref));
    } catch (const ContentError& e) {
        return e.what();
    }
    // Reached only when the table was accepted, which the caller treats as a failure.
    return "";
}

// Rows are counted from 0 in the messages. Some rules concern a single row, such as an ID equal to
// its position, and others the whole table, such as a costume for every character.
TEST(TableInvariants, RowsThatBreakTheRulesAreRefusedNamingTableAndRow) {
    struct Case {
        std::string message;
        std::vector<std::string> mentions;
    };
    // Every table is parsed while this array is being built, before the loop starts. In the
    // costume case with IDs 0, 1, 3, 3 the last row sits correctly at position 3, so the message
    // must name row 2, the first one out of place.
    const Case cases[] = {
        {RejectionOf<StageDataContainer>(R"({"ListItem":[{"ID":0},{"ID":2}]})",
                                         "stage:StageDataContainer.json"),
         {"StageDataContainer (stage:StageDataContainer.json) row 1", "ID is 2", "position 1"}},
        {RejectionOf<CharacterSkinDataContainer>(
             R"({"ListItem":[{"ID":0,"CharacterType":0},{"ID":1,"CharacterType":1},
                 {"ID":3,"CharacterType":2},{"ID":3,"CharacterType":3}]})"),
         {"CharacterSkinDataContainer", "row 2", "ID is 3"}},
        {RejectionOf<CharacterSkinDataContainer>(
             R"({"ListItem":[{"ID":0,"CharacterType":0},{"ID":1,"CharacterType":1},
                 {"ID":2,"CharacterType":2}]})"),
         {"CharacterSkinDataContainer", "Idol has no costume"}},
        {RejectionOf<CharacterDataContainer>(
             R"({"ListItem":[{"ID":0,"CharacterType":0},{"ID":1,"CharacterType":"Nurse"},
                 {"ID":2,"CharacterType":2},{"ID":3,"CharacterType":3}]})"),
         {"CharacterDataContainer", "row 1", "Nurse", "out of place"}},
        {RejectionOf<CharacterDataContainer>(R"({"ListItem":[{"ID":0,"CharacterType":0}]})"),
         {"CharacterDataContainer", "one row for each of the 4 characters"}},
        {RejectionOf<LocaleDataContainer>(R"({"ListItem":[{"LocaleKey":"language"}]})"),
         {"LocaleDataContainer", "no row \"languageCode\""}},
        {RejectionOf<AttendanceDataContainer>(
             R"({"ListItem":[{"Group":"G","Order":0},{"Group":"G","Order":2}]})"),
         {"AttendanceDataContainer", "row 1", "\"G\"", "gap"}},
        {RejectionOf<AttendanceDataContainer>(
             R"({"ListItem":[{"Group":"G","Order":0},{"Group":"G","Order":0}]})"),
         {"row 1", "repeats Order 0"}},
        // Malformed rows and tables.
        {RejectionOf<StageDataContainer>(R"({"ListItem":[{"ID":0},{"ID":"one"}]})"),
         {"StageDataContainer (test:T.json) row 1", "ID", "expected"}},
        {RejectionOf<CharacterSkinDataContainer>(R"({"ListItem":[{"ID":0,"CharacterType":9}]})"),
         {"row 0", "CharacterType"}},
        {RejectionOf<CharacterSkinDataContainer>(R"({"ListItem":[{"ID":0,"Knife":"../up.png"}]})"),
         {"row 0", "Knife", "leaves its bundle"}},
        {RejectionOf<CharacterSkinDataContainer>(R"({"ListItem":[{"ID":0,"Heads":"h.png"}]})"),
         {"row 0", "Heads", "list"}},
        {RejectionOf<StageDataContainer>(R"({"Rows":[]})"), {"StageDataContainer", "ListItem"}},
        {RejectionOf<StageDataContainer>(R"({"ListItem":[)"), {"StageDataContainer", "JSON"}},
        {RejectionOf<StageDataContainer>(R"({"ListItem":[{"ID":0,"GameTime":1e999}]})"),
         {"StageDataContainer (test:T.json)", "not valid JSON: number overflow"}},
        {RejectionOf<LocaleDataContainer>(R"({"ListItem":[],"Other":-1e400})"),
         {"LocaleDataContainer", "number overflow"}},
    };
    for (const Case& c : cases) {
        // Stops the test at the first accepted table, since there is no message to search; the
        // first expected fragment tells which case it was.
        ASSERT_FALSE(c.message.empty())
            << "a broken table was accepted; expected " << c.mentions.front();
        // Fragments are checked separately, so their order in the message does not matter and each
        // missing one is reported.
        for (const std::string& m : c.mentions)
            EXPECT_NE(c.message.find(m), std::string::npos)
                << "message \"" << c.message << "\" lacks \"" << m << "\"";
    }
}

// The list key and the field names are both matched without regard to case: "listitem", "id" and
// "mainStage" fill ListItem, ID and MainStage.
TEST(TableInvariants, KeysReadInAnyCaseAndEnumerationsByNumberOrName) {
    auto stages = ParseTable<StageDataContainer>(R"({"listitem":[{"id":0,"mainStage":3}]})",
                                                 engine::AssetRef::Parse("stage:S.json"));
    EXPECT_EQ(stages.ListItem.at(0).MainStage, 3);
}

TEST(TableInvariants, StageMapsAreReadFromTheirTextAsset) {
    TableReadOptions options;
    std::vector<std::string> asked;
    // Records each reference it is asked for and answers with fixed text, so the test sees both
    // what the parser requests and where the answer ends up.
    options.readText = [&](const engine::AssetRef& r) {
        asked.push_back(r.ToString());
        return std::string(R"({"CameraSize":5})");
    };
    auto stages = ParseTable<StageDataContainer>(R"({"ListItem":[{"ID":0,"Map":"maps/0.json"}]})",
                                                 engine::AssetRef::Parse("stage:S.json"), options);
    // The relative path "maps/0.json" takes the bundle of the table it stands in, "stage", and is
    // read exactly once.
    EXPECT_EQ(asked, std::vector<std::string>{"stage:maps/0.json"});
    // The text replaces the path in Map, so code using the row never sees where the map came from.
    EXPECT_EQ(stages.ListItem[0].Map, R"({"CameraSize":5})");

    // From here on the reader fails the way an asset source would, with an AssetError that knows
    // nothing of tables or rows.
    options.readText = [](const engine::AssetRef& r) -> std::string {
        throw engine::AssetError("asset " + r.ToString() + " not found in folder x");
    };
    try {
        ParseTable<StageDataContainer>(R"({"ListItem":[{"ID":0,"Map":"maps/0.json"}]})",
                                       engine::AssetRef::Parse("stage:S.json"), options);
        // Runs only if parsing returned normally.
        FAIL() << "a missing stage map was accepted";
    } catch (const ContentError& e) {
        // The original asset message survives, prefixed with the row and the field, and the
        // exception has become a ContentError.
        EXPECT_NE(std::string(e.what()).find("row 0: Map: asset stage:maps/0.json not found"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
