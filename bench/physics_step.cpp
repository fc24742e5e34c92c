// One fixed step of a stage-sized world (60 bodies, 20 joints, resting contacts) through the
// physics layer, beside the same world stepped with Box2D directly. BM_StepRatio reports the
// layer's cost as a multiple of the bare step ("ratio"); the layer should stay near 1.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {

// The stage: a floor, 8 stacks of 5 crates (0.5 m) resting on it, and 4 chains of 5 hinged
// segments (0.5 × 0.1 m) hanging from fixed points. Every dynamic body weighs 1 kg.
constexpr int kStacks = 8;
// Crates start at heights 0.25 to 2.25, so a stack is 2.5 m tall.
constexpr int kStackHeight = 5;
constexpr int kChains = 4;
// Each link brings one hinge: 4 × 5 = 20 joints, and with the 8 × 5 = 40 crates 60 dynamic bodies.
constexpr int kLinks = 5;
constexpr float kCrate = 0.5f;
constexpr float kLink = 0.5f;
constexpr float kStep = 0.02f;
// Two simulated seconds, run by both constructors, so timing starts with contacts already made and
// both worlds equally far along.
constexpr int kWarmUpSteps = 100;

// Stacks stand at x = -8 to 6, 2 m apart, so crates 0.5 m wide start well clear of the next stack.
float StackX(int s) {
    return -8.0f + 2.0f * static_cast<float>(s);
}
// Anchors at -6, -2, 2 and 6. A chain is laid out 2.5 m to the right, which leaves 1.5 m to the
// next anchor.
float ChainX(int c) {
    return -6.0f + 4.0f * static_cast<float>(c);
}
// A chain hanging straight down reaches to about 6 - 2.5 = 3.5 m, a metre above the stacks, so
// chains and crates stay apart.
constexpr float kChainTop = 6.0f;

// The stage through the layer: objects with components in a headless runtime.
struct LayerStage {
    engine::Runtime rt;
    engine::PhysicsWorld* world = nullptr;

    LayerStage() {
        engine::Scene& scene = rt.scenes().CreateScene("Bench");
        world = &rt.Get<engine::PhysicsWorld>();
        world->SetAllowSleeping(false);  // every resting contact is solved every step
        engine::GameObject& floor = scene.CreateObject("Floor");
        // One metre thick and centred at -0.5, so its top is at y = 0, where the lowest crates
        // rest. It gets no Rigidbody2D; its counterpart below is a static body.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider2D>().SetSize({40, 1});
        for (int s = 0; s < kStacks; ++s) {
            for (int k = 0; k < kStackHeight; ++k) {
                engine::GameObject& o = scene.CreateObject("Crate");
                o.transform().SetPosition({StackX(s), kCrate * (0.5f + static_cast<float>(k)), 0});
                o.AddComponent<engine::Rigidbody2D>();
                o.AddComponent<engine::BoxCollider2D>().SetSize({kCrate, kCrate});
            }
        }
        for (int c = 0; c < kChains; ++c) {
            // Null for the first link of a chain, which then hangs from a fixed point and not from
            // another link.
            engine::Rigidbody2D* previous = nullptr;
            for (int k = 0; k < kLinks; ++k) {
                engine::GameObject& o = scene.CreateObject("Link");
                o.transform().SetPosition(
                    {ChainX(c) + kLink * (0.5f + static_cast<float>(k)), kChainTop, 0});
                auto& rb = o.AddComponent<engine::Rigidbody2D>();
                o.AddComponent<engine::BoxCollider2D>().SetSize({kLink, 0.1f});
                auto& hinge = o.AddComponent<engine::HingeJoint2D>();
                hinge.SetAutoConfigureConnectedAnchor(false);
                // The hinge joins this link's left end to the right end of the previous one. With
                // no previous link the connected anchor is a point in the world. Link 0 is centred
                // 0.25 to the right of ChainX(c), so its left end starts exactly on the anchor and
                // the joint has no error to correct.
                hinge.SetAnchor({-kLink / 2, 0});
                hinge.SetConnectedBody(previous);
                hinge.SetConnectedAnchor(previous ? engine::Vec2{kLink / 2, 0}
                                                  : engine::Vec2{ChainX(c), kChainTop});
                previous = &rb;
            }
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            world->FixedStep(kStep);
    }
    void Step() { world->FixedStep(kStep); }
};

// The same stage made with Box2D alone.
struct BareStage {
    b2World world{b2Vec2(0.0f, -9.81f)};

    BareStage() {
        world.SetAllowSleeping(false);
        // A default b2BodyDef is a static body at the origin, so local anchors on it are world
        // positions; the chains rely on this. It has no fixture and collides with nothing.
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2BodyDef floorDef;
        floorDef.position.Set(0, -0.5f);
        b2PolygonShape floorShape;
        // SetAsBox takes half sizes: 20 and 0.5 make the same 40 by 1 floor as in the layer's
        // stage.
        floorShape.SetAsBox(20, 0.5f);
        world.CreateBody(&floorDef)->CreateFixture(&floorShape, 0);
        for (int s = 0; s < kStacks; ++s) {
            for (int k = 0; k < kStackHeight; ++k) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                // Box2D's own default is 0. This and the friction below have to equal what the
                // layer gives its bodies, or the two worlds stop being comparable.
                def.angularDamping = 0.05f;
                def.position.Set(StackX(s), kCrate * (0.5f + static_cast<float>(k)));
                b2PolygonShape shape;
                shape.SetAsBox(kCrate / 2, kCrate / 2);
                b2FixtureDef fd;
                fd.shape = &shape;
                // Mass is density times area: 1 / 0.25 = 4 per square metre gives a crate 1 kg.
                fd.density = 1 / (kCrate * kCrate);
                fd.friction = 0.4f;
                world.CreateBody(&def)->CreateFixture(&fd);
            }
        }
        for (int c = 0; c < kChains; ++c) {
            b2Body* previous = ground;
            for (int k = 0; k < kLinks; ++k) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.angularDamping = 0.05f;
                def.position.Set(ChainX(c) + kLink * (0.5f + static_cast<float>(k)), kChainTop);
                b2Body* link = world.CreateBody(&def);
                b2PolygonShape shape;
                shape.SetAsBox(kLink / 2, 0.05f);
                b2FixtureDef fd;
                fd.shape = &shape;
                // The same for a link: its area is 0.05, so a density of 20 gives 1 kg.
                fd.density = 1 / (kLink * 0.1f);
                fd.friction = 0.4f;
                link->CreateFixture(&fd);
                b2RevoluteJointDef jd;
                jd.bodyA = link;
                jd.bodyB = previous;
                jd.localAnchorA.Set(-kLink / 2, 0);
                // On the ground body the anchor is the fixed point itself; on a link it is that
                // link's right end.
                jd.localAnchorB =
                    previous == ground ? b2Vec2(ChainX(c), kChainTop) : b2Vec2(kLink / 2, 0);
                world.CreateJoint(&jd);
                previous = link;
            }
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    // 8 velocity and 3 position iterations. The solver's cost grows with them, so a change here
    // shifts the ratio.
    void Step() { world.Step(kStep, 8, 3); }
};

// The stage is built and warmed up before the loop, and one world runs on through all iterations.
void BM_LayerStep(benchmark::State& state) {
    LayerStage stage;
    for (auto _ : state)
        stage.Step();
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
    BareStage stage;
    for (auto _ : state)
        stage.Step();
}
BENCHMARK(BM_BareStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so both see the same machine state; "ratio" is layer / bare.
void BM_StepRatio(benchmark::State& state) {
    LayerStage layer;
    BareStage bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration layerTime{}, bareTime{};
    for (auto _ : state) {
        // The middle reading ends the layer's step and starts the bare one, so no time falls
        // between the two.
        const auto t0 = Clock::now();
        layer.Step();
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        layerTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double l = std::chrono::duration<double, std::micro>(layerTime).count();
    const double b = std::chrono::duration<double, std::micro>(bareTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = l / n;
    state.counters["bare_us"] = b / n;
    // A ratio of the summed times, not a mean of single ratios, so one odd step weighs little: 30
    // µs against 25 µs gives 1.2. The check avoids dividing by zero when the clock saw no time
    // pass.
    state.counters["ratio"] = b > 0 ? l / b : 0;
}
// The time reported for an iteration covers both steps together; the counters hold the separate
// figures.
BENCHMARK(BM_StepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
