/*
 * Shows an effect by name and waits for it to remove itself. The name is looked up in the table
 * held by the global ModelManager, the template it points to comes from assets kept in memory, and
 * running frames then use up the effect's delay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "game/content/model_manager.h"
#include "game/stage/effect.h"
#include "game/stage/effect_manager.h"
#include "tests/support/memory_assets.h"

using namespace Gravewick;

TEST(EffectManager, ShowsEffectsByNameAndTheyRemoveThemselves) {
    engine::Runtime rt;
    // The template below names its component "Effect", so the type has to be registered before the
    // effect is shown.
    rt.registry().Register<Effect>("Effect");
    auto assets = std::make_shared<MemoryAssets>();
    assets->Put("game:fx/pop.json",
                R"({"name":"Pop","components":[{"type":"Effect","removeDelay":0.5}]})");
    rt.SetAssetSource(assets);
    rt.scenes().CreateScene("Game");

    auto table = std::make_shared<EffectDataContainer>();
    table->ListItem.push_back({{}, "Balloon_Explosion", engine::AssetRef{"game", "fx/pop.json"}});
    ModelManager::Instance().SetEffectDataContainer(table);

    engine::GameObject* shown = EffectManager::ShowEffect("Balloon_Explosion", {1, 2, 0});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().position().x, 1.0f);
    EXPECT_EQ(shown->parent(), nullptr);
    // A plain pointer couldn't be tested once the object has gone; this reference turns false
    // instead.
    auto ref = engine::MakeRef(shown);

    // An unknown name gives null and doesn't throw, so a caller that uses the result has to check
    // it.
    EXPECT_EQ(EffectManager::ShowEffect("No_Such_Effect", {}), nullptr);

    // The effect is looked at on both sides of its 0.5 second delay: 12 frames are 0.4 s, and 18
    // are 0.6 s.
    for (int i = 0; i < 12; ++i)  // 0.4 s
        rt.Frame(1.0 / 30);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 6; ++i)  // past 0.5 s
        rt.Frame(1.0 / 30);
    EXPECT_FALSE(ref);
}
