#include "engine/core/kept_asset_source.h"

namespace engine {

std::optional<std::string> KeptAssetSource::TryRead(const AssetRef& ref) {
    // The inner source is read under the lock too: it need not be safe across threads.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = kept_.find(ref);
    if (it == kept_.end())
        it = kept_.emplace(ref, inner_->TryRead(ref)).first;
    return it->second;
}

std::string KeptAssetSource::Describe() const {
    return inner_->Describe();
}

}  // namespace engine
