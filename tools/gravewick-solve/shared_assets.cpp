/*
 * Answers reads from a map keyed by the text of the asset reference, and goes to the wrapped
 * source on a miss before storing the result. An asset that was not found is stored too, as an
 * empty optional, so it is not looked up again.
 */
#include "tools/gravewick-solve/shared_assets.h"

#include <map>
#include <mutex>

#include "engine/content/recipe_sound_source.h"

struct SharedAssets::Kept {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>> reads;
};

std::shared_ptr<SharedAssets> SharedAssets::Over(const std::string& contentDir) {
    static const std::shared_ptr<SharedAssets> shared =
        std::make_shared<SharedAssets>(std::make_shared<engine::RecipeSoundSource>(
            std::make_shared<engine::FolderAssetSource>(contentDir)));
    return shared;
}

SharedAssets::SharedAssets(std::shared_ptr<engine::AssetSource> source)
    : source_(std::move(source)), kept_(std::make_shared<Kept>()) {}

std::optional<std::string> SharedAssets::TryRead(const engine::AssetRef& ref) {
    const std::string key = ref.ToString();
    {
        std::lock_guard lock(kept_->mutex);
        if (auto it = kept_->reads.find(key); it != kept_->reads.end())
            return it->second;
    }
    // Read outside the lock: two workers may read the same asset once each at the start.
    std::optional<std::string> bytes = source_->TryRead(ref);
    std::lock_guard lock(kept_->mutex);
    // emplace leaves an existing entry alone: if another worker stored this key meanwhile, its
    // result is returned and this one is dropped.
    return kept_->reads.emplace(key, std::move(bytes)).first->second;
}

std::string SharedAssets::Describe() const {
    return source_->Describe();
}
