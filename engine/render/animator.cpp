/*
 * Moves a clip clock forward, sends the events it passes and writes the resulting sprite and local
 * pose to the object. Advance drives this: it takes at most one triggered transition, then steps
 * time through FireEvents and finishes with ApplyPose. State changes go through Enter, which also
 * marks events at the exact start time as due. The current state is a raw pointer into the
 * controller held beside it, so both must change together. Event handlers may destroy the animator
 * or switch its state, so the code checks for both after sending.
 */
#include "engine/render/animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template_error.h"
#include "engine/render/graphics_server.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// currentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}

// Pending triggers are dropped with the old controller. Entering a state, or null, right away
// replaces the pointer into the old one; the new pose shows at the next Advance.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    Enter(controller_ ? controller_->Find(controller_->defaultState) : nullptr, 0);
}

// A name is held once at most, so setting it twice before it is used causes a single transition.
void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name))
        triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->Find(state);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->Find(state) : nullptr;
    if (!s) {
        LogWarning("animator on " + gameObject().HierarchyPath() + " has no state \"" +
                   std::string(state) + "\"");
        return false;
    }
    // A normalized time of 0.5 in a 2 second clip starts at 1 second. Events before that point are
    // skipped; one exactly on it fires at the next step.
    Enter(s, normalizedTime * s->length);
    ApplyPose();
    return true;
}

const std::string& Animator::currentState() const {
    return state_ ? state_->name : kNoState;
}

float Animator::normalizedTime() const {
    if (!state_ || state_->length <= 0)
        return 0;
    // Time is not wrapped for loops, so 5 seconds into a 2 second loop gives 2.5.
    return time_ / state_->length;
}

void Animator::Enter(const AnimatorState* state, float time) {
    state_ = state;
    time_ = time;
    fresh_ = true;
}

void Animator::Animate(double deltaTime, double unscaledDeltaTime) {
    Advance(static_cast<float>(unscaled_ ? unscaledDeltaTime : deltaTime));
}

void Animator::Advance(float seconds) {
    if (!state_)
        return;
    // Triggers first: the state they lead to starts playing this frame.
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != "Any" && t.from != state_->name)
            continue;
        // The skipped trigger is not consumed; it stays set until another transition uses it or it
        // is reset.
        if (t.from == "Any" && t.to == state_->name && !fresh_ && state_->loop)
            continue;  // a looping state is not restarted by its own trigger
        if (!IsTriggerSet(t.trigger))
            continue;
        ResetTrigger(t.trigger);
        // Only the first match in list order is taken per call, so the controller's order of
        // transitions is their priority.
        Enter(controller_->Find(t.to), 0);
        break;
    }
    const Ref<Animator> self = RefOf(*this);
    float remaining = seconds * speed_ * state_->speed;
    // A state that ends may hand over to its next one within the same step.
    for (int hops = 0; hops < 8 && self && state_; ++hops) {
        const AnimatorState& s = *state_;
        const float from = time_;
        const bool includeFrom = fresh_;
        // Cleared before the events go out, because a handler that calls Play sets it again for
        // the new state.
        fresh_ = false;
        float to = from + remaining;
        const bool ends = !s.loop && !s.next.empty() && to >= s.length;
        if (ends) {
            remaining = to - s.length;
            to = s.length;
        }
        time_ = to;
        FireEvents(from, to, includeFrom);
        if (!self || state_ != &s)
            return;  // an event destroyed us or played another state
        if (!ends)
            break;
        ApplyPose();  // the clip's last pose stays where the next state has no keys
        Enter(controller_->Find(s.next), 0);
    }
    if (self)
        ApplyPose();
}

// The window excludes its start and includes its end, so an event on the border of two steps fires
// once. On a fresh state the start counts too, otherwise an event at 0 would never fire. Time
// running backwards fires nothing.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState& s = *state_;
    if (s.events.empty() || to < from)
        return;
    const Ref<Animator> self = RefOf(*this);
    auto fire = [&](const AnimationEvent& e) {
        // The insert runs only when nobody handled the message and succeeds once per function
        // name, which limits the warning to one.
        if (!gameObject().SendMessage(e.function) && unheard_.insert(e.function).second)
            LogWarning("animation event \"" + e.function + "\" in state \"" + s.name + "\" on " +
                       gameObject().HierarchyPath() + " found no component to handle it");
    };
    auto inWindow = [&](float t, float a, float b, bool withA) {
        return (withA ? t >= a : t > a) && t <= b;
    };
    if (!s.loop || s.length <= 0) {
        for (const auto& e : s.events) {
            if (inWindow(e.time, from, to, includeFrom))
                fire(e);
            if (!self || state_ != &s)
                return;
        }
        return;
    }
    // Looping: walk each pass of the clip the step covers (bounded for huge steps).
    const float len = s.length;
    // For a 2 second loop stepping from 3.5 to 4.5, this starts at pass 1 (base 2), where an event
    // at 1.8 falls on 3.8 and fires. Pass 2 (base 4) then fires one at 0.5.
    double cycle = std::floor(from / len);
    for (int pass = 0; pass < 4 && cycle * len <= to; ++pass, cycle += 1) {
        const float base = static_cast<float>(cycle * len);
        for (const auto& e : s.events) {
            const float t = base + e.time;
            if (inWindow(t, from, to, includeFrom && pass == 0))
                fire(e);
            if (!self || state_ != &s)
                return;
        }
    }
}

void Animator::ApplyPose() {
    if (!state_)
        return;
    const AnimatorState& s = *state_;
    float t = time_;
    if (s.loop && s.length > 0)
        t = std::fmod(t, s.length);
    else
        t = std::min(t, s.length);
    if (!s.sprites.empty()) {
        if (!sprite_)
            sprite_ = MakeRef(gameObject().GetComponent<SpriteRenderer>());
        if (auto* r = sprite_.get()) {
            auto frame = static_cast<long>(std::floor(t * s.frameRate));
            // At the very end of a clip the index is one too high: 4 sprites at 8 per second give
            // 4 at 0.5 seconds, clamped to 3.
            frame = std::clamp(frame, 0L, static_cast<long>(s.sprites.size()) - 1);
            r->SetSprite(s.sprites[static_cast<size_t>(frame)]);
        }
    }
    Transform& tr = transform();
    // A track without keys leaves that part of the transform as it is, and the z values are kept
    // because keys hold only x and y.
    if (!s.position.empty()) {
        const Vec2 p = AnimatorState::Sample(s.position, t);
        tr.SetLocalPosition({p.x, p.y, tr.localPosition().z});
    }
    if (!s.rotation.empty())
        tr.SetLocalRotation(AnimatorState::Sample(s.rotation, t).x);
    if (!s.scale.empty()) {
        const Vec2 k = AnimatorState::Sample(s.scale, t);
        tr.SetLocalScale({k.x, k.y, tr.localScale().z});
    }
}

void Animator::Deserialize(FieldReader& f) {
    if (const nlohmann::json* c = f.Take("controller")) {
        // Names inside are relative to the template's own folder.
        AssetRef base;
        try {
            base = AssetRef::Parse(f.origin());
        } catch (const std::invalid_argument&) {
            // Made in code: names must be full asset references.
        }
        try {
            if (c->is_object()) {
                SetController(AnimatorController::FromJson(*c, f.origin(), base));
            } else if (c->is_string()) {
                const std::string text = c->get<std::string>();
                SetController(AnimatorController::Load(
                    base.bundle.empty() ? AssetRef::Parse(text) : AssetRef::Resolve(base, text)));
            } else {
                f.Fail("controller", "expected an asset reference or a controller object");
            }
        } catch (const TemplateError&) {
            // Passed on unchanged, so an error already in template form is not wrapped again by
            // the handler below.
            throw;
        } catch (const std::exception& e) {
            f.Fail("controller", e.what());
        }
    }
    f.Read("speed", speed_);
    f.Read("unscaledTime", unscaled_);
}

void Animator::OnEnable() {
    Runtime::Current().Get<GraphicsServer>().AddAnimated(*this);
}

void Animator::OnDisable() {
    // Find is used here so that disabling also works when the runtime no longer has a graphics
    // server.
    if (auto* server = Runtime::Current().Find<GraphicsServer>())
        server->RemoveAnimated(*this);
}

}  // namespace engine
