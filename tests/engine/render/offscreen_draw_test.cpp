/*
 * Draws small scenes into an offscreen target and compares single pixels with the colours that the
 * geometry predicts. The fixture builds a fresh world and camera for each test; a test adds
 * components, then At renders a frame and ExpectColor checks one pixel of it. Pixel positions
 * count from the bottom left, while picture data is stored from the top row down, so the expected
 * rows depend on which of the two is meant. The tests of skipped and partial redraws step the
 * runtime instead and read the device directly, because At would force a drawing of its own. The
 * two RenderDeviceTest cases use no world and hand triangles straight to a device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/template.h"
#include "engine/core/template_error.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/overlay_drawer.h"
#include "engine/render/render_device.h"
#include "engine/render/spline_shape.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"
#include "tests/support/scratch_files.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::SolidSprite;

namespace {

// 200 × 100 pixels showing 4 × 2 world units: 50 pixels per unit, origin in the middle.
class OffscreenDrawTest : public ::testing::Test {
protected:
    // The camera's orthographic size is half the visible height: 1 means 2 units over 100 pixels,
    // hence 50 pixels per unit. A world point (x, y) therefore lands on pixel (100 + 50x, 50 +
    // 50y), the conversion behind the probe positions in these tests. The offscreen target has to
    // be open before At is called, since At reads through device().
    OffscreenDrawTest() : w(200, 100) {
        auto& cam = w.Make("cam").AddComponent<Camera>();
        cam.SetOrthographicSize(1);
        // Dark blue serves as the "nothing drawn here" colour, so a probe expecting 0x000080
        // checks that a place stayed empty.
        cam.SetBackgroundColor(Color::FromHex(0x000080));
        w.gfx().OpenOffscreen();
    }
    // Renders before each read, so a change made on the line before is already in the pixel and no
    // test has to step the runtime. A loop of probes costs one whole frame per probe.
    Color At(int x, int y) {
        w.gfx().RenderFrame();
        return w.gfx().device()->ReadPixel(x, y);
    }
    // Compares red, green and blue but not alpha. The tolerance of 0.02 is about 5 steps of 255,
    // enough for rounding in blending and 8-bit storage, yet far too small to confuse any two
    // colours used in one test.
    static void ExpectColor(Color c, uint32_t rgb) {
        const Color e = Color::FromHex(rgb);
        EXPECT_NEAR(c.r, e.r, 0.02);
        EXPECT_NEAR(c.g, e.g, 0.02);
        EXPECT_NEAR(c.b, e.b, 0.02);
    }
    RenderWorld w;
};

TEST_F(OffscreenDrawTest, TintedSpriteOverTheBackground) {
    // 100 × 100 pixels at 100 per unit: one world unit, 50 screen pixels, around (100, 50).
    auto& r = w.Make("s").AddComponent<SpriteRenderer>();
    r.SetSprite(SolidSprite(100, 100, 0xFFFFFFFF));
    r.SetColor(Color::FromHex(0xFF8000));
    // The sprite covers x 75 to 125 and y 25 to 75. (124, 74) is just inside its top right corner,
    // so a wrong scale or an off-centre pivot shows up here and not only at the middle. White
    // pixels times the tint give the tint itself.
    ExpectColor(At(100, 50), 0xFF8000);
    ExpectColor(At(124, 74), 0xFF8000);
    ExpectColor(At(127, 50), 0x000080);  // just outside
    ExpectColor(At(5, 5), 0x000080);
}

TEST_F(OffscreenDrawTest, PictureRowsRunTopDownAndNegativeScaleMirrors) {
    // Top half red, bottom half green; left column blue.
    std::vector<uint32_t> px(100 * 100);
    // Pixels are packed as ARGB and row 0 is the top of the picture, so y < 50 is the upper half.
    // Columns 0 to 9 are blue in both halves; at 100 picture pixels per unit they become a strip
    // only 5 screen pixels wide, x 75 to 80.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            px[y * 100 + x] = x < 10 ? 0xFF0000FF : (y < 50 ? 0xFFFF0000 : 0xFF00FF00);
    GameObject& o = w.Make("s");
    o.AddComponent<SpriteRenderer>().SetSprite(
        Sprite::Whole(Picture::FromPixels(100, 100, px.data())));
    // Screen y = 65 lies 10 pixels below the sprite's top edge at 75, which is picture row 20 and
    // red. y = 35 is row 80 and green. A picture drawn upside down would swap the two.
    ExpectColor(At(110, 65), 0xFF0000);
    ExpectColor(At(110, 35), 0x00FF00);
    ExpectColor(At(77, 50), 0x0000FF);
    // Mirroring about the centred pivot moves the blue strip from x 75 to 80 over to x 120 to 125.
    // A mirrored quad has its corners in the opposite winding, so this probe also fails if such
    // triangles are dropped.
    o.transform().SetLocalScale({-1, 1, 1});
    ExpectColor(At(122, 50), 0x0000FF);
}

// Both sprites cover the same pixels, so the colour at the middle tells which was drawn last. In
// the shared layer the red one wins with order 2 against 1, although it was made first. Once the
// green one moves to "Character", the layer decides and its lower order no longer matters.
TEST_F(OffscreenDrawTest, HigherOrderDrawsOnTop) {
    auto& low = w.Make("low").AddComponent<SpriteRenderer>();
    low.SetSprite(SolidSprite(100, 100, 0xFFFF0000));
    low.SetOrderInLayer(2);
    auto& high = w.Make("high").AddComponent<SpriteRenderer>();
    high.SetSprite(SolidSprite(100, 100, 0xFF00FF00));
    high.SetOrderInLayer(1);
    ExpectColor(At(100, 50), 0xFF0000);
    high.SetSortingLayer("Character");
    ExpectColor(At(100, 50), 0x00FF00);
}

TEST_F(OffscreenDrawTest, TiledSpriteRepeatsFromTheBottomLeft) {
    // 20 × 20 pixel tile (0.2 units, 10 screen pixels), left half white, right half red.
    std::vector<uint32_t> px(20 * 20);
    // The tile's two halves have different colours, so each repeat has a visible start and a
    // mirrored or stretched tile gives the wrong colour.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            px[y * 20 + x] = x < 10 ? 0xFFFFFFFF : 0xFFFF0000;
    auto& r = w.Make("t").AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::Whole(Picture::FromPixels(20, 20, px.data())));
    r.SetDrawMode(SpriteDrawMode::Tiled);
    r.SetSize({2, 1});  // 100 × 50 screen pixels from (50, 25)
    // Each tile is 10 screen pixels wide, white for the first 5 and red for the next 5. Offsets 2
    // and 7 fall well inside each half, away from the blended edges: for tile 3 the probes are x =
    // 82 and x = 87. Ten tiles end at x = 150, so 152 must show the background.
    for (int tile = 0; tile < 10; ++tile) {
        ExpectColor(At(50 + tile * 10 + 2, 40), 0xFFFFFF);
        ExpectColor(At(50 + tile * 10 + 7, 40), 0xFF0000);
    }
    ExpectColor(At(152, 40), 0x000080);
}

// The same two points are read first as world positions and then as positions local to the object.
// y = 0.5 is pixel 75, and the width of 0.2 covers 10 pixels, y 70 to 80, which leaves 60 empty.
TEST_F(OffscreenDrawTest, LineInWorldAndLocalSpace) {
    GameObject& o = w.Make("line");
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositions({{-1, 0.5f, 0}, {1, 0.5f, 0}});
    line.SetWidth(0.2f, 0.2f);
    line.SetColors(Color::FromHex(0x00FF00), Color::FromHex(0x00FF00));
    ExpectColor(At(100, 75), 0x00FF00);
    ExpectColor(At(100, 60), 0x000080);
    // From here the object's transform applies: 0.5 - 1 = -0.5, which is pixel 25. The old place
    // at 75 is probed as well, so a line that was drawn in both places would fail.
    line.SetUseWorldSpace(false);
    o.transform().SetLocalPosition({0, -1, 0});
    ExpectColor(At(100, 25), 0x00FF00);
    ExpectColor(At(100, 75), 0x000080);
    // An unlit single-colour material ignores the vertex colours.
    auto unlit = Material::Create("Unlit/Color");
    // Yellow differs from the green set through SetColors, which is still in force, so the pixel
    // shows which of the two colours was used.
    unlit->color = Color::FromHex(0xFFFF00);
    line.SetMaterial(unlit);
    ExpectColor(At(100, 25), 0xFFFF00);
}

TEST_F(OffscreenDrawTest, LineTextureRepeatsByTilingAndScrollsByOffset) {
    // Left half red, right half green; a line across the screen (x from 0 to 200 pixels).
    std::vector<uint32_t> px(8 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            px[y * 8 + x] = x < 4 ? 0xFFFF0000 : 0xFF00FF00;
    auto& line = w.Make("belt").AddComponent<LineRenderer>();
    line.SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line.SetWidth(0.5f, 0.5f);
    Material& m = line.material();
    m.texture = Picture::FromPixels(8, 2, px.data());
    m.textureScale = {2, 1};  // two repeats along the line, 100 pixels each
    struct Probe {
        Vec2 offset;
        Vec2 scale;
        uint32_t at[4];  // colours at x = 25, 75, 125, 175
    };
    // A half-picture offset and a reversed tiling give the same four colours, because the picture
    // consists of two equal halves. The last row, with a tiling of 1, stretches one picture over
    // the whole line, so the colour changes only at x = 100.
    const Probe probes[] = {
        {{0, 0}, {2, 1}, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}},
        {{0.5f, 0}, {2, 1}, {0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000}},
        {{0, 0}, {-2, 1}, {0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000}},
        {{0, 0}, {1, 1}, {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "offset " << p.offset.x << " tiling " << p.scale.x);
        // The material is fetched anew for each change, as material() may put a copy in the
        // renderer's place, and a reference kept from earlier would then point at another material
        // than the one drawn.
        line.material().textureOffset = p.offset;
        line.material().textureScale = p.scale;
        for (int i = 0; i < 4; ++i)
            ExpectColor(At(25 + 50 * i, 50), p.at[i]);
    }
    // A copy made through material() leaves the shared original alone.
    auto shared = line.sharedMaterial();
    auto& other = w.Make("other").AddComponent<LineRenderer>();
    other.SetMaterial(shared);
    // The last probe left the offset at 0. Writing 0.25 through material() must reach a new copy,
    // since the old material is now also used by the other line; the two checks below look at the
    // pointer and at the old value.
    line.material().textureOffset = {0.25f, 0};
    EXPECT_NE(line.sharedMaterial(), shared);
    EXPECT_EQ(shared->textureOffset.x, 0);
}

// The outline turns inward, so filling it as a fan from one corner or by its convex hull would
// cover the notch. The probes take a point below the notch, in it, in one arm and on the border;
// (100, 80), for example, is world (0, 0.6), between the arms.
TEST_F(OffscreenDrawTest, ConcaveSplineShapeFillsOnlyItsInside) {
    GameObject& o = w.Make("ground");
    auto& shape = o.AddComponent<SplineShape>();
    Spline& s = shape.spline();
    // A "U": the notch between x = -0.5 and 0.5 above y = 0 stays empty.
    const Vec2 pts[] = {{-1.5f, -0.8f}, {1.5f, -0.8f}, {1.5f, 0.8f},  {0.5f, 0.8f},
                        {0.5f, 0},      {-0.5f, 0},    {-0.5f, 0.8f}, {-1.5f, 0.8f}};
    // Each index equals the number of points so far, so every insertion appends and the outline
    // keeps the order of the array.
    for (int i = 0; i < 8; ++i)
        s.InsertPointAt(i, pts[i]);
    shape.SetFillColor(Color::FromHex(0x806040));
    shape.SetBorderColor(Color::FromHex(0xFFFFFF));
    shape.SetBorderWidth(0.1f);
    ExpectColor(At(100, 20), 0x806040);  // below the notch
    ExpectColor(At(100, 80), 0x000080);  // inside the notch
    ExpectColor(At(40, 70), 0x806040);   // left arm
    // The border is 0.1 units wide, 5 pixels, and must be drawn after the fill to show here.
    ExpectColor(At(175, 50), 0xFFFFFF);  // on the right border (x = 1.5 → 175)
}

// An overlay that draws one magenta square through the device itself, without a picture. Its
// corners are in screen pixels, not world units: 50 world units would cover the whole screen,
// while the test expects x = 60 to be free of it.
class Curtain : public OverlayDrawer {
public:
    SortingSlot slot;
    const SortingSlot& overlaySlot() const override { return slot; }
    void DrawOverlay(RenderDevice& device) override {
        std::vector<Vertex2D> v;
        std::vector<int> i;
        const Color c = Color::FromHex(0xFF00FF);
        // Each vertex is a position, a colour and a picture coordinate. With no picture bound the
        // last is left empty and the vertex colour alone gives the pixel.
        AppendQuad({{0, 0}, c, {}}, {{50, 0}, c, {}}, {{50, 50}, c, {}}, {{0, 50}, c, {}}, v, i);
        device.DrawTriangles(nullptr, v, i);
    }
};

TEST_F(OffscreenDrawTest, OverlaysDrawOverTheWorldAndScreenshotsAreSaved) {
    auto& r = w.Make("s").AddComponent<SpriteRenderer>();
    r.SetSprite(SolidSprite(400, 200, 0xFFFFFFFF));  // fills the screen
    r.SetSortingLayer("UI");
    // The slot keeps its default value, so the overlay has to come out above a sprite in the "UI"
    // layer without asking for a high place.
    Curtain curtain;
    w.gfx().AddOverlay(curtain);
    ExpectColor(At(10, 10), 0xFF00FF);
    ExpectColor(At(60, 10), 0xFFFFFF);

    const auto path = test_support::ScratchPath("gravewick_render_shot.png");
    // A picture left behind by an earlier run would otherwise let the test pass although nothing
    // was written.
    std::filesystem::remove(path);
    w.gfx().RequestScreenshot(1, path.string());
    // The request only queues the screenshot; it is taken in the course of a frame, after which
    // the queue must be empty. The file is complete by the time Frame returns, because it is read
    // right afterwards.
    w.rt.Frame(1.0 / 30);
    // The graphics service is given the curtain by reference, and the curtain is a local that dies
    // before the fixture's world. It is taken off while both still exist.
    w.gfx().RemoveOverlay(curtain);
    EXPECT_TRUE(w.gfx().pendingScreenshots().empty());
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto shot = Picture::Decode(bytes.str(), path.string());
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 100);
    // Picture rows count from the top, so row 95 of 100 is screen y = 4, inside the 50-pixel
    // square. The mask drops alpha, which this check leaves open.
    EXPECT_EQ(shot->PixelAt(10, 95) & 0xFFFFFF, 0xFF00FFu);  // top-left of the file
    std::filesystem::remove(path);
}

// An SVG has no pixels of its own, so its picture size comes from the file or from the sprite
// description. The plain file gives 50 × 50. The description asks for 200 × 200 from the same
// drawing at 200 pixels per unit, which makes it 1 unit wide.
TEST_F(OffscreenDrawTest, SvgSpritesLoadOnceAtTheirSize) {
    w.assets->files["test:art/dot.svg"] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50">)"
        R"(<rect width="50" height="50" fill="#00ff00"/></svg>)";
    // "dot.svg" carries no folder; it is found beside the description, in "test:art/".
    w.assets->files["test:art/big.sprite.json"] =
        R"({"image": "dot.svg", "svgSize": [200, 200], "pixelsPerUnit": 200})";
    auto& lib = w.gfx().sprites();
    auto dot = lib.Load(AssetRef::Parse("test:art/dot.svg"));
    EXPECT_EQ(dot->picture->width(), 50);
    // Compares pointers: a second load of the same reference returns the sprite already made and
    // does not rasterise the drawing again.
    EXPECT_EQ(lib.Load(AssetRef::Parse("test:art/dot.svg")), dot);
    auto big = lib.Load(AssetRef::Parse("test:art/big.sprite.json"));
    EXPECT_EQ(big->picture->width(), 200);
    EXPECT_FLOAT_EQ(big->size().x, 1);
    GameObject& o = w.Build(R"({"name": "svg", "components": [
        {"type": "SpriteRenderer", "sprite": "art/dot.svg"}]})");
    ASSERT_NE(o.GetComponent<SpriteRenderer>()->sprite(), nullptr);
    ExpectColor(At(100, 50), 0x00FF00);
    ExpectColor(At(115, 50), 0x000080);  // half a unit wide: 25 pixels
    // A sprite that can't be found stops the build with a TemplateError, so a bad path in a
    // template comes out on loading and not as an invisible object.
    EXPECT_THROW(w.Build(R"({"name": "missing", "components": [
        {"type": "SpriteRenderer", "sprite": "art/none.png"}]})"),
                 TemplateError);
}

}  // namespace

// A quad is drawn as triangles, and picture coordinates that differ slightly between them would
// shift the stripes along the diagonal where they meet. The test looks for that on a large target,
// where small errors in interpolation grow to whole pixels.
TEST(RenderDeviceTest, AFullScreenPictureDrawsWithoutATornDiagonal) {
    // Stripes 40 pixels wide, red and blue; drawn 1:1 over a full-HD target as one quad.
    constexpr int kW = 1920, kH = 1080;
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<size_t>(y) * kW + x] = (x / 40) % 2 ? 0xFF0000FF : 0xFFFF0000;
    auto picture = Picture::FromPixels(kW, kH, px.data());
    auto target = RenderDevice::CreateOffscreen(kW, kH);
    RenderDevice& device = *target;
    device.Clear(Color::FromHex(0x00FF00));
    std::vector<Vertex2D> quad;
    std::vector<int> indices;
    const Color white = Color::White();
    // v is 1 at the bottom corners and 0 at the top, because picture rows start at the top while
    // screen y goes up. Picture and target have equal sizes, so one picture pixel falls on one
    // screen pixel.
    AppendQuad({{0, 0}, white, {0, 1}}, {{kW, 0}, white, {1, 1}}, {{kW, kH}, white, {1, 0}},
               {{0, kH}, white, {0, 0}}, quad, indices);
    device.DrawTriangles(picture.get(), quad, indices);
    // Along and beside the quad's diagonal, every pixel shows the stripe of its own column.
    int wrong = 0;
    for (int x = 3; x < kW - 3; x += 7) {
        // Only columns 3 to 36 of each 40-pixel stripe are probed, so a pixel of the wrong colour
        // means a shift and not ordinary filtering.
        if (x % 40 < 3 || x % 40 > 36)
            continue;  // stripe edges may blend
        // The height of the diagonal in this column, for example x = 960 gives y = 540. The
        // product stays near 2 million and fits an int.
        const int diagonal = x * kH / kW;
        for (int dy : {-6, 0, 6}) {
            // Near the corners the offsets leave the target: x = 3 gives diagonal 1, and 1 - 6 =
            // -5 is held at 0.
            const int y = std::clamp(diagonal + dy, 0, kH - 1);
            const Color c = device.ReadPixel(x, y);
            const bool blue = (x / 40) % 2;
            // The background is green, with neither red nor blue, so a hole counts as wrong in a
            // stripe of either colour. A single count keeps one tear from filling the log with
            // hundreds of failures.
            if ((blue && c.b < 0.9f) || (!blue && c.r < 0.9f))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(RenderDeviceTest, NeighboursCutIntoDifferentGridsLeaveNoGapOnTheirSharedEdge) {
    // A short triangle and a long one share a slanted edge; the long one is cut into a finer
    // grid than its neighbour, and no background may show through on that edge.
    constexpr int kW = 1920, kH = 1080;
    // The picture is white all over, so its sampling can't darken a pixel. Whatever is dark on the
    // edge is the black background showing through.
    std::vector<uint32_t> px(64 * 64, 0xFFFFFFFF);
    auto picture = Picture::FromPixels(64, 64, px.data());
    auto target = RenderDevice::CreateOffscreen(kW, kH);
    RenderDevice& device = *target;
    device.Clear(Color::FromHex(0x000000));
    const Color white = Color::White();
    const std::vector<Vertex2D> v = {{{200.3f, 100.7f}, white, {0, 0}},
                                     {{400.9f, 1000.2f}, white, {0, 1}},
                                     {{10.f, 550.f}, white, {1, 0}},
                                     {{1900.f, 560.f}, white, {1, 1}}};
    // Both triangles name the same two vertices, 0 and 1, in opposite order. The edge is therefore
    // identical in the input, and a gap can only arise from how each side is cut up.
    const std::vector<int> indices = {0, 1, 2, 1, 0, 3};
    device.DrawTriangles(picture.get(), v, indices);
    int dark = 0;
    // The rows stop short of both ends of the edge, where the triangles taper to a point. At y =
    // 110 the left one still reaches from about x = 196 to 202, so three pixels beside the edge
    // remain inside it.
    for (int y = 110; y < 990; ++y) {
        // Linear interpolation between the edge's two end points: y = 550 gives x of about 300.5,
        // and the pixels 297 to 303 are then read.
        const float edge = 200.3f + (400.9f - 200.3f) * (y - 100.7f) / (1000.2f - 100.7f);
        for (int dx = -3; dx <= 3; ++dx)
            if (device.ReadPixel(static_cast<int>(edge) + dx, y).r < 0.5f)
                ++dark;
    }
    EXPECT_EQ(dark, 0);
}

namespace {

// A frame exactly like the last drawn one is left undrawn; anything that changes the picture
// (a move, a tint, new pixels in a picture) draws again, as does the redraw every few seconds.
TEST_F(OffscreenDrawTest, UnchangedFramesAreNotDrawnAgain) {
    auto& r = w.Make("s").AddComponent<SpriteRenderer>();
    r.SetSprite(SolidSprite(100, 100, 0xFFFFFFFF));
    GraphicsServer& gfx = w.gfx();
    gfx.SetSkipUnchangedFrames(true);
    gfx.SetDrawEveryFrame(true);
    // Steps the whole runtime by a thirtieth of a second, so that the decision to skip is taken;
    // the pixels are read from the device afterwards without drawing.
    auto frame = [&] { w.rt.Frame(1.0 / 30); };
    // There is no earlier frame to compare with, so the first one must be drawn. The two after it
    // are the same and raise the count to 2.
    frame();
    ASSERT_EQ(gfx.framesSkipped(), 0);
    frame();
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 2);
    ExpectColor(gfx.device()->ReadPixel(100, 50), 0xFFFFFF);  // the target keeps the picture

    r.SetColor(Color::FromHex(0xFF8000));
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 2);
    ExpectColor(gfx.device()->ReadPixel(100, 50), 0xFF8000);
    // One unit is 50 pixels, so the sprite now covers x 125 to 175 and the middle must be
    // background again. A frame skipped by mistake would leave the old orange there.
    r.transform().SetLocalPosition({1, 0, 0});
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 2);
    ExpectColor(gfx.device()->ReadPixel(100, 50), 0x000080);

    // No pixel is altered here; the mark alone has to cause a drawing, as the renderer's own
    // settings are the same as before.
    r.sprite()->picture->MarkChanged();
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 2) << "new pixels in a drawn picture";

    // Something wholly transparent (an invisible touch area) changes no pixel, so its
    // coming and going is no change; a trace of opacity is.
    auto& hidden = w.Make("hidden").AddComponent<SpriteRenderer>();
    hidden.SetSprite(SolidSprite(100, 100, 0xFFFFFFFF));
    hidden.SetColor(Color{1, 1, 1, 0});
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 3);
    hidden.SetColor(Color{1, 1, 1, 0.1f});
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 3);
    // Back at zero opacity the sprite adds nothing, but the kept picture still contains its faint
    // trace. This frame has to be drawn to remove it, and only the next one can be skipped.
    hidden.SetColor(Color{1, 1, 1, 0});
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 3) << "the frame before showed it";
    ExpectColor(gfx.device()->ReadPixel(100, 50), 0x000080);
    frame();
    EXPECT_EQ(gfx.framesSkipped(), 4);

    // Enough frames to pass the redraw interval once, with 10 to spare so that the redraw surely
    // falls inside the loop, but too few to reach a second one. All but that one frame are
    // skipped.
    const int atRest = static_cast<int>(GraphicsServer::kRedrawSeconds * 30) + 10;
    for (int i = 0; i < atRest; ++i)
        frame();
    EXPECT_EQ(gfx.framesSkipped(), 4 + atRest - 1) << "one redraw in that time at rest";
}

// A frame that changed in one place is drawn again only there, over the picture kept from
// the frame before; whatever changed, the result is what drawing the whole frame gives.
TEST_F(OffscreenDrawTest, RedrawingOnlyWhatChangedGivesTheWholeFramesPicture) {
    auto& a = w.Make("a").AddComponent<SpriteRenderer>();
    a.SetSprite(SolidSprite(100, 100, 0xFFFF0000));
    a.transform().SetLocalPosition({-1, 0, 0});
    auto& b = w.Make("b").AddComponent<SpriteRenderer>();
    // Alpha 0x80 makes this sprite half transparent, so its pixels depend on what lies beneath.
    // Drawing it again over the kept picture without restoring the background first would make it
    // denser and break the comparison.
    b.SetSprite(SolidSprite(60, 60, 0x8000FF00));
    b.transform().SetLocalPosition({1, 0.5f, 0});
    GraphicsServer& gfx = w.gfx();
    gfx.SetSkipUnchangedFrames(true);
    gfx.SetDrawEveryFrame(true);
    // Copies the target into packed RGB values, rounded to whole 8-bit steps, so two pictures can
    // be compared exactly. It reads what is there and draws nothing.
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const Color c = gfx.device()->ReadPixel(x, y);
                out.push_back(static_cast<uint32_t>(c.r * 255 + 0.5f) << 16 |
                              static_cast<uint32_t>(c.g * 255 + 0.5f) << 8 |
                              static_cast<uint32_t>(c.b * 255 + 0.5f));
            }
        return out;
    };
    Camera* cam = w.scene->FindObject("cam")->GetComponent<Camera>();
    // The steps build on one another, each starting from the scene and the picture that the one
    // before left. A move has to refresh the old place as well as the new, and disabling leaves
    // only an old place to refresh.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first frame", [] {}},
        {"a moves",
         [&] {
             a.transform().SetLocalPosition({-0.5f, -0.3f, 0});
         }},
        {"b is tinted", [&] { b.SetColor(Color::FromHex(0x2040FF)); }},
        {"a goes", [&] { a.SetEnabled(false); }},
        {"a comes back", [&] { a.SetEnabled(true); }},
        {"b half off the screen",
         [&] {
             // Pixel (200, 0), the screen's bottom right corner, becomes the centre of the sprite.
             // Only a 15 × 15 piece stays visible, so the changed area has to be cut to the
             // target.
             b.transform().SetLocalPosition({2, -1, 0});
         }},
        {"the background", [&] { cam->SetBackgroundColor(Color::FromHex(0x303030)); }},
        {"new pixels in a", [&] { a.sprite()->picture->MarkChanged(); }},
        {"a over b",
         [&] {
             // The larger sprite now lies across the visible corner of the translucent one, so a
             // change to one forces both to be drawn in their sorted order.
             a.transform().SetLocalPosition({1.8f, -0.8f, 0});
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        w.rt.Frame(1.0 / 30);
        // Has to be read before RenderFrame, which overwrites the same target with the reference
        // picture.
        const auto kept = pixels();
        gfx.RenderFrame();  // the whole frame, drawn straight onto the target
        EXPECT_EQ(kept, pixels());
    }
}

}  // namespace
