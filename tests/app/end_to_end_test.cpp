// The built program plays stages of the real content headless from input scripts; the runs
// are judged from their traces and from the save files they leave behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/settings.h"
#include "engine/core/runtime.h"
#include "game/save/crypto.h"
#include "game/save/player_manager.h"
#include "game/save/save_file.h"
#include "game/save/save_storage.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/scratch_files.h"

using namespace Gravewick::Save;

namespace {

struct PlayRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;

    std::vector<nlohmann::json> Events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(out),
                     [&](const nlohmann::json& j) { return j.value("event", "") == event; });
        return out;
    }
};

/// Runs `gravewick --headless` on `stage` (a plain start when negative) for `frames` frames with
/// the script tests/fixtures/play/`script`, saving into `dataDir`.
PlayRun Play(int stage, const std::string& script, int frames, const std::filesystem::path& dataDir,
             const std::string& extraArgs = "") {
    const std::filesystem::path binary = GRAVEWICK_BINARY_DIR "/gravewick";
    const std::filesystem::path input = std::filesystem::path(GRAVEWICK_FIXTURES) / "play" / script;
    const std::filesystem::path trace =
        dataDir.parent_path() / (dataDir.filename().string() + ".jsonl");
    const std::filesystem::path log =
        dataDir.parent_path() / (dataDir.filename().string() + ".log");
    // A negative stage is a plain start; an empty script plays no input.
    const std::string stageArg = (stage < 0 ? "" : " --stage " + std::to_string(stage)) + extraArgs;
    const std::string inputArg =
        script.empty() ? "" : " --input " + test_support::ShellQuoted(input);
    const std::string command =
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + test_support::ShellQuoted(binary) +
        " --headless" + stageArg + " --frames " + std::to_string(frames) + inputArg + " --trace " +
        test_support::ShellQuoted(trace) + " --data-dir " + test_support::ShellQuoted(dataDir) +
        " >" + test_support::ShellQuoted(log) + " 2>&1";
    PlayRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << trace << ": not a JSON line: " << line;
        if (!j.is_discarded())
            run.trace.push_back(std::move(j));
    }
    if (run.exitCode != 0)
        ADD_FAILURE() << command << " exited with " << run.exitCode << ":\n"
                      << save_test::ReadText(log).value_or("(no output)");
    return run;
}

struct PlainRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

/// Runs `gravewick --headless --frames 30 ARGS`: start-up and the stage jump, no play (a
/// --frames in ARGS wins).
PlainRun RunGravewick(const std::string& args, const std::filesystem::path& logFile) {
    const std::filesystem::path binary = GRAVEWICK_BINARY_DIR "/gravewick";
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                test_support::ShellQuoted(binary) + " --headless --frames 30 " +
                                args + " >" + test_support::ShellQuoted(logFile) + " 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            save_test::ReadText(logFile).value_or("")};
}

class EndToEnd : public ::testing::Test {
protected:
    save_test::TempFolder folder;
    std::filesystem::path dataDir = folder.path() / "data";
};

TEST_F(EndToEnd, StageZeroIsClearedThroughItsTutorialAndTheSavesHoldTheClear) {
    const PlayRun run = Play(0, "stage0_clear.txt", 450, dataDir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Events("tutorial_page").size(), 4u);
    EXPECT_EQ(run.Events("projectile_thrown").size(), 1u);
    const auto cleared = run.Events("stage_cleared");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0]["stage"], 0);
    EXPECT_EQ(cleared[0]["tutorialCount"], 1);
    const auto states = run.Events("game_state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "Clear");

    // The files as the game reads them, with the program's own key.
    engine::Runtime rt;
    rt.scenes().CreateScene("Saves");
    Gravewick::Save::ConfigureSaves(rt, Gravewick::Settings{}.saveKey, dataDir);
    const PlayerManager& player = PlayerManager::Instance();
    const auto stageSave = player.StageSaveData();
    EXPECT_EQ(stageSave.Stage, 1);
    ASSERT_TRUE(stageSave.StageClears.has_value());
    ASSERT_EQ(stageSave.StageClears->size(), 1u);
    const auto& clear = stageSave.StageClears->front();
    EXPECT_EQ(clear.StageID, 0);
    EXPECT_TRUE(clear.Clear);
    EXPECT_EQ(clear.Mission, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(player.ValuesSave().TutorialCount, 1);
}

TEST_F(EndToEnd, ADataFolderThatCannotBeWrittenStopsTheProgramWithOneLine) {
    save_test::WriteText(folder.path() / "blocker", "x");
    const std::filesystem::path data = folder.path() / "blocker" / "data";
    const PlainRun run = RunGravewick("--stage 0 --data-dir " + test_support::ShellQuoted(data),
                                      folder.path() / "run.log");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "gravewick: cannot write save files in " + data.string() + ": not a directory\n");
}

TEST_F(EndToEnd, TheLanguageSettingGivesANewPlayerTheirLanguage) {
    const std::filesystem::path config = folder.path() / "gravewick.json";
    save_test::WriteText(config, R"({"language":"fr"})");
    const PlainRun refused = RunGravewick("--config " + test_support::ShellQuoted(config) +
                                              " --data-dir " + test_support::ShellQuoted(dataDir),
                                          folder.path() / "refused.log");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find(config.string() + ": language: expected one of"),
              std::string::npos)
        << refused.output;

    save_test::WriteText(config, R"({"language":"en"})");
    const PlainRun run = RunGravewick("--stage 0 --config " + test_support::ShellQuoted(config) +
                                          " --data-dir " + test_support::ShellQuoted(dataDir),
                                      folder.path() / "run.log");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::Runtime rt;
    rt.scenes().CreateScene("Saves");
    Gravewick::Save::ConfigureSaves(rt, Gravewick::Settings{}.saveKey, dataDir);
    EXPECT_EQ(PlayerManager::Instance().LanguageCode(), "en");
}

TEST_F(EndToEnd, AStageWithNoThrowsFailsWhenItsClockRunsOut) {
    const PlayRun run = Play(0, "stage_timeup.txt", 2130, dataDir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Events("projectile_thrown").empty());
    EXPECT_TRUE(run.Events("character_died").empty());
    EXPECT_TRUE(run.Events("stage_cleared").empty());
    const auto states = run.Events("game_state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "Fail");
    // The stage's 60 s clock started when play began.
    const auto entered = run.Events("game_enter");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_GE(states[0]["time"].get<double>() - entered[0]["time"].get<double>(), 60.0);
}

TEST_F(EndToEnd, AThrowThatKillsTheSurvivorFailsTheStage) {
    const PlayRun run = Play(2, "survivor_death.txt", 200, dataDir);
    ASSERT_EQ(run.exitCode, 0);
    const auto died = run.Events("entity_died");
    ASSERT_FALSE(died.empty());
    EXPECT_EQ(died[0]["entity"], "Survivor");
    EXPECT_EQ(died[0]["key"], "Survivor_Villager");
    EXPECT_TRUE(run.Events("stage_cleared").empty());
    const auto states = run.Events("game_state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "Fail");
    EXPECT_GT(states[0]["time"].get<double>(), died[0]["time"].get<double>());
}

}  // namespace

TEST_F(EndToEnd, TheKeyboardAndTheWindowFocusPlayStageZero) {
    const PlayRun run = Play(0, "stage0_keyboard.txt", 560, dataDir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Events("tutorial_page").size(), 4u);
    std::vector<std::string> states;
    for (const auto& e : run.Events("game_state"))
        states.push_back(e["state"]);
    // Paused by the lost focus, resumed by Return on the pause panel, then cleared.
    EXPECT_EQ(states, (std::vector<std::string>{"Pause", "Game", "Clear"}));
    const auto focus = run.Events("focus");
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0]["frame"], 300);
    EXPECT_FALSE(focus[0]["focused"].get<bool>());
    ASSERT_EQ(run.Events("stage_cleared").size(), 1u);
    // Return on the clear panel is its next-stage button.
    const auto entered = run.Events("stage_entered");
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[1]["stage"], 1);
}

TEST_F(EndToEnd, AWindowWithoutADisplaySaysHowToRunHeadlessAndExitsWithOne) {
    const std::filesystem::path binary = GRAVEWICK_BINARY_DIR "/gravewick";
    const std::filesystem::path log = folder.path() / "nodisplay.log";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                test_support::ShellQuoted(binary) + " --frames 1 --data-dir " +
                                test_support::ShellQuoted(dataDir) + " >" +
                                test_support::ShellQuoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = save_test::ReadText(log).value_or("");
    EXPECT_NE(text.find("no display found"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "window.json"));
}

namespace {

TEST_F(EndToEnd, FromTheLobbyAStageIsPlayedForAFishAndTheClearLeadsBackToTheLobby) {
    // The clock follows the frames, so the countdown reads the same on a busy machine.
    const PlayRun run =
        Play(-1, "lobby_round_trip.txt", 570, dataDir, " --scene Lobby --now 2026-03-01T12:00:00Z");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> scenes;
    for (const auto& e : run.Events("scene_loaded"))
        if (e["mode"] == "single")
            scenes.push_back(e["scene"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Lobby", "Game", "Lobby"}));
    std::vector<std::string> panels;
    for (const auto& e : run.Events("panel_shown"))
        panels.push_back(e["panel"]);
    EXPECT_EQ(panels,
              (std::vector<std::string>{"Attendance", "StageInfomation", "StageInfomation"}))
        << "attendance on the first lobby of the run only";
    EXPECT_TRUE(run.Events("popup_shown").empty()) << "island 2 opened without a lock popup";
    // Back from stage 0, the boat waits at island 1 and sails half a second to island 2,
    // whose information opens when it arrives.
    const auto sailed = run.Events("boat_sailed");
    ASSERT_EQ(sailed.size(), 1u);
    EXPECT_EQ(sailed[0]["from"], 0);
    EXPECT_EQ(sailed[0]["to"], 1);
    EXPECT_DOUBLE_EQ(sailed[0]["seconds"].get<double>(), 0.5);
    const auto shown = run.Events("panel_shown");
    EXPECT_NEAR(shown.back()["time"].get<double>() - sailed[0]["time"].get<double>(), 0.5, 0.05);
    const auto entered = run.Events("stage_entered");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["stage"], 0);
    ASSERT_EQ(run.Events("stage_cleared").size(), 1u);
    const auto fish = run.Events("fish_changed");
    ASSERT_GE(fish.size(), 2u);
    EXPECT_EQ(fish[1]["count"], 9) << "one fish for the play";
    EXPECT_EQ(fish.back()["count"], 9);
    // The fish was spent 14.4 s of frames before the lobby came back.
    EXPECT_EQ(fish.back()["nextRefill"], 585);

    engine::Runtime rt;
    rt.scenes().CreateScene("Saves");
    Gravewick::Save::ConfigureSaves(rt, Gravewick::Settings{}.saveKey, dataDir);
    EXPECT_EQ(PlayerManager::Instance().StageSaveData().Stage, 1) << "island 2 is open";
    EXPECT_EQ(PlayerManager::Instance().GetStars(0), 3);
}

}  // namespace

namespace {

// A content folder that is the shipped one but for one table, with links to the rest.
std::filesystem::path ContentWithTable(const std::filesystem::path& root, const std::string& table,
                                       const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(GRAVEWICK_SOURCE_DIR) / "assets";
    const fs::path content = root / "content";
    fs::create_directories(content / "builtin" / "Container");
    fs::create_directory_symlink(assets / "bundles", content / "bundles");
    for (const auto& entry : fs::directory_iterator(assets / "builtin"))
        if (entry.path().filename() != "Container")
            fs::create_directory_symlink(entry.path(),
                                         content / "builtin" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(assets / "builtin" / "Container"))
        if (entry.path().filename() != table)
            fs::create_symlink(entry.path(),
                               content / "builtin" / "Container" / entry.path().filename());
    save_test::WriteText(content / "builtin" / "Container" / table, text);
    return content;
}

// The line of `output` that holds every one of `parts`, or empty.
std::string LineWith(const std::string& output, const std::vector<std::string>& parts) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return line.find(p) != std::string::npos; }))
            return line;
    return "";
}

// A table or a save record the start cannot read (here with a number beyond a double, which
// the JSON library reports apart from syntax errors) ends the run non-zero with one line
// naming it, never as a run that went well with no scene, on the development jump and on the
// plain start (loading, splash, lobby) alike. A save file that does not decipher at all is
// set aside and its record starts afresh: that start goes on.
TEST_F(EndToEnd, ABrokenTableOrSaveRecordAtStartEndsTheRunNonZeroNamingIt) {
    namespace fs = std::filesystem;
    struct Case {
        std::string name;
        bool plain;              // the plain start rather than --stage 0
        std::string table;       // replaced in the content folder when set
        std::string playerSave;  // plaintext of the player record when set
        bool enciphered;         // else the file holds playerSave as it is
        int exitCode;
        std::vector<std::string> line;  // what one line of the output holds
    };
    const std::string overflow = "number overflow";
    const Case cases[] = {
        {"jump, table",
         false,
         "LocaleDataContainer.json",
         "",
         true,
         2,
         {"LocaleDataContainer", overflow}},
        {"jump, save", false, "", R"({"Fish":1e999})", true, 2, {"\"Player\" record", overflow}},
        {"plain, table",
         true,
         "LocaleDataContainer.json",
         "",
         true,
         2,
         {"LocaleDataContainer", overflow}},
        {"plain, save", true, "", R"({"Fish":1e999})", true, 2, {"\"Player\" record", overflow}},
        {"plain, undecipherable save",
         true,
         "",
         "not enciphered at all",
         false,
         0,
         {"\"Player\"", "unreadable"}},
    };
    // Return at every 50th frame accepts the download prompt of a first plain start.
    const fs::path keys = folder.path() / "keys.txt";
    {
        std::ofstream out(keys);
        for (int f = 50; f < 600; f += 50)
            out << f << " key return\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = folder.path() / c.name;
        const fs::path data = root / "data";
        fs::create_directories(data);
        std::string config = std::string(R"({"saveKey":")") + save_test::kKey + "\"";
        if (!c.table.empty())
            config += ",\"contentDir\":\"" +
                      ContentWithTable(root, c.table, R"({"ListItem":[{"ID":1e999}]})").string() +
                      "\"";
        save_test::WriteText(root / "settings.json", config + "}");
        const std::string common = "--config " + test_support::ShellQuoted(root / "settings.json") +
                                   " --data-dir " + test_support::ShellQuoted(data) + " --trace " +
                                   test_support::ShellQuoted(root / "trace.jsonl");
        const fs::path playerFile = data / Gravewick::Save::SaveFile::SHA256Hash("Player");
        if (!c.playerSave.empty()) {
            // A whole set first (an incomplete one would become a new player's), then one
            // record broken.
            ASSERT_EQ(RunGravewick("--stage 0 " + common, root / "first.log").exitCode, 0);
            save_test::WriteText(
                playerFile, c.enciphered
                                ? Gravewick::Save::Crypto(save_test::kKey).Encrypt(c.playerSave)
                                : c.playerSave);
        }
        const std::string start =
            c.plain ? "--frames 600 --input " + test_support::ShellQuoted(keys) + " --bundles " +
                          test_support::ShellQuoted(GRAVEWICK_BINARY_DIR "/bundles") +
                          " --cache-dir " + test_support::ShellQuoted(root / "cache")
                    : "--stage 0";
        const PlainRun run = RunGravewick(start + " " + common, root / "run.log");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(LineWith(run.output, c.line), "") << run.output;
        if (c.exitCode != 0)
            continue;
        EXPECT_TRUE(fs::exists(playerFile.string() + ".unreadable"));
        bool lobby = false;
        std::ifstream trace(root / "trace.jsonl");
        for (std::string line; std::getline(trace, line);)
            lobby |= line.find(R"("scene":"Lobby")") != std::string::npos;
        EXPECT_TRUE(lobby) << "the start goes on to the lobby";
        engine::Runtime rt;
        rt.scenes().CreateScene("Saves");
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, data);
        EXPECT_EQ(PlayerManager::Instance().PlayerData().Fish, 10)
            << "the fresh record, its fish recharged to full";
    }
}

}  // namespace
