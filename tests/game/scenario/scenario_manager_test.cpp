/*
 * Plays short scenarios frame by frame and checks typing, taps, pictures, sound and the way back
 * to the lobby. Each test sets its lines, calls ScenarioManager::Enter and runs frames: the scene
 * loads at the end of the first and starts in the second. A line types out, switches the next
 * marker on and waits for a release, and a pause of 0.3 s leads to the next. After the last line,
 * 2 s pass before the music, the completion and the lobby come back. Many checks are exact frame
 * counts and depend on the fixture's 0.05 s frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/scenario/scenario_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

using scenario_test::Line;
using scenario_test::ScenarioTest;

// The rows of scenario 4 are given out of order: sorting by Order must give ABC and Second, then
// Third and Fourth, each pair as it stood in the table.
TEST_F(ScenarioTest, LinesTypeOutStepByStepAndWaitForAReleaseInOrder) {
    // Equal orders keep their table order; another scenario's line is not played.
    SetLines({Line(4, 2, "Third"), Line(4, 1, "ABC"), Line(5, 0, "Elsewhere"), Line(4, 2, "Fourth"),
              Line(4, 1, "Second", 0.1f)});
    ScenarioManager::Enter(4, nullptr);
    EXPECT_EQ(PlayerManager::Instance().ScenarioID, 4);
    Frames(2);  // loaded at the end of the first frame, started in the second
    ASSERT_TRUE(ScenarioLoaded());
    ASSERT_EQ(Shown(), "ABC");

    // 0, 1, 2, 3 characters at 0.05 s steps, then the whole line stays until a release.
    std::vector<int> seen{Visible()};
    // Three frames type the line and the other nine show that it stays without a tap.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        seen.push_back(Visible());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(Manager()->totalVisibleCharacters, 3);
    EXPECT_TRUE(Manager()->next->activeSelf());

    Tap();
    // The release switches the marker off at once, while the text stays until the pause is over.
    EXPECT_FALSE(Manager()->next->activeSelf());
    EXPECT_EQ(Shown(), "ABC");  // the 0.3 s pause between lines
    const int pause = FramesUntil([&] { return Shown() != "ABC"; });
    EXPECT_EQ(pause, 6);  // 0.3 s counted from the release
    EXPECT_EQ(Shown(), "Second");
    EXPECT_EQ(Visible(), 0);

    // Starts with the two lines already seen, and each round waits for a text other than the last
    // one. "Second" types at 0.1 s a character, about 12 frames for its 6, well within the limit
    // of FramesUntil.
    std::vector<std::string> order{"ABC", "Second"};
    for (int i = 0; i < 2; ++i) {
        FramesUntil([&] { return Manager()->next->activeSelf(); });
        Tap();
        FramesUntil([&] { return Shown() != order.back(); });
        order.push_back(Shown());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ABC", "Second", "Third", "Fourth"}));
}

TEST_F(ScenarioTest, AReleaseWhileTypingShowsTheRestAndASecondOneMovesOn) {
    SetLines({Line(1, 0, "Hello there"), Line(1, 1, "Next")});
    ScenarioManager::Enter(1, nullptr);
    // Two frames load and start the scene, and the third types the first character.
    Frames(3);
    ASSERT_EQ(Shown(), "Hello there");
    ASSERT_EQ(Visible(), 1);

    rt.input().PushPointer(engine::PointerAction::Down, {100, 100});
    Frames(1);
    EXPECT_EQ(Visible(), 2);  // a press alone does nothing
    rt.input().PushPointer(engine::PointerAction::Up, {100, 100});
    Frames(1);  // the release: the typing has reached 3 in this frame
    EXPECT_EQ(Visible(), 3);
    Frames(1);  // the next step shows the whole line
    // "Hello there" has 11 characters, so the typing jumps from 3 to the end. The release takes
    // effect at the next typing step and not in its own frame.
    EXPECT_EQ(Visible(), 11);
    // Ten frames are 0.5 s, longer than the pause between lines, so a line that moved on by itself
    // would be noticed.
    Frames(10);
    EXPECT_EQ(Shown(), "Hello there");  // and it waits for a further release

    Tap();
    FramesUntil([&] { return Shown() == "Next"; });
    EXPECT_EQ(Visible(), 0);  // the new line starts from nothing
}

TEST_F(ScenarioTest, ReleasesDuringThePauseBetweenLinesLeaveTheNextLineTypingFromZero) {
    SetLines({Line(1, 0, "One"), Line(1, 1, "Second line")});
    ScenarioManager::Enter(1, nullptr);
    // Until the scene is loaded there is no manager, so its existence is tested first.
    FramesUntil([&] { return Manager() && Manager()->next->activeSelf(); });
    // The first tap leaves the line. The second takes 2 of the 6 frames of the pause, and if its
    // release were kept, "Second line" would jump to its full 11 characters instead of starting at
    // 0 and reaching 1.
    Tap();
    Tap();  // within the 0.3 s pause
    FramesUntil([&] { return Shown() == "Second line"; });
    EXPECT_EQ(Visible(), 0);
    Frames(1);
    EXPECT_EQ(Visible(), 1);
}

TEST_F(ScenarioTest, PortraitsFollowEachLineAndBackgroundsStayUntilReplaced) {
    AddPicture("character:portraits/a.png", 200, 300);
    AddPicture("scenario:backgrounds/dawn.png", 1920, 1080);
    AddPicture("scenario:backgrounds/night.png", 1920, 1080);
    // Line a has a portrait and a background, b has neither, and c has a background alone. This
    // shows the two rules apart: a missing portrait hides the image, a missing background keeps
    // the last one.
    std::vector<ScenarioTalkData> rows{Line(2, 0, "a"), Line(2, 1, "b"), Line(2, 2, "c")};
    rows[0].Portrait = {"character", "portraits/a.png"};
    rows[0].Background = {"scenario", "backgrounds/dawn.png"};
    rows[2].Background = {"scenario", "backgrounds/night.png"};
    SetLines(rows);
    ScenarioManager::Enter(2, nullptr);
    Frames(2);

    struct Seen {
        bool portrait;
        std::string background;
    };
    std::vector<Seen> seen;
    for (const char* text : {"a", "b", "c"}) {
        FramesUntil([&] { return Shown() == text; });
        ScenarioManager& m = *Manager();
        seen.push_back({m.image->enabled(), m.background->spriteRef().ToString()});
        // Checked on the first line, the one with a portrait. The scene gives the image a size of
        // 10 by 10, so 200 by 300 can only come from the picture.
        if (seen.size() == 1) {
            auto* rect = m.image->gameObject().GetComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            EXPECT_EQ(rect->sizeDelta().x, 200);  // the picture's own size
            EXPECT_EQ(rect->sizeDelta().y, 300);
        }
        FramesUntil([&] { return m.next->activeSelf(); });
        Tap();
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].portrait);
    EXPECT_FALSE(seen[1].portrait);
    EXPECT_EQ(seen[0].background, "scenario:backgrounds/dawn.png");
    EXPECT_EQ(seen[1].background, "scenario:backgrounds/dawn.png");
    EXPECT_EQ(seen[2].background, "scenario:backgrounds/night.png");
}

TEST_F(ScenarioTest, TheEndRestoresTheMusicRunsTheCompletionAndReturnsTheSceneAsItWas) {
    std::vector<ScenarioTalkData> rows{Line(3, 0, "Hi", 0.05f)};
    rows[0].BGM = "Scenario";
    rows[0].Effect = "Sting";
    SetLines(rows);
    engine::AudioServer& audio = rt.Get<engine::AudioServer>();
    // Taken before the story starts, so the check below counts just the effect of its line.
    const auto effectsBefore = audio.effects().playCount();

    int completions = 0;
    bool panelOffWhenCompleted = false;
    // Notes the panel's state inside the callback, which shows that the completion runs while the
    // lobby is still switched off.
    ScenarioManager::Enter(3, [&] {
        ++completions;
        panelOffWhenCompleted = !panel->activeSelf();
    });
    // The lobby goes dark within Enter itself, before any frame has run.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(baking->activeSelf());
    // Returning destroys this object. The Ref turns empty then, while the raw pointer could no
    // longer be used.
    engine::Ref<engine::GameObject> bakingRef = engine::MakeRef(baking);
    Frames(2);
    EXPECT_EQ(Music(), "Scenario");
    EXPECT_EQ(audio.effects().playCount(), effectsBefore + 1);

    FramesUntil([&] { return Manager()->next->activeSelf(); });
    Tap();
    // 0.3 s after the release, then 2 s: the music, the completion and the return.
    const int ending = FramesUntil([&] { return completions > 0; });
    // 6 frames of pause after the release and 40 frames for the 2 s make 46.
    EXPECT_EQ(ending, 46);
    EXPECT_EQ(Music(), "Lobby");
    EXPECT_TRUE(audio.music().isPlaying());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(panelOffWhenCompleted);

    // No frame has run since the completion was seen, so the lobby is restored in that same frame,
    // right after the callback.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());  // switched off before the scenario, so it stays off
    EXPECT_FALSE(bakingRef);
    EXPECT_EQ(&rt.scenes().activeScene(), lobby);
    Frames(1);  // the unload at the end of that frame
    EXPECT_FALSE(ScenarioLoaded());
    EXPECT_EQ(Manager(), nullptr);
    // Another 3 s, longer than the whole ending, would bring out a completion that runs twice.
    Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScenarioTest, AScenarioWithoutLinesReturnsAfterTwoSecondsWithItsCompletion) {
    SetLines({Line(1, 0, "Not this one")});
    SoundManager::PlayBackground("Scenario");  // then the lobby's track again, as below
    SoundManager::PlayBackground("Lobby");
    int completions = 0;
    // No row has the id 99, so the scenario goes straight to its ending.
    ScenarioManager::Enter(99, [&] { ++completions; });
    Frames(2);
    EXPECT_EQ(Shown(), "");
    const int waited = FramesUntil([&] { return completions > 0; });
    // There is no line to release and so no pause before the ending: 40 frames here against 46
    // after a last line.
    EXPECT_EQ(waited, 40);  // 2 s from the start in the second frame
    EXPECT_EQ(Music(), "Lobby");
    EXPECT_TRUE(panel->activeSelf());
    Frames(1);
    EXPECT_FALSE(ScenarioLoaded());
}

TEST_F(ScenarioTest, TheBackKeyNeitherSkipsNorLeavesAScenario) {
    SetLines({Line(1, 0, "Wait"), Line(1, 1, "More")});
    int completions = 0;
    ScenarioManager::Enter(1, [&] { ++completions; });
    Frames(3);
    ASSERT_EQ(Visible(), 1);
    rt.input().PushKey(engine::Key::Escape);
    Frames(1);
    EXPECT_EQ(Visible(), 2);  // typing goes on step by step
    FramesUntil([&] { return Manager()->next->activeSelf(); });
    // The marker is on now, so a tap would move on. Five presses of the key, each in its own
    // frame, must not.
    for (int i = 0; i < 5; ++i) {
        rt.input().PushKey(engine::Key::Escape);
        Frames(1);
    }
    EXPECT_EQ(Shown(), "Wait");
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(ScenarioLoaded());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ScenarioTest, EveryEntryReplacesTheCompletion) {
    // With an empty table every scenario is just its 2 s ending.
    SetLines({});
    int first = 0;
    ScenarioManager::Enter(1, [&] { ++first; });
    FramesUntil([&] { return first > 0; });
    // The completion is seen before the first story scene is unloaded. These frames let it go, so
    // the second entry starts from the lobby alone.
    Frames(2);
    ScenarioManager::Enter(2, nullptr);  // played from a list: no completion
    EXPECT_FALSE(ScenarioManager::Completed);
    Frames(2);
    ASSERT_TRUE(ScenarioLoaded());
    FramesUntil([&] { return !ScenarioLoaded(); });
    // Had the second entry kept the earlier callback, its ending would have raised this to 2.
    EXPECT_EQ(first, 1);  // the first completion did not run again
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ScenarioTest, AMissingStorySceneIsReportedAndTheRunningSceneComesBack) {
    SetLines({Line(1, 0, "Unseen")});
    // Read by the scene provider when the scene is asked for, so it must be cleared before Enter.
    serveScene = false;
    int completions = 0;
    // Capturing starts before Enter, so the report is caught whether it is written there or in a
    // later frame.
    testing::internal::CaptureStderr();
    ScenarioManager::Enter(1, [&] { ++completions; });
    Frames(3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("content error"), std::string::npos) << log;
    EXPECT_NE(log.find("\"Scenario\""), std::string::npos) << log;
    // The completion runs although no line was shown, so whatever waits for it can go on. It comes
    // within 3 frames, without the 2 s ending.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(ScenarioLoaded());
}

}  // namespace
