// The bundle downloader against gravewick-serve on loopback, beside plain libcurl fetching the
// same eight files; and a second start (everything cached) from launch to the splash scene.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/bundle_delivery.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/http_transfer.h"
#include "engine/core/asset_source.h"
#include "engine/util/sha256.h"
#include "tools/gravewick-serve/bundle_server.h"

// Handed to posix_spawn below, so the launched program inherits the benchmark's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Paired with kSizes by index, so the two lists must keep the same length and order.
const std::vector<std::string> kBundles = {"splash",   "scenario",  "lobby", "audio",
                                           "costuome", "character", "game",  "stage"};
// About the sizes the packed content has.
const std::vector<size_t> kSizes = {64'000,    388'000, 17'000,    2'100'000,
                                    1'490'000, 257'000, 1'224'000, 6'500};

// Builds the served folder on the first call, in a static initialiser, and gives later callers the
// same path. Leftovers of an earlier run are removed first, so the folder holds just the bundles
// and a manifest with each one's hash and size.
fs::path Served() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "gravewick_bench_download";
        fs::remove_all(r);
        const fs::path platform = r / engine::BundleDelivery::kPlatformFolder;
        fs::create_directories(platform);
        engine::BundleManifest manifest{engine::BundleDelivery::kPlatformFolder, {}};
        // The fixed seed gives the same bytes, and so the same hashes, on each run.
        std::mt19937 random(7);
        for (size_t i = 0; i < kBundles.size(); ++i) {
            std::string bytes(kSizes[i], '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a server can read it.
            std::ofstream(platform / kBundles[i], std::ios::binary) << bytes;
            manifest.bundles.push_back(
                {kBundles[i], engine::Sha256Hex(bytes), static_cast<std::int64_t>(bytes.size())});
        }
        std::ofstream(platform / "manifest.json") << manifest.ToText();
        return r;
    }();
    return root;
}

// Times a whole download into an empty cache. Each iteration makes a new BundleDelivery:
// Initialize's callback starts Download, and polling goes on until the completion callback sets
// `done`, which must therefore outlive the loop.
void BM_DeliveryDownloadsEightBundles(benchmark::State& state) {
    Gravewick::Serve::BundleServer server(Served());
    // Port 0 asks for a free port; the number that Start returns goes into the URL.
    const int port = server.Start("127.0.0.1", 0);
    const fs::path cache = Served().parent_path() / "gravewick_bench_cache";
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied off the clock, because files kept from the previous iteration could spare this
        // one the download.
        fs::remove_all(cache);
        state.ResumeTiming();
        engine::BundleDelivery d;
        d.SetCacheFolder(cache);
        d.SetBaseUrl("http://127.0.0.1:" + std::to_string(port));
        bool done = false;
        d.Initialize([&](bool) {
            d.Download(
                kBundles, [&] { done = true; }, nullptr);
        });
        // Sleeps only when Poll returns false, so a run of successful polls is not held up.
        while (!done)
            if (!d.Poll())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // One iteration counts as the sum of kSizes, 5,546,500 bytes; the manifest is left out.
    std::int64_t total = 0;
    for (size_t s : kSizes)
        total += static_cast<std::int64_t>(s);
    state.SetBytesProcessed(state.iterations() * total);
}
// Wall time, since the sleeps between polls would hardly show in this thread's CPU time.
BENCHMARK(BM_DeliveryDownloadsEightBundles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The write callback for libcurl, with the open file as its user pointer. libcurl passes a size of
// 1, so the item count from fwrite is also the byte count; returning fewer than were offered makes
// libcurl abort the transfer.
size_t ToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// The yardstick for the downloader: eight transfers one after another, with no manifest, hash
// check or cache. Each has its own easy handle, so no connection is reused between files.
void BM_CurlFetchesTheSameFiles(benchmark::State& state) {
    Gravewick::Serve::BundleServer server(Served());
    const int port = server.Start("127.0.0.1", 0);
    const fs::path out = Served().parent_path() / "gravewick_bench_curl";
    fs::create_directories(out);
    // Done ahead of the loop; otherwise the first curl_easy_init would do this setup inside the
    // timing.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        for (const std::string& name : kBundles) {
            CURL* curl = curl_easy_init();
            std::FILE* file = std::fopen((out / name).c_str(), "wb");
            const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/Linux/" + name;
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            curl_easy_perform(curl);
            std::fclose(file);
            curl_easy_cleanup(curl);
        }
    }
    std::int64_t total = 0;
    for (size_t s : kSizes)
        total += static_cast<std::int64_t>(s);
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_CurlFetchesTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Launch of the built program with every bundle cached (from the packed content through
// --bundles) until its trace shows the splash scene loaded.
void BM_SecondStartToSplash(benchmark::State& state) {
    const fs::path bin = GRAVEWICK_BINARY_DIR;
    const fs::path work = fs::temp_directory_path() / "gravewick_bench_start";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string pack = (bin / "gravewick-bundle").string() +
                             " " GRAVEWICK_SOURCE_DIR "/assets " + (work / "packed").string() +
                             " >/dev/null 2>&1";
    // Packing happens once, off the clock. The starts below read this folder, so a non-zero exit
    // status skips the benchmark.
    if (std::system(pack.c_str()) != 0) {
        state.SkipWithError("gravewick-bundle could not pack the content");
        return;
    }
    // Starts the program with its output discarded and returns its pid, which the caller has to
    // wait for.
    auto start = [&](const fs::path& trace) {
        std::vector<std::string> args = {(bin / "gravewick").string(),
                                         "--headless",
                                         "--frames",
                                         "100000",
                                         "--bundles",
                                         (work / "packed").string(),
                                         "--data-dir",
                                         (work / "data").string(),
                                         "--cache-dir",
                                         (work / "cache").string(),
                                         "--trace",
                                         trace.string()};
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // spawn; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Applied in the child alone, so the benchmark's own report still reaches the terminal.
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        return pid;
    };
    // Rereads the trace about once a millisecond until the splash entry shows up, then stops the
    // program and returns true. False means that the program ended first, in which case the
    // WNOHANG call has already reaped it and it must not be signalled.
    auto untilSplash = [](pid_t pid, const fs::path& trace) {
        for (;;) {
            const auto text = engine::ReadFileBytes(trace);
            if (text && text->find("\"scene\":\"Splash\"") != std::string::npos)
                break;
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGTERM);
        // Reaps the child and keeps one start from overlapping the next. This wait is part of the
        // timed iteration.
        waitpid(pid, nullptr, 0);
        return true;
    };
    // The first start fills the cache (the prompt is accepted by the downloader directly).
    {
        engine::BundleDelivery d;
        // A subfolder of the --cache-dir that the launched program is given.
        d.SetCacheFolder(work / "cache" / "bundles");
        // A file URL lets the downloader read the packed folder without a server.
        d.SetBaseUrl(engine::FileUrl(work / "packed"));
        bool done = false;
        d.Initialize([&](bool) {
            d.Download(
                kBundles, [&] { done = true; }, nullptr);
        });
        while (!done)
            if (!d.Poll())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int n = 0;
    for (auto _ : state) {
        // A new name for each start (trace0.jsonl, trace1.jsonl): an old trace already has the
        // splash entry and would end the wait at once.
        const fs::path trace = work / ("trace" + std::to_string(n++) + ".jsonl");
        if (!untilSplash(start(trace), trace)) {
            state.SkipWithError("the program ended before the splash scene");
            return;
        }
    }
}
// The count is fixed at ten because each iteration launches a whole process.
BENCHMARK(BM_SecondStartToSplash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
