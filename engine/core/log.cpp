/*
 * Prints each message at or above a shared threshold as one line on standard error.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

static LogLevel gLevel = LogLevel::Info;

void SetLogLevel(LogLevel level) {
    gLevel = level;
}

void Log(LogLevel level, std::string_view message) {
    if (level < gLevel)
        return;
    // Indexed by the level's number, so the order must match LogLevel.
    static const char* const kNames[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "gravewick %s: %.*s\n", kNames[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

}  // namespace engine
