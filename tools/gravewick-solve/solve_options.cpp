/*
 * Turns the argument list into a SolveOptions in one pass from left to right, then checks how the
 * options combine once they have been read, so their order does not matter. Bad input leaves Parse
 * as a SolveUsageError, whether it is found by Number, by the value lambda or by the final checks,
 * so a caller gets a complete set of options or none.
 */
#include "tools/gravewick-solve/solve_options.h"

#include <charconv>

namespace {

int Number(const std::string& option, const std::string& text, int least) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be compared too: "4x"
    // reads as 4 but stops at the x and is refused. A leading space or plus sign and a number too
    // large for int are refused as well.
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        throw SolveUsageError(option + ": expected a whole number of at least " +
                              std::to_string(least) + ", got \"" + text + "\"");
    return value;
}

}  // namespace

std::string SolveOptions::Usage() {
    return "usage: gravewick-solve (--stage ID | --map FILE | --all) [--json] [--script FILE] "
           "[--jobs N] [--first] [--try FILE]\n"
           "  --stage ID      solve stage ID of the stage table\n"
           "  --map FILE      solve a stage map file, played as gravewick --map plays it\n"
           "  --all           solve every stage of the stage table\n"
           "  --json          one JSON object per stage: stage, clearable, fewestProjectiles,\n"
           "                  throws (projectile, angle in degrees, power), missions\n"
           "  --script FILE   write the winning throws as an input script for\n"
           "                  gravewick --input with --stage ID (or --map FILE), for a new player\n"
           "  -j, --jobs N    worker threads (default: one per core)\n"
           "  --first         stop at the first clearing sequence, without looking for more\n"
           "                  missions\n"
           "  --try FILE      JSON lines as --json writes them: a stage whose throws there still\n"
           "                  clear it is answered with them, without a search\n";
}

SolveOptions SolveOptions::Parse(const std::vector<std::string>& args) {
    SolveOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value it returns, so the loop's own increment then steps past it. The
        // reference a stays bound to the option's name, which keeps the error messages right after
        // i has moved.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw SolveUsageError(a + ": expected a value");
            return args[++i];
        };
        if (a == "--stage") {
            o.stage = Number(a, value(), 0);
        } else if (a == "--map") {
            o.mapPath = value();
            // An empty path stands for "no map given" in the count below, so an empty value has to
            // be refused here.
            if (o.mapPath.empty())
                throw SolveUsageError("--map: expected a file name");
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--script") {
            o.scriptPath = value();
            if (o.scriptPath.empty())
                throw SolveUsageError("--script: expected a file name");
        } else if (a == "--jobs" || a == "-j") {
            // The least value is 1 because 0 in jobs means the option was not given.
            o.jobs = Number(a, value(), 1);
        } else if (a == "--try") {
            o.knownPath = value();
            if (o.knownPath.empty())
                throw SolveUsageError("--try: expected a file name");
        } else if (a == "--first") {
            o.firstClear = true;
        } else {
            throw SolveUsageError("unknown option \"" + a + "\"");
        }
    }
    // Counts kinds of choice, not arguments: "--stage 3 --all" gives 2 and is refused, while
    // "--stage 3 --stage 5" gives 1 and solves stage 5, the later value.
    const int chosen = (o.stage ? 1 : 0) + (o.mapPath.empty() ? 0 : 1) + (o.all ? 1 : 0);
    if (chosen != 1)
        throw SolveUsageError("give exactly one of --stage ID, --map FILE and --all");
    if (o.all && !o.scriptPath.empty())
        throw SolveUsageError("--script writes one stage's throws: use it with --stage or --map");
    return o;
}
