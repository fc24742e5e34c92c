#pragma once

// Private to engine/physics: turns Box2D's per-fixture contact callbacks into one begin and
// one end per collider pair, queued for delivery after the step.

#include <cstdint>
#include <vector>

#include "engine/physics/detail/records.h"

namespace engine {

struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    physics_detail::ColliderRecord* a = nullptr;
    physics_detail::ColliderRecord* b = nullptr;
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
