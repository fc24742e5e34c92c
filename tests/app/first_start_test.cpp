// A plain start from an empty cache and data folder: the loading screen downloads the packed
// bundles from a real HTTP server on loopback, the splash plays, and the start ends at the
// lobby; the second start finds everything cached.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/save/save_test_support.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = GRAVEWICK_BINARY_DIR;

// A background process, ended (SIGTERM, then waited for) when the object goes.
class Child {
public:
    // The pointers in argv point into the strings of args, which is taken by value and so outlives
    // the spawn call. The first entry is both the program to run and its argv[0]; posix_spawn does
    // not search PATH, so it has to be a full path.
    explicit Child(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number rather than setting errno. Zeroing the pid on
        // failure matters because the destructor signals only a positive pid: kill with 0 would
        // signal the test's own process group.
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting reaps the process and makes sure the server has ended before the fixture,
            // whose folder it serves, is torn down.
            waitpid(pid_, nullptr, 0);
        }
    }
    // True means only that the process was spawned. It may not be listening yet, so the tests
    // follow this with WaitForPort.
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

// Numbers start at 20000 plus the pid modulo 20000, so test processes running side by side usually
// start apart. Pid 45123, for example, gets 25123 first and 25124 on the next call.
int FreePort() {
    static int next = 20000 + static_cast<int>(::getpid() % 20000);
    return next++;
}

// Tries up to 100 times with 50 ms between tries, so a server that never listens costs about five
// seconds plus the time of the probes.
bool WaitForPort(int port) {
    for (int i = 0; i < 100; ++i) {
        // /dev/tcp is a path that bash itself interprets, not a real file, and std::system runs
        // sh; hence the explicit bash below. A refused connection makes the exec fail, which gives
        // a non-zero status.
        const std::string probe =
            "exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) + " 2>/dev/null";
        if (std::system(("bash -c '" + probe + "' 2>/dev/null").c_str()) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct StartRun {
    // Stays -1 when the program did not exit normally, for example when a signal ended it.
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string output;
    size_t Count(const std::string& event) const {
        size_t n = 0;
        // A line without an "event" field reads as the empty string, and each comparison adds 0 or
        // 1.
        for (const auto& j : trace)
            n += j.value("event", "") == event;
        return n;
    }
};

class FirstStart : public ::testing::Test {
protected:
    FirstStart() {
        // The content packed as scripts/play packs it, served under the settings' folder.
        const std::string pack = (kBinary / "gravewick-bundle").string() +
                                 " " GRAVEWICK_SOURCE_DIR "/assets " +
                                 (folder.path() / "packed").string() + " >/dev/null";
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(std::system(pack.c_str()), 0);
        fs::create_directories(served());
        // The link's name is the path in the bundleServer URL that Start writes, so a server
        // rooted at served() finds the packed bundles there.
        fs::create_directory_symlink(folder.path() / "packed", served() / "com.orvane.gravewick");
        std::ofstream keys(folder.path() / "keys.txt");
        // One return press every 50 frames, from 50 to 29950, covers the whole 30000-frame run, so
        // it does not matter at which frame a prompt appears.
        for (int f = 50; f < 30000; f += 50)
            keys << f << " key return\n";
    }
    fs::path served() const { return folder.path() / "served"; }

    // Runs the program to its end and collects what it left behind. The name keeps the config,
    // trace and log of each run apart, while the data and cache folders are the same for both
    // runs; that sharing is what lets the second start find the first one's downloads.
    StartRun Start(int port, const std::string& name) {
        const fs::path config = folder.path() / (name + ".json");
        // The unnamed stream is destroyed at the end of this statement, so the config is flushed
        // and closed before the program reads it.
        std::ofstream(config) << R"({"bundleServer":"http://127.0.0.1:)" << port
                              << R"(/com.orvane.gravewick"})";
        const fs::path trace = folder.path() / (name + ".jsonl");
        const fs::path log = folder.path() / (name + ".log");
        const std::string command =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + (kBinary / "gravewick").string() +
            " --headless --frames 30000 --input " + (folder.path() / "keys.txt").string() +
            " --config " + config.string() + " --data-dir " + (folder.path() / "data").string() +
            " --cache-dir " + (folder.path() / "cache").string() + " --trace " + trace.string() +
            " >" + log.string() + " 2>&1";
        StartRun run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(trace);
        // The trace holds one JSON object per line. A malformed line makes parse throw, which
        // fails the test.
        for (std::string line; std::getline(in, line);)
            run.trace.push_back(nlohmann::json::parse(line));
        run.output = save_test::ReadText(log).value_or("");
        return run;
    }
    // The order is the test: the first start must fill the cache, with one prompt and eight
    // bundles, before the second can show no prompt and no newly cached bundle. The server stays
    // up for both, so only the trace tells a cached start from a repeated download.
    void DownloadThenCached(int port) {
        const StartRun first = Start(port, "first");
        EXPECT_EQ(first.exitCode, 0) << first.output;
        EXPECT_EQ(first.Count("download_prompt"), 1u);
        EXPECT_EQ(first.Count("bundle_cached"), 8u);
        EXPECT_EQ(first.Count("download_failed"), 0u) << first.output;
        EXPECT_NE(first.output.find("reached the lobby"), std::string::npos) << first.output;

        const StartRun second = Start(port, "second");
        EXPECT_EQ(second.exitCode, 0) << second.output;
        EXPECT_EQ(second.Count("download_prompt"), 0u) << "everything was cached";
        EXPECT_EQ(second.Count("bundle_cached"), 0u);
        bool lobby = false;
        for (const auto& j : second.trace)
            lobby |= j.value("event", "") == "scene_loaded" && j.value("scene", "") == "Lobby";
        EXPECT_TRUE(lobby);
    }

    // gtest builds a new fixture for each test, so each one begins with its own folder and an
    // empty cache. As a member it exists before the constructor body uses it.
    save_test::TempFolder folder;
};

TEST_F(FirstStart, DownloadsFromGravewickServeThenStartsFromTheCache) {
    const int port = FreePort();
    Child server({(kBinary / "gravewick-serve").string(), served().string(), "--port",
                  std::to_string(port), "--host", "127.0.0.1"});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(WaitForPort(port));
    DownloadThenCached(port);
}

TEST_F(FirstStart, DownloadsFromNginxServingTheSameFolder) {
    const fs::path nginx = "/usr/sbin/nginx";
    if (!fs::exists(nginx))
        GTEST_SKIP() << "nginx is not installed (scripts/setup installs nginx-light)";
    const int port = FreePort();
    const fs::path conf = folder.path() / "nginx.conf";
    // With no daemon and no master process, nginx stays the very process that Child spawned, so
    // its SIGTERM and wait act on the server itself. The temp paths keep nginx's scratch files
    // inside the test folder, and symlinks must be allowed because the bundle folder is one.
    std::ofstream(conf) << "daemon off; master_process off; pid "
                        << (folder.path() / "nginx.pid").string() << "; error_log "
                        << (folder.path() / "nginx.err").string()
                        << ";\nevents {}\nhttp {\n  access_log off;\n"
                        << "  client_body_temp_path " << folder.path().string() << ";\n"
                        << "  proxy_temp_path " << folder.path().string() << ";\n"
                        << "  fastcgi_temp_path " << folder.path().string() << ";\n"
                        << "  uwsgi_temp_path " << folder.path().string() << ";\n"
                        << "  scgi_temp_path " << folder.path().string() << ";\n"
                        << "  server {\n    listen 127.0.0.1:" << port << ";\n    root "
                        << served().string() << ";\n    disable_symlinks off;\n  }\n}\n";
    // The -e option names the error log before the config is read, so a config error also lands in
    // the file printed below.
    Child server({nginx.string(), "-e", (folder.path() / "nginx.err").string(), "-p",
                  folder.path().string(), "-c", conf.string()});
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(WaitForPort(port)) << save_test::ReadText(folder.path() / "nginx.err").value_or("");
    DownloadThenCached(port);
}

}  // namespace
