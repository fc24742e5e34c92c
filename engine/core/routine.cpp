/*
 * Suspends coroutines: on a nested routine, or on a wait that the Runtime checks each frame. The
 * factories store a length of time, which becomes a deadline only when the routine suspends.
 */
#include "engine/core/routine.h"

#include "engine/core/runtime.h"

namespace engine {

bool Routine::await_suspend(Handle parent) {
    Handle child = release();
    child.resume();
    if (child.done()) {
        error_ = child.promise().error;
        child.destroy();
        return false;  // finished at once: the parent goes on in this step
    }
    // The parent's promise now owns the child's frame and destroys it if the parent is stopped
    // early.
    parent.promise().child = child;
    parent_ = parent;
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w = std::move(wait);
    TimeState& t = Runtime::Current().time();
    w.suspendedFrame = t.frameCount;
    // At 500 ticks, a wait of 200 turns until into 700. NextFrame and Predicate leave it alone.
    if (w.kind == RoutineWait::Kind::GameTime)
        w.until += t.timeTicks;
    if (w.kind == RoutineWait::Kind::RealTime)
        w.until += t.unscaledTimeTicks;
}

WaitAwaiter Wait(double seconds) {
    return {RoutineWait{RoutineWait::Kind::GameTime, SecondsToTimeTicks(seconds), {}, 0}};
}
WaitAwaiter WaitRealtime(double seconds) {
    return {RoutineWait{RoutineWait::Kind::RealTime, SecondsToTimeTicks(seconds), {}, 0}};
}
WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}, 0}};
}
WaitAwaiter Until(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::Predicate, 0, std::move(predicate), 0}};
}

}  // namespace engine
