// The shipped stage maps, built from the content folder, left alone and played with a thrown
// projectile where a stage needs one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/register_render_components.h"
#include "game/content/model_manager.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"
#include "game/stage/map_reader.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

using namespace engine;
using namespace Gravewick;

namespace {

// Holds one runtime with a single scene and the real content tables. Each test gets a fresh
// fixture, so stages built in one test don't meet those of another; within a test, whatever Build
// makes stays in the scene until it is destroyed.
class ShippedMapsTest : public ::testing::Test {
protected:
    ShippedMapsTest() {
        // The asset source comes before the LoadTable calls, which read through rt.assets(), and
        // the component types are registered before Build creates entities out of templates that
        // name them.
        rt.SetAssetSource(std::make_shared<FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
        RegisterRenderComponents(rt.registry());
        RegisterPhysicsComponents(rt.registry());
        RegisterStageComponents(rt.registry());
        rt.scenes().CreateScene("Game");
        rt.Get<AudioServer>().UseBackend(std::make_unique<SilentAudioBackend>());
        // ModelManager is reached through a global instance that outlives the fixture, so the
        // effect table is set again for each test.
        ModelManager::Instance().SetEffectDataContainer(LoadTable<EffectDataContainer>(
            rt.assets(), {"builtin", "Container/EffectDataContainer.json"}));
        stages = LoadTable<StageDataContainer>(rt.assets(), {"stage", "StageDataContainer.json"});
    }

    // Finds the stage's row by ID, then runs the generator on its map in the active scene. The
    // search has no break, so if two rows shared an ID the later one would be built.
    StageGenerator& Build(int stageId) {
        const StageData* row = nullptr;
        for (const StageData& s : stages->ListItem)
            if (s.ID == stageId)
                row = &s;
        EXPECT_NE(row, nullptr) << stageId;
        auto& g =
            rt.scenes().activeScene().CreateObject("StageGenerator").AddComponent<StageGenerator>();
        // The generator needs the entity table before MapGenerator is called, as that call turns
        // the map's entries into entities.
        g.entityDataContainer =
            LoadTable<EntityDataContainer>(rt.assets(), {"game", "EntityDataContainer.json"});
        const std::string name = "stage " + std::to_string(stageId);
        g.MapGenerator(ParseMapData(row->Map, name), name);
        return g;
    }
    // References to destroyed entities test false and are skipped, so a lookup after something has
    // been blown up can throw. Take a reference beforehand when a test expects the entity to
    // vanish.
    static GameObject& ById(StageGenerator& g, int id) {
        for (const auto& e : g.entities)
            if (e && e->id == id)
                return e->gameObject();
        throw std::runtime_error("no entity " + std::to_string(id));
    }
    // Turns the projectile to face its flight: atan2 gives radians and 57.29578 makes them
    // degrees. A velocity of {14, 0} gives 0 and {0, -6} gives -90. The velocity is set after the
    // object exists, on the body its template supplies.
    GameObject& Throw(const char* tmpl, Vec2 at, Vec2 velocity) {
        GameObject& o = Instantiate(*rt.LoadTemplate(AssetRef::Parse(tmpl)), Vec3{at.x, at.y, 0},
                                    std::atan2(velocity.y, velocity.x) * 57.29578f);
        o.GetComponent<Rigidbody2D>()->SetVelocity(velocity);
        return o;
    }
    // Advances whole frames at 30 per second. Adding 0.5 before the cast rounds to the nearest
    // frame, so 4.5 seconds is 135 frames even if the product lands slightly below.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i)
            rt.Frame(1.0 / 30);
    }
    // Counts dead zombies whose objects still exist. One that had been destroyed would not be
    // counted, so a total of 3 also says the bodies are still there.
    int DeadZombies(StageGenerator& g) {
        int n = 0;
        for (const auto& e : g.entities)
            if (auto* z = e ? e->gameObject().GetComponent<Zombie>() : nullptr)
                n += z->IsDeath;
        return n;
    }

    Runtime rt;
    std::shared_ptr<const StageDataContainer> stages;
};

}  // namespace

TEST_F(ShippedMapsTest, EveryStageStandsStillUntilThePlayerActs) {
    // Without a minimum, an empty or cut-down table would let the loop pass with nothing checked.
    ASSERT_GE(stages->ListItem.size(), 8u);
    for (const StageData& s : stages->ListItem) {
        SCOPED_TRACE("stage " + std::to_string(s.ID));
        StageGenerator& g = Build(s.ID);
        Run(3);
        // The floor for "has fallen out of the stage" scales with the view: a CameraSize of 6 puts
        // it at y = -15.
        const float bottom = -2.5f * g.stage.CameraSize;
        for (const auto& e : g.entities) {
            if (!e) {
                ADD_FAILURE() << "an entity of the stage is gone";
                continue;
            }
            EXPECT_GT(e->transform().position().y, bottom) << e->key;
            if (auto* survivor = e->gameObject().GetComponent<Survivor>()) {
                EXPECT_FALSE(survivor->IsDeath);
            }
        }
        EXPECT_EQ(DeadZombies(g), 0);
        // All stages of this test share one scene, so the entities and the generator are destroyed
        // and a frame is run before the next Build. Leftovers would otherwise stand among the new
        // stage's bodies.
        for (const auto& e : g.entities)
            if (e)
                Destroy(e->gameObject());
        Destroy(g.gameObject());
        rt.Frame(1.0 / 30);
    }
}

TEST_F(ShippedMapsTest, CuttingTheRopeDropsTheHiddenZombieOntoTheSpikes) {
    StageGenerator& g = Build(3);
    Run(1);
    // The knife starts at x = 0 and flies level to the right at height 2.5, after a second in
    // which the stage has settled.
    Throw("game:prefabs/projectiles/Knife.json", {0, 2.5f}, {14, 0});
    Run(2);
    EXPECT_TRUE(ById(g, 4).GetComponent<Zombie>()->IsDeath);
}

TEST_F(ShippedMapsTest, ThePlatformLiftsItsZombieAboveTheWallAndBack) {
    StageGenerator& g = Build(4);
    GameObject& platform = ById(g, 3);
    GameObject& zombie = ById(g, 4);
    // The two runs of 4.5 seconds sample the ride near its top and again near its bottom. Both
    // references are taken once, since neither object is destroyed here.
    Run(4.5);
    // Being the platform's child is what carries the zombie along, so this is checked before its
    // height.
    EXPECT_EQ(zombie.parent(), &platform);
    // The feet are taken as 0.72 below the object's position, so the position itself has to be
    // above 0.32.
    EXPECT_GT(zombie.transform().position().y - 0.72f, -0.4f);  // its feet above the wall
    Run(4.5);
    EXPECT_LT(zombie.transform().position().y, -1.5f);
    EXPECT_FALSE(zombie.GetComponent<Zombie>()->IsDeath);
}

TEST_F(ShippedMapsTest, ABalloonLiftsThePlankOffThePit) {
    StageGenerator& g = Build(5);
    Run(1);
    // The ball is thrown straight down from above the plank. Entity 4 must then have risen past
    // -0.5, with the zombie, entity 5, still alive.
    Throw("game:prefabs/projectiles/BalloonBall.json", {2.6f, 1}, {0, -6});
    Run(3);
    EXPECT_GT(ById(g, 4).transform().position().y, -0.5f);
    EXPECT_FALSE(ById(g, 5).GetComponent<Zombie>()->IsDeath);
}

TEST_F(ShippedMapsTest, OneKnifeThroughTheRopeBlastsAllThreeBrutesAndSparesTheSurvivor) {
    StageGenerator& g = Build(6);
    // The reference is taken while the tank exists. After the blast ById would throw for ID 2,
    // whereas the reference simply turns false.
    auto tank = MakeRef(&ById(g, 2));
    Run(1);
    Throw("game:prefabs/projectiles/Knife.json", {1, 1.5f}, {14, 0});
    Run(2);
    EXPECT_FALSE(tank);
    // The tank is gone but the three bodies remain in the generator's list, which is why
    // DeadZombies can still find them.
    EXPECT_EQ(DeadZombies(g), 3);
    EXPECT_FALSE(ById(g, 8).GetComponent<Survivor>()->IsDeath);
}

// The one ahead dies on the spikes; the one behind lands on its body and is left to the player.
TEST_F(ShippedMapsTest, TheBeltCarriesItsZombiesToTheSpikes) {
    StageGenerator& g = Build(7);
    // Ten seconds with no throw: the belt alone has to bring entity 5 to its death and entity 4
    // past x = 3.5, while entity 7 stays alive.
    Run(10);
    EXPECT_TRUE(ById(g, 5).GetComponent<Zombie>()->IsDeath);
    EXPECT_GT(ById(g, 4).transform().position().x, 3.5f);
    EXPECT_FALSE(ById(g, 7).GetComponent<Zombie>()->IsDeath);
}
