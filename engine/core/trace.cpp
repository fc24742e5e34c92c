/*
 * Appends events as JSON lines to a file, flushing each one, with frame and time counted from the
 * moment of opening.
 */
#include "engine/core/trace.h"

#include <stdexcept>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"

namespace engine {

Trace::~Trace() {
    Close();
}

// Ends any earlier trace first and empties an existing file. If opening fails, tracing stays off.
void Trace::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        throw std::runtime_error("cannot create trace file " + path);
    originFrame_ = 0;
    originTicks_ = 0;
    if (Runtime::HasCurrent()) {
        const TimeState& t = Runtime::Current().time();
        // Opened at frame 120, an event in frame 123 is written as frame 3.
        originFrame_ = t.frameCount;
        originTicks_ = t.timeTicks;
    }
}

void Trace::Close() {
    if (file_)
        std::fclose(file_);
    // Makes a second Close, such as the destructor's, do nothing.
    file_ = nullptr;
}

namespace {

nlohmann::json ToJson(const TraceValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value.value());
}

}  // namespace

void Trace::Write(std::string_view event, const TraceFields& fields) {
    if (!file_)
        return;
    nlohmann::json line = nlohmann::json::object();
    if (Runtime::HasCurrent()) {
        const TimeState& t = Runtime::Current().time();
        line["frame"] = t.frameCount - originFrame_;
        line["time"] = TimeTicksToSeconds(t.timeTicks - originTicks_);
    }
    line["event"] = event;
    // Set last, so a field named "event", "frame" or "time" replaces the standard value.
    for (const TraceField& field : fields.fields())
        line[field.key] = ToJson(field.value);
    // Indent -1 keeps everything on one line, and newlines inside texts are escaped. Invalid UTF-8
    // is replaced; the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // a crash must not eat the last events
}

void Trace::Write(std::string_view event) {
    Write(event, TraceFields{});
}

void TraceEvent(std::string_view event, const TraceFields& fields) {
    if (Runtime::HasCurrent())
        Runtime::Current().trace().Write(event, fields);
}
void TraceEvent(std::string_view event) {
    if (Runtime::HasCurrent())
        Runtime::Current().trace().Write(event);
}

}  // namespace engine
