/*
 * Puts a clip template on screen, binds a countdown to it and reports the end and the close
 * through the caller's handlers. One shared State exists from Play until Close and marks a clip as
 * playing. Tick compares the unscaled clock with a fixed end time, so a paused or slowed game does
 * not stretch the clip. Running out does not take the clip down; only Close does that.
 */
#include "engine/services/ad_clip_player.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace engine {

namespace {

class AdClipContext : public Context {
public:
    Property<std::string> Countdown{this, "Countdown"};
    Property<bool> Finished{this, "Finished", false};
    Command OnClose{this, "OnClose"};
};

}  // namespace

struct AdClipPlayer::State {
    Handlers handlers;
    double endsAt = 0;
    bool finished = false;
    Ref<GameObject> window;
    std::shared_ptr<AdClipContext> context;
};

AdClipPlayer::AdClipPlayer(AssetRef clip) : clip_(std::move(clip)) {}
AdClipPlayer::~AdClipPlayer() = default;

void AdClipPlayer::Play(double seconds, Handlers handlers) {
    if (state_)
        return;  // one clip at a time
    auto state = std::make_shared<State>();
    state->handlers = std::move(handlers);
    state->endsAt = Time::unscaledTime() + seconds;
    state->context = std::make_shared<AdClipContext>();
    Runtime& rt = Runtime::Current();
    try {
        GameObject& window = Instantiate(*rt.LoadTemplate(clip_));
        rt.scenes().DontDestroyOnLoad(window);
        state->window = MakeRef(&window);
        if (auto* holder = window.GetComponent<BindingHolder>())
            holder->SetContext(state->context);
        else
            LogError("content error: the ad clip " + clip_.ToString() +
                     " has no BindingHolder on its root");
    } catch (const std::exception& e) {
        // The ad cannot be watched; it closes at once and earns nothing.
        LogError("content error: the ad clip " + clip_.ToString() + ": " + e.what());
        // Nothing was stored in state_ yet, so the handler finds the player idle and may start
        // another clip.
        if (state->handlers.closed)
            state->handlers.closed();
        return;
    }
    state_ = state;
    // The state owns the context that stores this handler, so a strong pointer would form a cycle.
    // The comparison ignores a press from an earlier clip while a newer one plays.
    std::weak_ptr<State> weak = state;
    state->context->OnClose.SetHandler([this, weak] {
        if (weak.lock() == state_)
            Close();
    });
    // Shows the first number without waiting a frame; a length of zero finishes inside Play.
    Tick();
}

void AdClipPlayer::Tick() {
    if (!state_ || state_->finished)
        return;
    const double left = state_->endsAt - Time::unscaledTime();
    if (left > 1e-6) {
        // Rounds up, so 4.2 seconds left reads "5". The small margin absorbs floating-point error:
        // 3.0000005 reads "3", not "4".
        state_->context->Countdown = std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
        return;
    }
    // Set before the handler runs, so later ticks return early and the reward is reported once.
    state_->finished = true;
    state_->context->Countdown = "";
    state_->context->Finished = true;
    if (state_->handlers.finished)
        state_->handlers.finished();
}

void AdClipPlayer::Close() {
    if (!state_)
        return;
    // Emptied before the handler runs, so a repeated Close does nothing and `closed` may call Play
    // again.
    std::shared_ptr<State> state = std::move(state_);
    state_ = nullptr;
    if (GameObject* w = state->window.get())
        Destroy(*w);
    if (state->handlers.closed)
        state->handlers.closed();
}

}  // namespace engine
