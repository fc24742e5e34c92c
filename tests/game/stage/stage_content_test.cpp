// The game's own entity table, templates and stage maps, read from the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sorting_group.h"
#include "engine/render/spline_shape.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"
#include "game/stage/entity.h"
#include "game/stage/ground.h"
#include "game/stage/map_reader.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/stage_generator.h"

using namespace Gravewick;

namespace {

// Gives a test a fresh runtime over the real content folder, with one scene and the loaded entity
// table. The render, physics and stage components are all registered before a test builds its
// first template, because template files refer to components by type name and those names have to
// be known by then.
class StageContentTest : public ::testing::Test {
protected:
    StageContentTest() {
        // The macro is a string literal, so the compiler joins it with "/assets" into one absolute
        // base. The tests therefore do not depend on the directory they are started from.
        rt.SetAssetSource(
            std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
        engine::RegisterRenderComponents(rt.registry());
        engine::RegisterPhysicsComponents(rt.registry());
        RegisterStageComponents(rt.registry());
        rt.scenes().CreateScene("Game");
        table = LoadTable<EntityDataContainer>(rt.assets(), {"game", "EntityDataContainer.json"});
    }
    // Puts a new generator object into the active scene on each call and hands it the shared
    // table. The scene owns the object, so a test that builds several maps in a row has to destroy
    // it itself.
    StageGenerator& Generator() {
        auto& g =
            rt.scenes().activeScene().CreateObject("StageGenerator").AddComponent<StageGenerator>();
        g.entityDataContainer = table;
        return g;
    }

    engine::Runtime rt;
    std::shared_ptr<const EntityDataContainer> table;
};

}  // namespace

TEST_F(StageContentTest, EveryTemplateBuildsAsItsRowSays) {
    ASSERT_FALSE(table->ListItem.empty());
    for (const EntityData& row : table->ListItem) {
        SCOPED_TRACE(row.entity.Template.ToString());
        engine::GameObject& o = engine::Instantiate(*rt.LoadTemplate(row.entity.Template));
        Entity* entity = o.GetComponent<Entity>();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->key, row.EntityKey);
        EXPECT_NE(o.GetComponent<engine::SortingGroup>(), nullptr);
        // The table tells decorations and objects apart, but Entity::Type() reports both as
        // Object, so a Decoration row is mapped before the comparison. Other kinds must match the
        // row exactly.
        const EntityType reported =
            row.entityType == EntityType::Decoration ? EntityType::Object : row.entityType;
        EXPECT_EQ(entity->Type(), reported);
        // Children are searched too, so a collider placed on a child object counts for its entity.
        std::vector<engine::Collider2D*> colliders;
        o.GetComponentsInChildren(colliders);
        if (row.entityType == EntityType::Zombie || row.entityType == EntityType::Survivor) {
            EXPECT_EQ(o.tag(), row.entityType == EntityType::Zombie ? "Zombie" : "Survivor");
            auto* animator = o.GetComponentInChildren<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            // Setting the trigger only requests the change of state. The 0.1 s advance lets the
            // controller act on it, which proves that the real controller has a Death state the
            // trigger can reach.
            animator->SetTrigger("Death");
            animator->Advance(0.1f);
            EXPECT_TRUE(animator->IsInState("Death"));
        }
        // Decorations must have no collider at all, while objects and zombies need at least one.
        // The remaining kinds pass either way here.
        if (row.entityType == EntityType::Decoration) {
            EXPECT_TRUE(colliders.empty());
        } else if (row.entityType == EntityType::Object || row.entityType == EntityType::Zombie) {
            EXPECT_FALSE(colliders.empty());
        }
        engine::Destroy(o);
    }
}

TEST_F(StageContentTest, EveryStageOfTheStageTableAndEveryFixtureMapBuilds) {
    auto stages = LoadTable<StageDataContainer>(rt.assets(), {"stage", "StageDataContainer.json"});
    // Pairs of a label and the map's JSON text. The label goes into the trace and the parser, so a
    // failure says which stage or fixture it came from.
    std::vector<std::pair<std::string, std::string>> maps;
    for (const StageData& s : stages->ListItem)
        maps.emplace_back("stage " + std::to_string(s.ID), s.Map);
    // Fixtures whose names start with "refused_" are left out because they are meant to throw. A
    // new fixture file with another name is picked up here without a change to the code.
    for (const auto& f :
         std::filesystem::directory_iterator(GRAVEWICK_SOURCE_DIR "/tests/game/stage/fixtures"))
        if (!f.path().filename().string().starts_with("refused_"))
            maps.emplace_back(f.path().string(), *engine::ReadFileBytes(f.path()));
    // Fails if the fixtures folder added nothing; without this check an emptied folder would go
    // unnoticed and only the stage table would be tested.
    ASSERT_GT(maps.size(), stages->ListItem.size());
    for (const auto& [name, text] : maps) {
        SCOPED_TRACE(name);
        StageGenerator& generator = Generator();
        const MapData map = ParseMapData(text, name);
        generator.MapGenerator(map, name);
        EXPECT_EQ(generator.entities.size(), map.Entities->size());
        // Entities are root objects and not children of the generator, so destroying the generator
        // alone would leave them in the scene. They go first, then the generator, and one frame
        // runs before the next map is built.
        for (const auto& e : generator.entities)
            engine::Destroy(e->gameObject());
        engine::Destroy(generator.gameObject());
        rt.Frame(1.0 / 30);
    }
}

TEST_F(StageContentTest, AFixtureMapWithAnUnknownTemplateIsRefused) {
    const std::string path =
        GRAVEWICK_SOURCE_DIR "/tests/game/stage/fixtures/refused_unknown_template.json";
    StageGenerator& generator = Generator();
    // Parsing sits inside the macro as well, so the test accepts a MapError from either the parser
    // or the generator.
    EXPECT_THROW(generator.MapGenerator(ParseMapData(*engine::ReadFileBytes(path), path), path),
                 MapError);
    EXPECT_TRUE(rt.scenes().FindObjectsOfType<Entity>(true).empty());
}

TEST_F(StageContentTest, CratesRestOnTheDrawnTopOfAnOpenLedgeAtEachOfItsThicknesses) {
    // A flat ledge one unit thick on the left and two and a half on the right, a crate on each.
    const std::string path =
        GRAVEWICK_SOURCE_DIR "/tests/game/stage/fixtures/open_ledge_two_heights.json";
    StageGenerator& generator = Generator();
    const MapData map = ParseMapData(*engine::ReadFileBytes(path), path);
    generator.MapGenerator(map, path);
    Ground* ledge = nullptr;
    std::vector<engine::GameObject*> crates;
    for (const auto& e : generator.entities) {
        // Entities are told apart by template key, since the fixture holds one ledge but two
        // crates.
        if (e->key == "Ground_Ledge")
            ledge = dynamic_cast<Ground*>(e.get());
        if (e->key == "Crate_Wood")
            crates.push_back(&e->gameObject());
    }
    ASSERT_NE(ledge, nullptr);
    ASSERT_EQ(crates.size(), 2u);
    // 90 frames of 1/30 s are three seconds, time for the crates to drop and settle before they
    // are measured.
    for (int i = 0; i < 90; ++i)
        rt.Frame(1.0 / 30);

    const engine::Spline& spline = ledge->shape->spline();
    // The spline's points are relative to the ledge, so its position is added. Point 0 can stand
    // for the whole line because the ledge is flat.
    const float groundY = ledge->transform().position().y + spline.GetPosition(0).y;
    const float crateHalf = 0.48f;  // Crate_Wood's box is 0.96 high
    for (engine::GameObject* crate : crates) {
        const engine::Vec3 at = crate->transform().position();
        // The crate left of x = 0 is measured against the first point and the other against the
        // last, as the two ends differ in thickness.
        const int point = at.x < 0 ? 0 : spline.GetPointCount() - 1;
        SCOPED_TRACE("crate at x " + std::to_string(at.x));
        // Border width times height is the full thickness, centred on the line, so half of it lies
        // above. A thickness of 1 puts the top 0.5 above the line and 2.5 puts it 1.25 above.
        const float top = groundY + 0.5f * ledge->shape->borderWidth() * spline.GetHeight(point);
        EXPECT_NEAR(at.y - crateHalf, top, 0.03f);
        // The height alone could also match a crate caught while falling past; a vertical speed
        // near zero shows that it rests there.
        EXPECT_NEAR(crate->GetComponent<engine::Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
    }
}
