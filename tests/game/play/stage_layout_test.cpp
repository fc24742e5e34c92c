// Every shipped stage at four window shapes, left alone for a few seconds: the stage is drawn
// whole and the play screen's bars and buttons never lie over anything a player aims at or
// saves.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/drawn_bounds.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_walk.h"
#include "game/content/stage_data.h"
#include "game/play/stage_camera.h"
#include "game/stage/entity.h"
#include "stage_play_fixture.h"

using namespace Gravewick;

using stage_play_test::StagePlayTest;

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {
    {1920, 1080, "16:9"}, {1920, 1200, "16:10"}, {1440, 1080, "4:3"}, {2560, 1080, "21:9"}};

using Part = std::pair<std::string, engine::WorldBox>;
using Widget = std::pair<std::string, engine::ScreenRect>;

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

engine::ScreenRect OnScreen(const engine::Camera& camera, const engine::WorldBox& box) {
    const engine::Vec3 lo = camera.WorldToScreenPoint({box.min.x, box.min.y, 0});
    const engine::Vec3 hi = camera.WorldToScreenPoint({box.max.x, box.max.y, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Every shown widget (picture or text) under `object`, as drawn.
void Widgets(const engine::GameObject& object, std::vector<Widget>& out) {
    if (!object.activeInHierarchy())
        return;
    engine::UiFrame frame;
    if (object.GetComponent<engine::Graphic>() && engine::FrameOf(object, frame))
        out.emplace_back(object.HierarchyPath(), frame.ScreenBounds());
    for (size_t i = 0; i < object.childCount(); ++i)
        Widgets(object.child(i), out);
}

// What must be seen: the thrower and every entity but decorations, as drawn now; of the
// ground, what lies above half a unit below the lowest thing, and of a floor (a ground as
// wide as half the play area or wider) only the part across the things: the earth beneath
// and beyond them is scenery.
std::vector<Part> StageParts(GameManager& game, const engine::Camera& camera) {
    std::vector<Part> parts{{"thrower", engine::DrawnBounds(game.character->gameObject(), camera)}};
    std::vector<Part> grounds;
    for (const auto& ref : game.stageGenerator->entities) {
        const Entity* e = ref.get();
        if (!e || dynamic_cast<const Decoration*>(e) || !e->gameObject().activeInHierarchy())
            continue;  // gone (a popped balloon, a cut rope) or scenery
        Part part{e->key + " #" + std::to_string(e->id),
                  engine::DrawnBounds(e->gameObject(), camera)};
        (e->Type() == EntityType::Ground ? grounds : parts).push_back(part);
    }
    engine::WorldBox things;
    for (const auto& [name, box] : parts)
        things.Grow(box);
    const float halfSide = 2.5f * game.stageGenerator->stage.CameraSize;
    for (auto [name, box] : grounds) {
        box.min.y = std::max(box.min.y, things.min.y - 0.5f);
        if (box.size().x >= halfSide) {
            box.min.x = std::max(box.min.x, things.min.x - 0.5f);
            box.max.x = std::min(box.max.x, things.max.x + 0.5f);
        }
        if (!box.empty())
            parts.emplace_back(name, box);
    }
    return parts;
}

class StageLayoutTest : public StagePlayTest {
protected:
    void CheckLayout(GameManager& game, const Shape& shape, const std::string& where) {
        const engine::Camera& camera = *engine::Camera::main();
        std::vector<Widget> widgets;
        const engine::GameObject* master = rt.scenes().Find("GameMaster");
        ASSERT_NE(master, nullptr) << where;
        Widgets(*master->FindByPath("Hud"), widgets);
        ASSERT_GE(widgets.size(), 6u) << where;
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        for (const auto& [name, box] : StageParts(game, camera)) {
            ASSERT_FALSE(box.empty()) << where << ": " << name << " draws nothing";
            const engine::ScreenRect r = OnScreen(camera, box);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                << where << ": " << name << " is cropped (" << r.x << ", " << r.y << ", " << r.width
                << " x " << r.height << " on " << w << " x " << h << ")";
            for (const auto& [widget, rect] : widgets)
                EXPECT_FALSE(Overlap(r, rect)) << where << ": " << widget << " covers " << name;
        }
    }
};

}  // namespace

TEST_F(StageLayoutTest, NoStageIsCroppedOrCoveredByThePlayScreenAtAnyWindowShape) {
    const auto& stages = ModelManager::Instance().StageDataContainer()->ListItem;
    ASSERT_FALSE(stages.empty());
    for (const Shape& shape : kShapes) {
        rt.SetScreenSize(shape.width, shape.height);
        for (const auto& row : stages) {
            const std::string where =
                "stage " + std::to_string(row.ID) + " at " + std::string(shape.name);
            GameManager& game = EnterPlaying(row.ID, false);  // a replay: no entry story
            Frames(2);  // ropes and belts have built their parts
            ASSERT_FALSE(game.stageRefusal()) << where << ": " << *game.stageRefusal();
            // Left alone for six seconds: platforms ride, bars turn, belts carry.
            for (int sample = 0; sample < 12; ++sample, Frames(15))
                CheckLayout(game, shape,
                            where + ", " + std::to_string(sample / 2.0).substr(0, 3) + " s in");
        }
    }
}

// A bar that turns while it travels sweeps a circle of its own half-length about each point of
// its path; taking the circle about its start through the whole path's far end frames the stage
// far too small.
TEST_F(StageLayoutTest, ATravellingTurningBarIsFramedOverItsOwnSweepAlongThePath) {
    StageData row;
    row.Map = R"({"GameTime": 60, "CameraSize": 5, "CharacterPosition": {"x": -7, "y": -1.6},
        "Projectile": {"Knife": 1, "Balloon": 0},
        "Entities": [
          {"ID": 1, "Name": "Turning_Bar", "Type": 1, "Position": {"x": 2, "y": -1.6},
           "Rotate": 0, "Scale": {"x": 1, "y": 1}, "SortLayer": "Object", "SortOrder": 0},
          {"ID": 2, "Name": "Zombie_Walker", "Type": 3, "Position": {"x": 8, "y": -3.1},
           "Rotate": 0, "Scale": {"x": 1, "y": 1}, "SortLayer": "Character", "SortOrder": 0}],
        "PhysicsEffectors": [
          {"ID": 1, "Name": "PathMovement", "Speed": 1, "Loop": true, "LoopType": "PingPong",
           "Paths": [{"x": 2, "y": -1.6}, {"x": 7.6, "y": -1.6}]},
          {"ID": 1, "Name": "Rotation", "Speed": 90}]})";
    auto& player = Save::PlayerManager::Instance();
    player.SetStageData(&row);
    player.FirstGame = false;
    rt.scenes().LoadScene("Game");
    Frames(2);
    GameManager& game = GameManager::Instance();
    ASSERT_FALSE(game.stageRefusal()) << *game.stageRefusal();
    const auto parts = StageCamera::StageParts(*game.stageGenerator, &game.character->gameObject(),
                                               *engine::Camera::main(), 0.5f);
    ASSERT_GE(parts.size(), 2u);
    const engine::WorldBox& bar = parts[1];  // the thrower, then the entities in map order
    // The 3-unit bar about (2, -1.6) and (7.6, -1.6), with a little for its drawn ends.
    EXPECT_NEAR(bar.min.x, 0.5f, 0.2f);
    EXPECT_NEAR(bar.max.x, 9.1f, 0.2f);
    EXPECT_NEAR(bar.min.y, -3.1f, 0.2f);
    EXPECT_NEAR(bar.max.y, -0.1f, 0.2f);
}
