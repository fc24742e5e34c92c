/*
 * Turns the argument list into a CommandLine in one left-to-right pass, or throws CommandLineError
 * at the first argument it can't use. An option either sets a flag or takes the argument after it
 * as its value. A repeated option overwrites its earlier value, except --screenshot, which adds to
 * a list. Text fields stay empty and optional fields unset when their option is absent, and the
 * code that reads the result relies on that to tell what was asked for.
 */
#include "app/command_line.h"

#include <charconv>

#include "engine/util/date_time.h"

namespace Gravewick {

namespace {

// Reads the whole of text as a decimal number no smaller than min. from_chars takes a leading
// minus but no plus sign or space, so "-3" parses and then fails the minimum, while "+3" is
// refused as not a number.
long ParseCount(const std::string& option, const std::string& text, long min) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use and still reports success: "12a" yields
    // 12 with p on the 'a'. A number too large for long sets ec.
    if (ec != std::errc() || p != end || text.empty())
        throw CommandLineError(option + " expects a whole number, got \"" + text + "\"");
    if (value < min)
        throw CommandLineError(option + " must be at least " + std::to_string(min) + ", got " +
                               text);
    return value;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i forward so that the loop doesn't read the value as an option; call it once per
        // value. The next argument is taken whatever it looks like: "--input --headless" makes
        // "--headless" the script path.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw CommandLineError(a + " needs a value (see --help)");
            return args[++i];
        };
        auto path = [&]() -> std::string {
            const std::string& v = value();
            // An empty path field means the option was not given, so an empty value would
            // otherwise be ignored without a word.
            if (v.empty())
                throw CommandLineError(a + " needs a non-empty path");
            return v;
        };
        // The pass goes on after --help, so a bad argument behind it still throws and no help is
        // printed.
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--frames") {
            cl.frames = ParseCount(a, value(), 1);
        } else if (a == "--input") {
            cl.inputScript = path();
        } else if (a == "--trace") {
            cl.tracePath = path();
        } else if (a == "--screenshot") {
            const std::string& v = value();
            // The first colon splits, so the path may hold more of them: "5:out:a.png" is frame 5
            // and file "out:a.png". An empty frame part is refused by ParseCount.
            const size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size())
                throw CommandLineError("--screenshot expects FRAME:FILE.png, got \"" + v + "\"");
            cl.screenshots.push_back(
                {ParseCount("--screenshot", v.substr(0, colon), 0), v.substr(colon + 1)});
        } else if (a == "--data-dir") {
            cl.dataDir = path();
        } else if (a == "--cache-dir") {
            cl.cacheDir = path();
        } else if (a == "--bundles") {
            cl.bundlesDir = path();
        } else if (a == "--config") {
            cl.configPath = path();
        } else if (a == "--scene") {
            cl.scene = value();
            if (cl.scene.empty())
                throw CommandLineError("--scene needs a scene name");
        } else if (a == "--stage") {
            cl.stage = static_cast<int>(ParseCount(a, value(), 0));
        } else if (a == "--map") {
            cl.mapPath = path();
        } else if (a == "--watch") {
            cl.watch = true;
        } else if (a == "--size") {
            const std::string& v = value();
            // "1280x720" splits at index 4. A missing number or a second x is left in one of the
            // halves and fails in ParseCount.
            const size_t x = v.find('x');
            if (x == std::string::npos)
                throw CommandLineError("--size expects WIDTHxHEIGHT, got \"" + v + "\"");
            cl.width = static_cast<int>(ParseCount("--size", v.substr(0, x), 160));
            cl.height = static_cast<int>(ParseCount("--size", v.substr(x + 1), 90));
        } else if (a == "--now") {
            const std::string& v = value();
            const auto when = engine::DateTime::Parse(v);
            // Without an offset the text doesn't fix one instant, so it can't be turned into
            // universal time.
            if (!when || when->Kind() == engine::DateTimeKind::Unspecified)
                throw CommandLineError(
                    "--now expects a date and time with its offset, such as "
                    "2026-03-01T12:00:00Z or 2026-03-01T21:00:00+09:00, got \"" +
                    v + "\"");
            // The ticks are universal whatever offset was typed: 21:00:00+09:00 is stored as 12:00
            // UTC with an offset of 540 minutes.
            cl.nowUtcTicks = when->UtcTicks();
            cl.nowOffsetMinutes =
                when->Kind() == engine::DateTimeKind::Local ? when->UtcOffsetMinutes() : 0;
        } else if (a == "--seed") {
            const std::string& v = value();
            // A seed may use all 64 bits, more than ParseCount's signed long holds. For an
            // unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
            // wrapping round.
            uint64_t seed = 0;
            const char* end = v.data() + v.size();
            auto [p, ec] = std::from_chars(v.data(), end, seed);
            if (ec != std::errc() || p != end || v.empty())
                throw CommandLineError(
                    "--seed expects a whole number from 0 to "
                    "18446744073709551615, got \"" +
                    v + "\"");
            cl.seed = seed;
        } else {
            throw CommandLineError("unknown option \"" + a + "\" (see --help)");
        }
    }
    // Checked after the loop so that --watch and --map may come in either order.
    if (cl.watch && cl.mapPath.empty())
        throw CommandLineError("--watch needs --map FILE: it watches that stage map file");
    return cl;
}

std::string CommandLine::HelpText() {
    return R"(Usage: gravewick [options]

Gravewick: fling knives and balloons, stop the zombies, save the survivors.
With no option it opens a 1920x1080 window on the loading screen, which downloads the
bundles when they are not cached yet, then shows the title and opens the lobby.

Options:
  --help                 show this text and exit
  --headless             run without a window or sound device; every frame lasts exactly 1/30 s
  --fullscreen           open fullscreen (F11 switches in the window; the window's size and
                         fullscreen state are kept in <data dir>/window.json for the next start)
  --frames N             stop after N frames
  --input FILE           replay scripted touches and keys (format in README.md)
  --trace FILE           write one JSON line per notable event to FILE
  --screenshot F:FILE    save frame F as a PNG picture (repeatable)
  --data-dir DIR         where save files live (default $XDG_DATA_HOME/gravewick)
  --cache-dir DIR        where downloaded bundles are kept (default $XDG_CACHE_HOME/gravewick)
  --bundles DIR          play from the bundle archives gravewick-bundle wrote to DIR
  --config FILE          read settings from FILE (after $XDG_CONFIG_HOME/gravewick/gravewick.json)
  --scene NAME           open the named scene instead (e.g. demo, contact-sheet)
  --stage ID             open the game scene on stage ID of the stage table (development)
  --map FILE             build and show a stage map file (stage authoring); a map that
                         breaks the format's rules ends the program with exit code 2
  --watch                with --map: rebuild and replay the stage whenever the file changes,
                         keeping the camera and the thrower; a saved map that is refused
                         logs one line and the last good stage plays on
  --size WxH             window or offscreen size in pixels (default 1920x1080)
  --now TIME             start the clock at TIME (2026-03-01T12:00:00Z, or with an offset
                         such as +09:00 for local time); it then advances with the frames
  --seed N               seed of the run's random numbers (default: drawn from the system);
                         the trace's run_started line records the seed and the start time

Exit codes: 0 normal end, 1 runtime failure, 2 bad command line or refused input.
)";
}

}  // namespace Gravewick
