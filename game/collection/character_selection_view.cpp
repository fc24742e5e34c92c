/*
 * Switches the background music as the panel opens and closes, in both cases before the base call.
 */
#include "game/collection/character_selection_view.h"

#include "game/content/sound_manager.h"

namespace Gravewick {

void CharacterSelectionView::Show() {
    SoundManager::PlayBackground("Character");
    UIView::Show();
}

void CharacterSelectionView::Hide() {
    SoundManager::PlayBackground("Lobby");
    UIView::Hide();
}

}  // namespace Gravewick
