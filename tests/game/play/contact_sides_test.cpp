// A contact's two sides in either order: whichever side Box2D names first is told first, and a
// knife that sticks in its own half must not change what the other half reports.
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/collision2d.h"
#include "game/play/balloon.h"
#include "game/stage/keen.h"
#include "game/stage/lpg.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"
#include "play_fixture.h"

using namespace engine;
using namespace Gravewick;
using play_test::PlayTest;

namespace {

enum class Target { Survivor, Zombie, Tank, Balloon, Spikes };

struct SideCase {
    const char* name;
    Target target;
    float speed;  ///< of the knife or the balloon, straight at the target
    bool hit;     ///< killed, set off or destroyed
};

// Notes which object's half of a contact was delivered, in order.
class Turn : public Component {
public:
    explicit Turn(std::vector<std::string>& log) : log_(log) {}
    void OnCollisionEnter2D(const Collision2D&) override { log_.push_back(gameObject().name()); }

private:
    std::vector<std::string>& log_;
};

class ContactSidesTest : public PlayTest,
                         public ::testing::WithParamInterface<std::tuple<SideCase, bool>> {
protected:
    /// A weightless standing figure, a 1.5 kg gas tank, a balloon or a strip of spikes at x = 2.
    /// Its Turn comes before the part that may destroy the object, so it notes the turn first.
    GameObject& MakeTarget(Target target) {
        switch (target) {
            case Target::Survivor:
            case Target::Zombie: {
                const bool survivor = target == Target::Survivor;
                GameObject& o = Box(survivor ? "Survivor" : "Zombie", {2, 0}, {0.6f, 1.4f});
                o.SetTag(survivor ? "Survivor" : "Zombie");
                Body(o).SetGravityScale(0);
                o.AddComponent<Turn>(told);
                if (survivor)
                    o.AddComponent<Survivor>();
                else
                    o.AddComponent<Zombie>();
                return o;
            }
            case Target::Tank: {
                GameObject& o = Box("Tank", {2, 0}, {0.74f, 1.16f});
                Body(o).SetMass(1.5f);
                Body(o).SetGravityScale(0);
                o.AddComponent<Turn>(told);
                o.AddComponent<LPG>();
                return o;
            }
            case Target::Balloon: {
                GameObject& o = Box("Balloon", {2, 0}, {0.5f, 0.5f});
                o.SetTag("Balloon");
                Body(o).SetGravityScale(0);
                o.AddComponent<Turn>(told);
                o.AddComponent<Balloon>();
                return o;
            }
            case Target::Spikes: {
                GameObject& o = Object("Spikes", {2, 0});
                o.AddComponent<BoxCollider2D>().SetSize({0.3f, 4});
                o.AddComponent<Turn>(told);
                o.AddComponent<Keen>();
                return o;
            }
        }
        throw std::logic_error("unknown target");
    }
    /// A 0.5 kg knife pointing along +x, or a weightless balloon, at rest at the origin.
    GameObject& MakeHitter(Target target) {
        if (target != Target::Spikes) {
            Knife& knife = Throw({0, 0}, 0, 0);
            Body(knife.gameObject()).SetMass(0.5f);
            knife.gameObject().AddComponent<Turn>(told);
            return knife.gameObject();
        }
        GameObject& o = Box("Balloon", {0, 0}, {0.5f, 0.5f});
        o.SetTag("Balloon");
        Body(o).SetGravityScale(0);
        o.AddComponent<Turn>(told);
        o.AddComponent<Balloon>();
        return o;
    }
    /// `hit` is the object the case acts on: the target, or for spikes the balloon.
    bool WasHit(Target target, const Ref<GameObject>& hit) {
        switch (target) {
            case Target::Survivor:
                return hit && hit->GetComponent<Survivor>()->IsDeath;
            case Target::Zombie:
                return hit && hit->GetComponent<Zombie>()->IsDeath;
            case Target::Tank:
                return !hit && Effects("LPG_Explosion").size() == 1;
            case Target::Balloon:
                return !hit && Effects("Balloon_Explosion").size() == 1;
            case Target::Spikes:
                return !hit;
        }
        return false;
    }

    std::vector<std::string> told;
};

}  // namespace

TEST_P(ContactSidesTest, EachSideSeesTheContactAsGatheredWhicheverIsToldFirst) {
    const auto& [c, hitterFirst] = GetParam();
    // Box2D names the fixture whose proxy came first as the contact's first side; the balloon
    // grows in from scale 0 (its shape rebuilt each frame), so each object settles before the
    // next one is made.
    GameObject& first = hitterFirst ? MakeHitter(c.target) : MakeTarget(c.target);
    Run(0.7);
    GameObject& second = hitterFirst ? MakeTarget(c.target) : MakeHitter(c.target);
    Run(0.7);
    GameObject& hitter = hitterFirst ? first : second;
    GameObject& target = hitterFirst ? second : first;
    const std::string hitterName = hitter.name();
    auto hitterRef = MakeRef(&hitter);
    auto targetRef = MakeRef(&target);
    Body(hitter).SetVelocity({c.speed, 0});
    Run(0.5);

    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front() == hitterName, hitterFirst) << told.front();
    EXPECT_EQ(WasHit(c.target, c.target == Target::Spikes ? hitterRef : targetRef), c.hit);
    if (c.target != Target::Spikes && hitterRef) {
        EXPECT_TRUE(hitterRef->GetComponent<Knife>()->isHave);  // it stuck: the case that matters
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, ContactSidesTest,
    ::testing::Combine(
        ::testing::Values(SideCase{"KnifeKillsSurvivor", Target::Survivor, 10, true},
                          SideCase{"KnifeKillsZombie", Target::Zombie, 10, true},
                          SideCase{"KnifeAt9_9LeavesTank", Target::Tank, 9.9f, false},
                          SideCase{"KnifeAt10_1SetsTankOff", Target::Tank, 10.1f, true},
                          SideCase{"KnifePopsBalloon", Target::Balloon, 10, true},
                          SideCase{"SpikesDestroyBalloon", Target::Spikes, 6, true}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<SideCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_HitterFirst" : "_HitterSecond");
    });
