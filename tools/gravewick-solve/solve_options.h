#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// A command line the solver cannot use; the message says which option and why.
class SolveUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// gravewick-solve (--stage ID | --map FILE | --all) [--json] [--script FILE] [--jobs N]
///                 [--first] [--try FILE]
struct SolveOptions {
    std::optional<int> stage;
    std::string mapPath;
    bool all = false;
    bool json = false;
    std::string scriptPath;
    int jobs = 0;  ///< 0: one per core
    bool firstClear = false;
    std::string knownPath;  ///< --try FILE

    /// Throws SolveUsageError for an unknown option, a missing or malformed value, or not
    /// exactly one of --stage, --map and --all.
    static SolveOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
