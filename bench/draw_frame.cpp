// Drawing one game frame offscreen: 500 sprites in the world (four pictures, tinted, some
// tiled, in several layers and orders, a third of them moving) seen by one camera, then an
// interface canvas with 50 texts on top. Also the world alone, to tell the two costs apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_server.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// Squares of 8 pixels, coloured by the parity of column plus row: pixel (0, 0) has sum 0 and gets
// b, pixel (8, 0) has sum 1 and gets a, and (8, 8) has sum 2 and gets b again.
std::shared_ptr<Sprite> Checker(int size, uint32_t a, uint32_t b) {
    std::vector<uint32_t> px(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            px[static_cast<size_t>(y * size + x)] = ((x / 8 + y / 8) % 2) ? a : b;
    return Sprite::Whole(Picture::FromPixels(size, size, px.data()));
}

// Builds the whole scene in its constructor and draws it once, so the benchmarks time later frames
// only. `moving` holds plain pointers to components that belong to the scene in `rt`; they are
// good only while those objects exist.
struct Frame {
    Runtime rt;
    std::vector<SpriteRenderer*> moving;

    explicit Frame(bool withTexts) {
        RegisterUiComponents(rt.registry());
        auto& gfx = rt.Get<GraphicsServer>();
        gfx.OpenOffscreen();
        Scene& scene = rt.scenes().activeScene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().SetOrthographicSize(5.4f);

        const std::shared_ptr<Sprite> pictures[] = {
            Checker(64, 0xFFFFFFFF, 0xFF808080), Checker(96, 0xFFE0C090, 0xFF806030),
            Checker(48, 0xC0FFFFFF, 0x80FFFFFF), Checker(128, 0xFF90D0FF, 0xFF3060A0)};
        const char* layers[] = {"Background", "Default", "Object", "Character"};
        for (int i = 0; i < 500; ++i) {
            GameObject& o = scene.CreateObject("Sprite" + std::to_string(i));
            // A grid of 25 columns and 20 rows: sprite 0 lies at (-9, -5) and sprite 499 at (9,
            // 5). The integer division i / 25 picks the row.
            o.transform().SetLocalPosition({-9.f + 18.f * static_cast<float>(i % 25) / 24.f,
                                            -5.f + 10.f * static_cast<float>(i / 25) / 19.f, 0});
            // Steps of 7 that wrap at 360: sprite 52 gets 364 % 360 = 4.
            o.transform().SetLocalRotation(static_cast<float>(i * 7 % 360));
            auto& r = o.AddComponent<SpriteRenderer>();
            // The same i % 4 picks picture and layer, so each layer shows a single picture, while
            // the order within it runs through 0 to 6.
            r.SetSprite(pictures[i % 4]);
            // Only green varies, through 0.5, 0.75 and 1.
            r.SetColor({1.f, 0.5f + 0.5f * static_cast<float>(i % 3) / 2.f, 1.f, 1.f});
            r.SetSortingLayer(layers[i % 4]);
            r.SetOrderInLayer(i % 7);
            // Every tenth sprite is tiled, 50 in all.
            if (i % 10 == 0) {
                r.SetDrawMode(SpriteDrawMode::Tiled);
                r.SetSize({1.6f, 0.9f});
            }
            // Indices 0, 3, ... 498 give 167 moving sprites.
            if (i % 3 == 0)
                moving.push_back(&r);
        }
        if (withTexts) {
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            const char* lines[] = {"남은 칼 <color=#FFCC00>3</color>개", "ステージ 12",
                                   "第 <color=#FF6666>4</color> 关", "Score 12345"};
            // Ten rows of five, hung from the top left: text 0 sits at (20, -20) and text 49 at
            // (1540, -965).
            for (int i = 0; i < 50; ++i) {
                GameObject& o = canvas.CreateChild("Text" + std::to_string(i));
                auto& rect = o.AddComponent<RectTransform>();
                rect.SetAnchors({0, 1});
                rect.SetPivot({0, 1});
                rect.SetSizeDelta({360, 60});
                rect.SetAnchoredPosition({20.f + 380.f * static_cast<float>(i % 5),
                                          -20.f - 105.f * static_cast<float>(i / 5)});
                auto& text = o.AddComponent<Text>();
                text.SetFontSize(36);
                text.SetText(lines[i % 4]);
            }
        }
        Draw(0);  // pictures become textures and texts are laid out on the first frame
    }
    // Nudges each moving sprite vertically, then renders. The sprite's index shifts the phase of
    // the sine, so neighbours move out of step. The nudge, at most 0.01, is added to the current
    // position and not to a stored origin, so the picture depends on the frames drawn before.
    void Draw(int frame) {
        const float t = static_cast<float>(frame) * 0.033f;
        for (size_t i = 0; i < moving.size(); ++i) {
            Transform& tr = moving[i]->transform();
            const Vec3 p = tr.localPosition();
            tr.SetLocalPosition({p.x, p.y + 0.01f * std::sin(t + static_cast<float>(i)), p.z});
        }
        rt.Get<GraphicsServer>().RenderFrame();
    }
};

// Counting starts at 1 because the constructor has already drawn frame 0.
void BM_DrawWorldOf500Sprites(benchmark::State& state) {
    Frame f(false);
    int frame = 0;
    for (auto _ : state)
        f.Draw(++frame);
}
BENCHMARK(BM_DrawWorldOf500Sprites)->Unit(benchmark::kMillisecond);

// The same world with the canvas on top; the difference from the benchmark above is the cost of
// the texts.
void BM_Draw500SpritesAnd50Texts(benchmark::State& state) {
    Frame f(true);
    int frame = 0;
    for (auto _ : state)
        f.Draw(++frame);
}
BENCHMARK(BM_Draw500SpritesAnd50Texts)->Unit(benchmark::kMillisecond);

// Nothing moves or is drawn between iterations, so this is SortedRenderers() alone on an
// unchanging scene. DoNotOptimize keeps the compiler from dropping the unused result.
void BM_SortOnly500Sprites(benchmark::State& state) {
    Frame f(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.rt.Get<GraphicsServer>().SortedRenderers().data());
}
BENCHMARK(BM_SortOnly500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
