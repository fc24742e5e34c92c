/*
 * Checks that queued pointer, key and focus events become per-frame state, and that text scripts
 * produce the same events. The Push calls only queue; BeginFrame takes the queue and settles
 * phases and focus for that frame. A script's Feed pushes what is due at the given frame, so it
 * has to run before BeginFrame.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/input_script.h"

using namespace engine;

namespace {

TEST(Input, ThePointerBecomesTouchZeroWithItsPhases) {
    Input in;
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    in.PushPointer(PointerAction::Down, {100, 200});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // A frame without new events turns a held touch from Began to Stationary.
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.PushPointer(PointerAction::Move, {130, 190});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last position: 130 - 100 and 190 - 200.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(30, -10));
    in.PushPointer(PointerAction::Up, {130, 190});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // Ended lasts for one frame, after which the touch is gone.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, APressAndReleaseInOneFrameStillShowsBothPhases) {
    Input in;
    in.PushPointer(PointerAction::Down, {5, 5});
    in.PushPointer(PointerAction::Up, {5, 5});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // Nothing new was pushed: the release was held back from the frame before, so code that looks
    // once a frame sees the press.
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputScript, CommandsBecomeTimedEventsWithTheOriginFlippedToTheBottom) {
    auto s = InputScript::Parse("# throw\n3 drag 100 1000 300 900 2\n10 key escape\n", "t.txt");
    Input in;
    std::vector<TouchPhase> phases;
    for (int frame = 1; frame <= 7; ++frame) {
        s.Feed(frame, in);
        in.BeginFrame();
        // Frames without a touch add nothing, so the list holds just the phases of the drag.
        if (in.touchCount())
            phases.push_back(in.GetTouch(0).phase);
        if (frame == 3) {
            // Scripts count y from the top and the engine from the bottom: 1000 becomes 80 on a
            // screen 1080 high.
            EXPECT_EQ(in.GetTouch(0).position, Vec2(100, 80));
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    s.Feed(10, in);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
}

TEST(Input, LosingTheFocusShowsOnceAndCancelsAHeldPress) {
    Input in;
    EXPECT_TRUE(in.hasFocus());
    in.PushPointer(PointerAction::Down, {5, 5});
    in.BeginFrame();
    in.PushFocus(false);
    in.BeginFrame();
    EXPECT_TRUE(in.focusLostThisFrame());
    ASSERT_EQ(in.touchCount(), 1);
    // Canceled and not Ended, so a press cut off by the focus loss is not taken for a release.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    in.BeginFrame();
    EXPECT_FALSE(in.focusLostThisFrame());
    EXPECT_FALSE(in.hasFocus());
    EXPECT_EQ(in.touchCount(), 0);
    // Lost and back within one frame: nothing to report.
    in.PushFocus(true);
    in.PushFocus(false);
    in.PushFocus(true);
    in.BeginFrame();
    // Only the focus before the frame and after its last event count. It was out and ends in, so
    // this is a gain in spite of the loss in between.
    EXPECT_TRUE(in.focusGainedThisFrame());
    in.PushFocus(false);
    in.PushFocus(true);
    in.BeginFrame();
    EXPECT_FALSE(in.focusLostThisFrame() || in.focusGainedThisFrame());
}

TEST(InputScript, FocusCommandsReachTheInput) {
    auto s = InputScript::Parse("2 focus out\n4 focus in\n", "t.txt");
    Input in;
    std::vector<bool> focus;
    for (int frame = 1; frame <= 5; ++frame) {
        s.Feed(frame, in);
        in.BeginFrame();
        focus.push_back(in.hasFocus());
    }
    EXPECT_EQ(focus, (std::vector<bool>{true, false, false, true, true}));
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    const char* bad[] = {
        "x down 1 2", "3 jump 1 2", "3 down 1", "0 tap 1 2", "3 key f1", "3 tap 1 2 3", "3 focus up", "3 focus",
        // Bounds: a drag that would build events for ever, frames near the
        // largest integer, coordinates far off the screen.
        "1 drag 0 0 10 10 100000000", "2147483647 tap 1 2", "9223372036854775807 tap 1 2",
        "99999999999999999999 tap 1 2", "10000000 tap 1 2", "9999990 drag 0 0 1 1 100",
        "3 down 1e9 2", "3 move 1 -1e30", "3 up 1 1e99"};
    for (const char* line : bad) {
        try {
            // The comment line before it puts the bad line at 2, so the expected prefix also shows
            // that comments are counted.
            InputScript::Parse(std::string("# ok\n") + line, "play.txt");
            ADD_FAILURE() << line;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("play.txt:2: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
