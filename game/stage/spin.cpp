/*
 * Adds spinPower times the frame time to the local rotation, so the rate depends neither on the
 * frame rate nor on a parent's turning.
 */
#include "game/stage/spin.h"

#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Gravewick {

void Spin::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() +
                       spinPower * static_cast<float>(engine::Time::deltaTime()));
}

void Spin::Deserialize(engine::FieldReader& fields) {
    fields.Read("spinPower", spinPower);
}

}  // namespace Gravewick
