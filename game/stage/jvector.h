#pragma once

#include <string>
#include <tuple>

#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/util/json_fields.h"

namespace Gravewick {

/// A two-component vector as stage maps write it: {"x": …, "y": …}.
struct JVector2 {
    float x = 0;
    float y = 0;

    JVector2() = default;
    JVector2(float x_, float y_) : x(x_), y(y_) {}
    /// An exact copy (the exports use it).
    explicit JVector2(engine::Vec2 v) : x(v.x), y(v.y) {}

    /// Each component rounded to two decimals, z = 0: positions, scales, ground points.
    engine::Vec3 ToVector3() const;
    /// An exact copy: path points, gear points and anchors.
    engine::Vec2 ToVector2() const { return {x, y}; }
    /// Rounded to two decimals.
    static JVector2 FromVector2(engine::Vec2 v);
    /// Rounded to two decimals, z dropped.
    static JVector2 FromVector3(engine::Vec3 v);

    /// "(x,y)".
    std::string ToString() const;

    friend bool operator==(const JVector2&, const JVector2&) = default;

    static constexpr auto Fields() {
        return std::tuple{engine::Field{"x", &JVector2::x}, engine::Field{"y", &JVector2::y}};
    }
};

/// A three-component vector; no stage map field has this type.
struct JVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    JVector3() = default;
    JVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit JVector3(engine::Vec3 v) : x(v.x), y(v.y), z(v.z) {}

    /// Every component rounded to two decimals.
    engine::Vec3 ToVector3() const;
    static JVector3 FromVector3(engine::Vec3 v);

    /// "(x,y,z)".
    std::string ToString() const;

    friend bool operator==(const JVector3&, const JVector3&) = default;

    static constexpr auto Fields() {
        return std::tuple{engine::Field{"x", &JVector3::x}, engine::Field{"y", &JVector3::y},
                          engine::Field{"z", &JVector3::z}};
    }
};

}  // namespace Gravewick
