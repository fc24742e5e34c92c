/*
 * Turns a scene name into its bundle name and hands both to BundleManager.
 */
#include "game/content/fade_manager.h"

#include <cctype>

#include "game/content/bundle_manager.h"

namespace Gravewick {

std::shared_ptr<engine::SceneOperation> FadeManager::LoadScene(const std::string& sceneName) {
    std::string bundle = sceneName;
    for (char& c : bundle)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The scene name keeps its case; only the bundle copy is lowered.
    return BundleManager::Instance().LoadScene(std::move(bundle), sceneName);
}

}  // namespace Gravewick
