#include "game/play/register_play_components.h"

#include "engine/core/component_registry.h"
#include "game/play/game_manager.h"

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
}
