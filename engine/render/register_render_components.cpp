/*
 * Ties the drawing component classes to the name strings under which the given registry knows
 * them.
 */
#include "engine/render/register_render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer_setup.h"
#include "engine/render/spline_shape.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// The strings are independent of the C++ names, so renaming a class leaves its registered name as
// it was. A new drawing component needs its header included above and its own line here.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SplineShape>("SplineShape");
    registry.Register<SortingGroup>("SortingGroup");
    registry.Register<SortingLayerSetup>("SortingLayerSetup");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
