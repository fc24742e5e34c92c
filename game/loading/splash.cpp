/*
 * Runs the splash screen in two halves joined by waiting_. Start() launches a routine that waits
 * and then plays the animation; later the "EndSplash" message shows the localized prompt and
 * raises waiting_. From then on Update() polls the input each frame and hands over to the lobby on
 * a press, so presses made before the prompt have no effect.
 */
#include "game/loading/splash.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/render/animator.h"
#include "engine/ui/text.h"
#include "game/content/bundle_manager.h"
#include "game/content/fade_manager.h"
#include "game/content/model_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Loading {

void Splash::Deserialize(engine::FieldReader& f) {
    f.ReadRef("animator", animator_);
    f.ReadRef("clickText", clickText_);
}

void Splash::Awake() {
    // Hidden until EndSplash() activates it with its text already set.
    if (engine::GameObject* t = clickText_.get())
        t->SetActive(false);
}

void Splash::Start() {
    StartRoutine(Begin());
}

engine::Routine Splash::Begin() {
    co_await engine::Wait(kWaitSeconds);
    if (engine::GameObject* o = animator_.get())
        if (auto* animator = o->GetComponent<engine::Animator>())
            animator->Play("Splash");
}

bool Splash::HandleMessage(std::string_view operation) {
    if (operation != "EndSplash")
        return false;
    EndSplash();
    return true;
}

void Splash::EndSplash() {
    if (engine::GameObject* o = clickText_.get()) {
        if (auto* text = o->GetComponent<engine::Text>()) {
            const auto& locale = ModelManager::Instance().LocaleDataContainer();
            // With no language stored in the options, the prompt falls back to Korean ("ko").
            const std::string code =
                PlayerManager::Instance().OptionData().LanguageCode.value_or("ko");
            if (locale)
                text->SetText(locale->GetLocaleText("splash.click", code));
        }
        o->SetActive(true);
    }
    // Set even when the prompt object is missing, so a press can still leave this screen.
    waiting_ = true;
}

void Splash::Update() {
    if (!waiting_)
        return;
    const engine::Input& input = engine::Runtime::Current().input();
    const bool key = input.GetKeyDown(engine::Key::Return) ||
                     input.GetKeyDown(engine::Key::Space) || input.GetKeyDown(engine::Key::Escape);
    if (!input.pointerDownThisFrame() && !key)
        return;
    // Cleared before the load, so further presses during the scene change do not request it again.
    waiting_ = false;
    FadeManager::Instance().LoadScene("Lobby");
}

}  // namespace Gravewick::Loading
