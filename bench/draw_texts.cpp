// Drawing an interface of 50 texts (Korean, Japanese, Chinese and Latin, some with coloured
// spans) and 50 images offscreen, per frame: once with unchanged texts (laid out once,
// glyphs cached) and once with every text changing each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// Handed out by i % 4, so neighbouring items differ in script; the last line has no colour span.
const char* const kLines[] = {"남은 칼 <color=#FFCC00>3</color>개",
                              "ステージ <color=#66CCFF>12</color>",
                              "第 <color=#FF6666>4</color> 关", "Score 12345"};

// One canvas with 50 items, each an image with a label as its child. Drawing goes straight to the
// device made here, and rt.Frame() is never called, so game updates stay out of the timing.
// `texts` points into the scene that `rt` holds.
struct Screen {
    Runtime rt;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(1920, 1080);
    std::vector<Text*> texts;

    Screen() {
        RegisterUiComponents(rt.registry());
        GameObject& root = rt.scenes().activeScene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        for (int i = 0; i < 50; ++i) {
            GameObject& o = root.CreateChild("Item" + std::to_string(i));
            auto& rect = o.AddComponent<RectTransform>();
            rect.SetAnchors({0, 1});
            rect.SetPivot({0, 1});
            rect.SetSizeDelta({360, 100});
            // Five columns and ten rows: item 49 starts at (1540, -965) and, being 360 by 100,
            // ends at (1900, -1065), inside a 1920 by 1080 surface.
            rect.SetAnchoredPosition({20.f + 380.f * static_cast<float>(i % 5),
                                      -20.f - 105.f * static_cast<float>(i / 5)});
            auto& image = o.AddComponent<Image>();
            image.SetColor({0.2f, 0.2f, 0.3f, 1});
            GameObject& label = o.CreateChild("Label");
            auto& text = label.AddComponent<Text>();
            text.SetFontSize(36);
            text.SetText(kLines[i % 4]);
            texts.push_back(&text);
        }
    }
    // The surface is cleared first, so no frame is drawn over the one before.
    void Draw() {
        device->Clear(Color::Black());
        DrawCanvases(*device);
    }
};

void BM_DrawUnchangedTexts(benchmark::State& state) {
    Screen s;
    s.Draw();  // the first frame lays out and rasterises
    for (auto _ : state)
        s.Draw();
    state.counters["drawCalls"] = s.rt.Get<UiSystem>().painter().drawCalls();
}
BENCHMARK(BM_DrawUnchangedTexts)->Unit(benchmark::kMillisecond);

// The number goes up with each iteration, so no label is ever given the string it already shows.
// The SetText calls and the building of the strings are timed along with the drawing.
void BM_DrawChangingTexts(benchmark::State& state) {
    Screen s;
    // Keeps the cost of the very first frame out of the measurement, as in the benchmark above.
    s.Draw();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (Text* t : s.texts)
            t->SetText("점수 <color=#FFCC00>" + std::to_string(frame) + "</color>");
        s.Draw();
    }
}
BENCHMARK(BM_DrawChangingTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
