/*
 * Builds a running engine with one scene and the physics components registered, so a test can
 * place bodies, step time and read back the result. The builders stack: a box is a placed object
 * that then gets a body and a collider. Nothing moves until frames are run, each 1/30 s long.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace physics_test {

/// A headless world with a scene and helpers that build bodies in a line or two.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : scene(rt.scenes().CreateScene("Test")) {
        engine::RegisterPhysicsComponents(rt.registry());
    }

    engine::PhysicsWorld& world() { return rt.Get<engine::PhysicsWorld>(); }

    engine::GameObject& Object(const std::string& name, engine::Vec2 at,
                               engine::GameObject* parent = nullptr) {
        // The parent is settled before the position is set, so `at` is a world position for a
        // child too.
        engine::GameObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        return o;
    }

    engine::GameObject& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                            engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& o = Object(name, at, parent);
        o.AddComponent<engine::Rigidbody2D>().SetBodyType(type);
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return o;
    }

    /// A static collider without a body: wide ground whose top is at y = 0.
    engine::GameObject& Ground(float width = 40) {
        engine::GameObject& o = Object("Ground", {0, -0.5f});
        o.AddComponent<engine::BoxCollider2D>().SetSize({width, 1});
        return o;
    }

    void Run(double seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 15.5, cut to 15 frames.
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int i = 0; i < frames; ++i)
            rt.Frame(1.0 / 30);
    }

    // The object must have a Rigidbody2D, since the pointer is dereferenced unchecked; Ground
    // makes none.
    static engine::Rigidbody2D& Body(engine::GameObject& o) {
        return *o.GetComponent<engine::Rigidbody2D>();
    }

    // Must stay declared before scene: members are built in this order, and scene is bound by a
    // call on rt.
    engine::Runtime rt;
    engine::Scene& scene;
};

}  // namespace physics_test
