// The fuzz targets' input functions, built into the sanitizer test build without clang: each
// target runs its seeds and then a fixed number of mutations of them (SmallMutator), so the
// run is the same every time. A crash, an abort of a target's own check or a sanitizer report
// ends the run non-zero, with the input kept in ./fuzz-finding-TARGET.
//   fuzz_smoke SEEDS [MUTATIONS]   (SEEDS/TARGET/ as scripts/fuzz-seeds makes it; MUTATIONS
//                                   replaces every target's own count)
// With GRAVEWICK_WRITE_SEEDS set it writes the save record seeds, as the save target does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/small_mutator.h"

// Each target's file is compiled with its entry points renamed to these.
// clang-format off
#define GRAVEWICK_FUZZ_TARGETS(X) \
    X(stage_map) X(save_record) X(manifest) X(archive) X(input_script) X(push_message) \
    X(purchase_ledger)
// clang-format on
#define GRAVEWICK_DECLARE(t)                           \
    int FuzzOne_##t(const std::uint8_t*, std::size_t); \
    int FuzzInit_##t(int*, char***) __attribute__((weak));
extern "C" {
GRAVEWICK_FUZZ_TARGETS(GRAVEWICK_DECLARE)
// The sanitizers' hook for their own reports (absent in a build without them).
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
}

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*one)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***);
    int mutations;  ///< about a second each in the sanitizer build
};

// The stage target builds a stage and runs frames per input; the others read bytes only.
const Target kTargets[] = {
    {"fuzz_stage_map", FuzzOne_stage_map, FuzzInit_stage_map, 400},
    {"fuzz_save_record", FuzzOne_save_record, FuzzInit_save_record, 4000},
    {"fuzz_manifest", FuzzOne_manifest, FuzzInit_manifest, 4000},
    {"fuzz_archive", FuzzOne_archive, FuzzInit_archive, 2000},
    {"fuzz_input_script", FuzzOne_input_script, FuzzInit_input_script, 4000},
    {"fuzz_push_message", FuzzOne_push_message, FuzzInit_push_message, 4000},
    {"fuzz_purchase_ledger", FuzzOne_purchase_ledger, FuzzInit_purchase_ledger, 4000},
};

constexpr std::size_t kMaxSize = 1 << 20;

// What a failing input leaves behind: set before each input, written from the signal handler
// or the sanitizer's death callback with nothing but system calls.
const std::uint8_t* gInput = nullptr;
std::size_t gInputSize = 0;
char gFindingPath[4096];
char gMessage[4600];

void KeepFinding() {
    if (!gInput)
        return;
    const int fd = ::open(gFindingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t w = ::write(fd, gInput, gInputSize);
        ::close(fd);
    }
    [[maybe_unused]] const ssize_t w = ::write(2, gMessage, std::strlen(gMessage));
    gInput = nullptr;
}

void OnFatalSignal(int signal) {
    KeepFinding();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One input as libFuzzer hands it over: a buffer of exactly its size, so a read past the
// end is a sanitizer report rather than a read of the string's spare capacity.
void RunOne(const Target& t, const std::string& input, const std::string& what) {
    auto bytes = std::make_unique<std::uint8_t[]>(input.size());
    std::copy(input.begin(), input.end(), bytes.get());
    std::snprintf(gMessage, sizeof gMessage,
                  "fuzz_smoke: %s failed on %s (%zu bytes), kept in %s\n", t.name, what.c_str(),
                  input.size(), gFindingPath);
    gInput = bytes.get();
    gInputSize = input.size();
    t.one(bytes.get(), input.size());
    gInput = nullptr;
}

std::vector<std::string> ReadSeeds(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the order, and so the mutations, stay the same
    std::vector<std::string> seeds;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

std::uint64_t NameSeed(const char* name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char* c = name; *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    // As libFuzzer does before anything else (the save target writes its seeds from here).
    for (const Target& t : kTargets)
        if (t.init)
            t.init(&argc, &argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fuzz_smoke SEEDS [MUTATIONS]\n");
        return 2;
    }
    const fs::path seedRoot = argv[1];
    const int mutationsOverride = argc == 3 ? std::atoi(argv[2]) : -1;
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, OnFatalSignal);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(KeepFinding);

    for (const Target& t : kTargets) {
        const fs::path folder = seedRoot / t.name;
        if (!fs::is_directory(folder)) {
            std::fprintf(stderr, "fuzz_smoke: no seeds for %s in %s\n", t.name, folder.c_str());
            return 1;
        }
        const std::vector<std::string> seeds = ReadSeeds(folder);
        if (seeds.empty()) {
            std::fprintf(stderr, "fuzz_smoke: the seed folder %s is empty\n", folder.c_str());
            return 1;
        }
        const std::string finding =
            (fs::current_path() / ("fuzz-finding-" + std::string(t.name))).string();
        std::snprintf(gFindingPath, sizeof gFindingPath, "%s", finding.c_str());
        const auto started = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < seeds.size(); ++i)
            RunOne(t, seeds[i], "seed " + std::to_string(i + 1));
        const int mutations = mutationsOverride >= 0 ? mutationsOverride : t.mutations;
        fuzz_smoke::SmallMutator mutator(seeds, NameSeed(t.name), kMaxSize);
        for (int i = 0; i < mutations; ++i)
            RunOne(t, mutator.Next(), "mutation " + std::to_string(i + 1));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("fuzz_smoke: %-18s %3zu seeds %6d mutations %6.2f s, no finding\n", t.name,
                    seeds.size(), mutations, seconds);
        std::fflush(stdout);
    }
    return 0;
}
