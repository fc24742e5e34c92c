#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

/// A scene's drawing set-up: replaces the sorting layers (back to front) when it wakes.
/// Fields: "layers" (names, back to front; "Default" is added at the front when missing).
class SortingLayerSetup : public Component {
public:
    ENGINE_COMPONENT(SortingLayerSetup)

    const std::vector<std::string>& layers() const { return layers_; }
    void Deserialize(FieldReader& f) override;
    void Awake() override;

private:
    std::vector<std::string> layers_;
};

}  // namespace engine
