/*
 * Queues pointer, key, focus and close events on a window, pumps them into an Input and checks
 * what a game frame then sees. The order matters: queue, PumpEvents, BeginFrame, and only then
 * read touches or focus. Screenshots show where the picture ends and the letterbox bars begin. The
 * letterbox arithmetic is also tested alone, without a window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/letterbox.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "render_test_support.h"
#include "tests/support/scratch_files.h"

using namespace engine;

namespace {

// SDL's dummy video driver gives a real window and renderer without a display.
class WindowTest : public ::testing::Test {
protected:
    // SDL reads the driver variable when its video part starts, so it is set before OpenWindow.
    // The red background tells the picture from the black bars by a single pixel.
    WindowTest() : w(160, 90) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto& cam = w.Make("cam").AddComponent<Camera>();
        cam.SetBackgroundColor(Color::FromHex(0xFF0000));
        w.gfx().OpenWindow("test");
    }
    // The window closes here, while the world that owns the device still exists; members are
    // destroyed after this body.
    ~WindowTest() override { w.gfx().CloseTarget(); }
    rendertest::RenderWorld w;
};

// Renders one frame and takes it through a PNG file. The bytes are read into memory first, so the
// file can be removed before decoding.
std::shared_ptr<Picture> Shot(rendertest::RenderWorld& w) {
    const auto path = test_support::ScratchPath("gravewick_window_shot.png");
    w.gfx().RenderFrame();
    w.gfx().device()->SavePng(path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return Picture::Decode(bytes.str(), path.string());
}

TEST_F(WindowTest, OtherAspectsGetBarsAroundTheWholePicture) {
    Window& win = *w.gfx().window();
    auto full = Shot(w);
    EXPECT_EQ(full->width(), 160);
    // The mask drops the top byte and compares only the three colour bytes.
    EXPECT_EQ(full->PixelAt(0, 0) & 0xFFFFFF, 0xFF0000u);

    // The scale is 100 / 160 = 0.625, so the picture is 56.25 high with bars of 21.875. Rows 5 and
    // 95 fall in the bars and row 50 in the picture.
    win.SetSize(100, 100);  // taller than 16:9: bars above and below
    Input input;
    win.PumpEvents(input);
    auto tall = Shot(w);
    ASSERT_EQ(tall->width(), 100);
    ASSERT_EQ(tall->height(), 100);
    EXPECT_EQ(tall->PixelAt(50, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(tall->PixelAt(50, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(tall->PixelAt(50, 95) & 0xFFFFFF, 0u);
    EXPECT_EQ(tall->PixelAt(0, 50) & 0xFFFFFF, 0xFF0000u);

    // A click in the window comes back in logical pixels from the bottom-left.
    win.QueuePointer(PointerAction::Down, 50, 30);
    win.PumpEvents(input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    const Vec2 p = input.GetTouch(0).position;
    // One window pixel is 1.6 logical ones: x is 50 * 1.6 = 80, and y is 90 - 8.125 * 1.6 = 77.
    // The tolerance of 1 allows for bars rounded to whole pixels.
    EXPECT_NEAR(p.x, 80, 1);
    EXPECT_NEAR(p.y, 90 - (30 - 21.875) * 1.6, 1);
}

TEST_F(WindowTest, ClosingTheWindowOrCtrlQEndsThePump) {
    Window& win = *w.gfx().window();
    Input input;
    EXPECT_TRUE(win.PumpEvents(input));
    win.QueueKey("ctrl+q");
    EXPECT_FALSE(win.PumpEvents(input));
    // The request to end is reported by one pump only; the next one returns true again.
    EXPECT_TRUE(win.PumpEvents(input));
    win.QueueClose();
    EXPECT_FALSE(win.PumpEvents(input));
}

TEST_F(WindowTest, F11SwitchesFullscreenAndTheWindowedSizeIsKept) {
    Window& win = *w.gfx().window();
    Input input;
    win.SetSize(320, 200);
    win.PumpEvents(input);
    ASSERT_FALSE(win.fullscreen());
    win.QueueKey("f11");
    win.PumpEvents(input);
    EXPECT_TRUE(win.fullscreen());
    EXPECT_EQ(win.windowedWidth(), 320);
    EXPECT_EQ(win.windowedHeight(), 200);
    // Fullscreen still letterboxes the logical 16:9 picture into the desktop's size.
    const Letterbox& b = win.letterbox();
    // Width and height are whole pixels, so the ratio can only come close to 16:9.
    EXPECT_NEAR(static_cast<float>(b.width) / static_cast<float>(b.height), 16.f / 9.f, 0.02f);
    win.QueueKey("f11");
    win.PumpEvents(input);
    EXPECT_FALSE(win.fullscreen());
}

TEST_F(WindowTest, FocusChangesReachTheInputAndCancelAHeldPress) {
    Window& win = *w.gfx().window();
    Input input;
    win.QueuePointer(PointerAction::Down, 80, 45);
    win.PumpEvents(input);
    input.BeginFrame();
    ASSERT_TRUE(input.pointerHeld());
    win.QueueFocus(false);
    win.PumpEvents(input);
    // Losing focus ends the held press as Canceled, and the touch stays listed for this frame so
    // that the game can see it end.
    input.BeginFrame();
    EXPECT_TRUE(input.focusLostThisFrame());
    EXPECT_FALSE(input.hasFocus());
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    win.QueueFocus(true);
    win.PumpEvents(input);
    input.BeginFrame();
    EXPECT_TRUE(input.focusGainedThisFrame());
    // A frame with nothing new pumped clears the gained flag, while hasFocus keeps its state.
    input.BeginFrame();
    EXPECT_FALSE(input.focusGainedThisFrame());
    EXPECT_TRUE(input.hasFocus());
}

TEST_F(WindowTest, APressInABarTouchesNothing) {
    Window& win = *w.gfx().window();
    Input input;
    win.SetSize(100, 100);
    win.PumpEvents(input);
    win.QueuePointer(PointerAction::Down, 50, 5);  // the bar above the picture
    win.PumpEvents(input);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Letterbox, FitsTheLogicalAspectAndMapsBothWays) {
    struct Case {
        int ow, oh;
        int x, y, width, height;
    };
    // At 2560x1080 the height limits the scale to 1, leaving (2560 - 1920) / 2 = 320 at each side.
    // At 1000x1000 the width limits it: 562.5 becomes 563 high, and the 218.5 above it becomes
    // 218.
    for (const Case& c : {Case{1920, 1080, 0, 0, 1920, 1080}, Case{2560, 1080, 320, 0, 1920, 1080},
                          Case{1000, 1000, 0, 218, 1000, 563}, Case{960, 540, 0, 0, 960, 540}}) {
        const Letterbox b = Letterbox::Fit(c.ow, c.oh, 1920, 1080);
        EXPECT_EQ(b.x, c.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.y, c.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.width, c.width) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.height, c.height) << c.ow << "x" << c.oh;
    }
    const Letterbox wide = Letterbox::Fit(2560, 1080, 1920, 1080);
    // The picture's top-left corner is the logical top-left (y up from the bottom).
    EXPECT_EQ(wide.ToLogical(320, 0), Vec2(0, 1080));
    // The picture's centre maps to the logical centre once the 320 bar is taken off x.
    EXPECT_EQ(wide.ToLogical(320 + 960, 540), Vec2(960, 540));
    EXPECT_FALSE(wide.Contains(100, 500));
    EXPECT_EQ(wide.ToLogical(100, 500).x, 0);  // a point in a bar clamps to the edge
    EXPECT_TRUE(wide.Contains(1300, 500));
}

}  // namespace
