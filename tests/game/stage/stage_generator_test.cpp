/*
 * Checks how the stage generator turns map text into placed entities with effectors, and how it
 * refuses a bad map. Most tests write a map with GeneratorMap, run it through Build, which parses
 * and generates in one step, and read the result back with At in map order. Stub effectors in a
 * registry of the fixture's own stand in for real physics, so a test sees exactly what the
 * generator passed on. A failed build has to throw a MapError and leave no entity in the
 * generator's list or in the scene. The last test takes its map from the player manager instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_group.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "game/stage/effector_registry.h"
#include "game/stage/entity.h"
#include "game/stage/physics_effector.h"
#include "game/stage/setting_values.h"
#include "game/stage/zombie.h"
#include "tests/game/save/save_test_support.h"
#include "tests/game/stage/stage_world.h"

using namespace Gravewick::Save;
using namespace Gravewick;

namespace {

// Remembers what the generator handed it.
class RecordingEffector : public PhysicsEffector {
public:
    ENGINE_COMPONENT(RecordingEffector)
    std::string_view Name() const override { return "Rotation"; }
    // Keeps its own settings object, because the parsed map that Build passes on is a temporary
    // and is gone when the test looks. Of the entity list only the size is kept.
    void SetValue(const engine::JsonValues& values,
                  const std::vector<engine::Ref<Entity>>& entityModels) override {
        received = values;
        entityCount = entityModels.size();
    }
    engine::JsonValues received;
    size_t entityCount = 0;
};

// Refuses its settings the way a part the map check let through would.
class RefusingEffector : public PhysicsEffector {
public:
    ENGINE_COMPONENT(RefusingEffector)
    std::string_view Name() const override { return "Rotation"; }
    // Throws a SettingError, not a MapError, so the test can tell that the generator converts it
    // and adds the place in the map.
    void SetValue(const engine::JsonValues&, const std::vector<engine::Ref<Entity>>&) override {
        throw SettingError("Stage/Crate (Rotation): the setting \"Speed\" is out of reach");
    }
};

// Wraps the two lists in an otherwise valid map. Both arguments are JSON objects separated by
// commas, without the surrounding brackets. The fixed head values matter to the tests: stage ID 4,
// camera size 6, and a character position with three decimals to show the rounding.
std::string GeneratorMap(const std::string& entities, const std::string& effectors = "") {
    return R"({"Version":"1.0.0","ID":4,"MainStage":2,"SubStage":3,"GameTime":60,"CameraSize":6,)"
           R"("CharacterPosition":{"x":-4.004,"y":1.006},"Projectile":{"Knife":3,"Balloon":1},)"
           R"("Entities":[)" +
           entities + R"(],"PhysicsEffectors":[)" + effectors + "]}";
}

class StageGeneratorTest : public ::testing::Test, protected stage_test::StageWorld {
protected:
    StageGeneratorTest() {
        effectors.Register<RecordingEffector>("Rotation");
        // The generator is given the address of the fixture's registry, which has to stay in place
        // while maps are built. "Rotation" now creates a RecordingEffector.
        generator.SetEffectorRegistry(&effectors);
    }
    void Build(const std::string& text) {
        generator.MapGenerator(ParseMapData(text, "test map"), "test map");
    }
    Entity& At(size_t i) { return *generator.entities.at(i).get(); }

    EffectorRegistry effectors;
    // StageWorld is a base class and so is complete before this member is initialised; the scene
    // and the entity table that Generator() needs already exist.
    StageGenerator& generator = Generator();
};

}  // namespace

TEST_F(StageGeneratorTest, EntitiesStandInMapOrderWithTheirPoseAndDrawingOrder) {
    // The camera is only put into the scene with its tag, so the generator has to find it by
    // itself. The thrower, in contrast, is handed over through the character reference.
    auto& camera = rt.scenes().activeScene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    auto& thrower = rt.scenes().activeScene().CreateObject("Character");
    generator.character = engine::MakeRef(&thrower);

    // Only the first entry spells out its rotation, scale and sorting. The second gives just a
    // position and the last two not even that, so these fields are optional in a map.
    Build(GeneratorMap(
        R"({"ID":1,"Name":"Crate","Position":{"x":1.005,"y":-2.125},"Rotate":90,"Scale":{"x":2,"y":0.5},"SortLayer":"Object","SortOrder":7},)"
        R"({"ID":2,"Name":"Crate","Position":{"x":3,"y":0}},)"
        R"({"ID":3,"Name":"Bush"},{"ID":4,"Name":"Zombie_A"})"));

    ASSERT_EQ(generator.entities.size(), 4u);
    EXPECT_EQ(At(0).id, 1);
    EXPECT_EQ(At(3).key, "Zombie_A");
    // Two entries of one name are two clones of their own.
    EXPECT_NE(&At(0).gameObject(), &At(1).gameObject());
    EXPECT_EQ(At(1).key, "Crate");

    const engine::Transform& t = At(0).transform();
    // Positions are rounded to two decimals: 1.005 becomes 1.00 and -2.125 becomes -2.12. The
    // second is an exact tie that goes to the even digit; rounding away from zero would give
    // -2.13.
    EXPECT_FLOAT_EQ(t.position().x, 1.0f);
    EXPECT_FLOAT_EQ(t.position().y, -2.12f);
    EXPECT_FLOAT_EQ(t.rotation(), 90.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t.localScale().y, 0.5f);
    // A map scale has only x and y, and z ends up as 0, not 1.
    EXPECT_FLOAT_EQ(t.localScale().z, 0.0f);
    EXPECT_EQ(t.gameObject().parent(), nullptr);
    auto* group = At(0).gameObject().GetComponent<engine::SortingGroup>();
    // The crate template says "Default", so this shows that the map's layer replaces the
    // template's.
    EXPECT_EQ(group->sortingLayer(), "Object");
    EXPECT_EQ(group->orderInLayer(), 7);

    // The character's position is rounded the same way: -4.004 to -4.00 and 1.006 to 1.01.
    EXPECT_FLOAT_EQ(thrower.transform().position().x, -4.0f);
    EXPECT_FLOAT_EQ(thrower.transform().position().y, 1.01f);
    EXPECT_FLOAT_EQ(camera.GetComponent<engine::Camera>()->orthographicSize(), 6.0f);
    EXPECT_EQ(generator.MainStage(), 2);
    EXPECT_EQ(generator.SubStage(), 3);
}

TEST_F(StageGeneratorTest, KindPassesHandTheFirstEntryWithTheIdToEveryEntityOfIt) {
    // Two entries share ID 5 but differ in colour. Settings are looked up by ID within the kind,
    // and a crate and a bush count as one kind, so both end up with the first entry's "red".
    Build(GeneratorMap(
        R"({"ID":5,"Name":"Crate","Colour":"red"},{"ID":5,"Name":"Bush","Colour":"blue"},)"
        R"({"ID":6,"Name":"Zombie_A","Mood":1})",
        R"({"ID":5,"Name":"Rotation","Speed":30})"));
    EXPECT_EQ(At(0).GetValues().at("Colour"), "red");
    EXPECT_EQ(At(1).GetValues().at("Colour"), "red");  // a decoration is handled as an object
    EXPECT_EQ(At(2).GetValues().at("Mood"), 1);

    // The effector goes to the first entity with that ID.
    auto* effector = At(0).gameObject().GetComponent<RecordingEffector>();
    ASSERT_NE(effector, nullptr);
    EXPECT_EQ(At(1).gameObject().GetComponent<RecordingEffector>(), nullptr);
    EXPECT_EQ(effector->received.at("Speed"), 30);
    // The effector receives the whole stage's entities, three here, and not just the two that
    // carry its ID.
    EXPECT_EQ(effector->entityCount, 3u);
}

TEST_F(StageGeneratorTest, EffectorsAttachToDecorationsAndUnknownKindsAreSkipped) {
    // "Wobble" names ID 99, which no entity has, and still the map builds: an unknown kind is
    // skipped without its ID being held against it. A known kind with an unmatched ID is refused,
    // as the "ID 8" case of the next test shows.
    Build(GeneratorMap(
        R"({"ID":1,"Name":"Bush"},{"ID":2,"Name":"Crate"})",
        R"({"ID":1,"Name":"Rotation","Speed":-45},{"ID":99,"Name":"Wobble"},)"
        R"({"ID":2,"Name":"Rotation","Speed":10},{"ID":2,"Name":"Rotation","Speed":20})"));
    auto* onBush = At(0).gameObject().GetComponent<RecordingEffector>();
    ASSERT_NE(onBush, nullptr);
    EXPECT_EQ(onBush->received.at("Speed"), -45);
    // Several effectors on one entity are components of their own.
    EXPECT_EQ(At(1).gameObject().GetComponents<RecordingEffector>().size(), 2u);
}

TEST_F(StageGeneratorTest, ARefusedMapBuildsNothing) {
    // Two valid entries stand before the faulty part in the first three cases, so a build that
    // stopped halfway would leave entities behind.
    const std::string good = R"({"ID":1,"Name":"Crate"},{"ID":2,"Name":"Zombie_A"})";
    struct Case {
        std::string map;
        std::string message;
    };
    // A map without "CameraSize" is reported as a value not above 0, while a map without
    // "Projectile" is reported as missing that field.
    const std::vector<Case> cases = {
        {GeneratorMap(good + R"(,{"ID":3,"Name":"Catapult"})"),
         "no entity template is named \"Catapult\""},
        {GeneratorMap(good + R"(,{"ID":3,"Name":"Ground_A","Open":true})"),
         "\"Points\" is missing"},
        {GeneratorMap(good, R"({"ID":8,"Name":"Rotation","Speed":1})"), "\"ID\" 8 names no entity"},
        {R"({"CameraSize":5,"Entities":[],"PhysicsEffectors":[]})", "\"Projectile\" is missing"},
        {R"({"Projectile":{},"Entities":[],"PhysicsEffectors":[]})",
         "\"CameraSize\" must be above 0"},
    };
    // The same generator serves all the cases, so a refusal must also leave it fit for the next
    // attempt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Build(c.map);
            ADD_FAILURE() << "the map was built";
        } catch (const MapError& e) {
            // The text is searched for a fragment only, which leaves the rest of the wording free;
            // the map's name must appear in it as well.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test map"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(generator.entities.empty());
        EXPECT_TRUE(rt.scenes().FindObjectsOfType<Entity>(true).empty());
    }
}

TEST_F(StageGeneratorTest, AnEntityThatFailsItsSettingsTakesTheWholeStageDown) {
    // Two ground points in one place pass the format check but cannot make an outline.
    const std::string point =
        R"({"Position":{"x":1,"y":1},"Left":{"x":0,"y":0},"Right":{"x":0,"y":0},"Height":1,"Type":0})";
    try {
        // The crate comes before the ground in the map. Both points lie at (1, 1), so the outline
        // has no length and the failure comes only when the ground takes its settings, after
        // parsing has passed.
        Build(GeneratorMap(
            R"({"ID":1,"Name":"Crate"},{"ID":2,"Name":"Ground_A","Open":true,"Points":[)" + point +
            "," + point + "]}"));
        ADD_FAILURE() << "the map was built";
    } catch (const MapError& e) {
        EXPECT_NE(std::string(e.what()).find("ground \"Ground_A\" (ID 2)"), std::string::npos)
            << e.what();
    }
    // The crate must be gone too, although nothing was wrong with its own entry.
    EXPECT_TRUE(generator.entities.empty());
    EXPECT_TRUE(rt.scenes().FindObjectsOfType<Entity>(true).empty());
}

TEST_F(StageGeneratorTest, APartThatRefusesWhileBuildingIsAMapErrorNamingTheEntry) {
    EffectorRegistry refusing;
    refusing.Register<RefusingEffector>("Rotation");
    generator.SetEffectorRegistry(&refusing);
    try {
        // Goes in through BuildMapText, which takes the raw text and does the parsing itself,
        // unlike the parsed map that Build hands over.
        generator.BuildMapText(
            GeneratorMap(R"({"ID":1,"Name":"Crate"})", R"({"ID":1,"Name":"Rotation","Speed":1})"),
            "test map");
        ADD_FAILURE() << "the map was built";
    } catch (const MapError& e) {
        // The whole message is compared, since its layers matter: the map's name, the list and
        // index, the entry's ID and kind, and then the effector's own text unchanged.
        EXPECT_EQ(std::string(e.what()),
                  "stage map \"test map\": PhysicsEffectors[0] (ID 1, \"Rotation\"): Stage/Crate "
                  "(Rotation): the setting \"Speed\" is out of reach");
    }
    EXPECT_TRUE(generator.entities.empty());
    EXPECT_TRUE(rt.scenes().FindObjectsOfType<Entity>(true).empty());
}

TEST_F(StageGeneratorTest, TheCurrentStageComesFromThePlayerManagerFreshOnEveryRead) {
    save_test::TempFolder saves;
    // Saves are pointed at a temporary folder before the player manager is first used in this
    // test, which keeps the test away from real save data.
    Gravewick::Save::ConfigureSaves(rt, save_test::kKey, saves.path());
    Gravewick::StageData chosen;
    chosen.ID = 3;
    chosen.Map = GeneratorMap(R"({"ID":1,"Name":"Zombie_A"})");
    PlayerManager::Instance().SetStageData(&chosen);

    // Clearing the list in the returned map must not reach a later read. The second call still
    // finds one entity, so a caller may change the map it received.
    Gravewick::MapData first = PlayerManager::Instance().MapData();
    first.Entities->clear();
    EXPECT_EQ(PlayerManager::Instance().MapData().Entities->size(), 1u);

    // Without arguments the generator builds the stage currently set in the player manager.
    generator.MapGenerator();
    ASSERT_EQ(generator.entities.size(), 1u);
    // The 4 is the ID inside the map text; the stage row's own ID is 3. The generator's stage
    // comes from the map.
    EXPECT_EQ(generator.stage.ID, 4);
    EXPECT_NE(generator.ZombieGenerator().front().get(), nullptr);

    chosen.Map = "{not json";
    PlayerManager::Instance().SetStageData(&chosen);
    try {
        (void)PlayerManager::Instance().MapData();
        ADD_FAILURE() << "bad JSON was parsed";
    } catch (const MapError& e) {
        // Unreadable text cannot supply an ID, so the error names the stage by its row, which is
        // 3.
        EXPECT_NE(std::string(e.what()).find("stage 3"), std::string::npos) << e.what();
    }
    // Another map after the one that failed is read as written.
    chosen.Map = GeneratorMap(R"({"ID":1,"Name":"Zombie_A"},{"ID":2,"Name":"Zombie_A"})");
    PlayerManager::Instance().SetStageData(&chosen);
    EXPECT_EQ(PlayerManager::Instance().MapData().Entities->size(), 2u);
}
