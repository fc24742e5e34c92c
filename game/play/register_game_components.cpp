/*
 * Fills one registry by passing it in turn to the engine's render, interface and physics groups
 * and then to the game's own five. A new group of components needs its call here, and the whole
 * function has to run before content that names these types is read.
 */
#include "game/play/register_game_components.h"

#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui_components.h"
#include "game/loading/register_loading_components.h"
#include "game/lobby/register_lobby_components.h"
#include "game/play/register_play_components.h"
#include "game/scenario/register_scenario_components.h"
#include "game/stage/register_stage_components.h"

using namespace Gravewick::Loading;

namespace Gravewick {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    RegisterStageComponents(registry);
    RegisterPlayComponents(registry);
    RegisterLobbyComponents(registry);
    RegisterLoadingComponents(registry);
    RegisterScenarioComponents(registry);
}

}  // namespace Gravewick
