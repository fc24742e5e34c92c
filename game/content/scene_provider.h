#pragma once

namespace engine {
class Runtime;
}

namespace Gravewick {

/// Makes `rt` load scenes by name as the program does: "<bundle>:scene.json" with the bundle
/// named after the scene in lower case, else a built-in one, "builtin:<name>/scene.json" (the
/// engine's "demo" lives there); no scene of that name loads nothing.
void UseBundleScenes(engine::Runtime& rt);

}  // namespace Gravewick
