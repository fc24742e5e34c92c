#include "game/play/button_sound.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/content/sound_manager.h"

namespace Gravewick {

void ButtonSound::Deserialize(engine::FieldReader& f) {
    f.Read("effect", effect_);
}

void ButtonSound::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::LogError("ButtonSound on '" + gameObject().HierarchyPath() +
                         "': the object has no Button to play '" + effect_ + "' for");
        return;
    }
    clicked_ = button->clicked.Connect([this] { SoundManager::PlayEffect(effect_); });
}

}  // namespace Gravewick
