#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Gravewick {

/// A command line that cannot be used; the message says which option and why.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScreenshotRequest {
    long frame = 0;
    std::string path;
};

/// What the player or a tool asked for on the command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    std::optional<long> frames;
    std::string inputScript;
    std::string tracePath;
    std::vector<ScreenshotRequest> screenshots;
    std::string dataDir;
    std::string cacheDir;
    std::string bundlesDir;  ///< built bundle archives to play from (OUT of gravewick-bundle)
    std::string configPath;
    std::string scene;
    std::optional<int> stage;
    std::string mapPath;
    bool watch = false;  ///< rebuild the --map stage whenever its file changes
    std::optional<int> width;
    std::optional<int> height;
    /// --now: the clock's start, universal time in 100 ns ticks since 0001-01-01, and the
    /// local offset it was given with.
    std::optional<int64_t> nowUtcTicks;
    int nowOffsetMinutes = 0;
    std::optional<uint64_t> seed;

    /// Throws CommandLineError for an unknown option, a missing or malformed value.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string HelpText();
};

}  // namespace Gravewick
