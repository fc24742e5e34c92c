/*
 * Renders a StageSolution as a JSON line, as text for a person or as an input script, and reads
 * such JSON lines back into throws. SolutionJson and ReadKnown must agree on the keys: the
 * integers under "pull" and "wait" carry a throw through the round trip, while the rounded angle
 * and power are ignored on reading. An empty mapPath means that the stage goes by its ID.
 */
#include "tools/gravewick-solve/solve_report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/gravewick-solve/stage_trial.h"

using namespace Gravewick;

namespace {

// Rounds to hundredths, halves away from zero: 45.678 becomes 4567.8, then 4568, then 45.68.
double Round2(double v) {
    return std::round(v * 100) / 100;
}

std::string StageName(const SolverStage& stage) {
    return stage.mapPath.empty() ? "stage " + std::to_string(stage.stage.value_or(0))
                                 : stage.mapPath;
}

std::string Fixed(double v, int decimals) {
    char buffer[32];
    // snprintf cuts the text to 31 characters and a terminator if a value is too long for the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

std::string SolutionCost(const StageSolution& s) {
    std::string out = std::to_string(s.trials) + " trials in " + Fixed(s.seconds, 1) + " s";
    std::string parts;
    for (const auto& [purpose, trials] : s.spent)
        parts += (parts.empty() ? "" : ", ") + std::to_string(trials) + " " + purpose;
    return parts.empty() ? out : out + " (" + parts + ")";
}

std::string SolutionJson(const StageSolution& s) {
    // The ordered type writes keys in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    if (s.stage.mapPath.empty())
        j["stage"] = s.stage.stage.value_or(0);
    else {
        // The key is written for a map as well, as null, so ReadKnown has to tell the two cases
        // apart by the presence of "map".
        j["stage"] = nullptr;
        j["map"] = s.stage.mapPath;
    }
    j["clearable"] = s.clearable;
    // The number is wrapped explicitly because an int and nullptr have no common type for the
    // conditional.
    j["fewestProjectiles"] = s.clearable ? nlohmann::ordered_json(s.fewestProjectiles) : nullptr;
    j["throws"] = nlohmann::ordered_json::array();
    for (const SolverThrow& t : s.throws)
        j["throws"].push_back({{"projectile", t.projectileName()},
                               {"angle", Round2(t.angle())},
                               {"power", Round2(t.power())},
                               {"pull", {t.pullX, t.pullY}},
                               {"wait", t.waitFrames}});
    j["missions"] = nlohmann::ordered_json::array();
    // Turns three flags into a list of their indices: true, false, true gives [0,2].
    for (int i = 0; i < 3; ++i)
        if (s.missions[static_cast<size_t>(i)])
            j["missions"].push_back(i);
    if (!s.refusal.empty())
        j["error"] = s.refusal;
    // dump without an indent stays on one line and escapes line breaks inside strings, which
    // ReadKnown needs because it parses line by line.
    return j.dump();
}

std::string SolutionText(const StageSolution& s) {
    std::string out = StageName(s.stage) + ": ";
    if (!s.refusal.empty())
        return out + "not played: " + s.refusal;
    if (!s.clearable)
        return out + "not cleared by any throws tried, " + SolutionCost(s);
    out += "clearable with " + std::to_string(s.fewestProjectiles) +
           (s.fewestProjectiles == 1 ? " projectile" : " projectiles");
    std::string missions;
    for (int i = 0; i < 3; ++i)
        if (s.missions[static_cast<size_t>(i)])
            missions += (missions.empty() ? "" : ", ") + std::to_string(i);
    // Having a mission row but achieving nothing reads "missions none", which is kept apart from
    // having no row at all.
    out += s.missionRow ? ", missions " + (missions.empty() ? std::string("none") : missions)
                        : ", no mission row";
    out += ", " + SolutionCost(s);
    for (const SolverThrow& t : s.throws)
        out += "\n  " + t.projectileName() + " at " + Fixed(t.angle(), 1) + " degrees, power " +
               Fixed(t.power(), 2);
    return out;
}

std::string SolutionScript(const StageSolution& s) {
    const std::string how = s.stage.mapPath.empty()
                                ? "--stage " + std::to_string(s.stage.stage.value_or(0))
                                : "--map " + s.stage.mapPath;
    // The clock and seed come from the trial constants, so the printed command follows them if
    // they change.
    std::string out =
        "# gravewick-solve: " + StageName(s.stage) + " cleared with " +
        std::to_string(s.throws.size()) +
        " projectiles.\n"
        "# Play it as a new player (an empty data folder) with the clock and the random numbers\n"
        "# it was found with, for example:\n"
        "#   gravewick " +
        how + " --now " + kTrialNow + " --seed " + std::to_string(kTrialSeed) +
        " --input THIS_FILE --data-dir $(mktemp -d)\n"
        "# Taps at the centre turn the entry story's lines and the tutorial's pages; taps on\n"
        "# the knife and balloon buttons choose the projectile.\n";
    return out + s.script;
}

std::vector<KnownThrows> ReadKnown(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<KnownThrows> out;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Blank lines are skipped after being counted, so the line numbers in errors match the
        // file. The \r covers blank lines with Windows line endings.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const std::string where = path + ":" + std::to_string(lineNo);
        // With exceptions turned off, a syntax error comes back as a discarded value and gets the
        // message below, with its file and line.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw std::runtime_error(where + ": not a JSON object");
        try {
            KnownThrows known;
            // "map" is tested first because a map's line also has a "stage", whose null would make
            // get<int> throw.
            if (j.contains("map"))
                known.mapPath = j.at("map").get<std::string>();
            else
                known.stage = j.at("stage").get<int>();
            for (const auto& t : j.at("throws")) {
                SolverThrow made;
                const std::string kind = t.at("projectile").get<std::string>();
                if (kind != "knife" && kind != "balloon")
                    throw std::runtime_error(where + ": projectile \"" + kind +
                                             "\" is neither knife nor balloon");
                made.projectile =
                    kind == "knife" ? ProjectileTypes::Knife : ProjectileTypes::Balloon;
                made.pullX = t.at("pull").at(0).get<int>();
                made.pullY = t.at("pull").at(1).get<int>();
                made.waitFrames = t.at("wait").get<int>();
                known.throws.push_back(made);
            }
            out.push_back(std::move(known));
        } catch (const nlohmann::json::exception& e) {
            // A missing key, a short "pull" or a value of the wrong type ends up here, where the
            // file and line are added to the library's message.
            throw std::runtime_error(where + ": " + e.what());
        }
    }
    // Two lines for the same stage both stay, in file order; the solver's main loop lets the last
    // match win.
    return out;
}
