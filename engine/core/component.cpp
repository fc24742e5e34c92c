/*
 * Links a component to its owner object and the current Runtime. SetEnabled turns a change of the
 * flag into OnEnable or OnDisable, and the routine calls are passed on to the Runtime.
 */
#include "engine/core/component.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && alive() && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive or not yet awoken component the call changes
    // only that and no hook runs.
    if (!alive() || !owner_ || !owner_->activeInHierarchy() || !awoken_)
        return;
    if (enabled)
        Runtime::Current().NoteActivation();
    if (enabled && !enabledCalled_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::Deserialize(FieldReader&) {}

bool Component::HandleMessage(std::string_view) {
    return false;
}

RoutineId Component::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Runtime::Current().StopRoutine(id);
}

void Component::StopAllRoutines() {
    Runtime::Current().StopRoutinesOf(*this);
}

}  // namespace engine
