/*
 * Checks how game services come into being: the first Instance call creates the service as a child
 * of one shared "Manager" object, and later calls return the same object. Two probe services stand
 * in for real ones, one of them reaching for the other while it is itself being created. The root
 * must outlast scene loads, whether the services made it or found it.
 */
#include "game/content/singleton_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/template.h"

using namespace Gravewick;

namespace {

// Counts Create calls of ModelManagerProbe across the whole file, so a test that reads it has to
// reset it first.
int gCreates = 0;

class ModelManagerProbe : public Gravewick::SingletonManager<ModelManagerProbe> {
public:
    // Becomes the name of the child object under "Manager".
    static constexpr const char* kServiceName = "ModelManager";
    ENGINE_COMPONENT(ModelManagerProbe)
    void Create() override { ++gCreates; }
};

class SoundManagerProbe : public Gravewick::SingletonManager<SoundManagerProbe> {
public:
    static constexpr const char* kServiceName = "SoundManager";
    ENGINE_COMPONENT(SoundManagerProbe)
    // A service may use another one while it is being created.
    void Create() override { ModelManagerProbe::Instance(); }
};

TEST(SingletonManager, ServicesLiveUnderOnePersistentManagerRootAndAreCreatedOnce) {
    gCreates = 0;
    engine::Runtime rt;
    rt.scenes().CreateScene("Loading");
    ModelManagerProbe& model = ModelManagerProbe::Instance();
    engine::GameObject* root = rt.scenes().Find("Manager");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1u);
    EXPECT_EQ(root->child(0).name(), "ModelManager");

    SoundManagerProbe::Instance();
    ASSERT_EQ(root->childCount(), 2u);
    EXPECT_EQ(root->child(1).name(), "SoundManager");
    // Creating the sound probe called Instance on the model probe again; the count of 1 shows that
    // it found the existing one.
    EXPECT_EQ(gCreates, 1);

    // A single scene load keeps the services.
    auto lobby = engine::Template::Parse("test:lobby.json", R"({"name":"Lobby","objects":[]})");
    rt.scenes().LoadScene(*lobby);
    // Comparing addresses proves that the very same object survived, not an equal replacement.
    EXPECT_EQ(&ModelManagerProbe::Instance(), &model);
    EXPECT_EQ(gCreates, 1);
    EXPECT_EQ(rt.scenes().Find("Manager"), root);
}

TEST(SingletonManager, TakesAnExistingActiveManagerObject) {
    engine::Runtime rt;
    engine::GameObject& manager = rt.scenes().activeScene().CreateObject("Manager");
    ModelManagerProbe::Instance();
    EXPECT_EQ(manager.childCount(), 1u);
    // Compares the addresses of the two name strings, so it holds only if both are the same scene:
    // the object made in the active scene was moved to the persistent one.
    EXPECT_EQ(&manager.scene()->name(), &rt.scenes().persistentScene().name());
}

}  // namespace
