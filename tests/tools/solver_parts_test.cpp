// The solver's command line, its drag geometry and its known-answer files, without playing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_files.h"
#include "tools/gravewick-solve/solve_options.h"
#include "tools/gravewick-solve/solve_report.h"
#include "tools/gravewick-solve/throw_drag.h"

using namespace Gravewick;

namespace {

// Each line mixes one way of naming the stages with other options, so a value that lands in the
// wrong field shows up.
TEST(SolveOptions, ReadsEachWayOfNamingStagesAndTheOutputs) {
    const auto stage =
        SolveOptions::Parse({"--stage", "3", "--json", "--script", "s.txt", "-j", "2"});
    EXPECT_EQ(stage.stage, 3);
    EXPECT_TRUE(stage.json);
    EXPECT_EQ(stage.scriptPath, "s.txt");
    // -j is the short form of --jobs; the second line below uses the long one.
    EXPECT_EQ(stage.jobs, 2);
    const auto map = SolveOptions::Parse({"--map", "m.json", "--jobs", "7", "--first"});
    EXPECT_EQ(map.mapPath, "m.json");
    // With --map given, the stage number stays unset rather than becoming 0, since 0 passes as a
    // stage number ("at least 0" below).
    EXPECT_FALSE(map.stage);
    EXPECT_EQ(map.jobs, 7);
    EXPECT_TRUE(map.firstClear);
    const auto all = SolveOptions::Parse({"--all", "--try", "known.jsonl"});
    EXPECT_TRUE(all.all);
    EXPECT_EQ(all.jobs, 0);  // one per core
    EXPECT_EQ(all.knownPath, "known.jsonl");
}

TEST(SolveOptions, RefusesWhatItCannotUseSayingWhy) {
    // Each case pairs an argument list with a fragment its error must contain, not the whole
    // message.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "exactly one of"},
        {{"--stage", "1", "--all"}, "exactly one of"},
        {{"--stage", "1", "--map", "m.json"}, "exactly one of"},
        {{"--stage"}, "--stage: expected a value"},
        {{"--stage", "-1"}, "at least 0"},
        {{"--stage", "2x"}, "\"2x\""},
        {{"--all", "--jobs", "0"}, "--jobs: expected a whole number of at least 1"},
        {{"--all", "--script", "s.txt"}, "use it with --stage or --map"},
        {{"--map", ""}, "--map: expected a file name"},
        {{"--stage", "1", "--fast"}, "unknown option \"--fast\""},
    };
    for (const auto& [args, message] : cases) {
        try {
            // Parse has to throw here; returning normally runs the next line, which fails the case
            // and prints its arguments.
            SolveOptions::Parse(args);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(args);
        } catch (const SolveUsageError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << e.what() << " lacks " << message;
        }
    }
}

TEST(SolverThrow, ADragGivesTheAngleAndPowerItWasMadeFor) {
    for (double angle : {0.0, 9.0, 45.0, 90.0, 135.5, 200.0, 359.0})
        for (double power : {5.0, 12.5, 23.0}) {
            // Angle and power are turned into a drag and worked out again from it, so the two
            // directions must agree within 0.2 and 0.05.
            const SolverThrow t = SolverThrow::FromAngle(ProjectileTypes::Knife, angle, power);
            EXPECT_NEAR(t.angle(), angle, 0.2) << angle << " " << power;
            EXPECT_NEAR(t.power(), power, 0.05) << angle << " " << power;
        }
    // The full speed is reached at 30 % of the screen width, so longer drags add nothing.
    const SolverThrow full = SolverThrow::FromAngle(ProjectileTypes::Balloon, 0, 23);
    // 30 % of 1920 is 576.
    EXPECT_EQ(full.pullX, 576);
    EXPECT_EQ(full.pullY, 0);
    // A pull of 1200 is more than twice the 576 needed, yet the power stays at 23.
    EXPECT_DOUBLE_EQ((SolverThrow{ProjectileTypes::Knife, 1200, 0, 0}).power(), 23);
    // Asked for less than the shortest drag that throws, it still throws.
    const SolverThrow slow = SolverThrow::FromAngle(ProjectileTypes::Knife, 30, 0.5);
    // The shortest throwing drag is 5 % of 1920, which is 96 pixels; the pull must be strictly
    // longer.
    EXPECT_GT(std::hypot(slow.pullX, slow.pullY), 0.05 * 1920);
    EXPECT_NEAR(slow.power(), SolverThrow::MinimumPower(), 0.05);
}

TEST(KnownThrows, AnAnswerReadsBackAsTheSameDrags) {
    StageSolution solution;
    solution.stage.stage = 5;
    solution.clearable = true;
    solution.fewestProjectiles = 2;
    // The negative pull and the non-zero last value make sure that a lost sign or a dropped field
    // fails the comparison below.
    solution.throws = {{ProjectileTypes::Balloon, 250, 300, 0},
                       {ProjectileTypes::Knife, 500, -7, 30}};
    solution.missions = {true, false, true};
    const std::string line = SolutionJson(solution);
    EXPECT_NE(line.find(R"("stage":5,"clearable":true,"fewestProjectiles":2)"), std::string::npos)
        << line;
    // Missions are written as the indexes of those met: true, false, true becomes 0 and 2.
    EXPECT_NE(line.find(R"("missions":[0,2])"), std::string::npos) << line;

    const auto file = test_support::ScratchPath("gravewick_known.jsonl");
    // The stream is a temporary, so the file is closed before it is read. The extra newline leaves
    // an empty line, which must not count as an answer.
    std::ofstream(file) << line << "\n\n";
    const auto known = ReadKnown(file.string());
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].stage, 5);
    EXPECT_EQ(known[0].throws, solution.throws);

    std::ofstream(file) << line << "\n"
                        << R"({"stage":1,"throws":[{"projectile":"axe"}]})"
                        << "\n";
    try {
        ReadKnown(file.string());
        ADD_FAILURE() << "an unknown projectile was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.filename().string() + ":2"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove(file);
}

}  // namespace
