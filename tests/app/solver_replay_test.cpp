// gravewick-solve as a person runs it: its answer for a stage, written as an input script and
// played by the built program headless, clears the stage; the answer does not depend on the
// number of workers; bad arguments and refused maps exit with 2 and say why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/save/save_test_support.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs a built program of the build folder with `args`, its output kept in `folder`.
Ran RunBuilt(const std::string& program, const std::string& args, const fs::path& folder) {
    const fs::path out = folder / (program + ".out"), err = folder / (program + ".err");
    const std::string command =
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
        test_support::ShellQuoted(fs::path(GRAVEWICK_BINARY_DIR) / program) + " " + args + " >" +
        test_support::ShellQuoted(out) + " 2>" + test_support::ShellQuoted(err);
    const int status = std::system(command.c_str());
    Ran ran;
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = save_test::ReadText(out).value_or("");
    ran.err = save_test::ReadText(err).value_or("");
    return ran;
}

std::vector<nlohmann::json> TraceEvents(const fs::path& trace, const std::string& event) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == event)
            out.push_back(std::move(j));
    }
    return out;
}

// The frame of the script's last command.
long LastFrame(const std::string& script) {
    long last = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        long frame = 0;
        if (std::istringstream(line) >> frame)
            last = std::max(last, frame);
    }
    return last;
}

class SolverReplay : public ::testing::Test {
protected:
    save_test::TempFolder folder;
};

// Stage 0 has an entry story and the tutorial in front of its throws, so the script carries
// the taps through both as well; stage 40 opens with a story alone, which opens a frame after
// the stage stands and would swallow a throw made at once.
TEST_F(SolverReplay, TheSolversScriptClearsTheStageInTheProgramAsItSaid) {
    for (const int stage : {0, 40}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string id = std::to_string(stage);
        const fs::path script = folder.path() / ("stage" + id + ".txt");
        const Ran solved = RunBuilt("gravewick-solve",
                                    "--stage " + id + " --first --json --jobs 2 --script " +
                                        test_support::ShellQuoted(script),
                                    folder.path());
        ASSERT_EQ(solved.exitCode, 0) << solved.err;
        const auto answer = nlohmann::json::parse(solved.out);
        ASSERT_TRUE(answer["clearable"].get<bool>()) << solved.out;
        const int projectiles = answer["fewestProjectiles"].get<int>();
        ASSERT_GE(projectiles, 1);
        ASSERT_EQ(answer["throws"].size(), static_cast<size_t>(projectiles));
        for (const auto& t : answer["throws"]) {
            EXPECT_TRUE(t["projectile"] == "knife" || t["projectile"] == "balloon") << t;
            EXPECT_GE(t["angle"].get<double>(), 0);
            EXPECT_LT(t["angle"].get<double>(), 360);
            EXPECT_GT(t["power"].get<double>(), 0);
            EXPECT_LE(t["power"].get<double>(), 23);
        }

        const std::string text = save_test::ReadText(script).value_or("");
        ASSERT_FALSE(text.empty()) << "no script written";
        // The header names the clock and the seed the trials ran with; the replay needs both.
        std::smatch replayWith;
        ASSERT_TRUE(std::regex_search(text, replayWith, std::regex("--now (\\S+) --seed ([0-9]+)")))
            << text;
        const fs::path trace = folder.path() / ("replay" + id + ".jsonl");
        // Past the last throw: its flight, the 2 s clear wait and some slack.
        const long frames = LastFrame(text) + 300;
        const Ran played = RunBuilt(
            "gravewick",
            "--headless --stage " + id + " --frames " + std::to_string(frames) + " --now " +
                replayWith[1].str() + " --seed " + replayWith[2].str() + " --input " +
                test_support::ShellQuoted(script) + " --trace " + test_support::ShellQuoted(trace) +
                " --data-dir " + test_support::ShellQuoted(folder.path() / ("data" + id)),
            folder.path());
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(TraceEvents(trace, "projectile_thrown").size(), static_cast<size_t>(projectiles));
        const auto cleared = TraceEvents(trace, "stage_cleared");
        ASSERT_EQ(cleared.size(), 1u) << "the replay did not clear the stage";
        EXPECT_EQ(cleared[0]["stage"], stage);
        EXPECT_TRUE(TraceEvents(trace, "character_died").empty());
    }
}

TEST_F(SolverReplay, TheAnswerIsTheSameForOneWorkerAndForSeveral) {
    const Ran one = RunBuilt("gravewick-solve", "--stage 1 --first --json --jobs 1", folder.path());
    const Ran three =
        RunBuilt("gravewick-solve", "--stage 1 --first --json --jobs 3", folder.path());
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(three.exitCode, 0) << three.err;
    EXPECT_EQ(one.out, three.out);
}

TEST_F(SolverReplay, BadArgumentsAndRefusedMapsExitWithTwoSayingWhy) {
    const Ran none = RunBuilt("gravewick-solve", "", folder.path());
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("exactly one of --stage ID, --map FILE and --all"), std::string::npos)
        << none.err;
    const Ran badJobs = RunBuilt("gravewick-solve", "--all --jobs many", folder.path());
    EXPECT_EQ(badJobs.exitCode, 2);
    EXPECT_NE(badJobs.err.find("--jobs"), std::string::npos) << badJobs.err;
    const Ran noStage = RunBuilt("gravewick-solve", "--stage 999 --json", folder.path());
    EXPECT_EQ(noStage.exitCode, 2);
    EXPECT_NE(noStage.err.find("no stage 999"), std::string::npos) << noStage.err;

    const fs::path refused =
        fs::path(GRAVEWICK_SOURCE_DIR) / "tests/game/stage/fixtures/refused_unknown_template.json";
    const Ran map =
        RunBuilt("gravewick-solve", "--map " + test_support::ShellQuoted(refused) + " --json",
                 folder.path());
    EXPECT_EQ(map.exitCode, 2);
    EXPECT_NE(map.err.find("Entities[12] (ID 13, \"Zombie_Ghost\")"), std::string::npos) << map.err;
    const auto answer = nlohmann::json::parse(map.out, nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << map.out;
    EXPECT_FALSE(answer["clearable"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("Zombie_Ghost"), std::string::npos);
}

}  // namespace
