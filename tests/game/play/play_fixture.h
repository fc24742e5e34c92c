/*
 * Gives the play tests a world in which projectiles can be spawned and thrown. The constructor
 * sets up saves, a costume table and in-memory templates, and the helpers build on these: Throw
 * uses Spawn, which instantiates a template by its reference. Tests then step the runtime
 * inherited from the base fixture and may replace the costume table before spawning.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/template.h"
#include "game/content/character_skin_data.h"
#include "game/play/knife.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "tests/game/save/save_test_support.h"
#include "tests/game/stage/contraptions_fixture.h"

namespace play_test {

// The nose lies 0.3 along the local x axis, half the box's length, and tests calculate with that.
// Without gravity a thrown knife keeps its line, so tests that need a fall switch gravity on
// themselves.
constexpr const char* kKnife = R"({"name":"Knife","tag":"Knife","components":[
  {"type":"Rigidbody2D","gravityScale":0,"collisionDetection":"Continuous"},
  {"type":"BoxCollider2D","size":[0.6,0.1]},
  {"type":"Knife","rigidbody":".","projectileTypes":"Knife"}],
  "children":[{"name":"Picture","components":[{"type":"SpriteRenderer"}]}]})";
// With maxDistanceOnly the joint acts like a string: the balloon may come closer than 1.2 but not
// drift further away.
constexpr const char* kBalloon = R"({"name":"Balloon","tag":"Balloon","components":[
  {"type":"Rigidbody2D","mass":0.2,"gravityScale":0},{"type":"CircleCollider2D","radius":0.4},
  {"type":"ConstantForce2D"},
  {"type":"DistanceJoint2D","autoConfigureDistance":false,"distance":1.2,"maxDistanceOnly":true},
  {"type":"LineRenderer","width":0.03},{"type":"SpriteRenderer"},
  {"type":"Balloon","distanceJoint":".","lineRenderer":"."}]})";
// The balloon is named by reference, so this text must match the key under which the constructor
// stores kBalloon.
constexpr const char* kBalloonBall = R"({"name":"BalloonBall","components":[
  {"type":"Rigidbody2D","mass":0.3},{"type":"CircleCollider2D","radius":0.2},
  {"type":"BalloonBall","rigidbody":".","projectileTypes":"Balloon",
   "balloon":"game:t/balloon.json"}],
  "children":[{"name":"Picture","components":[{"type":"SpriteRenderer"}]}]})";
constexpr const char* kBurst =
    R"({"name":"Burst","components":[{"type":"Effect","removeDelay":30}]})";

/// The contraption world plus a new player's saves (costume 0), a costume table whose row 0
/// bursts into "Burst", and knife, balloon-ball and balloon templates.
class PlayTest : public contraptions_test::ContraptionsTest {
protected:
    PlayTest() {
        rt.clock().Pin(save_test::T0().Ticks(), 0);
        // Saves have to be pointed at the temporary folder before WriteNewPlayer, which otherwise
        // would not write there.
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());
        Gravewick::Save::PlayerManager::Instance().WriteNewPlayer();
        auto skins = std::make_shared<Gravewick::CharacterSkinDataContainer>();
        Gravewick::CharacterSkinData row;
        row.ID = 0;
        row.BalloonEffect = {"costuome", "fx/burst.json"};
        // Row 0 serves the new player, whose costume is 0. The table has no other row.
        skins->ListItem.push_back(row);
        Gravewick::ModelManager::Instance().SetCharacterSkinDataContainer(skins);
        assets->Put("costuome:fx/burst.json", kBurst);
        assets->Put("game:t/knife.json", kKnife);
        assets->Put("game:t/balloon.json", kBalloon);
        assets->Put("game:t/balloon_ball.json", kBalloonBall);
    }

    engine::GameObject& Spawn(const std::string& ref, engine::Vec2 at, float rotation = 0) {
        return engine::Instantiate(*rt.LoadTemplate(engine::AssetRef::Parse(ref)),
                                   engine::Vec3{at.x, at.y, 0}, rotation);
    }
    /// A knife flying at `speed` in the direction `degrees`, nose first.
    Gravewick::Knife& Throw(engine::Vec2 at, float degrees, float speed) {
        engine::GameObject& o = Spawn("game:t/knife.json", at, degrees);
        const float r = degrees * 0.017453292f;
        // The same angle turns the knife and aims its velocity, which keeps the nose in front: 50
        // degrees at speed 10 gives about (6.4, 7.7).
        Body(o).SetVelocity({std::cos(r) * speed, std::sin(r) * speed});
        return *o.GetComponent<Gravewick::Knife>();
    }
    /// A static wall without a body whose left face stands at x.
    engine::GameObject& Wall(float x) {
        // The box is 1 wide and centred on its object, so Wall(3) sits at 3.5 and has its face at
        // 3. It reaches 20 up and down from y = 0.
        engine::GameObject& o = Object("Wall", {x + 0.5f, 0});
        o.AddComponent<engine::BoxCollider2D>().SetSize({1, 40});
        return o;
    }

    // As a member it is ready before the constructor's body runs, which passes its path on.
    save_test::TempFolder folder;
};

}  // namespace play_test
