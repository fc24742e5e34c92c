#pragma once

#include <filesystem>
#include <string>

#include "engine/core/subsystem.h"

namespace engine {
class Runtime;
}

namespace Gravewick::Save {

/// Where the save files live and the key that enciphers them.
struct SaveConfig {
    std::string key;               ///< 8 ASCII characters; must never change once files exist
    std::filesystem::path folder;  ///< the persistent data folder
};

/// The save configuration of one Runtime. The program sets it at start-up from its settings
/// (the save key and the data folder are settings, never written into game code); every
/// save file stream made afterwards takes it.
class SaveStorage : public engine::Subsystem {
public:
    /// Throws std::invalid_argument for a key that cannot encipher (see Crypto).
    void Configure(SaveConfig config);
    bool configured() const { return configured_; }
    /// Throws SaveError when nothing was configured.
    const SaveConfig& config() const;

    /// The current Runtime's storage (made on first use, unconfigured).
    static SaveStorage& Current();

private:
    SaveConfig config_;
    bool configured_ = false;
};

/// Start-up: sets the save key and data folder of `runtime`.
void ConfigureSaves(engine::Runtime& runtime, std::string key, std::filesystem::path folder);

}  // namespace Gravewick::Save
