/*
 * Gives each UI test its own runtime with the UI components registered and assets served from
 * memory, plus helpers that build a screen from JSON, advance time and read back screen positions.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_walk.h"
#include "tests/support/memory_assets.h"

namespace uitest {

using ::MemoryAssets;

class UiTest : public ::testing::Test {
protected:
    UiTest() : assets(std::make_shared<MemoryAssets>()) {
        engine::RegisterUiComponents(rt.registry());
        rt.SetAssetSource(assets);
    }

    engine::GameObject& Build(const std::string& json) {
        auto t = engine::Template::Parse("test:ui/screen.json", json);
        return engine::Instantiate(*t);
    }

    // Screen-space rectangle of an object's laid-out rect (axis-aligned objects).
    engine::ScreenRect ScreenRectOf(const engine::GameObject& o) {
        engine::UiFrame f;
        // EXPECT is used because ASSERT would need a void function; a failure is reported with the
        // object's name and the test goes on.
        EXPECT_TRUE(engine::FrameOf(o, f)) << o.name();
        return f.ScreenBounds();
    }
    engine::Vec2 CenterOf(const engine::GameObject& o) {
        const engine::ScreenRect r = ScreenRectOf(o);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void Frame() { rt.Frame(1.0 / 30); }
    void Tap(engine::Vec2 p) {
        // Press and release are handled in separate frames, and one more frame runs before the
        // caller checks the results.
        rt.input().PushPointer(engine::PointerAction::Down, p);
        Frame();
        rt.input().PushPointer(engine::PointerAction::Up, p);
        Frame();
        Frame();
    }

    engine::Runtime rt;
    std::shared_ptr<MemoryAssets> assets;
};

}  // namespace uitest
