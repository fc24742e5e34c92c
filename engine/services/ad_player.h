#pragma once

#include <functional>

namespace engine {

/// Plays an ad's full-screen clip: a countdown of `seconds` and a close button. `finished`
/// when the countdown ran out (the reward is earned), `closed` when the player closed it,
/// before or after the end; each at most once.
class AdPlayer {
public:
    struct Handlers {
        std::function<void()> finished;
        std::function<void()> closed;
    };
    virtual ~AdPlayer() = default;
    virtual void Play(double seconds, Handlers handlers) = 0;
    /// Main thread, once a frame: moves the countdown on.
    virtual void Tick() = 0;
};

}  // namespace engine
