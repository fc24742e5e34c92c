/*
 * Checks the world-space box around what an object's tree of sprite renderers would draw, and the
 * box arithmetic beneath it. The tree is changed step by step, so each expectation depends on the
 * poses and switches set before it.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"

using namespace engine;

namespace {

void ExpectBox(const WorldBox& b, Vec2 min, Vec2 max) {
    EXPECT_NEAR(b.min.x, min.x, 1e-4);
    EXPECT_NEAR(b.min.y, min.y, 1e-4);
    EXPECT_NEAR(b.max.x, max.x, 1e-4);
    EXPECT_NEAR(b.max.y, max.y, 1e-4);
}

TEST(DrawnBoundsTest, WhatTheRenderersOfATreeWouldDrawInWorldUnits) {
    rendertest::RenderWorld w;
    auto& cam = w.Make("cam").AddComponent<Camera>();
    GameObject& root = w.Make("root");
    root.transform().SetLocalPosition({3, 1, 0});
    root.AddComponent<SpriteRenderer>().SetSprite(rendertest::SolidSprite(200, 100, 0xffff0000));
    // 200 × 100 pixels cover 2 × 1 units, centred on (3, 1).
    ExpectBox(DrawnBounds(root, cam), {2, 0.5f}, {4, 1.5f});

    // A turned, scaled child widens the box; the camera's own pose does not matter.
    GameObject& arm = root.CreateChild("arm");
    arm.transform().SetLocalPosition({2, 0, 0});
    arm.transform().SetLocalRotation(90);
    arm.transform().SetLocalScale({2, 1, 1});
    arm.AddComponent<SpriteRenderer>().SetSprite(rendertest::SolidSprite(100, 100, 0xff00ff00));
    cam.transform().SetLocalPosition({-50, 20, -10});
    // The arm is centred on (5, 1). Scaled to 2 × 1 and turned by 90°, it is 1 wide and 2 high,
    // reaching x = 5.5 and y from 0 to 2.
    ExpectBox(DrawnBounds(root, cam), {2, 0}, {5.5f, 2});

    // Disabled renderers and inactive objects draw nothing; a renderer with no sprite neither.
    arm.SetActive(false);
    ExpectBox(DrawnBounds(root, cam), {2, 0.5f}, {4, 1.5f});
    root.GetComponent<SpriteRenderer>()->SetEnabled(false);
    // The arm is still inactive, so nothing in the tree draws.
    EXPECT_TRUE(DrawnBounds(root, cam).empty());
    GameObject& bare = w.Make("bare");
    EXPECT_TRUE(DrawnBounds(bare.AddComponent<SpriteRenderer>(), cam).empty());
}

TEST(DrawnBoundsTest, BoxesGrowIntersectAndExpand) {
    WorldBox a;
    EXPECT_TRUE(a.empty());
    // Expanding an empty box must not turn it into a real one.
    EXPECT_TRUE(a.Expanded(1).empty());
    a.Grow(Vec2{1, 2});
    a.Grow(Vec2{-1, 0});
    ExpectBox(a, {-1, 0}, {1, 2});
    ExpectBox(a.Expanded(0.5f), {-1.5f, -0.5f}, {1.5f, 2.5f});
    ExpectBox(WorldBox::Intersect(a, {{0, 1}, {5, 5}}), {0, 1}, {1, 2});
    // The box ends at x = 1 and the other starts at 2, so they share nothing.
    EXPECT_TRUE(WorldBox::Intersect(a, {{2, 0}, {3, 1}}).empty());
}

}  // namespace
