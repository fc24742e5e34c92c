/*
 * Runs a physics world through 400 frames of random scene edits for each seed and compares it with
 * the scene after every frame. Lcg chooses the edits, and Mischief makes further ones from inside
 * contact callbacks, while the world is still delivering events. The checks at the end of the loop
 * work out the body count and the owner of each collider from the scene alone. Objects are held by
 * Ref, because a callback may destroy one that the loop still lists.
 */
#include <cstdint>
#include <vector>

#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A small deterministic generator, so a failure replays the same way.
struct Lcg {
    uint32_t state;
    // The product wraps modulo 2^32, which is defined for unsigned types. The result is also the
    // next state, so adding or removing a draw anywhere changes all that follows for that seed.
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    // The low bits of such a generator repeat quickly, the lowest two within four draws, so they
    // are shifted out before the remainder is taken. n must be above zero.
    int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<uint32_t>(n)); }
    float Range(float lo, float hi) {
        // The 24 bits left are divided by 2^24, giving a fraction from 0 to just under 1. A float
        // holds 24 bits exactly, so the conversion loses nothing.
        return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f;
    }
};

// Contact hooks that do what game code does in them: destroy, switch off, re-parent.
class Mischief : public Component {
public:
    explicit Mischief(int mode) : mode_(mode) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        switch (mode_) {
            case 0:
                Destroy(gameObject());
                break;
            case 1:
                // The object may have no body of its own. Its collider then moves under the object
                // it hit and should end up on that object's body.
                if (auto* rb = gameObject().GetComponent<Rigidbody2D>())
                    Destroy(*rb);
                gameObject().SetParent(&c.otherBodyObject(), true);
                break;
            case 2:
                c.otherObject().SetActive(false);
                break;
            // The mode is drawn from 0 to 5, so about half of the objects do nothing when they
            // collide.
            default:
                break;
        }
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        if (mode_ == 0)
            Destroy(other.gameObject());
    }

private:
    int mode_;
};

class Churn : public PhysicsTest, public ::testing::WithParamInterface<uint32_t> {};

// Objects come and go, change parents and bodies, and hooks tear things down mid-delivery;
// the world must stay consistent with the scene (and, under the sanitizers, touch nothing
// that is gone).
TEST_P(Churn, TheWorldFollowsASceneThatKeepsChanging) {
    Ground();
    Lcg rng{GetParam()};
    std::vector<Ref<GameObject>> objects;
    for (int frame = 0; frame < 400; ++frame) {
        const int action = rng.Below(10);
        // A Ref tests false once its object is gone. Dead ones are dropped before the pick, so
        // pick is null just when the list is empty.
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        GameObject* pick =
            objects.empty()
                ? nullptr
                : objects[static_cast<size_t>(rng.Below(static_cast<int>(objects.size())))].get();
        // An empty list also leads here, so the branches below can use pick without a check.
        if (action < 4 || !pick) {
            GameObject* parent = pick && rng.Below(3) == 0 ? pick : nullptr;
            GameObject& o =
                Object("O" + std::to_string(frame), {rng.Range(-5, 5), rng.Range(1, 8)}, parent);
            // A quarter of the objects get no body: their colliders are static or join a body
            // above them.
            if (rng.Below(4) != 0)
                o.AddComponent<Rigidbody2D>();
            if (rng.Below(2) == 0) {
                o.AddComponent<BoxCollider2D>().SetSize(
                    {rng.Range(0.2f, 1.5f), rng.Range(0.2f, 1.5f)});
            } else {
                auto& c = o.AddComponent<CircleCollider2D>();
                c.SetRadius(rng.Range(0.1f, 0.8f));
                c.SetIsTrigger(rng.Below(4) == 0);
            }
            o.AddComponent<Mischief>(rng.Below(6));
            // A joint is added when both ends have a body to hold.
            if (pick && rng.Below(3) == 0 && pick->GetComponent<Rigidbody2D>() &&
                o.GetComponent<Rigidbody2D>()) {
                if (rng.Below(2))
                    o.AddComponent<HingeJoint2D>().SetConnectedBody(
                        pick->GetComponent<Rigidbody2D>());
                else
                    o.AddComponent<DistanceJoint2D>().SetConnectedBody(
                        pick->GetComponent<Rigidbody2D>());
            }
            objects.push_back(MakeRef(&o));
        } else if (action == 4) {
            Destroy(*pick);
        } else if (action == 5) {
            if (auto* rb = pick->GetComponent<Rigidbody2D>())
                Destroy(*rb);
        } else if (action == 6) {
            GameObject* other =
                objects[static_cast<size_t>(rng.Below(static_cast<int>(objects.size())))].get();
            // Null moves the object to the root. The other object may sit below pick, so SetParent
            // is also asked for cycles.
            pick->SetParent(other && other != pick ? other : nullptr, rng.Below(2) == 0);
        } else if (action == 7) {
            pick->SetActive(!pick->activeSelf());
        } else if (action == 8) {
            pick->transform().SetPositionAndRotation({rng.Range(-5, 5), rng.Range(1, 8), 0},
                                                     rng.Range(0, 360));
        } else {
            world().OverlapBox({rng.Range(-5, 5), rng.Range(0, 6)}, {3, 3}, rng.Range(0, 90));
        }
        rt.Frame(1.0 / 30);

        // Every live enabled body is in the world; every collider belongs to its nearest one.
        size_t bodies = 0;
        for (auto* rb : rt.scenes().FindObjectsOfType<Rigidbody2D>())
            bodies += rb->isActiveAndEnabled();
        ASSERT_EQ(world().bodyCount(), bodies) << "frame " << frame;
        for (auto* col : rt.scenes().FindObjectsOfType<Collider2D>()) {
            Rigidbody2D* expected = nullptr;
            // Starts at the collider's own object and walks up. A disabled body is passed over, so
            // the collider falls to the next enabled one, or to none.
            for (GameObject* o = &col->gameObject(); o && !expected; o = o->parent())
                if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled())
                    expected = rb;
            ASSERT_EQ(col->attachedRigidbody(), expected) << "frame " << frame;
        }
    }
}

// These are the seeds. The seed and the frame number in a failure message are enough to replay it.
INSTANTIATE_TEST_SUITE_P(Seeds, Churn, ::testing::Values(12345u, 7u, 99991u, 4242u));

}  // namespace
