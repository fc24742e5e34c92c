/*
 * Ties each play component type to the string that content uses for it. The string is separate
 * from the C++ class name: a class can be renamed here without touching content, but a changed
 * string no longer matches scenes written with the old one. A new play component needs its own
 * line.
 */
#include "game/play/register_play_components.h"

#include "engine/core/component_registry.h"
#include "game/play/aiming_point.h"
#include "game/play/button_sound.h"
#include "game/play/character.h"
#include "game/play/clear_view.h"
#include "game/play/day_date_backdrop.h"
#include "game/play/game_manager.h"
#include "game/play/hand_animation.h"
#include "game/play/scrolling_picture.h"
#include "game/play/stage_camera.h"
#include "game/play/tutorial_view.h"

namespace Gravewick {

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<Character>("Character");
    registry.Register<AimingPoint>("AimingPoint");
    registry.Register<HandAnimation>("HandAnimation");
    registry.Register<ButtonSound>("ButtonSound");
    registry.Register<ClearView>("ClearView");
    registry.Register<DayDateBackdrop>("DayDateBackdrop");
    registry.Register<ScrollingPicture>("ScrollingPicture");
    registry.Register<StageCamera>("StageCamera");
    registry.Register<TutorialView>("TutorialView");
}

}  // namespace Gravewick
