#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/trace_fields.h"

namespace engine {

/// One JSON line per notable event (scene loaded, sound played, game state changed, …) with
/// the frame number and game time, for tests and tools. Off unless a file is opened. Frames
/// and time count from the opening, so a play traced from a fresh scene reads the same in a
/// new process and in one that has played before.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Throws std::runtime_error naming the path when the file cannot be created. The frame
    /// after the opening is frame 1 of the trace.
    void Open(const std::string& path);
    void Close();
    bool enabled() const { return file_ != nullptr; }

    /// Writes {"event": event, "frame":…, "time":…, …fields}, keys in sorted order.
    void Write(std::string_view event, const TraceFields& fields);
    void Write(std::string_view event);

private:
    std::FILE* file_ = nullptr;
    int64_t originFrame_ = 0;
    int64_t originTicks_ = 0;
};

/// Writes to the current Runtime's trace (does nothing without a Runtime or a trace file).
void TraceEvent(std::string_view event, const TraceFields& fields);
void TraceEvent(std::string_view event);

}  // namespace engine
