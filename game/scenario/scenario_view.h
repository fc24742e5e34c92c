#pragma once

#include "engine/core/ref.h"
#include "game/content/game_data_enums.h"
#include "game/lobby/ui_view.h"

namespace engine {
class BindingHolder;
}

namespace Gravewick {

/// The story list panel, pushed as "Scenario". Content fields: "viewName", "contextHolder"
/// (the lobby's binding holder, whose context is the lobby master context).
class ScenarioView : public UIView {
public:
    ENGINE_COMPONENT(ScenarioView)

    static constexpr const char* kCharacterPath = "CharacterSelection.Scenario.CharacterType";

    engine::Ref<engine::BindingHolder> contextHolder;

    /// Shows the stories of `characterType`: called between the push and Show. The list is
    /// rebuilt only when the character differs from the one shown last.
    void SetUp(Gravewick::CharacterType characterType);

    void Deserialize(engine::FieldReader& f) override;
};

}  // namespace Gravewick
