/*
 * Draws canvases into an offscreen device and reads single pixels back to see what was lit and in
 * which colour. Layout works in reference units four times finer than the pixels, so a rect of 400
 * units covers 100 pixels, with y counted upwards. Each test builds a screen, draws it and probes
 * points inside and outside the expected shape. Later changes show only after another draw.
 */
#include "engine/render/graphics_server.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_device.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

class DrawTest : public UiTest {
protected:
    // The screen size given to the runtime and the size of the device have to match, or the probed
    // pixels would not fit the layout.
    DrawTest() {
        rt.SetScreenSize(480, 270);  // a quarter of the reference: 4 units per pixel
        device = RenderDevice::CreateOffscreen(480, 270);
    }
    // Clearing comes first because the same device is drawn to repeatedly; pixels from an earlier
    // draw would otherwise pass as lit.
    void Draw() {
        device->Clear(Color::Black());
        DrawCanvases(*device);
    }
    // Adds the channels, so pure red or green, with a sum of 1, counts as lit just as white does,
    // while faint traces on the black stay under 0.3.
    bool Lit(int x, int y) {
        const Color c = device->ReadPixel(x, y);
        return c.r + c.g + c.b > 0.3f;
    }
    // Counts lit pixels in a box whose upper bounds are left out, so neighbouring ranges share no
    // column.
    int LitIn(int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Lit(x, y) ? 1 : 0;
        return n;
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(DrawTest, FilledImagesDrawTheirShare) {
    // The bar names no fill method and fills from the left. The pie names Radial360 with origin 2,
    // which is the top, and turns clockwise from there.
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Bar","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0],"size":[400,200]},
       "components":[{"type":"Image","color":"#FF0000","imageType":"Filled","fillAmount":0.5}]},
      {"name":"Pie","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[800,0],"size":[400,400]},
       "components":[{"type":"Image","color":"#00FF00","imageType":"Filled","fillMethod":"Radial360",
                      "fillOrigin":2,"fillAmount":0.25}]}]})");
    Draw();
    // The bar is 100 × 50 pixels; its left half shows.
    EXPECT_TRUE(Lit(25, 25));
    // The edge lies at pixel 50; probing at 48 and 52 leaves two pixels on each side for
    // smoothing.
    EXPECT_TRUE(Lit(48, 25));
    EXPECT_FALSE(Lit(52, 25));
    EXPECT_FALSE(Lit(75, 25));
    // A quarter turn clockwise from the top is the top-right quadrant of the pie.
    EXPECT_TRUE(Lit(200 + 75, 75));
    // The pie covers x from 200 to 300 and y from 0 to 100. These three points are the centres of
    // the other quadrants and must stay dark.
    EXPECT_FALSE(Lit(200 + 25, 75));
    EXPECT_FALSE(Lit(200 + 75, 25));
    EXPECT_FALSE(Lit(200 + 25, 25));
}

TEST_F(DrawTest, VisibleCharacterLimitDrawsOnlyTheFirstCharacters) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Label","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0],"size":[800,200]},
       "components":[{"type":"Text","text":"<color=#FF0000>MM</color>MM","size":160,"wrap":false,
                      "alignment":"LowerLeft"}]}]})");
    auto* text = root.FindByPath("Label")->GetComponent<Text>();
    Draw();
    // The colour tags make no glyphs of their own, so only the four letters count, and the limit
    // below counts in the same way.
    ASSERT_EQ(text->layout().glyphs.size(), 4u);
    const int w = static_cast<int>(text->layout().extent.x / 4);  // one M in pixels
    // With a width near 0 the ranges below would be empty, and the checks for no lit pixels would
    // pass without showing anything.
    ASSERT_GT(w, 10);
    EXPECT_GT(LitIn(0, 2 * w, 0, 50), 0);
    EXPECT_GT(LitIn(2 * w, 4 * w, 0, 50), 0);
    const Color first = device->ReadPixel(w / 2, 12);
    text->SetMaxVisibleCharacters(2);
    Draw();
    EXPECT_GT(LitIn(0, 2 * w, 0, 50), 0);
    // Starts two pixels past the second letter, so that its smoothed edge is not taken for the
    // third.
    EXPECT_EQ(LitIn(2 * w + 2, 4 * w + 4, 0, 50), 0);
    // 0 means that nothing is shown, not that there is no limit.
    text->SetMaxVisibleCharacters(0);
    Draw();
    EXPECT_EQ(LitIn(0, 4 * w, 0, 50), 0);
    (void)first;
}

TEST_F(DrawTest, ParticlesOnACanvasDrawWhereTheirObjectStands) {
    // The registry has to know ParticleEmitter before Build meets it in the JSON.
    RegisterRenderComponents(rt.registry());
    // With no speed and no gravity the burst stays where it is. Start and end size are both 80
    // units, so a particle is 20 pixels wide and reaches about 10 to each side; a probe 20 pixels
    // away must be dark.
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Sparkle","rect":{"anchor":[0,0],"pos":[600,400],"size":[10,10]},
       "components":[{"type":"ParticleEmitter","onCanvas":true,"burstCount":3,"speed":0,
                      "gravity":[0,0],"startSize":80,"endSize":80,"lifetime":5}]}]})");
    Frame();
    Draw();
    EXPECT_TRUE(Lit(150, 100));  // (600, 400) reference pixels at a quarter
    EXPECT_FALSE(Lit(150 + 20, 100));
    EXPECT_FALSE(Lit(50, 50));
}

TEST_F(DrawTest, CanvasesDrawOverTheWorldThroughTheGraphicsServer) {
    // The server draws to a device of its own, so the fixture's device and its Draw play no part
    // here.
    auto& graphics = rt.Get<GraphicsServer>();
    graphics.OpenOffscreen();
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Box","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,400]},
       "components":[{"type":"Image","color":"#00FF00"}]}]})");
    graphics.RenderFrame();
    // The box covers 100 × 100 pixels. The second probe lies outside it and only has to be less
    // green, since the fixture's clear to black does not apply.
    EXPECT_GT(graphics.device()->ReadPixel(50, 50).g, 0.9);
    EXPECT_LT(graphics.device()->ReadPixel(150, 150).g, 0.5);
}

TEST_F(DrawTest, SlicedImagesKeepTheirBordersWhenStretched) {
    // A red square with a blue middle third: the red border is 16 wide on every side, which
    // matches the border given in the sprite file.
    assets->files["test:frame.svg"] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
        R"(<rect width="48" height="48" fill="#FF0000"/>)"
        R"(<rect x="16" y="16" width="16" height="16" fill="#0000FF"/></svg>)";
    assets->files["test:frame.sprite.json"] = R"({"image":"frame.svg","border":[16,16,16,16]})";
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Sliced","rect":{"anchor":[0,0],"pivot":[0,0],"size":[800,400]},
       "components":[{"type":"Image","sprite":"test:frame.sprite.json","imageType":"Sliced"}]},
      {"name":"Simple","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[1000,0],"size":[800,400]},
       "components":[{"type":"Image","sprite":"test:frame.sprite.json"}]}]})");
    // Both pictures cover 200 × 100 pixels. Sliced, the blue runs from x = 4 to 196, so 20 is blue
    // and 198 is red. Stretched whole, the border is a third of the width, about 66 pixels, so 20
    // pixels in is still red.
    Draw();
    // Borders of 16 reference pixels are 4 screen pixels wide at this size.
    EXPECT_GT(device->ReadPixel(1, 50).r, 0.9);
    EXPECT_GT(device->ReadPixel(100, 1).r, 0.9);
    EXPECT_GT(device->ReadPixel(20, 50).b, 0.9);
    EXPECT_GT(device->ReadPixel(198, 50).r, 0.9);
    // Stretched whole, the border grows with the picture.
    EXPECT_GT(device->ReadPixel(250 + 20, 50).r, 0.9);
}

TEST_F(DrawTest, CanvasGroupAlphaFadesItsChildren) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Group","components":[{"type":"CanvasGroup","alpha":0.5}],"children":[
        {"name":"Box","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,400]},
         "components":[{"type":"Image","color":"#FFFFFF"}]}]}]})");
    Draw();
    // White at alpha 0.5 over black gives 0.5. The group holds the alpha, so the image itself
    // stays opaque white in the JSON.
    EXPECT_NEAR(device->ReadPixel(50, 50).r, 0.5, 0.02);
    // An inactive parent removes its children from the drawing altogether, whatever the alpha.
    root.FindByPath("Group")->SetActive(false);
    Draw();
    EXPECT_FALSE(Lit(50, 50));
}

class IconContext : public Context {
public:
    Property<AssetRef> Icon{this, "Icon"};
    Property<bool> Music{this, "Music", true};
};

TEST_F(DrawTest, BoundSpritesAndTogglePicturesShowTheirPictures) {
    // Makes a picture of a single colour, so one pixel is enough to tell which sprite is shown.
    auto svg = [](const char* fill) {
        return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)") +
               "<rect width=\"8\" height=\"8\" fill=\"" + fill + "\"/></svg>";
    };
    assets->files["test:red.svg"] = svg("#FF0000");
    assets->files["test:blue.svg"] = svg("#0000FF");
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"Options"}],
      "children":[
        {"name":"Icon","rect":{"anchor":[0,0],"pivot":[0,0],"size":[200,200]},
         "components":[{"type":"Image","bind":{"sprite":"Icon"}}]},
        {"name":"Music","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[400,0],"size":[200,200]},
         "components":[{"type":"Image"},{"type":"TogglePicture","onSprite":"test:red.svg",
                        "offSprite":"test:blue.svg","bind":{"isOn":"Options.Music"}}]}]})");
    auto ctx = std::make_shared<IconContext>();
    // Set before the context reaches the holder, so the sprite has to be picked up on binding.
    ctx->Icon = AssetRef{"test", "blue.svg"};
    root.GetComponent<BindingHolder>()->SetContext(ctx);
    Draw();
    // The first picture covers x from 0 to 50, the second from 100 to 150, and both probes hit the
    // middle. Music starts as true, which selects the red onSprite.
    EXPECT_GT(device->ReadPixel(25, 25).b, 0.9);
    EXPECT_GT(device->ReadPixel(125, 25).r, 0.9);
    // Both pictures swap colours, so a widget that kept its old sprite would fail its check.
    ctx->Icon = AssetRef{"test", "red.svg"};
    ctx->Music = false;
    Draw();
    EXPECT_GT(device->ReadPixel(25, 25).r, 0.9);
    EXPECT_GT(device->ReadPixel(125, 25).b, 0.9);
}

}  // namespace
