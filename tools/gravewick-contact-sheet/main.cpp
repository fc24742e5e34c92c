// gravewick-contact-sheet BUNDLES OUT.png: draws every costume's pictures (one row per costume)
// and every character's portraits (the last row) from the packed bundles into one picture,
// through the game's own renderer, so the art can be looked at side by side.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/archive_bundle_library.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_server.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/table_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 2560;
constexpr int kHeight = 1600;
constexpr float kPixelsPerUnit = 100;

// The pictures of one costume, in the order a row shows them.
std::vector<engine::AssetRef> PicturesOf(const CharacterSkinData& s) {
    std::vector<engine::AssetRef> out = s.Profiles;
    for (const auto* one :
         {&s.Profile, &s.KnifeIcon, &s.BalloonIcon, &s.Knife, &s.Balloon, &s.BalloonBall})
        out.push_back(*one);
    out.insert(out.end(), s.Heads.begin(), s.Heads.end());
    for (const auto* one : {&s.LeftHand, &s.RightHand, &s.Body, &s.LeftLeg, &s.RightLeg})
        out.push_back(*one);
    out.insert(out.end(), s.Front.begin(), s.Front.end());
    out.insert(out.end(), s.Back.begin(), s.Back.end());
    out.insert(out.end(), s.VictoryPose.begin(), s.VictoryPose.end());
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto& r) { return r.empty(); }),
              out.end());
    return out;
}

int Run(const fs::path& folder, const std::string& outPng) {
    engine::Runtime rt;
    rt.SetScreenSize(kWidth, kHeight);
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    for (const char* name : {"costuome", "character"})
        assets->Add(engine::ZipBundleSource::Open(folder / name, name));
    rt.SetAssetSource(assets);

    const auto skinsRef = engine::AssetRef::Parse("costuome:CharacterSkinDataContainer.json");
    const auto charactersRef = engine::AssetRef::Parse("character:CharacterDataContainer.json");
    const auto skins = LoadTable<CharacterSkinDataContainer>(*assets, skinsRef);
    const auto characters = LoadTable<CharacterDataContainer>(*assets, charactersRef);

    std::vector<std::vector<engine::AssetRef>> rows;
    for (const CharacterSkinData& s : skins->ListItem)
        rows.push_back(PicturesOf(s));
    std::vector<engine::AssetRef> portraits;
    for (const CharacterData& c : characters->ListItem)
        portraits.insert(portraits.end(), c.Portraits.begin(), c.Portraits.end());
    rows.push_back(portraits);

    size_t columns = 1;
    for (const auto& r : rows)
        columns = std::max(columns, r.size());
    const float cellW = static_cast<float>(kWidth) / kPixelsPerUnit / static_cast<float>(columns);
    const float cellH =
        static_cast<float>(kHeight) / kPixelsPerUnit / static_cast<float>(rows.size());
    const float left = -static_cast<float>(kWidth) / kPixelsPerUnit / 2;
    const float top = static_cast<float>(kHeight) / kPixelsPerUnit / 2;

    rt.scenes().CreateScene("ContactSheet");
    auto& graphics = rt.Get<engine::GraphicsServer>();
    graphics.OpenOffscreen();
    engine::GameObject& cameraObject = rt.scenes().activeScene().CreateObject("Camera");
    cameraObject.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(top);
    camera.SetBackgroundColor({0.86f, 0.86f, 0.88f, 1});

    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const engine::AssetRef& ref = rows[r][c];
            auto sprite = graphics.sprites().Load(ref);
            engine::GameObject& o = rt.scenes().activeScene().CreateObject(ref.ToString());
            const engine::Vec2 size = sprite->size();
            const float fit = std::min({1.0f, cellW * 0.92f / size.x, cellH * 0.92f / size.y});
            o.transform().SetLocalPosition({left + cellW * (static_cast<float>(c) + 0.5f),
                                            top - cellH * (static_cast<float>(r) + 0.5f), 0});
            o.transform().SetLocalScale({fit, fit, 1});
            o.AddComponent<engine::SpriteRenderer>().SetSprite(std::move(sprite));
        }
    }
    graphics.RequestScreenshot(1, outPng);
    rt.Frame(1.0 / 30);
    rt.Frame(1.0 / 30);
    if (!graphics.pendingScreenshots().empty()) {
        std::fprintf(stderr, "gravewick-contact-sheet: the picture was not drawn\n");
        return 1;
    }
    std::printf("drew %zu costumes and %zu portraits into %s\n", skins->ListItem.size(),
                portraits.size(), outPng.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(
            "usage: gravewick-contact-sheet BUNDLES OUT.png\n"
            "  BUNDLES is a platform folder written by gravewick-bundle (build/bundles/linux).\n",
            stderr);
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick-contact-sheet: error: %s\n", e.what());
        return 1;
    }
}
