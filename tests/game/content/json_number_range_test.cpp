// A number beyond a double is the JSON library's range error, not a syntax error: every
// reader of the game's JSON must still refuse it as bad input naming its file, not pass the
// library's own exception text along or call the text something it is not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/render/animator_controller.h"
#include "engine/render/graphics_server.h"
#include "game/content/entity_data.h"
#include "game/lobby/popup_manager.h"
#include "tests/support/memory_assets.h"

namespace {

// Reads `text` as the file `ref`, throwing whatever the reader refuses it with.
using Reader = std::function<void(const std::string& ref, const std::string& text)>;

TEST(JsonNumberRange, EveryReaderNamesTheFileAndTheOverflow) {
    engine::Runtime rt;
    auto assets = std::make_shared<MemoryAssets>();
    rt.SetAssetSource(assets);
    rt.scenes().CreateScene("Main");
    const auto put = [&](const std::string& ref, const std::string& text) {
        assets->Put(ref, text);
    };
    struct Case {
        const char* what;
        std::string ref;
        std::string text;
        Reader read;
    };
    const Case cases[] = {
        {"template", "game:zombie.json", R"({"name":"Z","position":[1e999,0]})",
         [](const std::string& ref, const std::string& text) {
             (void)engine::Template::Parse(ref, text);
         }},
        {"sprite description", "game:art/a.sprite.json",
         R"({"image":"a.png","pixelsPerUnit":1e999})",
         [&](const std::string& ref, const std::string& text) {
             put(ref, text);
             (void)rt.Get<engine::GraphicsServer>().sprites().Load(engine::AssetRef::Parse(ref));
         }},
        {"animator controller", "game:anim/z.controller.json", R"({"states":[{"speed":-1e400}]})",
         [&](const std::string& ref, const std::string& text) {
             put(ref, text);
             (void)engine::AnimatorController::Load(engine::AssetRef::Parse(ref));
         }},
        {"entity template", "game:entity/e.json", R"({"components":[{"key":"k","x":1e309}]})",
         [](const std::string& ref, const std::string& text) {
             (void)EntityComponentRef::FromTemplate(engine::AssetRef::Parse(ref), text);
         }},
        {"popup list", std::string("builtin:") + PopupManager::kTemplateList,
         R"({"templates":[],"version":1e999})",
         [&](const std::string& ref, const std::string& text) {
             put(ref, text);
             // A broken list is logged and the game goes on without its windows.
             testing::internal::CaptureStderr();
             PopupManager::Instance();
             const std::string log = testing::internal::GetCapturedStderr();
             if (!log.empty())
                 throw std::runtime_error(log);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        try {
            c.read(c.ref, c.text);
        } catch (const std::exception& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "the overflowing number was taken";
        EXPECT_NE(message.find(c.ref), std::string::npos) << message;
        EXPECT_NE(message.find("not valid JSON: number overflow"), std::string::npos) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
}

}  // namespace
