#pragma once

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "game/content/singleton_manager.h"

namespace Gravewick {

/// Scene changes of the game: a scene comes out of the bundle of the same name in lower case
/// ("Game" from "game", "Lobby" from "lobby").
class FadeManager : public SingletonManager<FadeManager> {
public:
    static constexpr const char* kServiceName = "FadeManager";
    ENGINE_COMPONENT(FadeManager)

    /// Replaces the current scene by `sceneName` over the next frames (see
    /// BundleManager::LoadScene for the returned operation).
    std::shared_ptr<engine::SceneOperation> LoadScene(const std::string& sceneName);
};

}  // namespace Gravewick
