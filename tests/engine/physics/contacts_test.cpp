#include <string>
#include <vector>

#include "engine/physics/collision2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct Hit {
    std::string what;
    std::string other;
    Vec2 relativeVelocity;
    Vec2 normal;
    int points = 0;
};

// Records every contact hook its object receives.
class ContactLog : public Component {
public:
    ENGINE_COMPONENT(ContactLog)
    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
    void OnTriggerEnter2D(Collider2D& other) override {
        hits.push_back({"triggerEnter", other.gameObject().name(), {}, {}, 0});
    }
    void OnTriggerExit2D(Collider2D& other) override {
        hits.push_back({"triggerExit", other.gameObject().name(), {}, {}, 0});
    }
    void Add(const char* what, const Collision2D& c) {
        hits.push_back({what, c.otherCollider->gameObject().name(), c.relativeVelocity,
                        c.contactCount ? c.GetContact(0).normal : Vec2{}, c.contactCount});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.what + ":" + h.other);
        return out;
    }
    std::vector<Hit> hits;
};

// Destroys its object on the first contact.
class DestroyOnContact : public Component {
public:
    void OnCollisionEnter2D(const Collision2D&) override { Destroy(gameObject()); }
};

// Counts the contacts its object receives into a counter that outlives it.
class Tally : public Component {
public:
    explicit Tally(int& count) : count_(count) {}
    void OnCollisionEnter2D(const Collision2D&) override { ++count_; }
    void OnCollisionExit2D(const Collision2D&) override { ++count_; }

private:
    int& count_;
};

using Contacts = PhysicsTest;

// A body flying at `speed` into a wall on its right, without gravity.
struct WallShot {
    Vec2 relativeVelocity;
    Vec2 normal;
    Vec2 wallNormal;
    int points;
};
WallShot ShootAtWall(float speed) {
    Runtime rt;
    Scene& scene = rt.scenes().CreateScene("Shot");
    GameObject& wall = scene.CreateObject("Wall");
    wall.transform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider2D>().SetSize({1, 10});
    auto& wallLog = wall.AddComponent<ContactLog>();
    GameObject& ball = scene.CreateObject("Ball");
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetCollisionDetection(CollisionDetectionMode2D::Continuous);
    ball.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    auto& log = ball.AddComponent<ContactLog>();
    rb.SetVelocity({speed, 0});
    for (int i = 0; i < 30 && log.hits.empty(); ++i)
        rt.Frame(1.0 / 30);
    if (log.hits.empty() || wallLog.hits.empty())
        return {};
    return {log.hits[0].relativeVelocity, log.hits[0].normal, wallLog.hits[0].normal,
            log.hits[0].points};
}

TEST_F(Contacts, AFastHitReportsTheApproachSpeedAndANormalFromTheWallTowardsTheBody) {
    const WallShot shot = ShootAtWall(30);
    // The ball moves into the wall at 30 m/s; the velocity was taken before the solver.
    EXPECT_FLOAT_EQ(shot.relativeVelocity.x, 30);
    EXPECT_FLOAT_EQ(shot.relativeVelocity.y, 0);
    EXPECT_GE(shot.points, 1);
    EXPECT_NEAR(shot.normal.x, -1, 1e-5f);  // from the wall (right) towards the ball
    EXPECT_NEAR(shot.wallNormal.x, 1, 1e-5f);
    // The same shot gives the very same numbers on every run.
    const WallShot again = ShootAtWall(30);
    EXPECT_EQ(again.relativeVelocity, shot.relativeVelocity);
    EXPECT_EQ(again.normal, shot.normal);
}

TEST_F(Contacts, ABodyPassingThroughATriggerGivesOneEnterAndOneExit) {
    GameObject& gate = Object("Gate", {3, 0});
    auto& box = gate.AddComponent<BoxCollider2D>();
    box.SetSize({0.5f, 4});
    box.SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    GameObject& ball = Box("Ball", {0, 0}, {0.4f, 0.4f});
    auto& ballLog = ball.AddComponent<ContactLog>();
    Body(ball).SetGravityScale(0);
    Body(ball).SetVelocity({6, 0});
    Run(2);
    EXPECT_EQ(gateLog.Names(), (std::vector<std::string>{"triggerEnter:Ball", "triggerExit:Ball"}));
    EXPECT_EQ(ballLog.Names(), (std::vector<std::string>{"triggerEnter:Gate", "triggerExit:Gate"}));
    // A trigger does not push.
    EXPECT_FLOAT_EQ(Body(ball).velocity().x, 6);
}

TEST_F(Contacts, EachPairBeginsAndEndsOnceForTheColliderObjectAndTheBodyObject) {
    Ground();
    // A compound body: two colliders on children of the body's object.
    GameObject& crate = Object("Crate", {0, 2});
    crate.AddComponent<Rigidbody2D>();
    auto& crateLog = crate.AddComponent<ContactLog>();
    GameObject& left = Object("Left", {-0.5f, 2}, &crate);
    left.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    auto& leftLog = left.AddComponent<ContactLog>();
    GameObject& right = Object("Right", {0.5f, 2}, &crate);
    right.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    Run(2);
    EXPECT_EQ(leftLog.Names(), (std::vector<std::string>{"enter:Ground"}));
    EXPECT_EQ(crateLog.Names(), (std::vector<std::string>{"enter:Ground", "enter:Ground"}));
    crate.transform().SetPosition({0, 5, 0});
    Run(0.1);
    EXPECT_EQ(leftLog.Names(), (std::vector<std::string>{"enter:Ground", "exit:Ground"}));
    EXPECT_EQ(crateLog.hits.size(), 4u);
}

TEST_F(Contacts, ObjectsDestroyedDuringDeliveryStopReceivingAndOthersSeeTheExit) {
    Ground();
    GameObject& bomb = Box("Bomb", {0, 1}, {1, 1});
    bomb.AddComponent<DestroyOnContact>();
    int bombHits = 0;
    bomb.AddComponent<Tally>(bombHits);
    GameObject& ground = *scene.FindObject("Ground");
    auto& groundLog = ground.AddComponent<ContactLog>();
    Run(2);
    EXPECT_EQ(bombHits, 0);  // destroyed by the hook before it
    EXPECT_EQ(groundLog.Names(), (std::vector<std::string>{"enter:Bomb", "exit:Bomb"}));
    EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(Contacts, InactiveObjectsGetNoContacts) {
    Ground();
    GameObject& box = Box("Box", {0, 1}, {1, 1});
    auto& log = box.AddComponent<ContactLog>();
    box.SetActive(false);
    Run(1);
    EXPECT_TRUE(log.hits.empty());
    EXPECT_EQ(box.transform().position().y, 1);
    box.SetActive(true);
    Run(1);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"enter:Ground"}));
}

}  // namespace
