/*
 * Checks the panel shown after a won stage: its stars, the looping victory pictures and the
 * scrolling background. The fixture builds the panel switched off, and each test switches it on,
 * since that is when the view reads its star count and starts its loop. Time then advances only
 * through frames of a chosen length, so the expected picture or offset can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/play/clear_view.h"
#include "game/play/scrolling_picture.h"
#include "tests/game/play/contexts_fixture.h"

using namespace Gravewick;

namespace {

class ClearViewTest : public contexts_test::ContextsTest {
protected:
    ClearViewTest() {
        panel = &Build(R"({"name":"Clear","active":false,"components":[{"type":"Canvas"},
            {"type":"ClearView","viewName":"Clear","character":"Character","image":"Background",
             "StarObject":["Star0","Star1","Star2"],"speed":0.5,"angle":90}],
          "children":[{"name":"Background","components":[{"type":"ScrollingPicture"}]},
            {"name":"Character","components":[{"type":"Image"}]},
            {"name":"Star0"},{"name":"Star1"},{"name":"Star2"}]})");
        view = panel->GetComponent<ClearView>();
    }
    // Reads the star's own flag, so the answer does not depend on whether the panel around it is
    // active.
    bool StarShown(int i) { return panel->FindByPath("Star" + std::to_string(i))->activeSelf(); }
    std::string Pose() {
        return panel->FindByPath("Character")
            ->GetComponent<engine::Image>()
            ->spriteRef()
            .ToString();
    }

    engine::GameObject* panel = nullptr;
    ClearView* view = nullptr;
};

TEST_F(ClearViewTest, ShowsOneStarObjectPerStarWon) {
    // The counts go down as well as up, so stars lit by an earlier round must be hidden again.
    for (int stars : {2, 0, 3, 1}) {
        view->Star = stars;
        panel->SetActive(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(StarShown(i), i < stars) << stars << " stars, star " << i;
        // Switching off is needed so that the next SetActive(true) is a real activation and reads
        // the new count.
        panel->SetActive(false);
    }
}

TEST_F(ClearViewTest, VictoryPicturesRepeatEveryPictureTimeAndTheRest) {
    // Frames of exactly 1/32 s: two per picture.
    panel->SetActive(true);
    ASSERT_NE(view->costumeData, nullptr);
    auto step = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 32)); ++i)
            rt().Frame(1.0 / 32);
    };
    EXPECT_EQ(Pose(), "costuome:victory_0.svg");
    step(0.0625);
    EXPECT_EQ(Pose(), "costuome:victory_1.svg");
    step(0.125);
    EXPECT_EQ(Pose(), "costuome:victory_3.svg");
    // 2 + 48 - 1 = 49 frames, one short of the full round: 1.71875 s have passed, and the next
    // frame reaches 1.75 s.
    step(0.0625 + 1.5 - 1.0 / 32);
    EXPECT_EQ(Pose(), "costuome:victory_3.svg") << "the last picture rests";
    step(1.0 / 32);
    EXPECT_EQ(Pose(), "costuome:victory_0.svg") << "4 x 0.0625 + 1.5 = 1.75 s a round";
    step(0.0625);
    EXPECT_EQ(Pose(), "costuome:victory_1.svg");

    // Hidden, the loop stops; shown again, it starts over.
    panel->SetActive(false);
    // Had the loop run on while hidden, it would now be at 0.5625 s and show the last picture.
    step(0.5);
    panel->SetActive(true);
    EXPECT_EQ(Pose(), "costuome:victory_0.svg");
}

TEST_F(ClearViewTest, BackgroundScrollsAlongTheAngleAtTheSpeed) {
    panel->SetActive(true);
    auto* background = panel->FindByPath("Background")->GetComponent<ScrollingPicture>();
    // An unusual size shows that scrolling moves the offset and leaves width and height alone.
    background->SetUvRect({0, 0, 3, 2});
    for (int i = 0; i < 10; ++i)
        rt().Frame(0.05);
    const auto uv = background->uvRect();
    // 0.5 picture heights per second straight up (90 degrees) for 0.5 s.
    EXPECT_NEAR(uv.x, 0, 1e-4);
    EXPECT_NEAR(uv.y, 0.25, 1e-4);
    EXPECT_EQ(uv.width, 3);
    EXPECT_EQ(uv.height, 2);
    // Paused, it stands still (game time).
    engine::Time::SetTimeScale(0);
    rt().Frame(0.05);
    EXPECT_NEAR(background->uvRect().y, 0.25, 1e-4);
}

}  // namespace
