#pragma once

#include "game/lobby/ui_view.h"

namespace Gravewick {

/// The character selection panel, pushed as "CharacterSelection": it plays the characters'
/// music while it is open. Content field: "viewName".
class CharacterSelectionView : public UIView {
public:
    ENGINE_COMPONENT(CharacterSelectionView)

    /// Plays the music "Character", then shows the panel.
    void Show() override;
    /// Plays the music "Lobby", then hides the panel.
    void Hide() override;
};

}  // namespace Gravewick
