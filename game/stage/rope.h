#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "game/stage/entity.h"

namespace engine {
class Rigidbody2D;
struct Sprite;
}  // namespace engine

namespace Gravewick {

/// A chain of hinged segments hanging from the rope's own body, optionally holding another
/// entity at its free end. A knife through any segment removes the whole rope (RopeLine).
/// Template fields: "key", "sprite" (one segment, drawn tiled).
class Rope : public Gravewick::Object {
public:
    ENGINE_COMPONENT(Rope)

    std::shared_ptr<const engine::Sprite> sprite;
    int RopeCount = 0;
    float Distance = 0;   ///< world units
    engine::Vec2 Anchor;  ///< on the hung entity, in its own space
    bool Hanging = false;
    engine::Ref<engine::Rigidbody2D> connect;                  ///< the hung entity's body
    std::vector<engine::Ref<engine::Rigidbody2D>> rigidbodys;  ///< segments from the rope out

    /// "Distance", "RopeCount", "Anchor", "Hanging" and, while something hangs, "Target".
    engine::JsonValues GetValues() const override;
    /// Reads "Hanging", "Distance" and "Anchor" (and "Target" when hanging); the segment count
    /// is "Distance" rounded to the nearest integer, ties to even. Throws SettingError.
    void SetValues(const engine::JsonValues& values) override;

    /// Builds the segments "Rope_0" … along the rope's x axis and ties the hung entity.
    void Start() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
