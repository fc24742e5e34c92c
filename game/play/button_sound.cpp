/*
 * Connects the button's click once, in Awake, either to a sound key or to a clip asset.
 */
#include "game/play/button_sound.h"

#include "engine/audio/audio_server.h"
#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/content/sound_manager.h"

namespace Gravewick {

void ButtonSound::Deserialize(engine::FieldReader& f) {
    f.Read("effect", effect_);
    f.Read("clip", clip_);
}

void ButtonSound::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::LogError("ButtonSound on '" + gameObject().HierarchyPath() +
                         "': the object has no Button to play '" + effect_ + "' for");
        return;
    }
    // A clip takes precedence; the effect key is played only when the clip path is empty.
    if (clip_.path.empty()) {
        clicked_ = button->clicked.Connect([this] { SoundManager::PlayEffect(effect_); });
        return;
    }
    clicked_ = button->clicked.Connect([this] {
        auto& audio = engine::Runtime::Current().Get<engine::AudioServer>();
        // The clip is requested at each click, not in Awake. An asset that cannot be loaded is
        // therefore logged per click, and the error does not escape into the button's signal.
        try {
            audio.effects().PlayOneShot(audio.LoadClip(clip_));
        } catch (const engine::AssetError& e) {
            engine::LogError("ButtonSound on '" + gameObject().HierarchyPath() + "': " + e.what());
        }
    });
}

}  // namespace Gravewick
