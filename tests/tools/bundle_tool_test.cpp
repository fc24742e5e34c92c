/*
 * Runs the content packer over a small made-up folder and, at the end, over the game's own assets.
 * SmallContent writes just enough valid content to pass the table checks; a test then changes or
 * breaks some of it, packs it into a folder beside it and looks at the archives, the manifest or
 * the reported problems. The small folder lacks keys that the game's code asks for, so tests that
 * need it to pack turn the game rules off. Sound recipes are also tested directly, without the
 * packer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/content/sound_recipe.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/asset_source.h"
#include "engine/util/sha256.h"
#include "game/content/character_skin_data.h"
#include "game/content/locale_data.h"
#include "game/content/sound_data.h"
#include "game/content/table_reader.h"
#include "tests/support/scratch_files.h"
#include "tools/gravewick-bundle/content_packer.h"

using namespace Gravewick;

namespace fs = std::filesystem;

namespace {

// Empties the folder when the name was used before, so each test needs a name of its own.
fs::path ToolScratch(const std::string& name) {
    return test_support::FreshTempDir("gravewick_tool_" + name);
}

// A missing file becomes a text that matches no archive, so a comparison fails with a readable
// message instead of an exception.
std::string BytesOrMissing(const fs::path& p) {
    return engine::ReadFileBytes(p).value_or("<missing>");
}

// A small complete content folder: every table the game loads, one picture, one recipe.
fs::path SmallContent(const std::string& name) {
    // One level down, so that tests can put their output beside the content and not inside it.
    const fs::path root = ToolScratch(name) / "assets";
    const std::string b = (root / "bundles").string();
    test_support::PutFile(
        root / "builtin/Container/AttendanceDataContainer.json",
        R"({"ListItem":[{"Group":"Released Event","Icon":"Fish_0","RewardType":1,"RewardValue":3}]})");
    test_support::PutFile(root / "builtin/Container/AbsRewardDataContainer.json",
                          R"({"ListItem":[{"AbsRewardType":0,"Count":1,"Percentage":1}]})");
    // The third row repeats the key "language". That passes with the game rules off and is
    // reported with them on.
    test_support::PutFile(
        root / "builtin/Container/LocaleDataContainer.json",
        R"({"ListItem":[{"LocaleKey":"language","Korean":"한국어"},{"LocaleKey":"languageCode"},
            {"LocaleKey":"language"}]})");
    test_support::PutFile(
        root / "builtin/Container/EffectDataContainer.json",
        R"({"ListItem":[{"EffectKey":"LPG_Explosion","Effect":"builtin:fx/boom.json"}]})");
    test_support::PutFile(
        root / "builtin/fx/boom.json",
        R"({"name":"Boom","components":[{"type":"SpriteRenderer","sprite":"lobby:dot.png"}]})");
    test_support::PutFile(root / "builtin/Container/MailIconDataContainer.json",
                          R"({"ListItem":[{"Key":"Fish_0","Icon":"lobby:dot.png"}]})");
    // The tables call this picture "lobby:dot.png": the packer turns the drawing into a PNG, and
    // references use the packed name.
    test_support::PutFile(
        fs::path(b) / "lobby/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="3" fill="#f00"/></svg>)");
    // "click.wav" names no bundle, so it resolves to the table's own, "audio:click.wav". The
    // packer makes that file from the recipe written next.
    test_support::PutFile(fs::path(b) / "audio/SoundDataContainer.json",
                          R"({"ListItem":[{"SoundKey":"Ui_Click","Audio":"click.wav"}]})");
    test_support::PutFile(
        fs::path(b) / "audio/click.sound.json",
        R"({"sampleRate":8000,"seconds":0.05,"voices":[{"wave":"square","freq":[900]}]})");
    // The IDs run from 0 to 3 and equal the row index. The comma goes before every row but the
    // first.
    std::string skins = R"({"ListItem":[)";
    for (int i = 0; i < 4; ++i)
        skins += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) +
                 R"(,"CharacterType":)" + std::to_string(i) + R"(,"Knife":"lobby:dot.png"})";
    test_support::PutFile(fs::path(b) / "costuome/CharacterSkinDataContainer.json", skins + "]}");
    std::string chars = R"({"ListItem":[)";
    for (int i = 0; i < 4; ++i)
        chars += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) +
                 R"(,"CharacterType":)" + std::to_string(i) + "}";
    test_support::PutFile(fs::path(b) / "character/CharacterDataContainer.json", chars + "]}");
    // A table without rows is accepted here, but the file itself has to exist.
    for (const char* t :
         {"ScenarioEventDataContainer", "ScenarioTalkDataContainer", "ScenarioDataContainer"})
        test_support::PutFile(fs::path(b) / "scenario" / (std::string(t) + ".json"),
                              R"({"ListItem":[]})");
    test_support::PutFile(fs::path(b) / "stage/StageDataContainer.json",
                          R"({"ListItem":[{"ID":0,"Map":"maps/0.json"}]})");
    // "Projectile" is required, as the test with broken content shows. It offers one knife and no
    // balloons, which the mission checks rely on.
    test_support::PutFile(
        fs::path(b) / "stage/maps/0.json",
        R"({"CameraSize":5,"Projectile":{"Knife":1},"Entities":[],"PhysicsEffectors":[]})");
    test_support::PutFile(fs::path(b) / "stage/MissionDataContainer.json",
                          R"({"ListItem":[{"StageID":0}]})");
    // These two have no files of their own but still become bundles, so the manifest lists eight.
    for (const char* empty : {"splash", "game"})
        fs::create_directories(fs::path(b) / empty);
    return root;
}

// Turns off only the checks against the game's code; faulty tables, references and recipes are
// still reported.
PackOptions TableRulesOnly() {
    PackOptions o;
    o.checkGameRules = false;
    return o;
}

TEST(BundleTool, PacksTheSameBytesTwiceAndTheArchivesReadBack) {
    const fs::path src = SmallContent("same");
    const fs::path out = src.parent_path() / "out";
    const auto first = PackContent(src, out, TableRulesOnly());
    // The first run's files, manifest included, are kept in memory because the second run uses the
    // same output folder.
    std::map<std::string, std::string> bytes;
    for (const auto& e : fs::directory_iterator(out / "Linux"))
        bytes[e.path().filename().string()] = BytesOrMissing(e.path());
    const auto second = PackContent(src, out, TableRulesOnly());
    for (const auto& [name, data] : bytes)
        EXPECT_EQ(BytesOrMissing(out / "Linux" / name), data) << name << " changed between runs";
    EXPECT_EQ(first.ToText(), second.ToText());

    // Stops the test on a wrong count, since the next line indexes the list.
    ASSERT_EQ(first.bundles.size(), 8u);
    EXPECT_EQ(first.bundles[0].name, "splash");
    for (const auto& b : first.bundles) {
        const std::string archive = BytesOrMissing(out / "Linux" / b.name);
        // A bundle's version is the SHA-256 of its archive, so any changed byte gives a new
        // version.
        EXPECT_EQ(b.version, engine::Sha256Hex(archive)) << b.name;
        EXPECT_EQ(b.size, static_cast<std::int64_t>(archive.size())) << b.name;
    }
    // Parsing the written manifest and printing it again must give the same text, so nothing is
    // lost on the way.
    EXPECT_EQ(engine::BundleManifest::Parse(BytesOrMissing(out / "Linux/manifest.json")).ToText(),
              first.ToText());

    // Pictures are rasterised, recipes synthesised, tables packed as written.
    auto lobby = engine::ZipBundleSource::Open(out / "Linux/lobby", "lobby");
    // Only the picture made from the drawing is in the archive, not the SVG itself.
    EXPECT_EQ(lobby->EntryNames(), std::vector<std::string>{"dot.png"});
    // A PNG file begins with a byte outside ASCII and then the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(lobby->Read(engine::AssetRef::Parse("lobby:dot.png")).substr(1, 3), "PNG");
    auto audio = engine::ZipBundleSource::Open(out / "Linux/audio", "audio");
    const std::string wav = audio->Read(engine::AssetRef::Parse("audio:click.wav"));
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The header takes 44 bytes and the 400 samples two bytes each, 844 in all.
    EXPECT_EQ(wav.size(), 44u + 2u * 400u);  // 0.05 s at 8000 Hz, 16-bit mono
    const auto sounds = ParseTable<SoundDataContainer>(
        audio->Read(engine::AssetRef::Parse("audio:SoundDataContainer.json")),
        engine::AssetRef::Parse("audio:SoundDataContainer.json"));
    // The table says only "click.wav"; the bundle comes from the reference given to ParseTable.
    EXPECT_EQ(sounds.FindByKey("Ui_Click")->Audio.ToString(), "audio:click.wav");
}

TEST(BundleTool, ARepackMakesOnlyTheBundlesWhoseInputsChanged) {
    const fs::path src = SmallContent("repack");
    const fs::path out = src.parent_path() / "out";
    // Starts at -1 so that a counter that was never set cannot pass for a count of 0.
    int packed = -1;
    const auto first = PackContent(src, out, TableRulesOnly(), &packed);
    EXPECT_EQ(packed, 8);
    // Nothing changed: no archive is written again.
    const auto lobbyTime = fs::last_write_time(out / "Linux/lobby");
    EXPECT_EQ(PackContent(src, out, TableRulesOnly(), &packed).ToText(), first.ToText());
    EXPECT_EQ(packed, 0);
    // Equal bytes would not show whether the file was written again; an unchanged time does.
    EXPECT_EQ(fs::last_write_time(out / "Linux/lobby"), lobbyTime);

    // Only the lobby's input changes: the circle becomes a square, while the tables that name the
    // picture stay as they are.
    test_support::PutFile(
        src / "bundles/lobby/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#0f0"/></svg>)");
    const std::string audioBefore = BytesOrMissing(out / "Linux/audio");
    const auto second = PackContent(src, out, TableRulesOnly(), &packed);
    EXPECT_EQ(packed, 1);
    EXPECT_NE(second.bundles[2].version, first.bundles[2].version);  // lobby
    EXPECT_EQ(BytesOrMissing(out / "Linux/audio"), audioBefore);

    // A repack from nothing gives the very same bytes: kept archives are no shortcut.
    const fs::path fresh = src.parent_path() / "fresh";
    // The fresh folder has no archives to keep, so all eight are built anew and must match the mix
    // of kept and new ones.
    EXPECT_EQ(PackContent(src, fresh, TableRulesOnly()).ToText(), second.ToText());
    // An archive changed behind the tool's back is made again.
    test_support::PutFile(out / "Linux/audio", "tampered");
    // The inputs of "audio" are unchanged, so the packer has to check the archive itself to
    // notice. Only that one is made again.
    PackContent(src, out, TableRulesOnly(), &packed);
    EXPECT_EQ(packed, 1);
    EXPECT_EQ(BytesOrMissing(out / "Linux/audio"), audioBefore);
}

TEST(BundleTool, ReportsEveryProblemAndWritesNothing) {
    const fs::path src = SmallContent("broken");
    const std::string b = (src / "bundles").string();
    // Each entry replaces or adds one file and gives a part of the message it must cause. In the
    // first, row 0 has ID 1, although a stage's ID must equal its row. All are broken together in
    // a single run, so the packer must go on after the first problem.
    const struct {
        fs::path file;
        std::string text;
        std::string expected;
    } breaks[] = {
        {fs::path(b) / "stage/StageDataContainer.json",
         R"({"ListItem":[{"ID":1,"Map":"maps/0.json"}]})",
         "StageDataContainer (stage:StageDataContainer.json) row 0: ID is 1"},
        {fs::path(b) / "costuome/CharacterSkinDataContainer.json",
         R"({"ListItem":[{"ID":0,"CharacterType":0,"Knife":"lobby:none.png"},
            {"ID":1,"CharacterType":1},{"ID":2,"CharacterType":2},{"ID":3,"CharacterType":3}]})",
         "row 0 field Knife: lobby:none.png does not exist"},
        {src / "builtin/Container/LocaleDataContainer.json", R"({"ListItem":[]})",
         "no row \"language\""},
        {src / "builtin/fx/boom.json", R"({"name":"Boom","components":[{"sprite":"x"}]})",
         "builtin:fx/boom.json: $.components[0]: a component needs a \"type\""},
        {fs::path(b) / "splash/title.json",
         R"({"name":"Title","components":[{"type":"Image","sprite":"art/title.svg"}]})",
         "splash:title.json: $.components[0].sprite: names the drawing \"art/title.svg\""},
        {fs::path(b) / "audio/click.sound.json", R"({"seconds":0.1,"voices":[{"wave":"bell"}]})",
         "unknown wave \"bell\""},
        {fs::path(b) / "stage/maps/0.json", R"({"CameraSize":5})", "\"Projectile\" is missing"},
        {fs::path(b) / "extra/x.txt", "x", "not one of the game's bundles"},
        {fs::path(b) / "scenario/UnknownDataContainer.json", R"({"ListItem":[]})",
         "no table is called UnknownDataContainer"},
    };
    for (const auto& br : breaks)
        test_support::PutFile(br.file, br.text);
    // A missing table cannot be written as an entry above, so it is removed here and looked for
    // separately.
    fs::remove(fs::path(b) / "character/CharacterDataContainer.json");

    const fs::path out = src.parent_path() / "out";
    try {
        PackContent(src, out, TableRulesOnly());
        FAIL() << "broken content was packed";
    } catch (const PackError& e) {
        // The problems are joined into one text, so their order and any further messages do not
        // matter.
        std::string all;
        for (const auto& p : e.problems())
            all += p + "\n";
        for (const auto& br : breaks)
            EXPECT_NE(all.find(br.expected), std::string::npos)
                << "missing \"" << br.expected << "\" in:\n"
                << all;
        EXPECT_NE(all.find("table CharacterDataContainer is missing"), std::string::npos) << all;
    }
    // Not even the output folder exists, so the content is checked before anything is written.
    EXPECT_FALSE(fs::exists(out));
}

TEST(BundleTool, GameRulesAskForEveryKeyTheCodeUses) {
    const fs::path src = SmallContent("rules");
    // A Korean particle the game cannot pick, and missions that the stage (one knife, no
    // balloons) and a new player cannot meet.
    test_support::PutFile(
        src / "builtin/Container/LocaleDataContainer.json",
        R"json({"ListItem":[{"LocaleKey":"language","Korean":"한국어"},{"LocaleKey":"languageCode"},
            {"LocaleKey":"language"},{"LocaleKey":"mission.character","Korean":"{0}(으)로 {0}(를)"}]})json");
    test_support::PutFile(
        src / "bundles/stage/MissionDataContainer.json",
        R"({"ListItem":[{"StageID":0,"MissionType_0":"BallonUsed","MssionValue_0":0,
            "MissionType_1":"Character","MssionValue_1":3}]})");
    try {
        // Called without options, which leaves the game rules on.
        PackContent(src, src.parent_path() / "out");
        FAIL() << "content without the game's keys was packed";
    } catch (const PackError& e) {
        std::string all;
        for (const auto& p : e.problems())
            all += p + "\n";
        // The expected texts cover several separate checks: keys, sounds and effects the code asks
        // for, cells without text, a repeated key, missions that cannot be met, and the particle.
        // For example, "BallonUsed" fails because the stage's projectiles are a single knife.
        for (const char* expected :
             {"the game asks for \"splash.click\"", "the game plays \"Throw\"",
              "the game shows \"Balloon_Explosion\"", "\"languageCode\": the cell for \"ko\"",
              "row 0 \"language\": no text for \"en\"", "CharacterDataContainer row 0 Name",
              "row 2: key \"language\" repeats an earlier row",
              "MissionDataContainer row 0 (stage 0, 0-0) mission 0 (BallonUsed 0): asks about "
              "balloons, which the stage does not offer",
              "mission 1 (Character 3): asks for Idol",
              "\"mission.character\" (ko): \"(를)\" is no particle the game picks"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
    }
}

// The noise voice has a fixed seed, so two runs over the same recipe must give identical bytes.
TEST(SoundRecipe, SynthesisIsRepeatableAndRefusesBadRecipes) {
    const char* text = R"({"sampleRate":11025,"seconds":0.2,"voices":[
        {"wave":"noise","lowpass":[300,3000],"seed":4},
        {"wave":"triangle","tempo":600,"notes":[[0,1,60],[1,1,64,0.5]]}]})";
    const std::string a = engine::SynthesizeWav(engine::ParseSoundRecipe(text, "t"));
    EXPECT_EQ(a, engine::SynthesizeWav(engine::ParseSoundRecipe(text, "t")));
    // 0.2 s at 11025 Hz is 2205 samples of two bytes each, 4454 bytes with the 44-byte header.
    EXPECT_EQ(a.size(), 44u + 2u * 2205u);
    // In order: no duration, no voices, an empty list of frequencies, a note with two values where
    // the valid ones above have three or four, and text in place of a frequency.
    for (const char* bad : {R"({"seconds":0,"voices":[{}]})", R"({"seconds":1,"voices":[]})",
                            R"({"voices":[{"freq":[]}]})", R"({"voices":[{"notes":[[0,1]]}]})",
                            R"({"voices":[{"freq":"high"}]})"})
        EXPECT_THROW(engine::ParseSoundRecipe(bad, "bad.sound.json"), std::runtime_error) << bad;
    try {
        (void)engine::ParseSoundRecipe(R"({"seconds":1,"voices":[{"freq":[1e999]}]})", "big.json");
        ADD_FAILURE() << "a number beyond a double was accepted";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 matches only at the start, so the message must begin with the
        // recipe's name. 1e999 is far beyond the largest double, about 1.8e308.
        EXPECT_EQ(std::string(e.what()).rfind("big.json: not valid JSON: number overflow", 0), 0u)
            << e.what();
    }
}

// Packs the real assets with the game rules on. A problem in them throws, which fails the test;
// only the output goes to the scratch folder.
TEST(BundleTool, TheGamesOwnContentPacks) {
    const fs::path out = ToolScratch("real");
    const auto manifest = PackContent(fs::path(GRAVEWICK_SOURCE_DIR) / "assets", out);
    ASSERT_EQ(manifest.bundles.size(), 8u);
    auto costumes = engine::ZipBundleSource::Open(out / "Linux/costuome", "costuome");
    const auto ref = engine::AssetRef::Parse("costuome:CharacterSkinDataContainer.json");
    const auto skins = ParseTable<CharacterSkinDataContainer>(costumes->Read(ref), ref);
    // The pictures are looked up by path in the costume archive alone, so one that lies in another
    // bundle would fail here.
    for (const auto& skin : skins.ListItem)
        for (const auto* picture : {&skin.Knife, &skin.Body, &skin.Profile, &skin.BalloonBall})
            EXPECT_TRUE(costumes->Contains(picture->path)) << picture->ToString();
}

}  // namespace
