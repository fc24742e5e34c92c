#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the drawing components under their type names: Camera, SpriteRenderer,
/// LineRenderer, MeshRenderer, SplineShape, SortingGroup, SortingLayerSetup, Animator,
/// ParticleEmitter.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
