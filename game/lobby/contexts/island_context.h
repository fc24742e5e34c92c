#pragma once

#include <string>

#include "engine/core/vec3.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Lobby {

/// One island of the world map: a stage, where it stands on the page and how far it was won.
class IslandContext : public engine::Context {
public:
    /// Reads the stage's row and the player's progress. A stage without a table row shows
    /// as locked with the numbers 0 and 0.
    explicit IslandContext(int stage);

    /// The stage ID the island stands for (not bound).
    int Stage = 0;

    engine::Property<engine::Vec3> Position{this, "Position"};
    engine::Property<bool> StageOpen{this, "StageOpen", false};
    engine::Property<int> Star{this, "Star", 0};
    engine::Property<int> MainStage{this, "MainStage", 0};
    engine::Property<int> SubStage{this, "SubStage", 0};
    /// "MainStage-SubStage", the island's label.
    engine::Property<std::string> Label{this, "Label", "0-0"};
};

}  // namespace Gravewick::Contexts::Lobby
