#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/util/date_time.h"
#include "game/save/save_storage.h"

namespace save_test {

inline constexpr const char* kKey = "Tk3y!sv8";

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravewick-save-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every write replaces the file by a rename, so a new inode tells that a write happened.
inline ino_t InodeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// 2026-03-01T12:00:00Z, the pinned now of every save test; local time is UTC+09:00.
inline constexpr int kLocalOffsetMinutes = 9 * 60;
inline engine::DateTime T0() {
    return engine::DateTime::Utc(2026, 3, 1, 12, 0, 0);
}

// A Runtime with the clock pinned at T0 and the saves configured into a temporary folder.
struct SaveWorld {
    TempFolder folder;
    engine::Runtime runtime;

    SaveWorld() {
        runtime.scenes().CreateScene("Test");
        runtime.clock().Pin(T0().Ticks(), kLocalOffsetMinutes);
        Gravewick::Save::ConfigureSaves(runtime, kKey, folder.path());
    }
    const Gravewick::Save::SaveConfig& config() {
        return runtime.Get<Gravewick::Save::SaveStorage>().config();
    }
    void AdvanceSeconds(double seconds) { runtime.clock().Advance(seconds); }
};

}  // namespace save_test
