#include "game/scenario/scenario_manager.h"

#include <utility>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/locale_provider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/content/language_code.h"
#include "game/content/locale_format.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick {

namespace {

engine::SceneManager& Scenes() {
    return engine::Runtime::Current().scenes();
}

engine::Scene* SceneByHandle(int handle) {
    engine::SceneManager& scenes = Scenes();
    for (size_t i = 0; i < scenes.sceneCount(); ++i)
        if (scenes.sceneAt(i).handle() == handle)
            return &scenes.sceneAt(i);
    return nullptr;
}

// A line's texts are locale keys; a text that is no key is shown as written.
std::string Localised(const std::string& key) {
    if (key.empty())
        return {};
    const auto& table = ModelManager::Instance().LocaleDataContainer();
    if (!table || !table->FindByKey(key))
        return key;
    std::string code = Gravewick::CurrentLanguageCode();
    if (code.empty())
        code = engine::LocaleProvider::Current().defaultCode();
    return Gravewick::ChooseParticles(table->GetLocaleText(key, code));
}

// Resumes once the scene operation has finished. The predicate holds no owning capture (an
// owning one is released twice by GCC 12's coroutines); the routine keeps `op` alive.
engine::WaitAwaiter UntilDone(const engine::SceneOperation& op) {
    const engine::SceneOperation* o = &op;
    return engine::Until([o] { return o->isDone; });
}

}  // namespace

// ---- entering and returning ------------------------------------------------------------------

void ScenarioManager::Enter(int id, std::function<void()> complse) {
    Completed = std::move(complse);
    PlayerManager::Instance().ScenarioID = id;

    engine::Scene& interrupted = Scenes().activeScene();
    interruptedScene_ = interrupted.handle();
    for (engine::GameObject* root : interrupted.GetRootGameObjects()) {
        if (!root->activeSelf())
            continue;  // what was off before stays off afterwards
        root->SetActive(false);
        switchedOff_.push_back(engine::MakeRef(root));
    }
    engine::TraceEvent("scenario_entered", {{"scenario", id}, {"scene", interrupted.name()}});
    auto load = Scenes().LoadSceneAsync(kSceneName, engine::LoadSceneMode::Additive);
    // The player manager lives across scenes, so it can watch the load for us.
    PlayerManager::Instance().StartRoutine(WatchLoad(std::move(load)));
}

engine::Routine ScenarioManager::WatchLoad(std::shared_ptr<engine::SceneOperation> load) {
    co_await UntilDone(*load);
    if (load->error.empty())
        co_return;
    engine::LogError(std::string("content error: the story scene \"") + kSceneName +
                     "\" cannot be loaded: " + load->error);
    if (auto done = std::exchange(Completed, nullptr))
        done();
    ReturnToInterrupted();
}

void ScenarioManager::ReturnToInterrupted() {
    engine::SceneManager& scenes = Scenes();
    if (engine::Scene* interrupted = SceneByHandle(interruptedScene_))
        scenes.SetActiveScene(*interrupted);
    std::vector<engine::Ref<engine::GameObject>> roots;
    roots.swap(switchedOff_);
    for (const auto& root : roots)
        if (root)
            root->SetActive(true);
    interruptedScene_ = 0;
}

engine::Routine ScenarioManager::NewMethod() {
    returning_ = true;
    ReturnToInterrupted();
    // The interface particle renderer leaves a camera of its own behind.
    if (engine::GameObject* baking = Scenes().Find("BakingCamera", true))
        engine::Destroy(*baking);
    engine::TraceEvent("scenario_ended", {{"scenario", PlayerManager::Instance().ScenarioID}});
    auto unload = Scenes().UnloadSceneAsync(*gameObject().scene());
    co_await UntilDone(*unload);
}

// ---- playing ---------------------------------------------------------------------------------

void ScenarioManager::Deserialize(engine::FieldReader& f) {
    if (!f.ReadRef("context", context))
        f.Fail("context", "required field is missing");
    if (!f.ReadRef("image", image))
        f.Fail("image", "required field is missing");
    if (!f.ReadRef("background", background))
        f.Fail("background", "required field is missing");
    f.ReadRef("name", name);
    f.ReadRef("next", next);
}

void ScenarioManager::Start() {
    ShowNext(false);
    if (ModelManager::Instance().ScenarioTalkDataContainer()) {
        Begin();
        return;
    }
    // Opened on its own (a development run): the tables come first.
    ModelManager::Instance().LoadAll([self = engine::MakeRef(this)] {
        if (self)
            self->Begin();
    });
}

void ScenarioManager::Begin() {
    backgroundSound = SoundManager::GetBackground();
    if (!context) {
        engine::LogError("content error: ScenarioManager on '" + gameObject().HierarchyPath() +
                         "' has no line text");
        return;
    }
    StartRoutine(Typing(*context));
}

const engine::TextLayoutResult* ScenarioManager::textInfo() const {
    return context ? &context->layout() : nullptr;
}

bool ScenarioManager::ScreenReleased() {
    const engine::Input& input = engine::Runtime::Current().input();
    // Return answers a line as a tap does.
    return (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Ended) ||
           input.GetKeyDown(engine::Key::Return);
}

void ScenarioManager::LateUpdate() {
    // A release while a line is typing completes it at the next typing step.
    if (ScreenReleased())
        visibleCount = totalVisibleCharacters;
}

void ScenarioManager::ShowNext(bool on) {
    if (!next)
        return;
    next->SetActive(on);
    auto* rect = next->GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    if (!nextRest_)
        nextRest_ = rect->anchoredPosition();
    // The arrow bobs while it waits, and starts each time from where the scene put it.
    engine::KillTweens(*next);
    rect->SetAnchoredPosition(*nextRest_);
    if (on)
        engine::TweenAnchoredPositionY(*rect, nextRest_->y + kNextBob, 0.4)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(engine::kEndlessLoops, engine::LoopType::Yoyo);
}

void ScenarioManager::ShowLine(const ScenarioTalkData& row, engine::Text& text) {
    text.SetText(Localised(row.Context));
    if (name)
        name->SetText(Localised(row.Name));
    if (!row.Background.empty() && background)
        background->SetSprite(row.Background);
    if (!row.BGM.empty())
        SoundManager::PlayBackground(row.BGM);
    if (!row.Effect.empty())
        SoundManager::PlayEffect(row.Effect);
    if (image) {
        if (row.Portrait.empty()) {
            image->SetEnabled(false);
        } else {
            image->SetEnabled(true);
            image->SetSprite(row.Portrait);
            image->SetNativeSize();
        }
    }
    text.ForceLayout();
    totalVisibleCharacters = text.visibleCharacterCount();
    visibleCount = 0;
    engine::TraceEvent("scenario_line", {{"scenario", row.ID}, {"order", row.Order}});
}

engine::Routine ScenarioManager::Typing(engine::Text& textComponent) {
    const engine::Ref<engine::Text> text = engine::MakeRef(&textComponent);
    // Held for the whole scenario, so the rows stay put.
    const std::shared_ptr<const ScenarioTalkDataContainer> table =
        ModelManager::Instance().ScenarioTalkDataContainer();
    const int id = PlayerManager::Instance().ScenarioID;
    std::vector<const ScenarioTalkData*> lines;
    if (table)
        lines = table->LinesOf(id);
    else
        engine::LogError("content error: ScenarioTalkDataContainer is not loaded; scenario " +
                         std::to_string(id) + " plays no lines");

    for (const ScenarioTalkData* row : lines) {
        if (!text)
            co_return;
        ShowLine(*row, *text);
        while (visibleCount <= totalVisibleCharacters) {
            if (!text)
                co_return;
            text->SetMaxVisibleCharacters(visibleCount);
            ++visibleCount;
            co_await engine::Wait(row->TypingSpeed);
        }
        ShowNext(true);
        co_await engine::Until([] { return ScreenReleased(); });
        ShowNext(false);
        co_await engine::Wait(kLinePause);
    }

    co_await engine::Wait(kEndPause);
    SoundManager::PlayBackground(backgroundSound);
    // Taken out first: a completion may start another scenario with a completion of its own,
    // and a story scene opened without Enter must not run an old one.
    if (auto done = std::exchange(Completed, nullptr))
        done();
    StartRoutine(NewMethod());
}

}  // namespace Gravewick
