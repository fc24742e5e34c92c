#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "render_test_support.h"

using namespace engine;

namespace {

// SDL's dummy video driver gives a real window and renderer without a display.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : w(160, 90) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto& cam = w.Make("cam").AddComponent<Camera>();
        cam.SetBackgroundColor(Color::FromHex(0xFF0000));
        w.gfx().OpenWindow("test");
    }
    ~WindowTest() override { w.gfx().CloseTarget(); }
    rendertest::RenderWorld w;
};

std::shared_ptr<Picture> Shot(rendertest::RenderWorld& w) {
    const auto path = std::filesystem::temp_directory_path() / "gravewick_window_shot.png";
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
    EXPECT_EQ(full->PixelAt(0, 0) & 0xFFFFFF, 0xFF0000u);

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
    EXPECT_NEAR(p.x, 80, 1);
    EXPECT_NEAR(p.y, 90 - (30 - 21.875) * 1.6, 1);
}

TEST_F(WindowTest, ClosingTheWindowEndsThePump) {
    w.gfx().window()->QueueClose();
    Input input;
    EXPECT_FALSE(w.gfx().window()->PumpEvents(input));
}

}  // namespace
