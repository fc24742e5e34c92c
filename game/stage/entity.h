#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/util/json_values.h"
#include "game/stage/entity_type.h"

namespace Gravewick {

/// Base of everything a stage map places. The generator finds the template by `key`, writes
/// `id` after cloning and hands the entry's open settings to SetValues once.
/// Template fields: "key".
class Entity : public engine::Component {
public:
    ENGINE_COMPONENT(Entity)

    std::string key;
    int id = 0;

    /// The kind that passes and missions test; decorations and most objects say Object.
    virtual EntityType Type() const { return EntityType::Object; }
    /// The entity's settings in the map's form; kinds with settings export their state.
    virtual engine::JsonValues GetValues() const { return values_; }
    /// Applies a map entry's settings; the base keeps them as they are.
    virtual void SetValues(const engine::JsonValues& values) { values_ = values; }

    void Awake() override { OnCreate(); }
    void Deserialize(engine::FieldReader& fields) override;

protected:
    /// Runs when the object is created, also when it is cloned from a template.
    virtual void OnCreate() {}

    engine::JsonValues values_;
};

/// A plain stage object (crates, planks, gas tanks derive from it).
class Object : public Entity {
public:
    ENGINE_COMPONENT(Object)
};

/// Scenery; counts as an Object wherever the kind is tested.
class Decoration : public Entity {
public:
    ENGINE_COMPONENT(Decoration)
};

}  // namespace Gravewick
