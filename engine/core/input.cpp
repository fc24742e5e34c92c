/*
 * Gathers pointer, key and focus events between frames and folds them, in BeginFrame, into a
 * snapshot for game code to read: at most one touch, with finger id 0, plus the keys pressed. The
 * Push calls only queue, so nothing they report shows before the next BeginFrame. Each batch of
 * pointer events ends up as a single phase, and a press that also ends within its batch is spread
 * over two frames.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::PushPointer(PointerAction action, Vec2 screenPosition) {
    pending_.push_back({action, screenPosition});
}

void Input::PushKey(Key key) {
    pendingKeys_.push_back(key);
}

void Input::PushFocus(bool focused) {
    // A second loss in a row queues no second Cancel. The Cancel takes the newest queued position,
    // so the pointer does not jump back.
    if (!focused && pendingFocus_)
        pending_.push_back(
            {PointerAction::Cancel, pending_.empty() ? pointer_ : pending_.back().position});
    pendingFocus_ = focused;
}

bool Input::pointerDownThisFrame() const {
    return !touches_.empty() && touches_[0].phase == TouchPhase::Began;
}

bool Input::pointerUpThisFrame() const {
    return !touches_.empty() &&
           (touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled);
}

void Input::BeginFrame() {
    // Keys are handled ahead of the early returns below, so a delayed release does not hold them
    // back.
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    for (Key k : pendingKeys_)
        keysDown_[static_cast<size_t>(k)] = true;
    pendingKeys_.clear();
    focusEdge_ = pendingFocus_ != focused_;
    focused_ = pendingFocus_;

    touches_.clear();
    if (endPending_) {
        // Pressed and released within one frame: the release shows in this one.
        touches_.push_back({0, endPosition_, endPosition_ - lastTouchPosition_, TouchPhase::Ended});
        lastTouchPosition_ = endPosition_;
        endPending_ = false;
        held_ = false;
        return;  // what came since waits a frame, so its Began is not lost
    }

    bool began = false, moved = false, ended = false, canceled = false;
    const Vec2 before = lastTouchPosition_;
    for (const PointerEvent& e : pending_) {
        pointer_ = e.position;
        switch (e.action) {
            case PointerAction::Down:
                if (!held_) {
                    held_ = true;
                    began = true;
                    lastTouchPosition_ = e.position;
                }
                break;
            case PointerAction::Move:
                if (held_)
                    moved = true;
                break;
            case PointerAction::Up:
            case PointerAction::Cancel:
                if (held_) {
                    (e.action == PointerAction::Up ? ended : canceled) = true;
                }
                break;
        }
    }
    pending_.clear();

    if (began) {
        touches_.push_back({0, lastTouchPosition_, {}, TouchPhase::Began});
        if (ended || canceled) {
            // Down and Up read in frame 5 give Began in 5 and the release in 6; events pushed for
            // 6 are read in 7.
            endPending_ = true;
            endPosition_ = pointer_;
        }
        return;
    }
    if (!held_)
        return;
    if (ended || canceled) {
        touches_.push_back(
            {0, pointer_, pointer_ - before, ended ? TouchPhase::Ended : TouchPhase::Canceled});
        held_ = false;
        lastTouchPosition_ = pointer_;
        return;
    }
    // Going from 10 to 14 and back to 10 within one frame is Stationary, since only the net shift
    // counts.
    const bool changed = moved && !(pointer_ == before);
    touches_.push_back(
        {0, pointer_, pointer_ - before, changed ? TouchPhase::Moved : TouchPhase::Stationary});
    lastTouchPosition_ = pointer_;
}

}  // namespace engine
