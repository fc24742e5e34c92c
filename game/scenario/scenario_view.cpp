/*
 * Hands the chosen character to the story list by resolving kCharacterPath from the holder's
 * context and setting the property found there, so the view needs no pointer to the list's
 * context.
 */
#include "game/scenario/scenario_view.h"

#include <optional>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/path_binding.h"
#include "engine/ui/binding/property.h"

namespace Gravewick {

void ScenarioView::SetUp(Gravewick::CharacterType characterType) {
    engine::BindingHolder* holder = contextHolder.get();
    engine::PathBinding path(kCharacterPath);
    path.SetRoot(holder ? holder->context() : nullptr);
    // The cast needs this exact type, optional included; no property and a property of another
    // type both give null and end in the logged error.
    auto* property =
        dynamic_cast<engine::Property<std::optional<Gravewick::CharacterType>>*>(path.property());
    if (!property) {
        engine::LogError("content error: ScenarioView on '" + gameObject().HierarchyPath() +
                         "' cannot set " + kCharacterPath +
                         (path.failure().empty() ? "" : ": " + path.failure()));
        return;
    }
    property->Set(characterType);
}

void ScenarioView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("contextHolder", contextHolder);
}

}  // namespace Gravewick
