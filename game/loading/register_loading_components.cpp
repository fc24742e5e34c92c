/*
 * Binds the names "Loading" and "Splash" to their component types in the registry the caller
 * passes in.
 */
#include "game/loading/register_loading_components.h"

#include "game/loading/loading.h"
#include "game/loading/splash.h"

namespace Gravewick::Loading {

void RegisterLoadingComponents(engine::ComponentRegistry& registry) {
    registry.Register<Loading>("Loading");
    registry.Register<Splash>("Splash");
}

}  // namespace Gravewick::Loading
