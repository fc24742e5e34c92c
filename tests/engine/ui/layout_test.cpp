/*
 * Checks where widgets land on the screen and what a pointer or the Return key reaches there.
 * Apart from one direct test of the scale formula, each test builds a screen from JSON through the
 * fixture, changes its size, state or input, and compares the outcome with values worked out by
 * hand. Coordinates start at the bottom left with y upwards, so anchor [0,0] is a bottom-left
 * corner. Unless a test sets another screen size, the numbers rest on 1920 × 1080, where one
 * layout unit is one pixel. Layout is brought up to date by ScreenRectOf or a frame, so positions
 * are read after one of these.
 */
#include <cmath>

#include "engine/core/template_error.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Covers three ways to place a rect: a fixed size hung from a corner, a stretch between two
// anchors with offsets from each edge, and a child placed by its own top-left pivot inside that
// stretched parent. KnifeButton gives no pivot, and the tests expect its position to name its
// centre.
constexpr const char* kLayoutScreen =
    R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"KnifeButton","rect":{"anchor":[1,0],"pos":[-160,120],"size":[140,140]},
   "components":[{"type":"Image"}]},
  {"name":"Frame","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"offsetMin":[10,20],"offsetMax":[-30,-40]},
   "children":[
     {"name":"Corner","rect":{"anchor":[0,1],"pivot":[0,1],"pos":[5,-5],"size":[50,60]}}]}]})";

struct ScreenCase {
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
// messages, as 1280x720 instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

// UiTest already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutTest, AnchorsAndReferenceScalingPlaceWidgets) {
    const ScreenCase sc = GetParam();
    rt.SetScreenSize(sc.width, sc.height);
    GameObject& root = Build(kLayoutScreen);
    const float W = static_cast<float>(sc.width), H = static_cast<float>(sc.height);
    // Width and height ratios blended half and half (geometric mean).
    const float s = std::sqrt(W / 1920.f * H / 1080.f);
    // At 1280 × 720 both ratios are 2/3 and so is the scale. At 2400 × 1080 the ratios are 1.25
    // and 1, giving about 1.118. The scale is checked before the rectangles because every
    // expectation below is multiplied by it.
    ASSERT_NEAR(root.GetComponent<Canvas>()->scaleFactor(), s, 1e-4);

    const ScreenRect knife = ScreenRectOf(*root.FindByPath("KnifeButton"));
    // The anchor follows the real screen edge while the offset from it is scaled: at 2400 × 1080
    // the centre is expected at 2400 - 160 × 1.118, about 2221.
    EXPECT_NEAR(knife.x + knife.width / 2, W - 160 * s, 0.01);
    EXPECT_NEAR(knife.y + knife.height / 2, 120 * s, 0.01);
    EXPECT_NEAR(knife.width, 140 * s, 0.01);

    const ScreenRect frame = ScreenRectOf(*root.FindByPath("Frame"));
    // A stretched rect has no size of its own. Its lower-left corner is offsetMin from the canvas
    // corner, and its upper-right corner is offsetMax from the opposite one, so negative values of
    // offsetMax move it inwards.
    EXPECT_NEAR(frame.x, 10 * s, 0.01);
    EXPECT_NEAR(frame.y, 20 * s, 0.01);
    EXPECT_NEAR(frame.x + frame.width, W - 30 * s, 0.01);
    EXPECT_NEAR(frame.y + frame.height, H - 40 * s, 0.01);

    const ScreenRect corner = ScreenRectOf(*root.FindByPath("Frame/Corner"));
    // Offsets of a nested rect count from its parent's corner, not the screen's. With pivot [0,1]
    // the position names the top-left corner, hence y + height is compared and -5 lies below the
    // frame's top.
    EXPECT_NEAR(corner.x, frame.x + 5 * s, 0.01);
    EXPECT_NEAR(corner.y + corner.height, frame.y + frame.height - 5 * s, 0.01);
    EXPECT_NEAR(corner.height, 60 * s, 0.01);
}

// The first two sizes share the reference shape, so width and height agree on the scale; the wider
// and the narrower one make the two ratios differ and exercise the blend.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{1280, 720},
                                           ScreenCase{2400, 1080}, ScreenCase{1024, 768}));

TEST(CanvasScale, MatchFollowsWidthOrHeight) {
    // The last argument weighs width against height. Here the width ratio is 3840 / 1920 = 2 and
    // the height ratio 1080 / 1080 = 1, so 0 yields 2, 1 yields 1, and 0.5 yields their geometric
    // mean, not the average 1.5.
    EXPECT_FLOAT_EQ(CanvasScaleFor({3840, 1080}, {1920, 1080}, 0), 2);
    EXPECT_FLOAT_EQ(CanvasScaleFor({3840, 1080}, {1920, 1080}, 1), 1);
    EXPECT_NEAR(CanvasScaleFor({3840, 1080}, {1920, 1080}, 0.5f), std::sqrt(2.f), 1e-5);
}

TEST_F(UiTest, WritingTheTransformMovesTheAnchoredPositionAndBack) {
    GameObject& root = Build(kLayoutScreen);
    GameObject& knife = *root.FindByPath("KnifeButton");
    auto* rect = knife.GetComponent<RectTransform>();
    ScreenRectOf(knife);  // lays out
    // Anchor at the bottom-right corner of a 1920 × 1080 canvas centred on its origin.
    EXPECT_FLOAT_EQ(knife.transform().localPosition().x, 960 - 160);
    // Local positions count from the canvas centre, where the anchor is at (960, -540). Writing
    // (700, -400) must therefore read back as an anchored position of (-260, 140), or the next
    // layout would put the widget back where it was.
    knife.transform().SetLocalPosition({700, -400, 0});  // what a position tween does
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 700 - 960);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -400 + 540);
    EXPECT_NEAR(CenterOf(knife).x, 960 + 700, 1e-3);
    // The other direction: the anchored position is written and the screen centre follows, 100 in
    // from the right edge and 100 up from the bottom.
    rect->SetAnchoredPosition({-100, 100});
    EXPECT_NEAR(CenterOf(knife).x, 1920 - 100, 1e-3);
    EXPECT_NEAR(CenterOf(knife).y, 100, 1e-3);
}

TEST_F(UiTest, InterfaceTweensReachTheirEnds) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Item","rect":{"size":[100,100]},"components":[{"type":"CanvasGroup"},{"type":"Image"}]}]})");
    GameObject& item = *root.FindByPath("Item");
    auto* rect = item.GetComponent<RectTransform>();
    TweenAnchoredPositionY(*rect, -200, 0.35);
    TweenAlpha(*item.GetComponent<CanvasGroup>(), 0, 0.2);
    TweenFillAmount(*item.GetComponent<Image>(), 0.25f, 0.2);
    // Twelve frames of 1/30 s make 0.4 s, past the longest tween of 0.35 s, so all three must have
    // stopped exactly on their targets.
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -200);
    // The tween drives y alone and must leave x as it was.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0);
    EXPECT_NEAR(CenterOf(item).y, 540 - 200, 1e-3);
    EXPECT_FLOAT_EQ(item.GetComponent<CanvasGroup>()->alpha(), 0);
    EXPECT_FLOAT_EQ(item.GetComponent<Image>()->fillAmount(), 0.25f);
}

TEST_F(UiTest, RectEntryRejectsUnknownKeysAndMixedForms) {
    // In turn: a misspelt key, an edge offset mixed with a size, and an array where an object is
    // needed. Each must stop the build with an error instead of being ignored, which would leave a
    // widget silently misplaced.
    EXPECT_THROW(Build(R"({"name":"A","rect":{"anchr":[0,0]}})"), TemplateError);
    EXPECT_THROW(Build(R"({"name":"A","rect":{"offsetMin":[0,0],"size":[1,1]}})"), TemplateError);
    EXPECT_THROW(Build(R"({"name":"A","rect":[0,0]})"), TemplateError);
}

TEST_F(UiTest, HitTestFindsRaycastTargetsOnly) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Solid","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[100,100],"size":[200,100]},
       "components":[{"type":"Image"}]},
      {"name":"Ghost","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[400,100],"size":[200,100]},
       "components":[{"type":"Image","raycastTarget":false}]},
      {"name":"Faded","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[700,100],"size":[200,100]},
       "components":[{"type":"CanvasGroup","blocksRaycasts":false}],
       "children":[{"name":"Inner","components":[{"type":"Image"}]}]},
      {"name":"Rotated","rect":{"anchor":[0,0],"pos":[1200,300],"size":[400,20]},"rotation":90,
       "components":[{"type":"Image"}]}]})");
    rt.SetScreenSize(960, 540);  // half the reference: every point halves
    // At half scale Solid covers x 50 to 150 and y 50 to 100. The points lie a few pixels inside
    // or outside those edges, so a hit test that forgot the scale would fail here.
    EXPECT_TRUE(IsPointerOverUIObject(Vec2{55, 55}));
    EXPECT_TRUE(IsPointerOverUIObject(Vec2{149, 99}));
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{151, 55}));
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{45, 55}));
    // This point is inside Ghost, which covers x 200 to 300 on the screen; its image is drawn but
    // opts out of raycasts.
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{250, 75}));  // Ghost
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{400, 75}));  // Faded's group lets hits through
    // Rotated a quarter turn: 20 wide and 400 tall on the screen, around (600, 150).
    EXPECT_TRUE(IsPointerOverUIObject(Vec2{600, 150 + 90}));
    // Without the turn the bar would reach from x 500 to 700 at this scale and take this point at
    // 690. Turned, it keeps just 5 pixels on either side of 600.
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{600 + 90, 150}));
    auto hit = rt.Get<UiSystem>().Raycast({55, 55});
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(hit.graphic->gameObject().name(), "Solid");
    // Deactivating the object takes it out of hit testing at a point that hit it before.
    root.FindByPath("Solid")->SetActive(false);
    EXPECT_FALSE(IsPointerOverUIObject(Vec2{55, 55}));
}

TEST_F(UiTest, LaterCanvasesAndLaterSiblingsAreHitFirst) {
    // The image sits on the canvas object itself and covers the whole screen. Back is built first,
    // so its win below can come from the sorting order but not from creation order.
    GameObject& back = Build(R"({"name":"Back","components":[{"type":"Canvas","sortingOrder":5},
        {"type":"Image"}]})");
    Build(R"({"name":"Front","components":[{"type":"Canvas","sortingOrder":1}],"children":[
        {"name":"Under","components":[{"type":"Image"}]},
        {"name":"Over","rect":{"size":[10,10]},"components":[{"type":"Image"}]}]})");
    auto hit = rt.Get<UiSystem>().Raycast({960, 540});
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(hit.graphic->gameObject().name(), "Back");  // order 5 draws over order 1
    // With order 0 against 1 Front is on top. Its children overlap at the centre, where the later
    // sibling Over wins; at (100, 100) the 10 × 10 Over is out of reach and Under, which has no
    // rect entry and fills the canvas, is hit.
    back.GetComponent<Canvas>()->SetSortingOrder(0);
    hit = rt.Get<UiSystem>().Raycast({960, 540});
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(hit.graphic->gameObject().name(), "Over");
    hit = rt.Get<UiSystem>().Raycast({100, 100});
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(hit.graphic->gameObject().name(), "Under");
}

TEST_F(UiTest, ScrollViewClipsHitsAndKeepsContentInItsLimits) {
    // The viewport is 400 wide and the content 1000, leaving 600 units of horizontal travel. The
    // content's height comes from stretched vertical anchors with a size of 0, so it matches the
    // viewport.
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Scroll","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0],"size":[400,200]},
       "components":[{"type":"Image"},{"type":"ScrollView","content":"Scroll/Content","vertical":false}],
       "children":[{"name":"Content","rect":{"anchorMin":[0,0],"anchorMax":[0,1],"pivot":[0,0],"size":[1000,0]},
         "children":[{"name":"Far","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[900,0],"size":[100,100]},
                      "components":[{"type":"Image"}]}]}]}]})");
    GameObject& far = *root.FindByPath("Scroll/Content/Far");
    auto* scroll = root.FindByPath("Scroll")->GetComponent<ScrollView>();
    // Looks at the name only when something was hit, as graphic is null on a miss.
    auto hitName = [&](Vec2 p) {
        auto h = rt.Get<UiSystem>().Raycast(p);
        return h.graphic ? h.graphic->gameObject().name() : std::string();
    };
    EXPECT_EQ(hitName({950, 50}), "");  // outside the viewport: clipped
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0);
    // Position 1 shifts the content left by the full 600, which brings Far from 900–1000 to
    // 300–400 and its centre to 350.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(CenterOf(far).x, 350, 1e-3);  // the far end now meets the viewport's right
    EXPECT_EQ(hitName({350, 50}), "Far");
    scroll->Drag({-500, 0});  // beyond the end: stays at 1
    ScreenRectOf(far);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1);
    // From the end at 600, dragging right by 300 leaves 300 of 600, hence 0.5. Had the earlier
    // overshoot been stored instead of clamped, this would come out higher.
    scroll->Drag({300, 0});
    ScreenRectOf(far);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5, 1e-4);
}

TEST_F(UiTest, ContentShorterThanAScrollViewRestsAtItsLeftAndTop) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Scroll","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0],"size":[400,500]},
       "components":[{"type":"Image"},{"type":"ScrollView","content":"Scroll/Content"}],
       "children":[{"name":"Content","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[50,30],"size":[300,200]},
         "components":[{"type":"Image"}]}]}]})");
    GameObject& content = *root.FindByPath("Scroll/Content");
    // The content starts off its resting place at (50, 30) and is smaller than the viewport both
    // ways, so there is no travel. A zero drag, a downward one and a diagonal one must all end
    // with its left at 0 and its top at 500.
    for (const Vec2 drag : {Vec2{0, 0}, Vec2{0, -120}, Vec2{40, 90}}) {
        root.FindByPath("Scroll")->GetComponent<ScrollView>()->Drag(drag);
        const auto r = ScreenRectOf(content);
        EXPECT_NEAR(r.x, 0, 1e-3) << drag.y;
        EXPECT_NEAR(r.y + r.height, 500, 1e-3) << drag.y;
    }
}

TEST_F(UiTest, DraggingAScrollViewMovesItAndDoesNotClickItsButtons) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Scroll","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,200]},
       "components":[{"type":"Image"},{"type":"ScrollView","content":"Scroll/Content"}],
       "children":[{"name":"Content","rect":{"anchor":[0,0],"pivot":[0,0],"size":[1000,200]},
         "components":[{"type":"Image"},{"type":"Button"}]}]}]})");
    auto* scroll = root.FindByPath("Scroll")->GetComponent<ScrollView>();
    int clicks = 0;
    auto c = root.FindByPath("Scroll/Content")->GetComponent<Button>()->clicked.Connect([&] {
        ++clicks;
    });
    // Each pointer event gets its own frame, so press, movement and release are seen as separate
    // steps of one gesture.
    rt.input().PushPointer(PointerAction::Down, {300, 100});
    Frame();
    rt.input().PushPointer(PointerAction::Move, {100, 100});
    Frame();
    rt.input().PushPointer(PointerAction::Up, {100, 100});
    Frame();
    Frame();
    // The release still lies over the button, so the only thing that can withhold the click is the
    // drag. It moved 200 of the 600 units of travel. The tap afterwards shows that the button
    // works again once the gesture is over.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->normalizedPosition().x, 200.f / 600.f, 1e-4);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ReturnPressesTheTopmostDefaultButtonATapCouldReach) {
    GameObject& panel = Build(R"({"name":"Panel","components":[{"type":"Canvas"}],"children":[
      {"name":"Leave","rect":{"pos":[-300,0],"size":[200,100]},
       "components":[{"type":"Image"},{"type":"Button"}]},
      {"name":"Resume","rect":{"pos":[300,0],"size":[200,100]},
       "components":[{"type":"Image"},{"type":"Button","default":true}]}]})");
    // Names are kept in click order, so the checks show which button fired and that none fired
    // twice.
    std::vector<std::string> clicked;
    auto& ui = rt.Get<UiSystem>();
    auto c =
        ui.anyButtonClicked.Connect([&](Button& b) { clicked.push_back(b.gameObject().name()); });
    auto pressReturn = [&] {
        rt.input().PushKey(Key::Return);
        Frame();
    };
    pressReturn();
    EXPECT_EQ(clicked, std::vector<std::string>{"Resume"});

    // A popup's backdrop covers the panel: Return reaches the popup's default, or nothing.
    GameObject& popup = Build(R"({"name":"Popup","components":[{"type":"Canvas","sortingOrder":10},
        {"type":"Image"}],"children":[
      {"name":"Confirm","rect":{"size":[200,100]},
       "components":[{"type":"Image"},{"type":"Button","default":true,"interactable":false}]}]})");
    // The popup's image spans the screen at a higher order and its default is disabled. Return
    // must not fall through to Resume, which a tap could not reach either.
    pressReturn();
    EXPECT_EQ(clicked.size(), 1u);  // the confirm is not interactable, the panel is covered
    popup.FindByPath("Confirm")->GetComponent<Button>()->SetInteractable(true);
    pressReturn();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Resume", "Confirm"}));
    // The popup is removed and a frame run first, so that the panel is uncovered again and Resume
    // being hidden is the one reason left for Return to do nothing.
    Destroy(popup);
    Frame();
    panel.FindByPath("Resume")->SetActive(false);
    pressReturn();
    EXPECT_EQ(clicked.size(), 2u);  // a hidden default is no default
}

}  // namespace

TEST_F(UiTest, AnAlphaThresholdLetsHitsThroughTheClearPartOfAPicture) {
    // Opaque on the left half only.
    assets->Put("test:half.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                R"(<rect width="20" height="20" fill="#fff"/></svg>)");
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Under","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,200]},
       "components":[{"type":"Image"}]},
      {"name":"Card","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,200]},
       "components":[{"type":"Image","sprite":"test:half.svg","alphaHitThreshold":1}]}]})");
    // The picture is drawn at ten times its size, so its opaque half ends at x = 200. The points
    // at 190 and 210 sit one source pixel to each side of that edge; beyond it the hit passes to
    // the image underneath.
    const struct {
        Vec2 at;
        const char* hit;
    } cases[] = {
        {{10, 10}, "Card"}, {{190, 190}, "Card"}, {{210, 10}, "Under"}, {{390, 190}, "Under"}};
    for (const auto& c : cases) {
        auto hit = rt.Get<UiSystem>().Raycast(c.at);
        ASSERT_NE(hit.graphic, nullptr);
        EXPECT_EQ(hit.graphic->gameObject().name(), c.hit) << c.at.x << "," << c.at.y;
    }
    // A threshold of 2 is refused when the template is built, since alpha does not go above 1.
    EXPECT_THROW(Build(R"({"name":"A","components":[{"type":"Image","alphaHitThreshold":2}]})"),
                 TemplateError);
}

TEST_F(UiTest, AScaleToFitKeepsAPictureWholeOnAnyScreenShape) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Picture","rect":{"anchor":[0.5,0],"pivot":[0.5,0],"size":[1920,1080]},
       "components":[{"type":"ScaleToFit"},{"type":"Image"}]}]})");
    GameObject& picture = *root.FindByPath("Picture");
    const struct {
        int width, height;
        float scale;
    } cases[] = {{1920, 1080, 1}, {1440, 1080, 0.866f}, {2560, 1080, 0.866f}, {3840, 2160, 1}};
    // At 1440 × 1080 the canvas scale is √0.75, about 0.866, making the picture 1663 wide; another
    // 0.866 brings it to 1440. At 2560 × 1080 the scale of 1.155 makes it 1247 high, and the same
    // factor brings it to 1080. Screens of the reference shape need no correction.
    for (const auto& c : cases) {
        rt.SetScreenSize(c.width, c.height);
        Frame();
        Frame();
        EXPECT_NEAR(picture.transform().localScale().x, c.scale, 1e-3) << c.width;
        const ScreenRect r = ScreenRectOf(picture);
        // The half pixel of slack absorbs rounding, because the fitted side is meant to equal the
        // screen's.
        EXPECT_LE(r.width, c.width + 0.5f) << c.width;
        EXPECT_LE(r.height, c.height + 0.5f) << c.width;
    }
}
