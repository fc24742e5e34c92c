// gravewick-solve: finds throws that clear stages, playing them with the game's own code.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/command_line.h"
#include "app/settings.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "tools/gravewick-solve/solve_options.h"
#include "tools/gravewick-solve/solve_report.h"
#include "tools/gravewick-solve/stage_list.h"
#include "tools/gravewick-solve/stage_search.h"
#include "tools/gravewick-solve/trial_pool.h"

namespace {

// Save files of the trials are written and synced many times a second: memory beats a disk.
std::string ScratchFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    return (base / ("gravewick-solve-" + std::to_string(::getpid()))).string();
}

}  // namespace

int main(int argc, char** argv) {
    SolveOptions options;
    try {
        options = SolveOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const SolveUsageError& e) {
        std::fprintf(stderr, "gravewick-solve: %s\n%s", e.what(), SolveOptions::Usage().c_str());
        return 2;
    }
    try {
        // The content folder, save key and language as the program takes them from its settings.
        const Gravewick::Settings settings = Gravewick::Settings::Load(Gravewick::CommandLine{});
        TrialSetup setup;
        setup.runtime.contentDir = settings.contentDir.string();
        setup.runtime.saveKey = settings.saveKey;
        setup.runtime.language = settings.language;
        // Trials report what matters in their results; the game's own notes would drown it.
        engine::SetLogLevel(engine::LogLevel::Error);
        // Every trial opens the same content: its pictures are decoded once for them all.
        engine::SpriteLibrary::SharePicturesAcrossRuntimes();

        std::vector<SolverStage> stages;
        if (options.all) {
            for (int id : ShippedStageIds(setup.runtime))
                stages.push_back({id, ""});
        } else {
            stages.push_back({options.stage, options.mapPath});
        }
        const int jobs = options.jobs > 0
                             ? options.jobs
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        TrialPool pool(jobs, setup, ScratchFolder());
        SearchOptions search;
        search.firstClear = options.firstClear;
        if (options.firstClear) {
            // Asked only whether a stage clears: smaller grids per number of projectiles.
            search.depthTrials = 600;
            search.refineTrials = 160;
            search.beam = 4;
        }
        const std::vector<KnownThrows> known =
            options.knownPath.empty() ? std::vector<KnownThrows>{} : ReadKnown(options.knownPath);

        int exitCode = 0;
        long trialsBefore = 0;
        for (const SolverStage& stage : stages) {
            search.known.reset();
            for (const KnownThrows& k : known)
                if (k.stage == stage.stage && k.mapPath == stage.mapPath)
                    search.known = k.throws;
            const auto began = std::chrono::steady_clock::now();
            StageSolution solution = SolveStage(stage, pool, search);
            solution.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            solution.trials -= trialsBefore;
            trialsBefore = pool.trialsRun();
            std::printf("%s\n", options.json ? SolutionJson(solution).c_str()
                                             : SolutionText(solution).c_str());
            std::fflush(stdout);
            // The JSON lines stay the same from run to run; what the solve cost goes beside.
            if (options.json && solution.refusal.empty())
                std::fprintf(stderr, "gravewick-solve: %s: %s\n",
                             stage.mapPath.empty()
                                 ? ("stage " + std::to_string(stage.stage.value_or(0))).c_str()
                                 : stage.mapPath.c_str(),
                             SolutionCost(solution).c_str());
            if (!solution.refusal.empty()) {
                std::fprintf(stderr, "gravewick-solve: %s\n", solution.refusal.c_str());
                exitCode = 2;
            } else if (!solution.clearable && exitCode == 0) {
                exitCode = 1;
            }
            if (!options.scriptPath.empty() && solution.clearable) {
                std::ofstream out(options.scriptPath, std::ios::binary);
                out << SolutionScript(solution);
                if (!out.flush())
                    throw std::runtime_error("cannot write the script " + options.scriptPath);
            }
        }
        return exitCode;
    } catch (const Gravewick::SettingsError& e) {
        std::fprintf(stderr, "gravewick-solve: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick-solve: %s\n", e.what());
        return 1;
    }
}
