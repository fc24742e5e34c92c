#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are screen pixels from the bottom-left
/// corner, y up, on the logical screen (1920 × 1080 unless set otherwise).
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t { Escape, Space, Return, Count };

/// Raw pointer events as the platform or an input script reports them.
enum class PointerAction : uint8_t { Down, Move, Up, Cancel };

/// This frame's input: touches (the left mouse button is touch 0), the primary pointer and keys.
/// Escape is the back key.
class Input {
public:
    // Queries for game code.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    bool GetKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }
    /// Where the pointer is (last known), and whether it is held.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    bool pointerDownThisFrame() const;
    bool pointerUpThisFrame() const;
    /// Whether the program has the keyboard and pointer (its window is in front); runs
    /// without a window always have. The two edges show in the frame after the change.
    bool hasFocus() const { return focused_; }
    bool focusLostThisFrame() const { return focusEdge_ && !focused_; }
    bool focusGainedThisFrame() const { return focusEdge_ && focused_; }

    // Feeding, from the platform or a script, between frames.
    void PushPointer(PointerAction action, Vec2 screenPosition);
    void PushKey(Key key);
    /// The window gained or lost the focus. Losing it cancels a held pointer, since its
    /// release will happen elsewhere.
    void PushFocus(bool focused);

    /// Turns what was pushed since the last frame into this frame's touches and keys.
    void BeginFrame();

private:
    struct PointerEvent {
        PointerAction action;
        Vec2 position;
    };
    std::vector<PointerEvent> pending_;
    std::vector<Key> pendingKeys_;
    std::vector<Touch> touches_;
    bool keysDown_[static_cast<size_t>(Key::Count)] = {};
    Vec2 pointer_;
    Vec2 lastTouchPosition_;
    bool held_ = false;
    bool focused_ = true;
    bool focusEdge_ = false;
    bool pendingFocus_ = true;
    bool endPending_ = false;  ///< a press and release in one frame end in the next
    Vec2 endPosition_;
};

}  // namespace engine
