#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gravewick {

/// Registers the lobby's component types (panels and popup windows) for templates and scenes.
void RegisterLobbyComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick
