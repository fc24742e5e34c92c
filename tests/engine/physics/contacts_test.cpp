/*
 * Steps small scenes frame by frame and compares what recorder components noted in their collision
 * and trigger hooks with the exact list, velocity, normal or mass expected. A recorder either
 * keeps its log in itself or writes through references into storage owned by the caller, which
 * stays readable after the recorder's object is destroyed. Two helpers each build their own
 * Runtime, play one impact and return plain values, so a test can repeat a shot from a fresh
 * start. The remaining tests use the fixture's scene, and add their recorders before running it.
 */
#include <string>
#include <vector>

#include "engine/physics/collision2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Names are copied as strings, so an entry can still be read after the other object is destroyed.
// Trigger entries leave velocity, normal and points empty, since those hooks receive just a
// collider.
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
        // Contact 0 is read only when there is one; a collision without points is logged with a
        // default normal.
        hits.push_back({what, c.otherCollider->gameObject().name(), c.relativeVelocity,
                        c.contactCount ? c.GetContact(0).normal : Vec2{}, c.contactCount});
    }
    // Joins each entry as "enter:Ground" in order of arrival, so one vector comparison checks
    // count, order and partner together.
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
    // Holds a reference, so the counter must outlive the component; the test keeps it on its own
    // stack and reads it after the object is gone.
    explicit Tally(int& count) : count_(count) {}
    void OnCollisionEnter2D(const Collision2D&) override { ++count_; }
    // Exits count too, so a late delivery of either kind shows as a nonzero total.
    void OnCollisionExit2D(const Collision2D&) override { ++count_; }

private:
    int& count_;
};

using Contacts = PhysicsTest;

// Gives up its own body and moves under the body it touched, as a knife that sticks does.
class GiveUpBody : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The body is destroyed while the contact is still being delivered, which is the
        // disturbance the other side's report must not notice.
        if (auto* rb = gameObject().GetComponent<Rigidbody2D>())
            Destroy(*rb);
        gameObject().SetParent(&c.otherBodyObject(), true);
    }
};

// What one side was told about the other, and which side was told first.
struct Report {
    std::string otherBodyObject;
    bool otherRigidbodyAsGathered = false;
    bool ownRigidbodyAsGathered = false;
    float mass = 0, otherMass = 0, speed = 0;
};
class Reporter : public Component {
public:
    // The two body pointers are only compared with those in the collision, never dereferenced, so
    // they may outlast the bodies they name.
    Reporter(std::vector<std::string>& order, Report& report, const Rigidbody2D* own,
             const Rigidbody2D* other)
        : order_(order), report_(report), own_(own), other_(other) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        order_.push_back(gameObject().name());
        report_ = {c.otherBodyObject().name(),
                   c.otherRigidbody == other_,
                   c.rigidbody == own_,
                   c.mass,
                   c.otherMass,
                   c.relativeVelocity.Length()};
    }

private:
    std::vector<std::string>& order_;
    Report& report_;
    const Rigidbody2D* own_;
    const Rigidbody2D* other_;
};

struct StickShot {
    std::vector<std::string> order;
    Report blade, block;
};
// A 0.5 kg blade at 8 m/s into a 3 kg block; the one made first is the contact's first side.
StickShot StickInto(bool bladeFirst) {
    // The reporters write into `shot` by reference, so it has to stay in place while frames run.
    Runtime rt;
    RegisterPhysicsComponents(rt.registry());
    Scene& scene = rt.scenes().CreateScene("Stick");
    StickShot shot;
    auto make = [&](const char* name, Vec2 at, Vec2 size, float mass) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0);
        rb.SetMass(mass);
        o.AddComponent<BoxCollider2D>().SetSize(size);
        return o;
    };
    // Blade and block are lambdas so that creation order can follow `bladeFirst`. The blade's tip
    // starts at x = 0.3 and the block's face is at 1.5: at 8 m/s the 1.2 m gap closes in 0.15 s,
    // during the fifth frame.
    auto blade = [&]() -> GameObject& { return make("Blade", {0, 0}, {0.6f, 0.1f}, 0.5f); };
    auto block = [&]() -> GameObject& { return make("Block", {2, 0}, {1, 1}, 3); };
    GameObject& first = bladeFirst ? blade() : block();
    GameObject& second = bladeFirst ? block() : blade();
    // From here `b` is the blade and `k` the block, whichever was made first.
    GameObject& b = bladeFirst ? first : second;
    GameObject& k = bladeFirst ? second : first;
    // Both pointers are taken before any frame runs, because the blade no longer has this
    // component after the hit.
    Rigidbody2D* bladeBody = b.GetComponent<Rigidbody2D>();
    Rigidbody2D* blockBody = k.GetComponent<Rigidbody2D>();
    b.AddComponent<GiveUpBody>();
    b.AddComponent<Reporter>(shot.order, shot.blade, bladeBody, blockBody);
    k.AddComponent<Reporter>(shot.order, shot.block, blockBody, bladeBody);
    bladeBody->SetVelocity({8, 0});
    // Stops once both sides have reported; the cap of 30 frames, one second, ends a miss, which
    // the caller sees as a short `order`.
    for (int i = 0; i < 30 && shot.order.size() < 2; ++i)
        rt.Frame(1.0 / 30);
    // Proves that the blade really did move under the block; otherwise matching reports would say
    // nothing about the disturbance.
    EXPECT_EQ(b.parent(), &k);
    return shot;
}

// A body flying at `speed` into a wall on its right, without gravity.
struct WallShot {
    Vec2 relativeVelocity;
    Vec2 normal;
    Vec2 wallNormal;
    int points;
};
// The wall's near face is at x = 4.5, so a ball of radius 0.25 touches it at 4.25. At 30 m/s it
// covers 1 m per frame and arrives in the fifth.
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
    // A miss returns a zeroed shot, whose `points` of 0 fails the caller's check.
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
    // Compared without a tolerance, because a repeated shot must match exactly.
    EXPECT_EQ(again.relativeVelocity, shot.relativeVelocity);
    EXPECT_EQ(again.normal, shot.normal);
}

TEST_F(Contacts, BothSidesSeeTheContactAsGatheredWhateverTheFirstSideDoesInItsHook) {
    for (bool bladeFirst : {true, false}) {
        SCOPED_TRACE(bladeFirst ? "blade first" : "blade second");
        const StickShot shot = StickInto(bladeFirst);
        // Must stop the test here, since the next line reads `order[0]`.
        ASSERT_EQ(shot.order.size(), 2u);
        // Confirms that creation order decides who is told first, so the two passes cover both
        // delivery orders.
        EXPECT_EQ(shot.order[0], bladeFirst ? "Blade" : "Block");
        // The blade gave up its body and moved under the block before or after the block was
        // told; the block still sees the blade's body, object and mass it was hit with.
        EXPECT_EQ(shot.block.otherBodyObject, "Blade");
        EXPECT_TRUE(shot.block.otherRigidbodyAsGathered);
        EXPECT_TRUE(shot.block.ownRigidbodyAsGathered);
        EXPECT_FLOAT_EQ(shot.block.otherMass, 0.5f);
        EXPECT_FLOAT_EQ(shot.block.mass, 3);
        EXPECT_NEAR(shot.block.speed, 8, 1e-3f);
        EXPECT_EQ(shot.blade.otherBodyObject, "Block");
        EXPECT_TRUE(shot.blade.otherRigidbodyAsGathered);
        EXPECT_TRUE(shot.blade.ownRigidbodyAsGathered);
        EXPECT_FLOAT_EQ(shot.blade.otherMass, 3);
        EXPECT_FLOAT_EQ(shot.blade.mass, 0.5f);
    }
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
    // The gate spans x 2.75 to 3.25 and the ball is 0.2 to each side, so it enters at about 0.43 s
    // and leaves at about 0.58 s, well within the run.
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
    // The body's object hears one enter for each child collider, while `Left` hears only its own.
    EXPECT_EQ(crateLog.Names(), (std::vector<std::string>{"enter:Ground", "enter:Ground"}));
    // Lifts both colliders clear at once; the short run that follows leaves no time to fall back
    // and add new enters.
    crate.transform().SetPosition({0, 5, 0});
    Run(0.1);
    EXPECT_EQ(leftLog.Names(), (std::vector<std::string>{"enter:Ground", "exit:Ground"}));
    // Two enters and two exits.
    EXPECT_EQ(crateLog.hits.size(), 4u);
}

TEST_F(Contacts, ObjectsDestroyedDuringDeliveryStopReceivingAndOthersSeeTheExit) {
    Ground();
    GameObject& bomb = Box("Bomb", {0, 1}, {1, 1});
    bomb.AddComponent<DestroyOnContact>();
    int bombHits = 0;
    // Added after DestroyOnContact, so its hook comes up when the object is already marked for
    // destruction.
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
    // Switched off before the first frame, so the exact height below shows that it did not fall
    // either.
    box.SetActive(false);
    Run(1);
    EXPECT_TRUE(log.hits.empty());
    EXPECT_EQ(box.transform().position().y, 1);
    box.SetActive(true);
    Run(1);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"enter:Ground"}));
}

}  // namespace
