#pragma once

#include <string>
#include <vector>

/// Runs `argv[0]` (looked up on PATH) with the arguments as given, no shell in between, and
/// waits for it. Returns the empty text on success, else what went wrong (with the program's
/// standard error output).
std::string RunProgram(const std::vector<std::string>& argv);
