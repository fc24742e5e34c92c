/*
 * Checks the camera's mapping between world units and screen pixels in both directions, and how
 * the main camera is picked. Screen points start at the bottom left, and their z is the distance
 * in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "render_test_support.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(CameraTest, SizeIsHalfTheVisibleHeight) {
    rendertest::RenderWorld w;  // 1920 × 1080
    GameObject& o = w.Make("cam");
    o.transform().SetLocalPosition({2, 1, -10});
    auto& cam = o.AddComponent<Camera>();
    cam.SetOrthographicSize(5);
    // The visible height is 2 × 5 = 10 units, so 1080 / 10 = 108 pixels each.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 108);
    ExpectNear(cam.WorldToScreenPoint({2, 1, 0}), {960, 540, 10});
    ExpectNear(cam.WorldToScreenPoint({2, 6, 0}), {960, 1080, 10});  // top edge
    // Two units left of the camera: 960 - 2 × 108 = 744.
    ExpectNear(cam.WorldToScreenPoint({0, -4, 0}), {744, 0, 10});    // bottom edge
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 0}), {2 - 960 / 108.f, -4, -10});
    EXPECT_THROW(cam.SetOrthographicSize(0), std::invalid_argument);
}

TEST(CameraTest, ConversionsAreInversesAlsoWhenTurned) {
    rendertest::RenderWorld w(800, 600);
    GameObject& o = w.Make("cam");
    o.transform().SetLocalPosition({-3, 4, -10});
    o.transform().SetLocalRotation(30);
    auto& cam = o.AddComponent<Camera>();
    cam.SetOrthographicSize(2.5f);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-3, 4, 0}, Vec3{10, -7, 2}}) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        // The camera is at z = -10, so a point's depth is p.z + 10; passing it back restores z.
        ExpectNear(cam.ScreenToWorldPoint({s.x, s.y, p.z + 10}), p);
    }
    // Turned 30° counter-clockwise, the camera sees its own up as the screen's up.
    const Vec3 up = cam.WorldToScreenPoint({-3 - 0.5f, 4 + 0.8660254f, 0});
    ExpectNear(up, {400, 300 + 120, 10});
}

TEST(CameraTest, MainCameraIsTheTaggedOne) {
    rendertest::RenderWorld w;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = w.Make("other").AddComponent<Camera>();
    // With no tagged camera, an untagged one serves.
    EXPECT_EQ(Camera::main(), &other);
    GameObject& m = w.Build(R"({"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#102030", "depth": -1}]})");
    Camera* main = Camera::main();
    ASSERT_EQ(main, m.GetComponent<Camera>());
    EXPECT_FLOAT_EQ(main->orthographicSize(), 7.5f);
    EXPECT_EQ(main->backgroundColor(), Color::FromHex(0x102030));
    m.SetActive(false);
    // An inactive camera is passed over despite its tag.
    EXPECT_EQ(Camera::main(), &other);
}

}  // namespace
