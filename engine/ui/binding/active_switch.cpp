/*
 * Turns a bound value into an on or off state for a list of target objects. Deserialize fills the
 * targets and the accepted values, the attached bindings deliver each new value to
 * SetBoundProperty, and Matches decides the state that is then set on the targets.
 */
#include "engine/ui/binding/active_switch.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// If either side is text, the display texts are compared; otherwise both must convert to equal
// numbers. So the text "3" matches the number 3 but "3.0" does not, since 3.0 displays as "3", and
// true matches 1.
bool SameValue(const BoundValue& a, const BoundValue& b) {
    if (auto* sa = std::get_if<std::string>(&a))
        return ToDisplayString(b) == *sa;
    if (auto* sb = std::get_if<std::string>(&b))
        return ToDisplayString(a) == *sb;
    const auto na = AsNumber(a), nb = AsNumber(b);
    return na && nb && *na == *nb;
}
}  // namespace

void ActiveSwitch::Deserialize(FieldReader& f) {
    f.ReadRefs("targets", targets_);
    if (const nlohmann::json* when = f.Take("activeWhen")) {
        // A single value is wrapped in an array, so 3 and [3] read alike.
        const nlohmann::json list = when->is_array() ? *when : nlohmann::json::array({*when});
        for (const auto& v : list) {
            if (v.is_boolean())
                activeWhen_.emplace_back(v.get<bool>());
            else if (v.is_number())
                activeWhen_.emplace_back(v.get<double>());
            else if (v.is_string())
                activeWhen_.emplace_back(v.get<std::string>());
            else
                f.Fail("activeWhen", "expected numbers, flags or texts");
        }
    }
    f.Read("invert", invert_);
    bindings_.Read(f);
    if (targets_.empty())
        f.Fail("targets", "an ActiveSwitch needs at least one target");
}

bool ActiveSwitch::Matches(const BoundValue& value) const {
    bool on = false;
    if (activeWhen_.empty()) {
        on = AsBool(value).value_or(false);
    } else {
        for (const BoundValue& w : activeWhen_)
            on = on || SameValue(w, value);
    }
    // Inverts when the flag is set: a value that matches nothing then switches the targets on.
    return on != invert_;
}

bool ActiveSwitch::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name != "value")
        return false;
    const bool on = Matches(value);
    // Targets whose reference no longer yields an object are skipped.
    for (auto& t : targets_)
        if (GameObject* o = t.get())
            o->SetActive(on);
    return true;
}

}  // namespace engine
