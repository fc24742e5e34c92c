/*
 * Reads and writes a small JSON object holding the window's width, height and fullscreen flag.
 * Loading fills a separate state and returns it only once each field has passed its check, so a
 * caller gets the whole file or plain defaults. Saving serialises the fields and leaves the write
 * to the atomic replace.
 */
#include "app/window_state.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "game/save/atomic_file.h"

namespace Gravewick {

namespace {
// Anything outside this is a damaged file, not a window someone had (the window's least
// size is 64 x 36).
constexpr int kMinSide = 36;
constexpr int kMaxSide = 16384;
}  // namespace

WindowState WindowState::Load(const std::filesystem::path& file) {
    WindowState s;
    const auto text = engine::ReadFileBytes(file);
    if (!text)
        return s;
    // With exceptions off, bad text gives a discarded value, which is_object() below turns away.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    auto side = [&](const char* key, int& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return false;
        // Checked before narrowing: 4294968296 would otherwise become 1000.
        const auto v = it->get<long long>();
        if (v < kMinSide || v > kMaxSide)
            return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowState read;
    // The object check must come first. A later failure can leave `read` half filled, so s is
    // returned instead.
    const bool ok = j.is_object() && side("width", read.width) && side("height", read.height) &&
                    j.contains("fullscreen") && j["fullscreen"].is_boolean();
    if (!ok) {
        engine::LogWarning(file.string() +
                           ": not a window state ({\"width\":W,\"height\":H,\"fullscreen\":"
                           "false}); the window opens at its default size");
        return s;
    }
    read.fullscreen = j["fullscreen"].get<bool>();
    return read;
}

void WindowState::Save(const std::filesystem::path& file) const {
    const nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    try {
        Gravewick::Save::ReplaceFileAtomically(file, j.dump() + "\n");
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot keep the window's size in " + file.string() + ": " +
                                 e.what());
    }
}

}  // namespace Gravewick
