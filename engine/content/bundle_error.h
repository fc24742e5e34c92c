#pragma once

#include "engine/core/asset_source.h"

namespace engine {

/// A bundle archive that cannot be opened, read or written; the message names the archive
/// and, where there is one, the entry.
class BundleError : public AssetError {
public:
    using AssetError::AssetError;
};

}  // namespace engine
