#pragma once

#include <filesystem>

namespace Gravewick {

/// The window as the player left it, for the next start: its size when not fullscreen and
/// whether it was fullscreen. Kept in <data dir>/window.json.
struct WindowState {
    static constexpr const char* kFileName = "window.json";

    int width = 0;  ///< 0: never saved (the window opens at the logical size)
    int height = 0;
    bool fullscreen = false;

    /// The state in `file`; a missing file gives the defaults, and so does one that cannot be
    /// used, with a warning naming it (the window is not worth refusing to start over).
    static WindowState Load(const std::filesystem::path& file);
    /// Replaces `file` in one step, so a crash leaves the old state or the new one. Throws
    /// std::runtime_error naming the file when it cannot be written.
    void Save(const std::filesystem::path& file) const;

    bool operator==(const WindowState&) const = default;
};

}  // namespace Gravewick
