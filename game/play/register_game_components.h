#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gravewick {

/// Makes every component type the game's content names available: the engine's drawing,
/// interface and physics components and the game's own (stage, play, lobby, story).
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick
