/*
 * Drives the loading of all game tables and checks its order, its completion callback and its
 * behaviour on failure. Built-in tables are read from a folder inside LoadAll, while the rest
 * arrive from bundles requested one after another as frames run. A scripted bundle library holds
 * back each request until the test completes it, which makes the sequence observable frame by
 * frame. The last test swaps in the plain folder library and loads the real assets.
 */
#include "game/content/model_manager.h"

#include <gtest/gtest.h>

#include "engine/content/archive_bundle_library.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/binding/locale_provider.h"
#include "game/content/bundle_manager.h"

using namespace Gravewick;

namespace {

// Folder of small fixture tables, used both as the built-in asset source and as the root of the
// bundles.
const std::string kMini = std::string(GRAVEWICK_FIXTURES) + "/content/mini";

// Opens bundles from the fixture folders, but completes each request only when the test says
// so, and records what was asked when.
class ScriptedBundles : public engine::BundleLibrary {
public:
    // The inner library opens the real bundle at once, but the caller gets a separate handle that
    // stays incomplete until CompletePending. Only one handle is kept, so a second Open before
    // completion would replace the first, which would then never finish.
    std::shared_ptr<engine::BundleRequest> Open(const std::string& name) override {
        asked.push_back(name);
        pending = inner.Open(name);
        auto handle = std::make_shared<engine::BundleRequest>(name);
        held = handle;
        return handle;
    }
    // Completes the open request like the real library would have.
    void CompletePending() {
        // With no request open this does nothing, so RunFrames can go on calling it after loading
        // has finished or stopped.
        if (!held)
            return;
        // A request fails either because the folder gave no bundle or because the test named it in
        // name_fails; both reach the loader as an ordinary failed request.
        if (pending->bundle() && name_fails != held->bundleName())
            held->Complete(pending->bundle());
        else
            held->Fail("no such bundle in the cache");
        // Cleared after Complete or Fail has returned. A loader that opened its next bundle from
        // inside that call would have its new handle dropped here, so the next Open has to come
        // later, during a frame.
        held.reset();
    }

    engine::FolderBundleLibrary inner{kMini};
    std::vector<std::string> asked;
    std::shared_ptr<engine::BundleRequest> pending, held;
    std::string name_fails;
};

struct Fixture {
    // Declared first and so destroyed last: model points at an object that lives in this runtime
    // and must not be used beyond it.
    engine::Runtime rt;
    std::shared_ptr<ScriptedBundles> bundles = std::make_shared<ScriptedBundles>();
    ModelManager* model = nullptr;

    // Both sources are set before any test calls LoadAll, which reads the built-in tables and asks
    // for the first bundle straight away.
    Fixture() {
        rt.scenes().CreateScene("Loading");
        model = &ModelManager::Instance();
        model->SetBuiltinSource(std::make_shared<engine::FolderAssetSource>(kMini));
        BundleManager::Instance().SetBundleLibrary(bundles);
    }
    // Runs frames, completing each open request one frame after it was made.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Completion comes before the frame, so a request made during one frame is answered at
            // the start of the next, and the loader reacts within that same pass.
            bundles->CompletePending();
            rt.Frame(1.0 / 30);
        }
    }
};

TEST(ModelManager, LoadsInOrderOneBundleAtATimeAndInvokesTheActionOnce) {
    Fixture f;
    int actions = 0;
    bool missionsSetAtAction = false;
    f.model->LoadAll([&] {
        // The callback looks at the mission table itself, which proves the tables were in place
        // when it ran and not merely by the end of the test.
        ++actions;
        missionsSetAtAction = f.model->MissionDataContainer() != nullptr;
    });
    // The built-in tables are in before LoadAll returns; the bundle tables are not.
    EXPECT_NE(f.model->AttendanceDataContainer(), nullptr);
    EXPECT_NE(f.model->AbsRewardDataContainer(), nullptr);
    EXPECT_NE(f.model->EffectDataContainer(), nullptr);
    EXPECT_NE(f.model->MailIconDataContainer(), nullptr);
    ASSERT_NE(f.model->LocaleDataContainer(), nullptr);
    EXPECT_EQ(f.model->LocaleDataContainer()->GetLocaleText("language", "jp"), "日本語");
    EXPECT_EQ(f.model->SoundDataContainer(), nullptr);
    // The first bundle is requested within LoadAll, before any frame has run.
    EXPECT_EQ(f.bundles->asked, std::vector<std::string>{"audio"});
    // Bound texts read the same table.
    EXPECT_EQ(engine::LocaleProvider::Current().Text("language", "jp"), "日本語");
    EXPECT_EQ(engine::LocaleProvider::Current().Text("language", "ja"), "");

    // Each frame completes the one open request; the next is asked only after its tables.
    std::vector<size_t> askedPerFrame;
    // Twelve frames are more than the five bundles need; the surplus would expose a second call of
    // the action or an extra request.
    for (int i = 0; i < 12; ++i) {
        f.RunFrames(1);
        askedPerFrame.push_back(f.bundles->asked.size());
    }
    EXPECT_EQ(f.bundles->asked,
              (std::vector<std::string>{"audio", "costuome", "character", "scenario", "stage"}));
    // Compares each frame with the one before, hence the start at 1. A step of 2 would mean two
    // bundles were asked for in one frame.
    for (size_t i = 1; i < askedPerFrame.size(); ++i)
        EXPECT_LE(askedPerFrame[i] - askedPerFrame[i - 1], 1u);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(missionsSetAtAction);
    EXPECT_EQ(f.model->openBundles().size(), 5u);
    ASSERT_NE(f.model->StageDataContainer(), nullptr);
    // Map holds the contents of the map file, trailing newline included, not the path written in
    // the table.
    EXPECT_EQ(f.model->StageDataContainer()->ListItem.at(0).Map, "{\"CameraSize\": 5}\n");
    EXPECT_EQ(f.model->SoundDataContainer()->FindByKey("Throw")->Audio.ToString(),
              "audio:sfx/throw.wav");
    EXPECT_EQ(f.model->ScenarioDataContainer()->FindById(6)->Name, "Prologue");
}

// The failure falls in the middle of the sequence: tables from earlier bundles stay available, the
// failing one and those after it remain null, and the action is never called.
TEST(ModelManager, AMissingBundleStopsTheLoadWithoutTheAction) {
    // The log level is global and outlives the fixture, so the test puts it back to Info at the
    // end.
    engine::SetLogLevel(engine::LogLevel::Error);
    Fixture f;
    f.bundles->name_fails = "character";
    int actions = 0;
    f.model->LoadAll([&] { ++actions; });
    f.RunFrames(12);
    EXPECT_EQ(actions, 0);
    EXPECT_NE(f.model->CharacterSkinDataContainer(), nullptr);
    EXPECT_EQ(f.model->CharacterDataContainer(), nullptr);
    EXPECT_EQ(f.model->StageDataContainer(), nullptr);
    // Twelve frames ran, yet "character" is still the last request: the loader neither retries nor
    // skips ahead.
    EXPECT_EQ(f.bundles->asked.back(), "character");
    engine::SetLogLevel(engine::LogLevel::Info);
}

TEST(ModelManager, AMissingTableStopsTheLoadAndAnEmptyActionIsFine) {
    engine::SetLogLevel(engine::LogLevel::Error);
    {
        // Each fixture has its own block so that the first runtime and its services are gone
        // before the second is built.
        Fixture f;
        // Built-in tables from a folder that has none: nothing loads, nothing is asked.
        f.model->SetBuiltinSource(std::make_shared<engine::FolderAssetSource>(kMini + "/none"));
        int actions = 0;
        f.model->LoadAll([&] { ++actions; });
        f.RunFrames(3);
        // A failure in the built-in stage ends the load before the first bundle is asked for.
        EXPECT_EQ(actions, 0);
        EXPECT_EQ(f.model->LocaleDataContainer(), nullptr);
        EXPECT_TRUE(f.bundles->asked.empty());
    }
    {
        Fixture f;
        // A null action must not be invoked at the end of a successful load; the mission table
        // shows that the load got that far.
        f.model->LoadAll(nullptr);
        f.RunFrames(12);
        EXPECT_NE(f.model->MissionDataContainer(), nullptr);
    }
    engine::SetLogLevel(engine::LogLevel::Info);
}

}  // namespace

namespace {

// Runs against the shipped assets, so a content edit can break it: the counts, keys and texts
// below are expectations about the data as well as the code.
TEST(ModelManager, LoadsTheGamesOwnContent) {
    const std::string assets = std::string(GRAVEWICK_SOURCE_DIR) + "/assets";
    engine::Runtime rt;
    rt.scenes().CreateScene("Loading");
    ModelManager& model = ModelManager::Instance();
    model.SetBuiltinSource(std::make_shared<engine::FolderAssetSource>(assets));
    BundleManager::Instance().SetBundleLibrary(
        std::make_shared<engine::FolderBundleLibrary>(assets));
    bool done = false;
    model.LoadAll([&] { done = true; });
    // Stops as soon as the action has run; the limit of ten frames turns a stalled load into a
    // failure at the assertion below instead of an endless loop.
    for (int i = 0; i < 10 && !done; ++i)
        rt.Frame(1.0 / 30);
    ASSERT_TRUE(done);

    EXPECT_EQ(model.CharacterDataContainer()->Count(), 4u);
    for (int t = 0; t < kCharacterCount; ++t)
        EXPECT_GE(model.CharacterSkinDataContainer()->OfCharacter(CharacterType(t)).size(), 2u);
    EXPECT_EQ(model.CharacterSkinDataContainer()->DefaultOf(CharacterType::Angler)->ID, 0);
    EXPECT_NE(model.ScenarioDataContainer()->FindById(6), nullptr);
    EXPECT_EQ(model.AttendanceDataContainer()->DaysOf("Released Event").size(), 7u);
    EXPECT_NE(model.EffectDataContainer()->FindByKey("Balloon_Explosion"), nullptr);
    EXPECT_NE(model.MailIconDataContainer()->FindByKey("Jewel_0"), nullptr);
    const auto& locale = *model.LocaleDataContainer();
    EXPECT_EQ(locale.GetLocaleText("language", "ko"), "한국어");
    EXPECT_EQ(locale.GetLocaleText("languageCode", "jp"), "jp");

    // The mission texts of stage 1-2 in the player's language (a new player's "ko").
    const MissionData* missions = model.MissionDataContainer()->FindByStage(1);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->GetMission(2), "낚시꾼으로 클리어하기");
    // Indexes outside the stage's missions, 3 and -1 here, give empty text instead of throwing.
    EXPECT_EQ(missions->GetMission(3), "");
    EXPECT_EQ(missions->GetMission(-1), "");
    EXPECT_EQ(MissionData::MissionText(MissionType::TimeAttack, 30, locale,
                                       model.CharacterDataContainer().get(), "en"),
              "Clear with at least 30 seconds left");
}

}  // namespace
