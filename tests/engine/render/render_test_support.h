#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/graphics_server.h"
#include "engine/render/picture.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite.h"
#include "tests/support/memory_assets.h"

namespace rendertest {

using ::MemoryAssets;

/// A Runtime with the drawing components registered, assets in memory and one open scene.
struct RenderWorld {
    engine::Runtime rt;
    std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>();
    engine::Scene* scene = nullptr;

    explicit RenderWorld(int width = 1920, int height = 1080) {
        rt.SetScreenSize(width, height);
        rt.SetAssetSource(assets);
        engine::RegisterRenderComponents(rt.registry());
        scene = &rt.scenes().CreateScene("Test");
    }
    engine::GraphicsServer& gfx() { return rt.Get<engine::GraphicsServer>(); }
    engine::GameObject& Make(const std::string& name) { return scene->CreateObject(name); }
    /// Builds an object from a JSON entry, as a template would.
    engine::GameObject& Build(const nlohmann::json& entry, engine::GameObject* parent = nullptr) {
        auto t = std::make_shared<engine::Template>("test:object.json", entry);
        keep.push_back(t);
        return engine::Instantiate(*t, parent);
    }
    engine::GameObject& Build(const char* jsonText, engine::GameObject* parent = nullptr) {
        return Build(nlohmann::json::parse(jsonText), parent);
    }
    std::vector<std::shared_ptr<engine::Template>> keep;
};

/// A sprite of one colour, w × h pixels, 100 pixels per unit, centred pivot.
inline std::shared_ptr<engine::Sprite> SolidSprite(int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), argb);
    return engine::Sprite::Whole(engine::Picture::FromPixels(w, h, px.data()));
}

}  // namespace rendertest
