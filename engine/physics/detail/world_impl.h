#pragma once

// Private to engine/physics: the state behind PhysicsWorld.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/detail/contact_recorder.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/physics_world.h"

namespace engine {

class ConstantForce2D;
class SurfaceEffector2D;

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Sync: apply what changed since the last step. `inStep` also retires components that
    // were destroyed this frame (their memory lives until the frame ends).
    void Sync(bool inStep);
    void WriteBack();
    void ApplyEffectors();

    void RetireBody(physics_detail::BodyRecord& rec);
    void Detach(physics_detail::ColliderRecord& rec);
    void DestroyFixtures(physics_detail::ColliderRecord& rec);
    void Unregister(physics_detail::ColliderRecord& rec);
    void RebuildShapes(physics_detail::ColliderRecord& rec);
    void ApplyMass(physics_detail::BodyRecord& rec);
    void BuildJoint(physics_detail::JointRecord& rec);
    void DestroyJoint(physics_detail::JointRecord& rec);
    void RefreshAttachments();
    void RefreshOrder();

    /// Delivers queued contacts now (unless already delivering), then frees dead records.
    void Deliver();
    void CollectGarbage();

    physics_detail::BodyRecord* BodyRecordOn(const GameObject& object) const;

    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;  ///< fixed anchor for joints with no connected body
    ContactRecorder recorder;

    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;
    std::vector<physics_detail::BodyRecord*> order;  ///< parents before children
    std::unordered_map<const GameObject*, physics_detail::BodyRecord*> bodyByObject;
    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<physics_detail::JointRecord>> joints;
    std::vector<ConstantForce2D*> forces;
    std::vector<SurfaceEffector2D*> effectors;

    uint64_t nextSerial = 1;
    bool orderDirty = true;
    bool attachDirty = true;
    bool shapesDirty = true;
    bool jointsDirty = true;
    bool inStep = false;
    bool delivering = false;
    bool garbage = false;
    std::vector<ContactEvent> batch;
    std::vector<b2Fixture*> queryFixtures;
    std::vector<physics_detail::ColliderRecord*> queryRecords;
};

}  // namespace engine
