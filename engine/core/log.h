#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The platform's debug log (standard error). Players never see it.
void Log(LogLevel level, std::string_view message);
inline void LogWarning(std::string_view m) {
    Log(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
    Log(LogLevel::Error, m);
}
inline void LogInfo(std::string_view m) {
    Log(LogLevel::Info, m);
}

/// Messages at or above this level are printed (Info by default; tests may quiet it).
void SetLogLevel(LogLevel level);

}  // namespace engine
