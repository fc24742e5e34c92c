// Rebuilding the stage in place from a new map text, as --watch does on every save, and the
// file watch that notices the saves.
#include <fstream>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/render/camera.h"
#include "game/play/map_file_watch.h"
#include "game/play/stage_jump.h"
#include "game/stage/entity.h"
#include "stage_play_fixture.h"

using namespace Gravewick;
using stage_play_test::StagePlayTest;
using State = GameManager::GameState;

namespace {

using MapReplayTest = StagePlayTest;

std::string MapText(int stage) {
    char name[64];
    std::snprintf(name, sizeof name,
                  GRAVEWICK_SOURCE_DIR "/assets/bundles/stage/maps/stage_%03d.json", stage);
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t EntitiesInScene() {
    return engine::Runtime::Current().scenes().FindObjectsOfType<Entity>().size();
}

}  // namespace

TEST_F(MapReplayTest, AnotherMapReplacesTheStageAndKeepsTheCameraAndTheThrower) {
    GameManager& game = EnterPlaying(4);  // one zombie, one survivor, three knives
    Character* thrower = game.character.get();
    engine::Camera* camera = engine::Camera::main();
    // A play that has ended (cleared) starts again on the new map.
    for (auto& z : game.zombies)
        z->Death();
    Seconds(2.5);
    ASSERT_EQ(game.gameState(), State::Clear);

    const std::string other = MapText(7);
    EXPECT_EQ(game.ReplayMap(other, "edited.json"), std::nullopt);
    Frames(1);
    EXPECT_EQ(game.character.get(), thrower);
    EXPECT_EQ(engine::Camera::main(), camera);
    EXPECT_EQ(game.gameState(), State::Game);
    const MapData map = ParseMapData(other, "stage 7");
    EXPECT_EQ(EntitiesInScene(), map.Entities->size());
    EXPECT_NEAR(game.GameTime(), map.GameTime - 1.0f / 30, 1e-3);
    EXPECT_EQ(Screen(game).Knife.Get(), map.Projectile->Knife);
    EXPECT_EQ(Screen(game).Zombie.Get(), static_cast<int>(game.zombies.size()));
    // Placed where the new map says (a frame of settling on its feet since).
    EXPECT_LT(engine::Vec2::Distance(thrower->transform().position().xy(),
                                     map.CharacterPosition->ToVector3().xy()),
              0.05f);
    // The new play clears as any play does.
    for (auto& z : game.zombies)
        z->Death();
    Seconds(2.5);
    EXPECT_EQ(game.gameState(), State::Clear);
}

TEST_F(MapReplayTest, ARefusedTextLeavesTheLastStagePlaying) {
    GameManager& game = EnterPlaying(4);
    Seconds(1);
    const float clock = game.GameTime();
    const size_t built = EntitiesInScene();
    std::string unknownTemplate = MapText(4);
    unknownTemplate.replace(unknownTemplate.find("Ground_Stone"), 12, "Ground_Ston");
    // A setting of the wrong type, refused by the mover it is for.
    std::string slowMover = MapText(4);
    slowMover.replace(slowMover.find("\"Speed\": 1.2"), 12, "\"Speed\": \"slow\"");
    const struct {
        const char* what;
        std::string text;
        const char* named;
    } cases[] = {
        {"half-saved", MapText(4).substr(0, 200), "edited.json"},
        {"empty", "", "edited.json"},
        {"unknown template", unknownTemplate, "Ground_Ston"},
        {"refused while building", slowMover, "Speed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto why = game.ReplayMap(c.text, "edited.json");
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.named), std::string::npos) << *why;
        Frames(1);
        EXPECT_EQ(EntitiesInScene(), built);
        EXPECT_EQ(game.zombies.size(), 1u);
        EXPECT_EQ(game.gameState(), State::Game);
    }
    EXPECT_LT(game.GameTime(), clock);  // the clock ran on: nothing was replayed
}

// A map from a file takes stage ID 0, but stage 0's story, tutorial and progress are the
// table stage's: the map plays bare, also after a rebuild, and its clear records nothing.
TEST_F(MapReplayTest, AMapFromAFilePlaysWithoutTheStoryTutorialOrProgressOfItsStageId) {
    const std::string path = (folder.path() / "authored.json").string();
    std::ofstream(path, std::ios::binary) << MapText(0);
    std::string refused;
    StartStageJump({std::nullopt, path}, [&](const std::string& why) { refused = why; });
    Frames(12);  // a story would have opened by now
    ASSERT_EQ(refused, "");
    GameManager& game = GameManager::Instance();
    ASSERT_TRUE(game.built());
    EXPECT_EQ(game.stageId(), 0);
    EXPECT_TRUE(Trace("scenario_entered").empty());
    EXPECT_EQ(Trace("game_enter").size(), 1u) << "play begins at once";
    EXPECT_FALSE(game.gameMasterContext->Tutorial.Get()->Show);

    ASSERT_EQ(game.ReplayMap(MapText(0), path), std::nullopt);
    Frames(1);
    EXPECT_FALSE(game.gameMasterContext->Tutorial.Get()->Show);
    EXPECT_TRUE(Trace("scenario_entered").empty());

    for (auto& z : game.zombies)
        z->Death();
    Seconds(2.5);
    ASSERT_EQ(game.gameState(), State::Clear);
    EXPECT_TRUE(Trace("scenario_entered").empty());
    const Save::PlayerManager& player = Save::PlayerManager::Instance();
    EXPECT_EQ(player.Stage(), 0);
    EXPECT_EQ(player.ValuesSave().TutorialCount, 0);
    EXPECT_FALSE(player.ValuesSave().StageScenario && !player.ValuesSave().StageScenario->empty());
    const auto clears = player.StageSaveData().StageClears;
    EXPECT_FALSE(clears && !clears->empty()) << "stage 0 was not cleared";
}

TEST(MapFileWatch, TellsEachSettledTextOnceAndWaitsOutAMissingFile) {
    save_test::TempFolder folder;
    const std::string path = (folder.path() / "map.json").string();
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    write("{}");
    MapFileWatch watch(path);
    EXPECT_EQ(watch.Changed(), std::nullopt);  // as it was when the watch began
    write("{\"a\"");                           // caught half written ...
    EXPECT_EQ(watch.Changed(), std::nullopt);
    write("{\"a\":1}");  // ... and finished before the next look: only the whole text is told
    EXPECT_EQ(watch.Changed(), std::nullopt);
    EXPECT_EQ(watch.Changed(), std::optional<std::string>("{\"a\":1}"));
    EXPECT_EQ(watch.Changed(), std::nullopt);
    std::filesystem::remove(path);  // an editor replacing the file
    EXPECT_EQ(watch.Changed(), std::nullopt);
    write("");
    EXPECT_EQ(watch.Changed(), std::nullopt);
    EXPECT_EQ(watch.Changed(), std::nullopt);
    write("{\"a\":1}");  // saved back as it was: nothing to rebuild
    EXPECT_EQ(watch.Changed(), std::nullopt);
    EXPECT_EQ(watch.Changed(), std::nullopt);
    write("{\"a\":22}");
    EXPECT_EQ(watch.Changed(), std::nullopt);
    EXPECT_EQ(watch.Changed(), std::optional<std::string>("{\"a\":22}"));
}
