// A run is a function of its input: the stage, the touches, the date (--now) and the seed. The
// same input plays the same way in a new process and in a process that has played before.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/settings.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/scratch_files.h"

namespace {

// Only the data folder and the trace path differ between runs; everything that shapes play is
// fixed here. The list carries no program name, so the child command below puts the binary in
// front.
std::vector<std::string> RunArgs(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& trace) {
    return {"--headless",
            "--stage",
            "0",
            "--frames",
            "450",
            "--input",
            std::string(GRAVEWICK_FIXTURES) + "/play/stage0_clear.txt",
            "--now",
            "2026-03-01T12:00:00Z",
            "--seed",
            "7",
            "--trace",
            trace.string(),
            "--data-dir",
            dataDir.string()};
}

TEST(RepeatableRun, StageZeroPlaysTheSameThreeTimesInOneProcessAndInANewOne) {
    save_test::TempFolder folder;
    std::vector<std::string> traces;
    for (int i = 0; i < 3; ++i) {
        // A fresh data folder for each run keeps progress saved by one from changing the next, so
        // any difference would have to come from state left in the process.
        const auto dir = folder.path() / ("in-process-" + std::to_string(i));
        const auto trace = folder.path() / ("in-process-" + std::to_string(i) + ".jsonl");
        const auto cl = Gravewick::CommandLine::Parse(RunArgs(dir, trace));
        ASSERT_EQ(Gravewick::RunProgram(cl, Gravewick::Settings::Load(cl)), 0);
        traces.push_back(save_test::ReadText(trace).value_or(""));
    }

    const auto childTrace = folder.path() / "child.jsonl";
    // The dummy drivers are set for the child alone. Each argument is quoted separately because
    // the line goes through a shell.
    std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                          test_support::ShellQuoted(GRAVEWICK_BINARY_DIR "/gravewick");
    for (const std::string& a : RunArgs(folder.path() / "child", childTrace))
        command += " " + test_support::ShellQuoted(a);
    command += " >" + test_support::ShellQuoted((folder.path() / "child.log").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << command << "\n"
        << save_test::ReadText(folder.path() / "child.log").value_or("(no output)");
    traces.push_back(save_test::ReadText(childTrace).value_or(""));

    // An unreadable trace becomes an empty string, and four empty traces would compare equal.
    // Requiring the cleared stage in the first one rules that out and shows that the run got as
    // far as its goal.
    ASSERT_NE(traces[0].find("\"event\":\"stage_cleared\""), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find("\"now\":\"2026-03-01T12:00:00Z\""), std::string::npos);
    EXPECT_NE(traces[0].find("\"seed\":7"), std::string::npos);
    // Runs 1 and 2 repeat in this process and 3 is the child, each compared as whole text with run
    // 0, so a single differing byte fails.
    for (size_t i = 1; i < traces.size(); ++i)
        EXPECT_EQ(traces[i], traces[0]) << "run " << i << " (3 is the new process)";
}

}  // namespace
