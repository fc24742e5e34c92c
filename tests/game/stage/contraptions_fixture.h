/*
 * Lets stage tests build bodies in code, advance the game in fixed steps of 1/30 s and look up the
 * effects that were spawned. The constructor readies component types, assets and the effect table
 * before a test adds anything. Objects belong to the scene and the helpers hand out plain
 * references, so a reference must not be used once its object has been destroyed; tests that
 * expect destruction keep a MakeRef() handle instead.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite.h"
#include "game/content/model_manager.h"
#include "game/stage/effect.h"
#include "game/stage/entity.h"
#include "game/stage/register_stage_components.h"
#include "tests/support/memory_assets.h"

namespace contraptions_test {

/// A headless game scene with the physics, drawing and stage components registered, the two
/// named effects in the effect table, and helpers that build bodies and entities.
class ContraptionsTest : public ::testing::Test {
protected:
    ContraptionsTest() : scene(rt.scenes().CreateScene("Game")) {
        // Registered before any asset is used, because the effect files name their components by
        // type.
        engine::RegisterPhysicsComponents(rt.registry());
        engine::RegisterRenderComponents(rt.registry());
        Gravewick::RegisterStageComponents(rt.registry());
        assets = std::make_shared<MemoryAssets>();
        // The object name inside the file has to equal the effect's name, since Effects() searches
        // by object name.
        assets->Put(
            "game:fx/pop.json",
            R"({"name":"Balloon_Explosion","components":[{"type":"Effect","removeDelay":30}]})");
        assets->Put(
            "game:fx/blast.json",
            R"({"name":"LPG_Explosion","components":[{"type":"Effect","removeDelay":30}]})");
        rt.SetAssetSource(assets);
        auto table = std::make_shared<Gravewick::EffectDataContainer>();
        // Links an effect name to its file: the pair {"game", "fx/pop.json"} refers to the asset
        // stored above as "game:fx/pop.json".
        table->ListItem.push_back({{}, "Balloon_Explosion", {"game", "fx/pop.json"}});
        table->ListItem.push_back({{}, "LPG_Explosion", {"game", "fx/blast.json"}});
        // The model manager is shared between tests, so each new fixture installs its own table
        // over whatever was there.
        Gravewick::ModelManager::Instance().SetEffectDataContainer(table);
        rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
    }

    engine::GameObject& Object(const std::string& name, engine::Vec2 at,
                               engine::GameObject* parent = nullptr) {
        // Without a parent the object is created at the top level of the scene.
        engine::GameObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        return o;
    }

    // The box is centred on `at`, so size {1, 1} at height 0.5 stands exactly on ground whose top
    // is 0.
    engine::GameObject& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                            engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        engine::GameObject& o = Object(name, at);
        o.AddComponent<engine::Rigidbody2D>().SetBodyType(type);
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return o;
    }

    /// A static box without a body, its top at `top`, tagged "Ground".
    engine::GameObject& Ground(float top = 0, float width = 40) {
        // The box is one unit high and centred on its object, so the centre lies half a unit below
        // the top: with top = 0 it spans -1 to 0.
        engine::GameObject& o = Object("Ground", {0, top - 0.5f});
        o.SetTag("Ground");
        o.AddComponent<engine::BoxCollider2D>().SetSize({width, 1});
        return o;
    }

    /// A plain stage object with a body and the given id.
    engine::GameObject& Crate(const std::string& name, engine::Vec2 at, int id,
                              engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        engine::GameObject& o = Box(name, at, {1, 1}, type);
        o.AddComponent<Gravewick::Object>().id = id;
        return o;
    }

    /// A one-unit-wide segment picture of 100 × 20 pixels.
    static std::shared_ptr<engine::Sprite> SegmentSprite() {
        auto s = std::make_shared<engine::Sprite>();
        s->width = 100;
        s->height = 20;
        return s;
    }

    void Run(double seconds) {
        // Rounds to the nearest whole frame, so a product just under a whole number doesn't lose a
        // frame. Run(0.5) gives 15 frames; anything shorter than 1/60 s gives none.
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int i = 0; i < frames; ++i)
            rt.Frame(1.0 / 30);
    }

    /// Live effect objects named `name`.
    std::vector<engine::GameObject*> Effects(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (Gravewick::Effect* e : rt.scenes().FindObjectsOfType<Gravewick::Effect>())
            if (e->gameObject().name() == name)
                out.push_back(&e->gameObject());
        return out;
    }

    // Dereferences without a check, so the object must have a body: use it with Box() or Crate(),
    // not with Ground() or a bare Object().
    static engine::Rigidbody2D& Body(engine::GameObject& o) {
        return *o.GetComponent<engine::Rigidbody2D>();
    }

    // Has to stay declared before `scene`: members are initialised in this order, and the scene is
    // created from the runtime.
    engine::Runtime rt;
    engine::Scene& scene;
    // Shared with the runtime and kept here, so a test can put further files into it after
    // construction.
    std::shared_ptr<MemoryAssets> assets;
};

}  // namespace contraptions_test
