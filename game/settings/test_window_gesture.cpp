/*
 * Counts clicks on the Button beside it and opens the test window when a fast enough run is
 * complete.
 */
#include "game/settings/test_window_gesture.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/lobby/ui_navigation.h"

namespace Gravewick {

void TestWindowGesture::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::LogError("content error: TestWindowGesture on '" + gameObject().HierarchyPath() +
                         "' has no Button to count taps on");
        return;
    }
    clicked_ = button->clicked.Connect([this] { OnTap(); });
}

void TestWindowGesture::OnTap() {
    const double now = engine::Time::unscaledTime();
    // Taps at 0, 0.5 and 1.0 s count 1, 2, 3; a next tap at 2.0 s comes too late and counts as 1.
    taps_ = (taps_ > 0 && now - lastTap_ <= kGapSeconds) ? taps_ + 1 : 1;
    lastTap_ = now;
    if (taps_ < kTaps)
        return;
    // Cleared before opening, so the window needs a full new run each time.
    taps_ = 0;
    UINavigation::Instance().Open("Test");
}

}  // namespace Gravewick
