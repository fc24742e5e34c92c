/*
 * Runs an animator from a small JSON controller in steps of 0.1 s and checks which state it is in,
 * which sprite and pose it has written to its object, and which events it has sent. Triggers set
 * by a test are acted on in the next frame, whereas playing a state by name poses the object at
 * once. Faulty controllers are built to read their errors, and a separate test follows one
 * particle burst from start to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template_error.h"
#include "engine/render/animator.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"

using namespace engine;

namespace {

// Hears animation events.
class Listener : public Component {
public:
    ENGINE_COMPONENT(Listener)
    std::vector<std::string> heard;
    // Returning false for other names reports them as not handled. The name is copied into a
    // string, because a string_view does not own its text.
    bool HandleMessage(std::string_view op) override {
        if (op != "Release" && op != "Done")
            return false;
        heard.emplace_back(op);
        return true;
    }
};

// Keys are written as time first, then the values. Idle's two sprites at 10 per second loop every
// 0.2 s; Throw ends at 0.5 s and goes on to Idle; Death has no next state. Sprite names are
// relative to the controller's folder.
const char* kController = R"({
  "default": "Idle",
  "states": {
    "Idle": { "sprites": ["a.svg", "b.svg"], "frameRate": 10, "loop": true },
    "Throw": { "rotation": [[0, 0], [0.5, -90]], "position": [[0, 0, 0], [0.5, 1, 2]],
               "next": "Idle", "events": [{ "time": 0, "function": "Release" },
                                          { "time": 0.5, "function": "Done" }] },
    "Death": { "scale": [[0, 1, 1], [0.2, 2, 0.5]] }
  },
  "transitions": [
    { "from": "Any", "trigger": "Death", "to": "Death" },
    { "from": "Idle", "trigger": "Throw", "to": "Throw" }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
        // The assets have to be in place before Build, which loads the controller and fails on a
        // sprite it cannot find.
        w.assets->files["test:anim/a.svg"] = svg;
        // The trailing space makes the two files differ in their bytes though they draw the same.
        w.assets->files["test:anim/b.svg"] = std::string(svg) + " ";
        w.assets->files["test:anim/thrower.json"] = kController;
        obj = &w.Build(R"({"name": "thrower", "components": [
            {"type": "SpriteRenderer"},
            {"type": "Animator", "controller": "anim/thrower.json"}]})");
        // Sits on the animator's own object, where its events are delivered.
        listener = &obj->AddComponent<Listener>();
        anim = obj->GetComponent<Animator>();
        sprite = obj->GetComponent<SpriteRenderer>();
    }
    // One step of 0.1 s is just one sprite of Idle.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            w.rt.Frame(0.1);
    }
    rendertest::RenderWorld w;
    GameObject* obj = nullptr;
    Listener* listener = nullptr;
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, FramesLoopInTheDefaultState) {
    ASSERT_EQ(anim->currentState(), "Idle");
    auto& lib = w.gfx().sprites();
    auto a = lib.Load(AssetRef::Parse("test:anim/a.svg"));
    auto b = lib.Load(AssetRef::Parse("test:anim/b.svg"));
    Frames(1);  // t = 0.1: second frame
    EXPECT_EQ(sprite->sprite(), b);
    Frames(1);  // t = 0.2: looped back to the first
    EXPECT_EQ(sprite->sprite(), a);
}

TEST_F(AnimatorTest, TriggerPlaysAStateWhoseEventsReachTheComponents) {
    anim->SetTrigger("Throw");
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Throw");
    // An event at time 0 is sent in the frame that enters the state.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Release"}));
    // Taking the transition uses the trigger up.
    EXPECT_FALSE(anim->IsTriggerSet("Throw"));
    EXPECT_NEAR(obj->transform().localRotation(), -18, 1e-3);  // 0.1 of 0.5 s
    // A fifth of the way to the last key: 2 × 0.2 = 0.4.
    EXPECT_NEAR(obj->transform().localPosition().y, 0.4, 1e-3);
    Frames(4);  // t = 0.5: the end, with its event, then on to Idle
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Release", "Done"}));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_NEAR(obj->transform().localRotation(), -90, 1e-3);  // Idle has no rotation keys

    // A trigger with no way out of the current state waits for one.
    anim->Play("Death");
    // The only transition on this trigger starts from Idle, so in Death it stays set.
    anim->SetTrigger("Throw");
    Frames(3);
    EXPECT_EQ(anim->currentState(), "Death");
    EXPECT_TRUE(anim->IsTriggerSet("Throw"));
    EXPECT_NEAR(obj->transform().localScale().x, 2, 1e-3);  // held at the last key
}

TEST_F(AnimatorTest, PlayByNameAndUnknownStates) {
    // The second argument is a fraction of the state's length: 0.5 means 0.25 s into Throw,
    // halfway to -90°. The pose is there without running a frame.
    EXPECT_TRUE(anim->Play("Throw", 0.5f));
    EXPECT_NEAR(obj->transform().localRotation(), -45, 1e-3);
    // An unknown name returns false and leaves the playing state alone.
    EXPECT_FALSE(anim->Play("Dance"));
    EXPECT_EQ(anim->currentState(), "Throw");
    EXPECT_TRUE(anim->HasState("Death"));
}

TEST_F(AnimatorTest, ControllerMistakesNameTheState) {
    // Builds an object with the controller given inline and returns the error text. If nothing is
    // thrown, the fallback text contains none of the searched words, so the check fails.
    auto message = [&](const char* json) {
        try {
            w.Build(nlohmann::json{
                {"name", "x"},
                {"components",
                 nlohmann::json::array(
                     {{{"type", "Animator"}, {"controller", nlohmann::json::parse(json)}}})}});
        } catch (const TemplateError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message(R"({"states": {"A": {"next": "B"}}})").find("states.A.next"),
              std::string::npos);
    // Key times must not decrease; here 1 is followed by 0.
    EXPECT_NE(message(R"({"states": {"A": {"rotation": [[1, 0], [0, 5]]}}})").find("go back"),
              std::string::npos);
    EXPECT_NE(message(R"({"states": {"A": {"sprites": ["test:anim/none.png"]}}})").find("none.png"),
              std::string::npos);
    EXPECT_NE(message(R"({"states": {}})").find("at least one state"), std::string::npos);
}

TEST(ParticleEmitterTest, BurstLivesItsLifetimeUnderGravity) {
    rendertest::RenderWorld w;
    GameObject& o = w.Build(R"({"name": "fx", "position": [1, 2], "components": [
        {"type": "ParticleEmitter", "burstCount": 12, "lifetime": 0.5, "duration": 0.2, "speed": 0,
         "gravity": [0, -10], "seed": 7}]})");
    auto& fx = *o.GetComponent<ParticleEmitter>();
    w.rt.Frame(0.1);  // Start plays the burst, then a step of 0.1 s
    ASSERT_EQ(fx.particles().size(), 12u);
    for (const auto& p : fx.particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 1);
        // Velocity is updated before position: moving first would leave the particles at y = 2
        // after this step.
        EXPECT_NEAR(p.position.y, 2 - 0.1, 1e-4);  // v = -1 after 0.1 s, moved 0.1
    }
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    fx.AppendParticles(Affine2D{}, v, idx);
    // Six indices for each particle make two triangles.
    EXPECT_EQ(idx.size(), 12u * 6);
    // Four more steps bring the age to 0.5 s, the whole lifetime, and no new particles have
    // followed the burst.
    for (int i = 0; i < 4; ++i)
        w.rt.Frame(0.1);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isAlive());
}

}  // namespace
