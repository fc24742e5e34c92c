#include "game/lobby/register_lobby_components.h"

#include "engine/core/component_registry.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/ui_view.h"

void RegisterLobbyComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIView>("UIView");
    registry.Register<PopupWindow>("PopupWindow");
}
