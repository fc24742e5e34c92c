#pragma once

// Private to engine/physics: turns Box2D's per-fixture contact callbacks into one begin and
// one end per collider pair, queued for delivery after the step.

#include <cstdint>
#include <vector>

#include "engine/physics/detail/records.h"

namespace engine {

class GameObject;

/// One side of a contact as it stood when the contact was gathered. Both records outlive the
/// delivery; a record's component reads null once the component has left the world, and the
/// body object is only looked at while the body record still has its component.
struct ContactSide {
    physics_detail::ColliderRecord* collider = nullptr;
    physics_detail::BodyRecord* body = nullptr;  ///< null for a collider without a body
    GameObject* bodyObject = nullptr;            ///< the body's object, or null without one
    float mass = 0;                              ///< the body's mass (kg), 0 without one
};

struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    ContactSide a;
    ContactSide b;
    Vec2 relativeVelocity;  ///< a's body velocity minus b's
    Vec2 normal;            ///< from a towards b
    int pointCount = 0;
    Vec2 points[2];
    float separations[2] = {0, 0};
};

class ContactRecorder : public b2ContactListener, public b2DestructionListener {
public:
    ContactRecorder();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    std::vector<ContactEvent>& events() { return events_; }
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        uint64_t key;
        int touching;  ///< fixture contacts of the pair that touch
    };
    std::vector<Pair>::iterator Find(uint64_t key);

    std::vector<Pair> pairs_;  ///< sorted by key
    std::vector<ContactEvent> events_;
};

}  // namespace engine
