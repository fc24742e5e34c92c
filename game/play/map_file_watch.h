#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Gravewick {

/// Notices when a stage map file is saved again, for rebuilding the stage beside an editor.
/// Looks at the file's time and size first and reads it only once they moved and then held
/// still for one look, so polling a few times a second costs nothing and a save caught half
/// written is not read; a save that leaves the text as it was is no change.
class MapFileWatch {
public:
    /// Takes the file as it is now as seen.
    explicit MapFileWatch(std::string path);

    const std::string& path() const { return path_; }

    /// The file's new text when it changed since the last call (or the start), else nothing.
    /// A file that is missing, empty or unreadable for the moment (an editor replacing it) is
    /// no change: the next call looks again.
    std::optional<std::string> Changed();

private:
    bool Stamp(int64_t& time, int64_t& size) const;

    std::string path_;
    int64_t time_ = -1;  ///< the stamp of the text last taken
    int64_t size_ = -1;
    int64_t settlingTime_ = -1;  ///< a new stamp seen once, waiting to hold still
    int64_t settlingSize_ = -1;
    std::string text_;
};

}  // namespace Gravewick
