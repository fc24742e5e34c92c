#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "game/stage/entity.h"

namespace engine {
class EdgeCollider2D;
class GameObject;
class LineRenderer;
class SurfaceEffector2D;
struct Sprite;
}  // namespace engine

namespace Gravewick {

/// A conveyor belt wound round a row of gears. At start it builds one turning gear per centre,
/// draws the belt as a closed line that wraps every gear with an arc, scrolls the belt's
/// texture, and gives the belt an edge collider whose surface carries resting bodies.
/// Template: a line renderer, an edge collider and a surface effector on the object;
/// fields "key", "gear" (the gear picture).
class Gear : public Object {
public:
    ENGINE_COMPONENT(Gear)

    static constexpr float kBeltRadius = 0.45f;  ///< world units round each centre
    static constexpr int kPointsPerGear = 16;
    static constexpr float kTiling = 6;

    std::vector<engine::Vec2> Points;  ///< gear centres in belt order, in the entity's space
    float Speed = 0;                   ///< belt speed (m/s); its sign gives the direction
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Ref<engine::SurfaceEffector2D> surfaceEffector;
    std::shared_ptr<const engine::Sprite> gear;
    std::vector<engine::Vec2> pointEdge;
    std::vector<engine::Ref<engine::GameObject>> test;  ///< the gear objects

    /// The non-negative remainder of x by m.
    static int Mod(int x, int m) { return ((x % m) + m) % m; }
    /// Any angle (degrees) mapped into [0, 360).
    static float Clamp0360(float eulerAngles);

    /// "Speed" and "Points" (exact).
    engine::JsonValues GetValues() const override;
    /// Reads "Speed" and "Points". Throws SettingError.
    void SetValues(const engine::JsonValues& values) override;

    void Start() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
