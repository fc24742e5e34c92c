#pragma once

namespace engine {

/// A server that the frame loop drives (physics, tweens, drawing, audio). Subsystems are made
/// on first use through Runtime::Get<T>() and called in the order they were made.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// One physics step of `dt` seconds, after every FixedUpdate of that step.
    virtual void FixedStep(double /*dt*/) {}
    /// After LateUpdate: tweens and other per-frame animation.
    virtual void AnimateFrame() {}
    /// Draws the frame.
    virtual void Draw() {}
    /// After deferred destruction, before scene loads.
    virtual void EndFrame() {}
};

}  // namespace engine
