#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_ref.h"
#include "engine/core/vec2.h"

namespace engine {

struct Sprite;

/// A key of a transform curve: a time in seconds and up to two values.
struct AnimationKey {
    float time = 0;
    Vec2 value;
};

/// A call into the object's components at a time of a clip.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

/// One named state: a clip of sprite frames and/or transform keys, how it loops, and where
/// it goes when it ends.
struct AnimatorState {
    std::string name;
    std::vector<std::shared_ptr<const Sprite>> sprites;  ///< shown in turn at frameRate
    float frameRate = 12;
    std::vector<AnimationKey> position;  ///< local position (x, y)
    std::vector<AnimationKey> rotation;  ///< local rotation in degrees (value.x)
    std::vector<AnimationKey> scale;     ///< local scale (x, y)
    std::vector<AnimationEvent> events;  ///< sorted by time
    float length = 0;                    ///< seconds
    float speed = 1;
    bool loop = false;
    std::string next;  ///< state entered when a clip that does not loop ends; empty: stay

    /// Value of a curve at `t`, linear between keys, held before the first and after the last.
    static Vec2 Sample(const std::vector<AnimationKey>& keys, float t);
};

/// A trigger's way from one state (or from any, written "Any") to another.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

/// The states and transitions of an animator, read from JSON:
///
///     { "default": "Idle",
///       "states": {
///         "Idle":  { "sprites": ["idle_0.png", "idle_1.png"], "frameRate": 6, "loop": true },
///         "Throw": { "sprites": [...], "frameRate": 12, "next": "Idle",
///                    "rotation": [[0, 0], [0.2, -30]], "position": [[0, 0, 0], [0.2, 0, 0.1]],
///                    "scale": [[t, x, y], ...], "length": 0.5, "speed": 1,
///                    "events": [{ "time": 0.1, "function": "Release" }] } },
///       "transitions": [{ "from": "Any", "trigger": "Throw", "to": "Throw" }] }
///
/// Sprite names are asset references relative to the controller's own folder.
class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    const AnimatorState* Find(std::string_view name) const;

    /// Throws std::runtime_error naming `origin` and the key that is wrong.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc,
                                                              const std::string& origin,
                                                              const AssetRef& base);
    /// Parsed once per asset of the current Runtime.
    static std::shared_ptr<const AnimatorController> Load(const AssetRef& ref);
};

}  // namespace engine
