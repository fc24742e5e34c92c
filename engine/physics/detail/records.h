#pragma once

// Private to engine/physics: the world's bookkeeping for each component, with Box2D inside.

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/affine2d.h"
#include "engine/core/vec2.h"

namespace engine {
class Collider2D;
class Joint2D;
class Rigidbody2D;
}  // namespace engine

namespace engine::physics_detail {

struct ColliderRecord;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline constexpr float kDegPerRad = 57.29577951308232f;
inline constexpr float kRadPerDeg = 0.017453292519943295f;

struct BodyRecord {
    Rigidbody2D* component = nullptr;  ///< null once the component has left the world
    b2Body* body = nullptr;
    uint32_t seenChange = 0;  ///< the object's Transform::changeCount() the body last matched
    int depth = 0;            ///< ancestors above the object, for parent-first write-back
    bool massDirty = true;
    std::vector<ColliderRecord*> colliders;  ///< colliders attached to this body
};

struct ColliderRecord {
    Collider2D* component = nullptr;  ///< null once the component is gone
    uint64_t serial = 0;              ///< order of first enabling; queries sort by it
    bool registered = false;
    bool shapeDirty = true;
    bool attachDirty = true;
    BodyRecord* attached = nullptr;  ///< the body it belongs to, or null when static
    b2Body* ownStatic = nullptr;     ///< the static body of an unattached collider
    std::vector<b2Fixture*> fixtures;
    Affine2D shapeFrame;      ///< collider space → body space the fixtures were made with
    uint32_t seenChange = 0;  ///< the collider object's changeCount() the fixtures matched
    float surfaceSpeed = 0;   ///< from a surface effector on the same object (m/s)
    float nextSurfaceSpeed = 0;
};

struct JointRecord {
    Joint2D* component = nullptr;
    b2Joint* joint = nullptr;
    bool dirty = true;
    bool broken = false;      ///< a connected body went away: holds nothing until reconnected
    bool toldNoBody = false;  ///< the missing own body was reported once
};

/// Wakes every body touching `body`, so nothing sleeps on a support that moved or went away.
inline void WakeTouching(b2Body* body) {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
        ce->other->SetAwake(true);
}

/// Turns the fixture user data back into the collider record.
inline ColliderRecord* RecordOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

/// The record of a component's body, or null for the static bodies the world makes itself.
inline BodyRecord* BodyRecordOf(b2Body* b) {
    return reinterpret_cast<BodyRecord*>(b->GetUserData().pointer);
}

}  // namespace engine::physics_detail
