// The framing rule on its own: a content box, a screen, the interface's rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/stage_framing.h"

using namespace Gravewick;

namespace {

using engine::ScreenRect;
using engine::Vec2;
using engine::WorldBox;

// The content's box on the screen for a view.
ScreenRect Drawn(const WorldBox& c, Vec2 screen, const StageView& v) {
    const float k = screen.y / (2 * v.orthographicSize);
    const Vec2 lo = (c.min - v.center) * k + screen * 0.5f;
    return {lo.x, lo.y, c.size().x * k, c.size().y * k};
}
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A top bar and two buttons in the lower right corner, as the play screen has them.
std::vector<ScreenRect> Bars(Vec2 s) {
    return {{0, s.y - 180, s.x, 180}, {s.x - 470, 0, 230, 250}, {s.x - 240, 0, 240, 250}};
}

struct Case {
    const char* name;
    WorldBox content;
    Vec2 screen;
    float leastHalfHeight;
    float expectedHalfHeight;  ///< 0: only check the content is whole and clear
};

TEST(StageFramingTest, ContentIsWholeAndClearOfTheInterfaceAtEveryShape) {
    const WorldBox wide{{-7.8f, -4.8f}, {8.6f, -1.4f}};  // a low, wide stage
    const WorldBox tall{{-7.8f, -4.8f}, {8.6f, 3.4f}};   // the same with a rope up high
    const WorldBox small{{-2, -1}, {2, 1}};
    const Case cases[] = {
        {"wide at 16:9", wide, {1920, 1080}, 5, 0},
        {"wide at 4:3 widens the view", wide, {1440, 1080}, 5, 0},
        {"tall at 16:9", tall, {1920, 1080}, 5, 0},
        {"tall at 21:9", tall, {2560, 1080}, 5, 0},
        {"tall at 16:10", tall, {1920, 1200}, 5, 0},
        // Room to spare: the view stays at the stage's own framing, not closer.
        {"small at 16:9", small, {1920, 1080}, 5, 5},
        {"small with a larger map", small, {1920, 1080}, 8, 8},
    };
    for (const Case& c : cases) {
        const std::vector<ScreenRect> bars = Bars(c.screen);
        const StageView v = FitStageView(c.content, c.screen, bars, c.leastHalfHeight);
        const ScreenRect d = Drawn(c.content, c.screen, v);
        EXPECT_GE(v.orthographicSize, c.leastHalfHeight) << c.name;
        if (c.expectedHalfHeight > 0) {
            EXPECT_FLOAT_EQ(v.orthographicSize, c.expectedHalfHeight) << c.name;
        }
        EXPECT_TRUE(d.x >= -0.01f && d.y >= -0.01f && d.x + d.width <= c.screen.x + 0.01f &&
                    d.y + d.height <= c.screen.y + 0.01f)
            << c.name << ": cropped";
        for (const ScreenRect& b : bars)
            EXPECT_FALSE(Overlaps(d, b)) << c.name << ": covered";
    }
}

TEST(StageFramingTest, TheBiggestFreeRectangleWinsAndTheContentStandsOnItsLowerEdge) {
    const Vec2 screen{1920, 1080};
    const WorldBox content{{-8, -4}, {8, -2}};  // 16 × 2
    // Only a top bar: the band below it holds the content, 120 pixels per unit across.
    const ScreenRect bar{0, 880, 1920, 200};
    StageView v = FitStageView(content, screen, {&bar, 1}, 1);
    EXPECT_FLOAT_EQ(v.orthographicSize, 1080 / 240.f);
    ScreenRect d = Drawn(content, screen, v);
    EXPECT_NEAR(d.x, 0, 0.01f);
    EXPECT_NEAR(d.y, 0, 0.01f);  // on the lower edge, the sky above

    // A tall stage beside a column of buttons: the free part left of them is used.
    const WorldBox tall{{-2, -3}, {2, 5}};  // 4 × 8
    const ScreenRect column{1420, 0, 500, 1080};
    v = FitStageView(tall, screen, {&column, 1}, 1);
    d = Drawn(tall, screen, v);
    EXPECT_NEAR(d.height, 1080, 0.01f);
    EXPECT_LE(d.x + d.width, 1420.01f);
}

TEST(StageFramingTest, SpareRoomKeepsTheViewInsideTheStageArea) {
    const Vec2 screen{1920, 1080};
    const WorldBox content{{2, -4}, {6, -2}};
    const WorldBox area{{-12.5f, -12.5f}, {12.5f, 12.5f}};
    // Nothing in the way and a lot of room: the view may go anywhere that shows the content,
    // and stays inside the area.
    const StageView free = FitStageView(content, screen, {}, 5, area);
    const float halfW = free.orthographicSize * 1920 / 1080;
    EXPECT_FLOAT_EQ(free.orthographicSize, 5);
    EXPECT_GE(free.center.x - halfW, area.min.x);
    EXPECT_LE(free.center.x + halfW, area.max.x);
    EXPECT_GE(free.center.y - 5, area.min.y);
    const ScreenRect d = Drawn(content, screen, free);
    EXPECT_TRUE(d.x >= 0 && d.y >= -0.01f && d.x + d.width <= 1920.01f && d.y + d.height <= 1080);

    // An area smaller than the view: the view is centred on it.
    const WorldBox narrow{{-1, -1}, {1, 1}};
    const StageView centred = FitStageView({{-0.5f, -0.5f}, {0.5f, 0.5f}}, screen, {}, 5, narrow);
    EXPECT_NEAR(centred.center.x, 0, 1e-4);
    EXPECT_NEAR(centred.center.y, 0, 1e-4);
}

TEST(StageFramingTest, NothingToFrameOrNoRoomLeavesThePlainView) {
    const Vec2 screen{1920, 1080};
    const ScreenRect everything{0, 0, 1920, 1080};
    for (const StageView& v : {FitStageView(WorldBox{}, screen, {}, 5),
                               FitStageView({{-1, -1}, {1, 1}}, screen, {&everything, 1}, 5),
                               FitStageView({{-1, -1}, {1, 1}}, {0, 0}, {}, 5)}) {
        EXPECT_FLOAT_EQ(v.orthographicSize, 5);
        EXPECT_EQ(v.center, (Vec2{0, 0}));
    }
}

}  // namespace
