#pragma once

namespace Gravewick {

struct CommandLine;
struct Settings;

/// Runs the game as the command line asks; returns the process exit code.
int RunProgram(const CommandLine& cl, const Settings& settings);

}  // namespace Gravewick
