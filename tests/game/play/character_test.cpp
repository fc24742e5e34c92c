// The thrower of the real game scene: the slingshot drag, the throw and its release, the
// costume, the head and death.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/character_skin_data.h"
#include "game/play/aiming_point.h"
#include "game/play/balloon_ball.h"
#include "game/play/knife.h"
#include "game/stage/zombie.h"
#include "stage_play_fixture.h"

using namespace engine;
using namespace Gravewick;
using namespace Gravewick::Save;
using stage_play_test::StagePlayTest;

namespace {

// Degrees in one radian, 180 / pi, for comparing atan2 results with the transform's rotation.
constexpr float kDegrees = 57.29578f;

// The helpers give the tests the thrower and hand-made touches. A touch from At goes straight into
// SetAiming, so no frame has to run and the check for interface under the pointer is not what such
// a test exercises.
class CharacterTest : public StagePlayTest {
protected:
    Character& Thrower(GameManager& game) { return *game.character.get(); }
    static Touch At(Vec2 p, TouchPhase phase) {
        Touch t;
        t.position = p;
        t.phase = phase;
        return t;
    }
    // The size is compared first, so front() is not reached while the dot list is still empty.
    // Only the first dot is looked at; it stands for the whole row.
    static bool DotsShown(const Character& c) {
        return c.aimingPoint->pos.size() == AimingPoint::NUM_DOTS_TO_SHOW &&
               c.aimingPoint->pos.front()->activeSelf();
    }
};

// One pull of the slingshot. The release point is the start minus dis, so dis is also the
// direction of the throw: {-400, 300} is a pull to the right and down that throws to the upper
// left.
struct DragCase {
    const char* name;
    Vec2 dis;            ///< drag start minus release point, pixels
    float facingBefore;  ///< x scale set before the drag
    bool dotsWhileDragging;
    bool throws;
    float power;        ///< m/s, when it throws
    float facingAfter;  ///< x scale after the drag
    float armDegrees;   ///< world rotation of the arm while dragging, when the dots show
};

}  // namespace

TEST_F(CharacterTest, DragLengthFacingAndArmFollowTheSlingshotRules) {
    GameManager& game = EnterPlaying(3);
    Character& c = Thrower(game);
    const float w = 1920;
    const std::vector<DragCase> cases{
        {"shorter than 5 %", {95, 0}, 1, false, false, 0, 1, 0},
        {"exactly 5 %", {96, 0}, 1, false, true, 96 / (0.3f * w) * 23, 1, 0},
        {"30 %", {576, 0}, 1, true, true, 23, 1, 0},
        {"60 % is as fast as 30 %", {1152, 0}, 1, true, true, 23, 1, 0},
        {"a pull to the right throws to the upper left",
         {-400, 300},
         1,
         true,
         true,
         500 / (0.3f * w) * 23,
         -1,
         std::atan2(300.f, -400.f) * kDegrees - 180},
        {"straight down keeps the facing", {0, 400}, -1, true, true, 400 / (0.3f * w) * 23, -1, 90},
    };
    const Vec2 start{960, 540};
    for (const DragCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The facing is set before each case because the previous one may have turned the thrower.
        // The straight down case begins at -1, so keeping the facing cannot be mistaken for a
        // reset to 1.
        c.transform().SetLocalScale({k.facingBefore, 1, 1});
        const int throwsBefore = Played("Throw");
        c.SetAiming(At(start, TouchPhase::Began));
        EXPECT_TRUE(c.isDrag);
        c.SetAiming(At(start - k.dis, TouchPhase::Moved));
        EXPECT_EQ(DotsShown(c), k.dotsWhileDragging);
        // Cases without dots hold 0 in armDegrees only as a filler, not as an expected angle, so
        // arm and launch speed are compared only while the dots show.
        if (k.dotsWhileDragging) {
            EXPECT_NEAR(c.hand->transform().rotation(), k.armDegrees, 1e-3);
            EXPECT_NEAR(c.aimingPoint->LAUNCH_VELOCITY.Length(), k.power, 1e-3);
        }
        c.SetAiming(At(start - k.dis, TouchPhase::Ended));
        EXPECT_FALSE(c.isDrag);
        EXPECT_FALSE(DotsShown(c));
        EXPECT_EQ(c.transform().localScale().x, k.facingAfter);
        // The count of plays runs on through the whole table, so each case compares the difference
        // with the count taken before its drag.
        EXPECT_EQ(Played("Throw") - throwsBefore, k.throws ? 1 : 0);
        EXPECT_EQ(c.animator->IsTriggerSet("Throw"), k.throws);
        if (k.throws) {
            const Vec2 g{0, -9.81f};
            // vector2 is the velocity after 0.1 s of gravity; taking g * 0.1 off again gives the
            // launch velocity, whose length must be the case's power. For the 30 % case vector2 is
            // (23, -0.981) and the length comes back to 23.
            EXPECT_NEAR((c.vector2 - g * 0.1f).Length(), k.power, 1e-3);
            // Despite its name, the velocity field compared below holds the position where the
            // projectile starts, measured from the pivot. For the 30 % case the offset is (2.3,
            // -0.0981 - 0.04905), about (2.3, -0.147).
            const Vec2 spawn = c.vector2 * 0.1f + g * 0.005f + c.pivot->transform().position().xy();
            EXPECT_NEAR(c.velocity.x, spawn.x, 1e-4);
            EXPECT_NEAR(c.velocity.y, spawn.y, 1e-4);
        }
        // No frame runs inside the loop, so the animator does not use up the trigger itself. Left
        // set, it would make the next case look like a throw even if none was asked for.
        c.animator->ResetTrigger("Throw");
    }
    // A cancelled touch changes nothing.
    c.SetAiming(At(start, TouchPhase::Began));
    // The pull of 300 px is long enough to throw, yet neither a release nor an end of the drag may
    // follow: isDrag stays as Began left it.
    c.SetAiming(At(start - Vec2{300, 0}, TouchPhase::Canceled));
    EXPECT_TRUE(c.isDrag);
}

TEST_F(CharacterTest, ATouchThatBeginsOverAButtonStartsNoDragButADragMayCrossOne) {
    GameManager& game = EnterPlaying(3);
    Character& c = Thrower(game);
    auto button = Template::Parse("test:button", R"({"name":"Canvas","components":[
        {"type":"Canvas"}],"children":[{"name":"Button","rect":{"anchor":[0,0],"pos":[150,150],
        "size":[200,200]},"components":[{"type":"Image"}]}]})");
    Instantiate(*button);
    // The pointer is where the touch is: the interface is asked about that place.
    rt.input().PushPointer(PointerAction::Down, {150, 150});
    rt.Frame(stage_play_test::kFrame);
    EXPECT_FALSE(c.isDrag);
    // The first press has to be lifted before the next Down, so that the second one begins a touch
    // of its own.
    rt.input().PushPointer(PointerAction::Up, {150, 150});
    rt.Frame(stage_play_test::kFrame);

    rt.input().PushPointer(PointerAction::Down, {900, 500});
    rt.Frame(stage_play_test::kFrame);
    // Without a running drag the move below would prove nothing, so the test stops here if none
    // began.
    ASSERT_TRUE(c.isDrag);
    // The pointer ends on the very spot that refused a drag before. It is about 828 px from the
    // start, far beyond the 5 % limit, so the dots must show too.
    rt.input().PushPointer(PointerAction::Move, {150, 150});
    rt.Frame(stage_play_test::kFrame);
    EXPECT_TRUE(c.isDrag);
    EXPECT_TRUE(DotsShown(c));
}

TEST_F(CharacterTest, TheThrowAnimationsEventReleasesAKnifeAndCountsItUntilNoneIsLeft) {
    GameManager& game = EnterPlaying(3);  // two knives, no balloons
    Character& c = Thrower(game);
    auto& screen = Screen(game);
    ASSERT_EQ(screen.ProjectileType.Get(), ProjectileTypes::Knife);
    ASSERT_EQ(screen.Knife.Get(), 2);
    ASSERT_TRUE(c.handItem->sprite());

    Drag(Pixel(900, 500), Pixel(600, 640));
    // Released: the arm's throw plays, the knife leaves at its event (0.12 s in).
    EXPECT_EQ(rt.scenes().FindObjectsOfType<Knife>().size(), 0u);
    // Letting go only starts the animation; the stock goes down when the animation's event
    // releases the knife. Code that reads the count right after a drag still sees the old number.
    EXPECT_EQ(screen.Knife.Get(), 2);
    // At 30 frames a second, four frames are about 0.133 s, just past the event at 0.12 s.
    Frames(4);
    auto knives = rt.scenes().FindObjectsOfType<Knife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(screen.Knife.Get(), 1);
    EXPECT_EQ(Trace("projectile_thrown").size(), 1u);
    // The pull goes to the left, so the knife must leave to the right. The loose bound checks the
    // direction and a real speed, not the exact power, which the table test covers.
    const Vec2 v = knives[0]->gameObject().GetComponent<Rigidbody2D>()->velocity();
    EXPECT_GT(v.x, 5);
    // One knife is left, so the hand is filled again after the release.
    EXPECT_TRUE(c.handItem->sprite());

    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(5);
    EXPECT_EQ(screen.Knife.Get(), 0);
    EXPECT_FALSE(c.handItem->sprite()) << "the hand shows no knife once the last is thrown";
    // A release with nothing left still plays the throw, and spawns nothing.
    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(5);
    // Three plays against two knives: the animation follows the drag, while the spawn depends on
    // the stock, which must stop at 0 and not go below it.
    EXPECT_EQ(Played("Throw"), 3);
    // Both thrown knives are still in the scene, so the number of objects equals the number of
    // throws here.
    EXPECT_EQ(rt.scenes().FindObjectsOfType<Knife>().size(), 2u);
    EXPECT_EQ(screen.Knife.Get(), 0);
}

TEST_F(CharacterTest, ABalloonBallFliesFromTheSameReleaseAndNoneWhenNoBalloonIsLeft) {
    GameManager& game = EnterPlaying(5);  // two knives, two balloons
    Character& c = Thrower(game);
    auto& screen = Screen(game);
    // Knives and balloons share one trace event, so the type has to be filtered. The trace keeps
    // adding up, which makes the count independent of whether an earlier ball is still in the
    // scene.
    auto balloonsThrown = [this] {
        int n = 0;
        for (const auto& e : Trace("projectile_thrown"))
            n += e["type"] == "Balloon" ? 1 : 0;
        return n;
    };
    // The kind of projectile is chosen before the drag; the same gesture then throws a ball
    // instead of a knife.
    screen.OnBalloon();
    ASSERT_TRUE(c.handItem->sprite());
    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(5);
    EXPECT_EQ(rt.scenes().FindObjectsOfType<BalloonBall>().size(), 1u);
    EXPECT_EQ(balloonsThrown(), 1);
    EXPECT_EQ(screen.Balloon.Get(), 1);
    // Each kind has its own stock: throwing balloons must leave both knives, and an empty balloon
    // stock must not fall back to them.
    EXPECT_EQ(screen.Knife.Get(), 2);
    EXPECT_TRUE(c.handItem->sprite());

    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(5);
    EXPECT_EQ(balloonsThrown(), 2);
    EXPECT_EQ(screen.Balloon.Get(), 0);
    EXPECT_FALSE(c.handItem->sprite()) << "the hand shows no ball once the last is thrown";

    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(5);
    // As with knives, the third drag plays the throw although the stock is empty, and the checks
    // below show that nothing was released or counted.
    EXPECT_EQ(Played("Throw"), 3);
    EXPECT_EQ(balloonsThrown(), 2);
    EXPECT_EQ(screen.Balloon.Get(), 0);
    EXPECT_EQ(screen.Knife.Get(), 2);
}

TEST_F(CharacterTest, WearsTheCostumeAndTurnsItsHeadPictures) {
    GameManager& game = EnterPlaying(3);
    Character& c = Thrower(game);
    ASSERT_NE(c.characterSkinData, nullptr);
    const CharacterSkinData& row = *c.characterSkinData;
    EXPECT_EQ(row.ID, PlayerManager::Instance().Costume());
    for (SpriteRenderer* part :
         {c.bodyRenderer.get(), c.leftHandRenderer.get(), c.rightHandRenderer.get(),
          c.leftLegRenderer.get(), c.rightLegRenderer.get(), c.headRenderer.get()})
        EXPECT_TRUE(part->sprite()) << part->gameObject().name();
    // One child is built for each Back entry, named by its index. The count is asserted because
    // child 0 is read next.
    ASSERT_EQ(c.back->childCount(), row.Back.size());
    if (!row.Back.empty()) {
        EXPECT_EQ(c.back->child(0).name(), "Back_0");
        EXPECT_TRUE(c.back->child(0).GetComponent<SpriteRenderer>()->sprite());
    }
    EXPECT_EQ(c.front->childCount(), row.Front.size());

    // Each head picture shows 0.1 s, the last 1.2 s more: the pictures repeat every 1.5 s.
    ASSERT_GE(row.Heads.size(), 2u);
    // Gets a new entry only when the picture changes. Sprites are told apart by address, and the
    // pointers are compared but never followed.
    std::vector<const void*> seen;
    for (int frame = 0; frame < 90; ++frame) {
        // The picture is read before the frame runs, so the first entry is the one shown when
        // sampling begins.
        const void* now = c.headRenderer->sprite().get();
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        rt.Frame(stage_play_test::kFrame);
    }
    // Two passes over the pictures in 3 s.
    EXPECT_GE(seen.size(), 2 * row.Heads.size());
    // Sampling may begin partway through a picture, which then turns up again at the end as one
    // extra entry: with three pictures, two passes give 6 or 7.
    EXPECT_LE(seen.size(), 2 * row.Heads.size() + 1);
}

TEST_F(CharacterTest, EmptyCostumeSlotsShowNoPictureNotTheTemplatesArt) {
    // The templates draw the first costume's art; a row that leaves a slot empty shows none.
    auto skins = std::make_shared<CharacterSkinDataContainer>(
        *ModelManager::Instance().CharacterSkinDataContainer());
    // The row belongs to a copy of the container, so emptying its slots leaves the original table
    // as it was. at() throws if the costume has no row.
    CharacterSkinData& row = skins->ListItem.at(PlayerManager::Instance().Costume());
    row.Heads.clear();
    row.Body = {};
    row.Knife = {};
    row.BalloonBall = {};
    row.Balloon = {};
    // Two kinds of empty are covered: Heads has no entries at all, while Front has one entry with
    // an empty reference. The latter still builds its child object, only without a picture.
    row.Front = {AssetRef{}};
    // The changed table must be in place before the scene is entered, because the thrower takes
    // its row from it when it is set up.
    ModelManager::Instance().SetCharacterSkinDataContainer(skins);

    GameManager& game = EnterPlaying(5);  // two knives, one balloon
    Character& c = Thrower(game);
    Frames(3);  // past a head frame
    EXPECT_FALSE(c.headRenderer->sprite());
    EXPECT_FALSE(c.bodyRenderer->sprite());
    EXPECT_TRUE(c.leftHandRenderer->sprite()) << "a filled slot still shows the row's picture";
    ASSERT_EQ(c.front->childCount(), 1u);
    EXPECT_FALSE(c.front->child(0).GetComponent<SpriteRenderer>()->sprite());
    EXPECT_FALSE(c.handItem->sprite()) << "the held knife";

    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(4);
    auto knives = rt.scenes().FindObjectsOfType<Knife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_FALSE(knives[0]->gameObject().GetComponentInChildren<SpriteRenderer>(true)->sprite());

    Screen(game).OnBalloon();
    // Changing the projectile sets the held picture anew, so the empty slot has to be respected on
    // this path as well as at the start.
    EXPECT_FALSE(c.handItem->sprite()) << "the held balloon ball";
    Drag(Pixel(900, 500), Pixel(600, 640));
    Frames(4);
    auto balls = rt.scenes().FindObjectsOfType<BalloonBall>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FALSE(balls[0]->gameObject().GetComponentInChildren<SpriteRenderer>(true)->sprite());

    // The flying balloon has a slot of its own, separate from the ball in the hand, so it is made
    // directly from its template. The frame after it lets it dress itself before the picture is
    // checked.
    GameObject& balloon =
        Instantiate(*rt.LoadTemplate(AssetRef::Parse("game:prefabs/projectiles/Balloon.json")),
                    Vec3{0, 3, 0}, 0);
    Frames(1);
    EXPECT_FALSE(balloon.GetComponentInChildren<SpriteRenderer>(true)->sprite());
}

TEST_F(CharacterTest, LeavingThePlayAreaKillsOnceAndFailsTheStageThreeSecondsLater) {
    GameManager& game = EnterPlaying(3);
    Character& c = Thrower(game);
    int deaths = 0;
    auto watch = c.On_Death.Connect([&](Character&) { ++deaths; });
    // The play area ends 2.5 camera sizes from the middle. With a camera size of 5 that would be
    // 12.5, and the thrower would be put at 13.5, one unit outside.
    const float b = 2.5f * game.stageGenerator->stage.CameraSize;
    c.transform().SetPosition({b + 1, 0, 0});
    // Without gravity the thrower stays at the height it was put at, so it is the side limit that
    // kills it and not a fall.
    c.gameObject().GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Frames(2);
    EXPECT_TRUE(c.IsDeath);
    EXPECT_EQ(Played("Death_Character"), 1);
    c.gameObject().SendMessage("Death");  // spikes say so too; a dead thrower stays dead
    // Together with the two frames above this is just under 3 s after death, so the stage must
    // still be running. The 0.4 s further down carries it past the limit.
    Seconds(2.8);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Game);
    // Death does not stop aiming while the stage is still played.
    c.SetAiming([] {
        // The phase is left at its default, which has to count as the beginning of a touch for the
        // drag to start.
        Touch t;
        t.position = {900, 500};
        return t;
    }());
    EXPECT_TRUE(c.isDrag);
    Seconds(0.4);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Fail);
}

TEST_F(CharacterTest, TheHeldKnifePointsAlongTheThrowWhicheverWayTheThrowerFaces) {
    GameManager& game = EnterPlaying(3);
    Character& c = Thrower(game);
    const Vec2 start{960, 540};
    // One throw to the right and two to the left, upwards and downwards: the thrower is mirrored
    // for a negative x, which is where the held knife could end up pointing backwards.
    for (const Vec2 dis : {Vec2{400, 300}, Vec2{-400, 300}, Vec2{-400, -200}}) {
        SCOPED_TRACE(std::to_string(dis.x) + ", " + std::to_string(dis.y));
        c.SetAiming(At(start, TouchPhase::Began));
        c.SetAiming(At(start - dis, TouchPhase::Moved));
        rt.Frame(stage_play_test::kFrame);  // the arm's look follows after the frame's steps
        const Vec2 held =
            (c.handItem->transform().position() - c.hand->transform().position()).xy().Normalized();
        // The dot product of two unit vectors is the cosine of the angle between them; above 0.99
        // they differ by less than about 8 degrees.
        EXPECT_GT(held.x * dis.Normalized().x + held.y * dis.Normalized().y, 0.99f);
        // Ending at the start point makes the pull zero, so the knife stays in the hand for the
        // next direction.
        c.SetAiming(At(start, TouchPhase::Ended));  // too short to throw
    }
}

TEST_F(CharacterTest, AZombieThatWalksIntoTheThrowerKillsIt) {
    GameManager& game = EnterPlaying(1);  // the walker stands loose on the ground
    Character& c = Thrower(game);
    GameObject& zombie = game.zombies[0]->gameObject();
    const Vec3 at = c.transform().position();
    // Close enough to arrive quickly, but not yet touching: at 4 m/s the 1.5 units take about 0.4
    // s, well within the 30 frames allowed below.
    zombie.transform().SetPosition({at.x + 1.5f, at.y - 1.2f, 0});
    zombie.GetComponent<Rigidbody2D>()->SetVelocity({-4, 0});
    for (int i = 0; i < 30 && !c.IsDeath; ++i)
        rt.Frame(stage_play_test::kFrame);
    EXPECT_TRUE(c.IsDeath);
    // The contact may last for several steps, but the death is recorded once.
    EXPECT_EQ(Trace("character_died").size(), 1u);
}

// A projectile starts a tenth of a second of flight ahead of the hand. Thrown hard at the
// thrower's feet, that start lay inside the ground, where the ball stayed stuck (and costly).
TEST_F(CharacterTest, AHardThrowAtTheFeetStartsAboveTheGroundAndStaysOutOfIt) {
    GameManager& game = EnterPlaying(19, false);  // the thrower stands on flat grass
    Screen(game).OnBalloon();
    // A point may lie in several colliders at once, so all hits are searched and only those tagged
    // Ground count.
    auto inGround = [this](Vec2 p) {
        std::vector<Collider2D*> hits;
        rt.Get<PhysicsWorld>().OverlapPoint(p, hits);
        for (const Collider2D* c : hits)
            if (c->gameObject().CompareTag("Ground"))
                return true;
        return false;
    };
    // The pull is about 376 px long, between the 5 % and 30 % limits, and mostly vertical. That
    // gives roughly 15 m/s, about 14 of it downwards, which fits the bound of -10 below.
    Drag(Pixel(1027, 715), Pixel(892, 364));
    Frames(5);
    const auto thrown = Trace("projectile_thrown");
    ASSERT_EQ(thrown.size(), 1u);
    // The start is read from the trace because the ball itself has already moved on by the time
    // the frames have run.
    const Vec2 start{thrown[0]["position"][0].get<float>(), thrown[0]["position"][1].get<float>()};
    EXPECT_LT(thrown[0]["velocity"][1].get<float>(), -10) << "thrown hard downwards";
    EXPECT_FALSE(inGround(start)) << start.x << ", " << start.y;
    Frames(10);  // off the grass again (later it may roll into something and tie its balloon)
    const auto balls = rt.scenes().FindObjectsOfType<BalloonBall>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FALSE(inGround(balls[0]->transform().position().xy()));
}
