/*
 * Keeps open panels as a stack of weak references and finds them by name among the loaded scenes.
 * Each public stack operation first drops references whose panel is gone, so results concern live
 * panels only. Open and CloseTop wrap Push and Pop with the click sound and with Show or Hide,
 * while Push and Pop leave the visibility to their caller.
 */
#include "game/lobby/ui_navigation.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/content/sound_manager.h"
#include "game/lobby/ui_view.h"

namespace Gravewick {

namespace {

// Weak, so a Runtime that has ended leaves no dangling instance for the next one.
engine::Ref<UINavigation> instance;

}  // namespace

UINavigation& UINavigation::Instance() {
    if (UINavigation* existing = instance.get())
        return *existing;
    engine::SceneManager& scenes = engine::Runtime::Current().scenes();
    engine::GameObject& holder = scenes.activeScene().CreateObject("UINavigation");
    // Without this the holder, and the stack with it, would go when the scene it was created in is
    // unloaded.
    scenes.DontDestroyOnLoad(holder);
    UINavigation& navigation = holder.AddComponent<UINavigation>();
    instance = engine::MakeRef(&navigation);
    return navigation;
}

void UINavigation::DropGone() {
    std::erase_if(uIViews_, [](const engine::Ref<UIView>& v) { return v.get() == nullptr; });
}

UIView* UINavigation::Push(std::string_view view) {
    DropGone();
    // Inactive panels must be searched too, because Hide deactivates a panel's object and it could
    // not be found again otherwise.
    for (UIView* candidate :
         engine::Runtime::Current().scenes().FindObjectsOfType<UIView>(/*includeInactive=*/true)) {
        if (candidate->viewName() == view) {
            uIViews_.push_back(engine::MakeRef(candidate));
            return candidate;
        }
    }
    engine::LogError("content error: no panel with the viewName \"" + std::string(view) +
                     "\" in the loaded scenes");
    return nullptr;
}

UIView* UINavigation::Open(std::string_view view) {
    SoundManager::PlayEffect("Ui_Click");
    UIView* panel = Push(view);
    if (panel)
        panel->Show();
    return panel;
}

UIView* UINavigation::Pop() {
    DropGone();
    if (uIViews_.empty())
        return nullptr;
    UIView* top = uIViews_.back().get();
    uIViews_.pop_back();
    return top;
}

bool UINavigation::Empty() {
    DropGone();
    return uIViews_.empty();
}

size_t UINavigation::Count() {
    DropGone();
    return uIViews_.size();
}

void UINavigation::CloseTop() {
    SoundManager::PlayEffect("Ui_Click");
    if (UIView* top = Pop())
        top->Hide();
}

bool UINavigation::HandleBackKey() {
    // An empty stack gives false, so the caller can still use the key press for something else.
    if (!engine::Runtime::Current().input().GetKeyDown(engine::Key::Escape) || Empty())
        return false;
    if (UIView* top = Pop())
        top->Hide();
    return true;
}

}  // namespace Gravewick
