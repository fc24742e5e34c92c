// gravewick-contact-sheet BUNDLES OUT.png: draws every costume's pictures (one row per costume)
// and every character's portraits (the last row) from the packed bundles into one picture,
// through the game's own renderer, so the art can be looked at side by side.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

using namespace Gravewick;

namespace fs = std::filesystem;

namespace {

// At 100 pixels to a unit, the sheet is 25.6 units wide and 16 high. The layout and both cameras
// derive from these constants, so they change together.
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
    // Empty references are dropped last, so a costume lacking some pictures gets a shorter row
    // without gaps, and the layout never tries to load an empty one.
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto& r) { return r.empty(); }),
              out.end());
    return out;
}

// One picture of the sheet: where it goes (world units, y up) and how much it is scaled.
struct Placement {
    engine::AssetRef picture;
    float x = 0, y = 0, scale = 1;
};

// Every costume's pictures (a row each) and every character's portraits (the last row), each
// scaled to fit its cell.
std::vector<Placement> LayOut(const CharacterSkinDataContainer& skins,
                              const CharacterDataContainer& characters,
                              engine::GraphicsServer& graphics) {
    // A row's place in this list is its place on the sheet. The portraits row is added even when
    // it is empty, so the number of rows is at least one and can be divided by.
    std::vector<std::vector<engine::AssetRef>> rows;
    for (const CharacterSkinData& s : skins.ListItem)
        rows.push_back(PicturesOf(s));
    std::vector<engine::AssetRef> portraits;
    for (const CharacterData& c : characters.ListItem)
        portraits.insert(portraits.end(), c.Portraits.begin(), c.Portraits.end());
    rows.push_back(portraits);

    // Starting at 1 keeps the cell width finite when all rows are empty.
    size_t columns = 1;
    for (const auto& r : rows)
        columns = std::max(columns, r.size());
    // The longest row sets the width for all: with 16 columns a cell is 25.6 / 16 = 1.6 units
    // wide, and with 8 rows it is 16 / 8 = 2 high.
    const float cellW = static_cast<float>(kWidth) / kPixelsPerUnit / static_cast<float>(columns);
    const float cellH =
        static_cast<float>(kHeight) / kPixelsPerUnit / static_cast<float>(rows.size());
    // The origin is the middle of the sheet, so the left edge is at -12.8 and the top at 8.
    const float left = -static_cast<float>(kWidth) / kPixelsPerUnit / 2;
    const float top = static_cast<float>(kHeight) / kPixelsPerUnit / 2;
    std::vector<Placement> out;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const engine::Vec2 size = graphics.sprites().Load(rows[r][c])->size();
            // The half steps put a picture at the centre of its cell: with cells of 1.6 by 2, the
            // first lands at (-12, 7). The scale is the smallest of three limits, so proportions
            // are kept and small pictures are not enlarged. A picture of 3.2 by 2 gets min(1,
            // 1.472 / 3.2, 1.84 / 2) = 0.46; the factor 0.92 leaves a margin around it.
            out.push_back({rows[r][c], left + cellW * (static_cast<float>(c) + 0.5f),
                           top - cellH * (static_cast<float>(r) + 0.5f),
                           std::min({1.0f, cellW * 0.92f / size.x, cellH * 0.92f / size.y})});
        }
    return out;
}

// The same sheet as a scene document, for `gravewick --scene contact-sheet`.
nlohmann::ordered_json SceneOf(const std::vector<Placement>& sheet) {
    // Three decimals keep the document short: 1.23456 is written as 1.235. Rounding happens in
    // double, so the tail of a float does not show in the text.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    // The camera stands at the default position and sees half of 16 units, 8, above and below it.
    // The outer braces around the component make "components" an array with one object in it.
    objects.push_back({{"name", "Camera"},
                       {"components",
                        {{{"type", "Camera"},
                          {"orthographicSize", static_cast<double>(kHeight) / kPixelsPerUnit / 2},
                          {"backgroundColor", "#DBDBE0"}}}}});
    for (const Placement& p : sheet)
        objects.push_back(
            {{"name", p.picture.ToString()},
             {"position", {round(p.x), round(p.y)}},
             {"scale", {round(p.scale), round(p.scale)}},
             {"components", {{{"type", "SpriteRenderer"}, {"sprite", p.picture.ToString()}}}}});
    return {{"name", "ContactSheet"},
            {"comment",
             "Written by gravewick-contact-sheet --scene from the costume and "
             "character tables; write it again when they change."},
            {"objects", objects}};
}

// Both modes share the loading and the layout, then part: one writes a document and the other
// draws. Returns the exit status; errors thrown by the loading reach the handler in main.
int Run(const fs::path& folder, const std::string& out, bool writeScene) {
    engine::Runtime rt;
    // The aspect 2560 / 1600 = 1.6 times the camera's height of 16 units gives 25.6, the width
    // LayOut fills.
    rt.SetScreenSize(kWidth, kHeight);
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    // The name serves as both the file name in the folder and the bundle name, and it has to match
    // the prefix of the table references below, letter for letter.
    for (const char* name : {"costuome", "character"})
        assets->Add(engine::ZipBundleSource::Open(folder / name, name));
    rt.SetAssetSource(assets);

    const auto skinsRef = engine::AssetRef::Parse("costuome:CharacterSkinDataContainer.json");
    const auto charactersRef = engine::AssetRef::Parse("character:CharacterDataContainer.json");
    const auto skins = LoadTable<CharacterSkinDataContainer>(*assets, skinsRef);
    const auto characters = LoadTable<CharacterDataContainer>(*assets, charactersRef);

    auto& graphics = rt.Get<engine::GraphicsServer>();
    const std::vector<Placement> sheet = LayOut(*skins, *characters, graphics);
    if (writeScene) {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << SceneOf(sheet).dump(1) << "\n";
        // Flushing before the test brings out write errors that would otherwise stay in the buffer
        // until the file closes. A file that could not be opened fails here as well.
        if (!file.flush()) {
            std::fprintf(stderr, "gravewick-contact-sheet: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("wrote the scene of %zu pictures to %s\n", sheet.size(), out.c_str());
        return 0;
    }

    // The scene has to exist before activeScene() is asked to create objects in it.
    rt.scenes().CreateScene("ContactSheet");
    graphics.OpenOffscreen();
    engine::GameObject& cameraObject = rt.scenes().activeScene().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(static_cast<float>(kHeight) / kPixelsPerUnit / 2);
    // The same grey as in SceneOf: 0.86 of 255 is 219, hex DB, and 0.88 of 255 is 224, hex E0.
    // Change both together.
    camera.SetBackgroundColor({0.86f, 0.86f, 0.88f, 1});
    for (const Placement& p : sheet) {
        engine::GameObject& o = rt.scenes().activeScene().CreateObject(p.picture.ToString());
        o.transform().SetLocalPosition({p.x, p.y, 0});
        o.transform().SetLocalScale({p.scale, p.scale, 1});
        o.AddComponent<engine::SpriteRenderer>().SetSprite(graphics.sprites().Load(p.picture));
    }
    // The request goes in before the frames run, and whether it is still pending afterwards tells
    // if the picture was made.
    graphics.RequestScreenshot(1, out);
    rt.Frame(1.0 / 30);
    rt.Frame(1.0 / 30);
    // A leftover request means there is no picture, so the run must not report success.
    if (!graphics.pendingScreenshots().empty()) {
        std::fprintf(stderr, "gravewick-contact-sheet: the picture was not drawn\n");
        return 1;
    }
    std::printf("drew %zu costumes and their characters' portraits into %s\n",
                skins->ListItem.size(), out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists.
    const bool writeScene = argc == 4 && std::string(argv[1]) == "--scene";
    if (argc != 3 && !writeScene) {
        std::fputs(
            "usage: gravewick-contact-sheet BUNDLES OUT.png\n"
            "       gravewick-contact-sheet --scene BUNDLES OUT.json\n"
            "  BUNDLES is a platform folder written by gravewick-bundle (build/bundles/Linux).\n"
            "  --scene writes the sheet as a scene document instead of drawing it.\n",
            stderr);
        return 2;
    }
    try {
        // Exceptions from loading, layout or drawing end as one message and status 1, while status
        // 2 is kept for a wrong command line.
        return writeScene ? Run(argv[2], argv[3], true) : Run(argv[1], argv[2], false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick-contact-sheet: error: %s\n", e.what());
        return 1;
    }
}
