#include "game/save/save_storage.h"

#include "engine/core/runtime.h"
#include "game/save/crypto.h"
#include "game/save/save_error.h"

namespace Gravewick::Save {

void SaveStorage::Configure(SaveConfig config) {
    // A key that cannot encipher is refused here, before any file is touched.
    static_cast<void>(Crypto(config.key));
    config_ = std::move(config);
    configured_ = true;
}

const SaveConfig& SaveStorage::config() const {
    if (!configured_) {
        throw SaveError(
            "save files are not configured: call Gravewick::Save::ConfigureSaves with the "
            "\"saveKey\" setting and the data folder before the first save file is used");
    }
    return config_;
}

SaveStorage& SaveStorage::Current() {
    return engine::Runtime::Current().Get<SaveStorage>();
}

void ConfigureSaves(engine::Runtime& runtime, std::string key, std::filesystem::path folder) {
    runtime.Get<SaveStorage>().Configure(SaveConfig{std::move(key), std::move(folder)});
}

}  // namespace Gravewick::Save
