#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace engine {

/// A script of timed touches and keys, one command a line:
///
///     # comment
///     12 down 960 540          press at screen pixel (960, 540), from the top-left
///     13 move 900 600
///     14 up 900 600
///     20 tap 1700 950           press at frame 20, release at frame 21
///     30 drag 400 700 200 800 10   press, move in 10 frames, release
///     40 key escape             back key (also: space, return)
///     50 focus out              the window loses the focus (and "focus in" regains it)
///
/// Frames count from 1 (the first frame the program runs) up to kMaxFrame; a drag lasts at
/// most kMaxDragFrames. Coordinates are pixels of the logical 1920 × 1080 screen, origin
/// top-left as in a screenshot, within ±kMaxCoordinate.
class InputScript {
public:
    /// About four days at 30 frames a second: far past any run, far below overflow.
    static constexpr int64_t kMaxFrame = 10'000'000;
    /// An hour at 30 frames a second; a drag makes one event per frame.
    static constexpr int kMaxDragFrames = 108'000;
    static constexpr float kMaxCoordinate = 100'000;

    /// Throws std::runtime_error naming the file and line of anything it cannot read.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& origin,
                             int screenHeight = 1080);

    /// Pushes every event of `frame` into `input`.
    void Feed(int64_t frame, Input& input) const;
    int64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

private:
    struct Event {
        enum class Kind : uint8_t { Pointer, Key, FocusOut, FocusIn };
        Kind kind;
        PointerAction action;
        Key k;
        Vec2 position;
    };
    std::multimap<int64_t, Event> events_;
};

}  // namespace engine
