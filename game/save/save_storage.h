#pragma once

#include <filesystem>
#include <string>

#include "engine/core/subsystem.h"

namespace engine {
class Runtime;
}

namespace Gravewick::Save {

/// Where the save files live, the key that enciphers them and what a new player starts with.
struct SaveConfig {
    std::string key;                       ///< 8 ASCII characters; never changed once files exist
    std::filesystem::path folder;          ///< the persistent data folder
    std::string newPlayerLanguage = "ko";  ///< a new player's interface language code
};

/// The save configuration of one Runtime. The program sets it at start-up from its settings
/// (the save key and the data folder are settings, never written into game code); every
/// save file stream made afterwards takes it.
class SaveStorage : public engine::Subsystem {
public:
    ~SaveStorage() override;
    /// Throws std::invalid_argument for a key that cannot encipher (see Crypto) or a
    /// language code that is not one of the four.
    void Configure(SaveConfig config);
    bool configured() const { return configured_; }
    /// Throws SaveError when nothing was configured.
    const SaveConfig& config() const;

    /// The current Runtime's storage (made on first use, unconfigured).
    static SaveStorage& Current();

    /// A save file in `folder` was replaced and its folder entry is not flushed yet. The
    /// flush comes at the end of the frame, once for all the frame's writes (a clear writes
    /// three records), or when the storage ends.
    void FolderWritten(const std::filesystem::path& folder);
    bool folderFlushPending() const { return !pendingFolder_.empty(); }
    /// Flushes a pending folder now; a failure is logged with the folder and why.
    void FlushFolder();
    void EndFrame() override { FlushFolder(); }

private:
    SaveConfig config_;
    bool configured_ = false;
    std::filesystem::path pendingFolder_;
};

/// Start-up: sets the save key, data folder and a new player's language of `runtime`.
void ConfigureSaves(engine::Runtime& runtime, std::string key, std::filesystem::path folder,
                    std::string newPlayerLanguage = "ko");

/// Start-up: creates `folder` when it is missing and proves that a file can be made in it.
/// Throws SaveError with one line a player understands: "cannot write save files in
/// /home/a/.local/share/gravewick: permission denied".
void CheckSaveFolderWritable(const std::filesystem::path& folder);

}  // namespace Gravewick::Save
