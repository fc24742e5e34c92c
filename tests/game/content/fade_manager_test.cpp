/*
 * Checks how a scene is loaded from the bundle named after it, and what happens when that cannot
 * be done. Small archives are written to a temporary folder and read back through the bundle
 * library, so the real reading path is used. A load request returns at once and is carried out
 * over the next frames, so each test runs frames before it looks at the result. On success the new
 * scene replaces the old one; on failure the old one stays and the run is asked to quit.
 */
#include "game/content/fade_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/archive_bundle_library.h"
#include "engine/content/bundle_archive_writer.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/bundle_manager.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;

namespace {

// Bundle archives written as the bundle tool writes them, opened from their folder.
class FadeManagerTest : public ::testing::Test {
protected:
    // Only the game archive is complete. The lobby archive holds a scene that calls itself "Game",
    // the scenario archive has no scene.json, and there is none for splash, which gives the
    // refusal tests one cause each.
    FadeManagerTest() {
        engine::WriteBundleArchive(
            folder.path() / "game",
            {{"scene.json", R"({"name":"Game","objects":[
                {"name":"GameMaster","children":[{"name":"Thing","template":"game:prefabs/thing.json"}]}]})"},
             {"prefabs/thing.json", R"({"name":"Thing","children":[{"name":"Inside"}]})"}});
        engine::WriteBundleArchive(folder.path() / "lobby",
                                   {{"scene.json", R"({"name":"Game","objects":[]})"}});
        engine::WriteBundleArchive(folder.path() / "scenario", {{"talk.json", "{}"}});
        rt.SetAssetSource(std::make_shared<engine::LayeredAssetSource>());
        // A current scene with one known object. Whether LoadingScreen can still be found tells
        // the tests if the old scene was unloaded or kept.
        rt.scenes().CreateScene("Loading").CreateObject("LoadingScreen");
        BundleManager::Instance().SetBundleLibrary(
            std::make_shared<engine::ArchiveBundleLibrary>(folder.path()));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(1.0 / 30);
    }

    // Declared before the runtime so that it is destroyed after it, and the archives stay on disk
    // as long as the runtime lives.
    save_test::TempFolder folder;
    engine::Runtime rt;
};

TEST_F(FadeManagerTest, LoadsTheSceneOfTheBundleNamedAfterItInLowerCase) {
    // The address is remembered to show later that the scene change kept the same manager and did
    // not make a new one.
    BundleManager* bundles = &BundleManager::Instance();
    auto load = FadeManager::Instance().LoadScene("Game");
    EXPECT_FALSE(load->isDone) << "the change happens over the next frames";
    EXPECT_NE(rt.scenes().Find("LoadingScreen"), nullptr);
    Frames(3);
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(load->error, "");
    EXPECT_FALSE(rt.quitRequested());
    EXPECT_EQ(rt.scenes().activeScene().name(), "Game");
    EXPECT_EQ(rt.scenes().Find("LoadingScreen"), nullptr) << "the old scene is unloaded";
    // The scene's own templates come out of the same bundle.
    EXPECT_NE(rt.scenes().Find("GameMaster")->FindByPath("Thing/Inside"), nullptr);
    // The services live on under their persistent root.
    EXPECT_EQ(&BundleManager::Instance(), bundles);
    EXPECT_NE(rt.scenes().Find("Manager")->FindByPath("FadeManager"), nullptr);
}

// A scene name to ask for and a piece of text its error must contain. Only a part is compared, so
// the rest of the message can change freely.
struct RefusedCase {
    const char* scene;
    const char* expectInError;
};

class FadeManagerRefuses : public FadeManagerTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

// A refusal still completes the load: isDone becomes true and the cause is in error, so a caller
// has to read both. The exit code tells this end of the run from an ordinary one.
TEST_P(FadeManagerRefuses, AndLeavesTheCurrentSceneAsItWas) {
    auto load = FadeManager::Instance().LoadScene(GetParam().scene);
    Frames(3);
    ASSERT_TRUE(load->isDone);
    EXPECT_NE(load->error.find(GetParam().expectInError), std::string::npos) << load->error;
    EXPECT_EQ(rt.scenes().activeScene().name(), "Loading");
    EXPECT_NE(rt.scenes().Find("LoadingScreen"), nullptr);
    EXPECT_TRUE(rt.quitRequested()) << "a scene change that cannot be made ends the run";
    EXPECT_EQ(rt.exitCode(), BundleManager::kFailedSceneChangeExitCode);
}

// One case for each step that can fail: "Splash" has no archive to open, "Lobby" opens but its
// scene has another name, and "Scenario" opens but has no scene file.
INSTANTIATE_TEST_SUITE_P(Scenes, FadeManagerRefuses,
                         ::testing::Values(RefusedCase{"Splash", "bundle \"splash\""},
                                           RefusedCase{"Lobby", "the bundle's scene is \"Game\""},
                                           RefusedCase{"Scenario", "scenario:scene.json"}));

// Comparing whole vectors fixes the order as well as the names. The spelling "costuome" has to
// stay, because asset references such as "costuome:angler/captain/profile.png" use it as their
// bundle name.
TEST(BundleManagerList, NamesTheEightBundlesInDownloadOrder) {
    EXPECT_EQ(BundleManager::bundleList(),
              (std::vector<std::string>{"splash", "scenario", "lobby", "audio", "costuome",
                                        "character", "game", "stage"}));
}

}  // namespace
