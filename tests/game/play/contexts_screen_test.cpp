/*
 * Checks what the root context holds right after creation and how its values reach bound
 * components. The expected numbers come from the fixture's tables, where stage 1 is chosen unless
 * a test picks another. Contexts are created after the stage or the clock has been set, since they
 * take both at creation. Later changes are written straight into the context's values, and the
 * tests read the derived value, the bound text or the sprite that follows from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/render/graphics_server.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/play/contexts/day_date.h"
#include "game/play/game_manager.h"
#include "tests/game/play/contexts_fixture.h"

using namespace Gravewick::Contexts::Game;
using namespace Gravewick;

namespace {

using Gravewick::Contexts::Game::GameState;

class GameScreenTest : public contexts_test::ContextsTest {};

TEST_F(GameScreenTest, RootContextTakesTheStageTheCostumeAndTheMissions) {
    auto screen = Screen();
    const auto& main = *screen->GameMain.Get();
    EXPECT_EQ(screen->GameState.Get(), GameState::Game);
    EXPECT_EQ(screen->LanguageCode.Get(), player().LanguageCode());
    // Stage 1 of the fixture gives 45 + 1 seconds, 3 + 1 knives and 1 balloon, and its SubStage is
    // 1 + 1.
    EXPECT_EQ(main.GameTime.Get(), 46.f);
    EXPECT_EQ(main.Knife.Get(), 4);
    EXPECT_EQ(main.Balloon.Get(), 1);
    EXPECT_EQ(main.MainStage.Get(), 1);
    EXPECT_EQ(main.SubStage.Get(), 2);
    // A new player's language is "ko", so the texts here and in the mission lines are the Korean
    // ones.
    EXPECT_EQ(main.StageText.Get(), "스테이지 1-2");
    EXPECT_EQ(main.KnifeIcon.Get().ToString(), "costuome:knife_icon.png");
    EXPECT_EQ(main.BalloonIcon.Get().ToString(), "costuome:balloon_icon.png");
    // The costume has four victory pictures, and a new context starts with the first.
    EXPECT_EQ(screen->Clear.Get()->ClearCharacter.Get().ToString(), "costuome:victory_0.svg");
    EXPECT_EQ(screen->Clear.Get()->Star.Get(), 0);
    EXPECT_FALSE(screen->Pause.Get()->IsPause.Get());
    EXPECT_FALSE(screen->Tutorial.Get()->Show.Get());

    ASSERT_EQ(screen->GameMissionItems.size(), 3u);
    EXPECT_EQ(screen->GameMissionItems[0]->Mission.Get(), "클리어하기");
    EXPECT_EQ(screen->GameMissionItems[1]->Mission.Get(), "칼 2자루 이하");
    EXPECT_EQ(screen->GameMissionItems[2]->Mission.Get(), "30초 남기기");
    for (const auto& line : screen->GameMissionItems)
        EXPECT_FALSE(line->Success.Get());
}

TEST_F(GameScreenTest, AStageWithoutMissionRowHasNoMissionLines) {
    // The fixture has mission rows for stages 0 and 1 only. The missing row leaves the list empty,
    // without even the line for clearing the stage.
    Choose(2);
    EXPECT_EQ(Screen()->GameMissionItems.size(), 0u);
}

TEST_F(GameScreenTest, MissionLineTintFollowsSuccess) {
    auto screen = Screen();
    auto& line = *screen->GameMissionItems[1];
    EXPECT_EQ(line.LockColor.Get(), engine::Color(0.43f, 0.43f, 0.43f, 1));
    EXPECT_EQ(line.UnlockColor.Get(), engine::Color(1, 1, 1, 1));
    // Color is derived: it equals LockColor until Success is set and UnlockColor from then on,
    // with no frame in between.
    EXPECT_EQ(line.Color.Get(), line.LockColor.Get());
    line.Success = true;
    EXPECT_EQ(line.Color.Get(), line.UnlockColor.Get());
}

TEST_F(GameScreenTest, TimeOfDayLookFollowsTheLocalHour) {
    struct Case {
        int hour, minute;
        DayDate look;
    };
    // The cases sit on the borders: Morning holds at 8:00, Evening starts at 18:00 and still holds
    // at 19:59, and Dawning runs from 20:00 through midnight to 7:59.
    for (Case c : {Case{17, 30, DayDate::Morning}, Case{18, 0, DayDate::Evening},
                   Case{19, 59, DayDate::Evening}, Case{8, 0, DayDate::Morning},
                   Case{20, 0, DayDate::Dawning}, Case{7, 59, DayDate::Dawning}}) {
        // Local 0:00 of a day, then the hour; the clock's offset is the save world's.
        const int offset = rt().clock().localOffsetMinutes();
        const int64_t local = engine::Clock::TicksFromDate(2026, 3, 14, c.hour, c.minute);
        // Pin takes universal time, so the offset is subtracted from the local time. With an
        // offset of 540 minutes, local 18:00 would be pinned as 9:00. Widening the offset to 64
        // bits first keeps the tick count out of int arithmetic.
        rt().clock().Pin(local - int64_t{offset} * 60 * engine::Clock::kTicksPerSecond, offset);
        EXPECT_EQ(Screen()->DayDate.Get(), c.look) << c.hour << ":" << c.minute;
    }
}

TEST_F(GameScreenTest, BoundTextsFollowTheClockAndTheCounts) {
    auto screen = Screen();
    // The holder is named GameMaster, and a bind path works with or without that name in front:
    // Knife uses the long form, the others the short one.
    engine::GameObject& hud = Build(R"({"name":"Hud","components":[{"type":"Canvas"},
        {"type":"BindingHolder","name":"GameMaster"}],"children":[
      {"name":"Time","components":[{"type":"Text","bind":{"text":"GameMain.TimeText"}}]},
      {"name":"Knife","components":[{"type":"Text","bind":{"text":"GameMaster.GameMain.Knife"}}]},
      {"name":"Balloon","components":[{"type":"Text","bind":{"text":"GameMain.Balloon"}}]},
      {"name":"Zombie","components":[{"type":"Text","bind":{"text":"GameMain.Zombie"}}]}]})");
    hud.GetComponent<engine::BindingHolder>()->SetContext(screen);
    // The text is looked up anew at each call, so it shows the value at that moment.
    auto text = [&](const char* path) {
        return hud.FindByPath(path)->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text("Time"), "0:46");
    EXPECT_EQ(text("Knife"), "4");
    auto& main = *screen->GameMain.Get();
    // Seconds are rounded up: 45.01 shows as 0:46 and 9.5 as 0:10. A clock slightly below zero
    // shows 0:00, never a negative time.
    main.GameTime = 45.01f;
    EXPECT_EQ(text("Time"), "0:46") << "a started second still shows";
    main.GameTime = 9.5f;
    EXPECT_EQ(text("Time"), "0:10");
    main.GameTime = -0.2f;
    EXPECT_EQ(text("Time"), "0:00");
    main.Knife = 3;
    main.Balloon = 0;
    main.Zombie = 2;
    EXPECT_EQ(text("Knife"), "3");
    EXPECT_EQ(text("Balloon"), "0");
    EXPECT_EQ(text("Zombie"), "2");
}

}  // namespace

namespace {

class DayDateBackdropTest : public contexts_test::ContextsTest {};

TEST_F(DayDateBackdropTest, BackdropWearsThePictureOfTheTimeOfDay) {
    // The fixture leaves out the render components, and the backdrop below needs a SpriteRenderer.
    engine::RegisterRenderComponents(rt().registry());
    for (const char* name : {"morning", "evening", "dawn"})
        memory_->Put(std::string("game:") + name + ".svg", contexts_test::kPicture);
    for (DayDate look : {DayDate::Morning, DayDate::Evening, DayDate::Dawning}) {
        // A bare controller holds the screen's root context.
        engine::GameObject& controller = Build(R"({"name":"GameManager",
            "components":[{"type":"GameManager"}]})");
        // This replaces the look the context took from the clock. It is set before the backdrop is
        // built, so the backdrop finds the wanted look from its start.
        GameManager::Instance().gameMasterContext->DayDate = look;
        engine::GameObject& backdrop = Build(R"({"name":"Backdrop","components":[
            {"type":"SpriteRenderer"},
            {"type":"DayDateBackdrop","Morning":"game:morning.svg","Evening":"game:evening.svg",
             "Dawning":"game:dawn.svg"}]})");
        rt().Frame(1.0 / 30);
        const char* expected = look == DayDate::Morning   ? "game:morning.svg"
                               : look == DayDate::Evening ? "game:evening.svg"
                                                          : "game:dawn.svg";
        // The expected sprite comes from the same library, so the comparison relies on Load
        // returning an equal sprite for the same reference.
        EXPECT_EQ(
            backdrop.GetComponent<engine::SpriteRenderer>()->sprite(),
            rt().Get<engine::GraphicsServer>().sprites().Load(engine::AssetRef::Parse(expected)))
            << expected;
        // Both objects go before the next round, and the frame lets their removal finish, so
        // GameManager::Instance() then means the new controller.
        engine::Destroy(controller);
        engine::Destroy(backdrop);
        rt().Frame(1.0 / 30);
    }
}

}  // namespace
