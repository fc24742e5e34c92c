/*
 * Builds small entities from inline JSON templates and checks the type they report, how plain
 * settings are stored, and how Spin turns over time. The components must be registered and a scene
 * created before a template is instantiated, which SetUp does for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "game/stage/entity.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/spin.h"

using namespace Gravewick;

namespace {

class StageEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStageComponents(rt.registry());
        rt.scenes().CreateScene("Game");
    }
    // Parses the template and puts it in the active scene. The path is just a label for the text;
    // no file is read.
    engine::GameObject& Build(const char* json) {
        return engine::Instantiate(*engine::Template::Parse("game:test.json", json));
    }
    engine::Runtime rt;
};

}  // namespace

TEST_F(StageEntityTest, KindsAndSettingsOfTheSimpleEntities) {
    auto& crate = Build(R"({"name":"Crate","components":[{"type":"Object","key":"Crate_A"}]})");
    auto& bush = Build(R"({"name":"Bush","components":[{"type":"Decoration","key":"Bush"}]})");
    // Asking for the base type finds the derived component, so code can handle entities without
    // knowing their kind.
    Entity* object = crate.GetComponent<Entity>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->key, "Crate_A");
    EXPECT_EQ(object->Type(), EntityType::Object);
    // A decoration has a class of its own but reports the same type as an object, so Type() can't
    // tell the two apart.
    EXPECT_EQ(bush.GetComponent<Entity>()->Type(), EntityType::Object);

    // These entities keep settings they don't know and hand them back unchanged.
    engine::JsonValues values{{"Anything", 3}};
    object->SetValues(values);
    EXPECT_EQ(object->GetValues(), values);
}

TEST_F(StageEntityTest, SpinTurnsByItsPowerEverySecondEitherWay) {
    auto& fan = Build(R"({"name":"Fan","components":[{"type":"Spin","spinPower":90}]})");
    auto& back = Build(R"({"name":"Back","components":[{"type":"Spin","spinPower":-90}]})");
    // 30 frames of 1/30 s make one second, so the angle reached equals spinPower in degrees, and
    // its sign gives the direction.
    for (int i = 0; i < 30; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_NEAR(fan.transform().localRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(back.transform().localRotation(), -90.0f, 1e-3f);
}
