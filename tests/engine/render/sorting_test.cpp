/*
 * Checks the order in which renderers are drawn, without drawing anything. Each test builds
 * objects with sorting settings in a RenderWorld and compares the names that DrawOrder lists,
 * first drawn first, so later names end up on top. The order is decided by layer, then by order in
 * the layer, then by depth, and last by creation. A SortingGroup takes one place in that order for
 * all its members, which are sorted among themselves by the same rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"

using namespace engine;
using rendertest::RenderWorld;

namespace {

// Asks the graphics service for its sorted list anew at each call, so a change of layer, order or
// activity made just before is reflected. Only object names come back, which is why each test
// gives its objects different ones.
std::vector<std::string> DrawOrder(RenderWorld& w) {
    std::vector<std::string> names;
    for (Renderer* r : w.gfx().SortedRenderers())
        names.push_back(r->gameObject().name());
    return names;
}

// Adds a renderer with sorting settings but no picture; it is listed all the same. The returned
// reference lets a caller go on to disable it.
SpriteRenderer& Sprite(GameObject& o, const char* layer, int order) {
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSortingLayer(layer);
    r.SetOrderInLayer(order);
    return r;
}

// "bg" has the highest order of all and is still drawn first, and "ui" the lowest and is drawn
// last: an order counts only within its layer. charA and charB agree in both, so the one made
// first comes first.
TEST(SortingTest, LayerThenOrderThenCreation) {
    RenderWorld w;
    Sprite(w.Make("charA"), "Character", -5);
    Sprite(w.Make("bg"), "Background", 100);
    Sprite(w.Make("def2"), "Default", 2);
    Sprite(w.Make("def1"), "Default", 1);
    Sprite(w.Make("charB"), "Character", -5);
    Sprite(w.Make("ui"), "UI", -100);
    EXPECT_EQ(DrawOrder(w),
              (std::vector<std::string>{"bg", "def1", "def2", "charA", "charB", "ui"}));
}

TEST(SortingTest, UnknownLayerDrawsInDefaultAndLayersCanBeReplaced) {
    RenderWorld w;
    Sprite(w.Make("ground"), "Ground", 0);
    Sprite(w.Make("nowhere"), "NoSuchLayer", 1);
    Sprite(w.Make("def"), "Default", 0);
    // The unknown layer counts as "Default", where order 1 puts "nowhere" after "def". Had it been
    // ranked behind all known layers, it would come after "ground".
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"def", "nowhere", "ground"}));
    // Replacing the list reverses the two layers for renderers that already exist, so a layer's
    // rank is looked up by name when sorting and not fixed when the layer is set.
    w.gfx().layers().SetLayers({"Ground", "Default"});
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"ground", "def", "nowhere"}));
}

// The nearer object is made first, so creation order alone would give the opposite result. z = 3
// is farther than z = -1 and is drawn first, which lets the near one cover it.
TEST(SortingTest, FartherZDrawsFirstAmongEquals) {
    RenderWorld w;
    GameObject& near = w.Make("near");
    near.transform().SetLocalPosition({0, 0, -1});
    Sprite(near, "Default", 0);
    GameObject& far = w.Make("far");
    far.transform().SetLocalPosition({0, 0, 3});
    Sprite(far, "Default", 0);
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"far", "near"}));
}

TEST(SortingTest, GroupKeepsItsChildrenTogether) {
    RenderWorld w;
    Sprite(w.Make("before"), "Default", 4);
    GameObject& zombie = w.Make("zombie");
    auto& g = zombie.AddComponent<SortingGroup>();
    // Order 5 places the whole group between "before" at 4 and "after" at 6. Arm at 100 and body
    // at -100 would fall on either side of both without it.
    g.SetOrderInLayer(5);
    // Children's own orders only matter inside the group.
    Sprite(zombie.CreateChild("arm"), "Default", 100);
    Sprite(zombie.CreateChild("body"), "Default", -100);
    Sprite(zombie.CreateChild("head"), "UI", 0);
    Sprite(w.Make("after"), "Default", 6);
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"before", "body", "arm", "head", "after"}));

    // Moving the group moves all of them; removing it lets the members sort on their own.
    g.SetSortingLayer("Background");
    // Inside the group nothing changes: body, arm, then head, whose "UI" layer still ranks it last
    // among the members.
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"body", "arm", "head", "before", "after"}));
    // Each member now sorts by its own settings: body at -100, before at 4, after at 6, arm at
    // 100, all in "Default", and head last in "UI".
    g.SetEnabled(false);
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"body", "before", "after", "arm", "head"}));
}

// Within the outer group the inner group is a single entry of order 2, between "side" at 0 and the
// outer object's own renderer at 3. The inner members' 50 and -50 only order them against each
// other. "loose" at 2 follows everything because the outer group as a whole has order 1.
TEST(SortingTest, NestedGroupsAndARendererOnTheGroupsObject) {
    RenderWorld w;
    GameObject& outer = w.Make("outer");
    outer.AddComponent<SortingGroup>().SetOrderInLayer(1);
    Sprite(outer, "Default", 3);  // member of its own object's group
    GameObject& inner = outer.CreateChild("inner");
    inner.AddComponent<SortingGroup>().SetOrderInLayer(2);
    Sprite(inner.CreateChild("innerA"), "Default", 50);
    Sprite(inner.CreateChild("innerB"), "Default", -50);
    Sprite(outer.CreateChild("side"), "Default", 0);
    Sprite(w.Make("loose"), "Default", 2);
    EXPECT_EQ(DrawOrder(w),
              (std::vector<std::string>{"side", "innerB", "innerA", "outer", "loose"}));
}

TEST(SortingTest, DisabledAndInactiveRenderersAreNotDrawn) {
    RenderWorld w;
    Sprite(w.Make("a"), "Default", 0).SetEnabled(false);
    GameObject& b = w.Make("b");
    Sprite(b, "Default", 0);
    b.SetActive(false);
    Sprite(w.Make("c"), "Default", 0);
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"c"}));
    // Reactivated, b returns to its place before c, as it was created earlier; being switched off
    // does not send it to the end.
    b.SetActive(true);
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"b", "c"}));
}

TEST(SortingTest, TemplateFieldsSetLayerAndOrder) {
    RenderWorld w;
    w.Build(R"({"name": "g",
        "components": [{"type": "SortingGroup", "sortingLayer": "Effect", "orderInLayer": -2}],
        "children": [{"name": "s", "components": [
            {"type": "SpriteRenderer", "sortingLayer": "Ground", "orderInLayer": 7}]}]})");
    Sprite(w.Make("char"), "Character", 1000);
    // The child is drawn after "char" because its group's "Effect" layer ranks above "Character",
    // and the order of 1000 does not count across layers. The getters below still return the
    // child's own values, so the group overrides them in sorting without writing to them.
    EXPECT_EQ(DrawOrder(w), (std::vector<std::string>{"char", "s"}));
    auto* s = w.scene->FindObject("s")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(s->sortingLayer(), "Ground");
    EXPECT_EQ(s->orderInLayer(), 7);
}

}  // namespace
