/*
 * Parses the arguments, loads the settings they point to and runs the game. Two separate try
 * blocks give the exit codes their meaning: 2 for a failure before the run starts, 1 for an
 * exception out of RunProgram.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/settings.h"

int main(int argc, char** argv) {
    using namespace Gravewick;
    CommandLine cl;
    Settings settings;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (cl.help) {
            std::fputs(CommandLine::HelpText().c_str(), stdout);
            return 0;
        }
        settings = Settings::Load(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick: %s\n", e.what());
        return 2;
    }
    try {
        return RunProgram(cl, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick: %s\n", e.what());
        return 1;
    }
}
