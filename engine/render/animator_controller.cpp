/*
 * Turns controller JSON into states and transitions, and samples their keys during playback.
 * FromJson hands each state to ReadState, which uses ReadKeys for its tracks, and the first
 * problem found throws with the origin and the path of the bad value. Names are cross-checked once
 * everything is read, so the animator can follow a transition or a next state without testing the
 * lookup. Load puts a cache per Runtime in front of this, so animators naming the same asset share
 * one constant controller.
 */
#include "engine/render/animator_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/sprite.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace engine {

// Interpolates linearly and holds the first or last value outside the keys. With (0, 0) at 0 and
// (4, 0) at 2 seconds, time 0.5 gives (1, 0). The scan needs ascending times, which ReadKeys
// enforces.
Vec2 AnimatorState::Sample(const std::vector<AnimationKey>& keys, float t) {
    if (keys.empty())
        return {};
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? Vec2::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

// The pointer leads into the states vector, so it is valid only while the controller lives and its
// states are not changed.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name)
            return &s;
    return nullptr;
}

namespace {

// Being noreturn, it lets the checks below carry on without an else. A message reads like "origin:
// states.run.length: expected a number".
[[noreturn]] void Bad(const std::string& origin, const std::string& where,
                      const std::string& what) {
    throw std::runtime_error(origin + ": " + where + ": " + what);
}

// The count of values picks the form: 2 means [time, x, y], 1 means [time, value] with the value
// stored in x and y left at 0.
std::vector<AnimationKey> ReadKeys(const nlohmann::json& v, size_t values,
                                   const std::string& origin, const std::string& where) {
    if (!v.is_array())
        Bad(origin, where, "expected a list of keys");
    std::vector<AnimationKey> keys;
    for (const auto& k : v) {
        if (!k.is_array() || k.size() != values + 1)
            Bad(origin, where,
                "each key is [time" + std::string(values == 2 ? ", x, y]" : ", value]"));
        for (const auto& n : k)
            if (!n.is_number())
                Bad(origin, where, "keys hold numbers");
        AnimationKey key{k[0].get<float>(),
                         {k[1].get<float>(), values == 2 ? k[2].get<float>() : 0}};
        // Equal times are allowed and make a jump: at that time the earlier value holds, and just
        // after it sampling goes on from the later one.
        if (!keys.empty() && key.time < keys.back().time)
            Bad(origin, where, "key times must not go back");
        keys.push_back(key);
    }
    return keys;
}

AnimatorState ReadState(const std::string& name, const nlohmann::json& v, const std::string& origin,
                        const AssetRef& base) {
    const std::string at = "states." + name;
    if (!v.is_object())
        Bad(origin, at, "expected an object");
    AnimatorState s;
    s.name = name;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const auto& val = it.value();
        const std::string where = at + "." + key;
        // Reads the value of the key at hand, so an error names the exact field.
        auto number = [&]() {
            if (!val.is_number())
                Bad(origin, where, "expected a number");
            return val.get<float>();
        };
        if (key == "sprites") {
            if (!val.is_array())
                Bad(origin, where, "expected a list of sprite assets");
            auto& lib = Runtime::Current().Get<GraphicsServer>().sprites();
            for (const auto& sp : val) {
                if (!sp.is_string())
                    Bad(origin, where, "expected sprite asset names");
                try {
                    // Sprite names resolve against the controller's base. A failed load is
                    // reported again with the state's path, so the message tells which state asked
                    // for it.
                    s.sprites.push_back(lib.Load(AssetRef::Resolve(base, sp.get<std::string>())));
                } catch (const std::exception& e) {
                    Bad(origin, where, e.what());
                }
            }
        } else if (key == "frameRate") {
            s.frameRate = number();
            // The rate divides the sprite count below, so zero must not get through.
            if (s.frameRate <= 0)
                Bad(origin, where, "must be positive");
        } else if (key == "position") {
            s.position = ReadKeys(val, 2, origin, where);
        } else if (key == "rotation") {
            s.rotation = ReadKeys(val, 1, origin, where);
        } else if (key == "scale") {
            s.scale = ReadKeys(val, 2, origin, where);
        } else if (key == "length") {
            s.length = number();
        } else if (key == "speed") {
            s.speed = number();
        } else if (key == "loop") {
            if (!val.is_boolean())
                Bad(origin, where, "expected true or false");
            s.loop = val.get<bool>();
        } else if (key == "next") {
            if (!val.is_string())
                Bad(origin, where, "expected a state name");
            s.next = val.get<std::string>();
        } else if (key == "events") {
            if (!val.is_array())
                Bad(origin, where, "expected a list of events");
            for (const auto& e : val) {
                // The presence tests come first because indexing a constant JSON object with a
                // missing key is undefined. The size test refuses extra fields.
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                    !e.contains("function") || !e["function"].is_string() || e.size() != 2)
                    Bad(origin, where, "an event is { \"time\": seconds, \"function\": name }");
                s.events.push_back({e["time"].get<float>(), e["function"].get<std::string>()});
            }
            // The animator fires events in list order, so they are sorted by time; those at the
            // same time keep their order from the file.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        } else {
            // Unknown keys are errors, so a misspelt field does not go unnoticed.
            Bad(origin, where, "unknown key of a state");
        }
    }
    // The natural length is the latest of the sprites' end, the last keys and the last event. Six
    // sprites at 12 per second end at 0.5; a rotation key at 0.8 and an event at 1.0 make it 1.0.
    float natural = s.sprites.empty() ? 0 : static_cast<float>(s.sprites.size()) / s.frameRate;
    for (const auto* keys : {&s.position, &s.rotation, &s.scale})
        if (!keys->empty())
            natural = std::max(natural, keys->back().time);
    for (const auto& e : s.events)
        natural = std::max(natural, e.time);
    // A positive length in the file wins, even if it cuts the clip short. Zero or less counts as
    // not given.
    if (s.length <= 0)
        s.length = natural;
    return s;
}

// Parsed controllers of one Runtime, by asset.
class ControllerCache : public Subsystem {
public:
    // The shared pointers let an animator keep its controller even after the cache is gone.
    std::map<AssetRef, std::shared_ptr<const AnimatorController>> byAsset;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc,
                                                                       const std::string& origin,
                                                                       const AssetRef& base) {
    if (!doc.is_object())
        Bad(origin, "$", "an animator controller is a JSON object");
    auto c = std::make_shared<AnimatorController>();
    // Keys may come in any order, since names are checked against each other only after the loop.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "states") {
            if (!v.is_object())
                Bad(origin, key, "expected an object of named states");
            for (auto s = v.begin(); s != v.end(); ++s)
                c->states.push_back(ReadState(s.key(), s.value(), origin, base));
        } else if (key == "default") {
            if (!v.is_string())
                Bad(origin, key, "expected a state name");
            c->defaultState = v.get<std::string>();
        } else if (key == "transitions") {
            if (!v.is_array())
                Bad(origin, key, "expected a list");
            for (const auto& t : v) {
                if (!t.is_object() || !t.contains("trigger") || !t.contains("to") ||
                    !t["trigger"].is_string() || !t["to"].is_string() ||
                    (t.contains("from") && !t["from"].is_string()))
                    Bad(origin, key,
                        "a transition is { \"from\": state or \"Any\", \"trigger\": name, "
                        "\"to\": state }");
                // A transition without "from" applies in every state.
                c->transitions.push_back({t.value("from", std::string("Any")),
                                          t["trigger"].get<std::string>(),
                                          t["to"].get<std::string>()});
            }
        } else if (key != "comment") {
            // A "comment" key is accepted and ignored; any other unknown key fails.
            Bad(origin, key, "unknown key of an animator controller");
        }
    }
    if (c->states.empty())
        Bad(origin, "states", "an animator controller needs at least one state");
    // The JSON library keeps object keys sorted, so the first state is the first by name and not
    // by place in the file: with "run" written before "idle", the default is "idle".
    if (c->defaultState.empty())
        c->defaultState = c->states.front().name;
    auto known = [&](const std::string& name) { return c->Find(name) != nullptr; };
    if (!known(c->defaultState))
        Bad(origin, "default", "no state is named \"" + c->defaultState + "\"");
    for (const auto& s : c->states)
        if (!s.next.empty() && !known(s.next))
            Bad(origin, "states." + s.name + ".next", "no state is named \"" + s.next + "\"");
    // The animator enters the result of Find directly, and a null there would stop the animation
    // without a word, so a bad name has to fail here.
    for (const auto& t : c->transitions) {
        if (!known(t.to))
            Bad(origin, "transitions", "no state is named \"" + t.to + "\"");
        if (t.from != "Any" && !known(t.from))
            Bad(origin, "transitions", "no state is named \"" + t.from + "\"");
    }
    return c;
}

// The cache is filled only after a full parse. A failed load throws before that, so nothing is
// stored and the next call reads the asset again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const AssetRef& ref) {
    auto& cache = Runtime::Current().Get<ControllerCache>().byAsset;
    if (auto it = cache.find(ref); it != cache.end())
        return it->second;
    const std::string text = Runtime::Current().assets().Read(ref);
    nlohmann::json doc;
    try {
        doc = json_detail::ParseText(text);
    } catch (const JsonMappingError& e) {
        // Parse errors are rethrown with the asset's name in front, the same form that other
        // controller errors have.
        throw std::runtime_error(ref.ToString() + ": " + e.detail());
    }
    // The asset serves both as the origin in error messages and as the base its sprite names
    // resolve against.
    auto c = FromJson(doc, ref.ToString(), ref);
    cache.emplace(ref, c);
    return c;
}

}  // namespace engine
