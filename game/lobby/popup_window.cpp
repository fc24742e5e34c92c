/*
 * Grows a popup window open, shrinks it shut and ties its end to the request it shows. Awake
 * starts the panel at scale 0, SetContext binds the request and listens for its OnClose, and Close
 * shrinks the panel and then destroys the whole window object, not just the panel. The closing
 * flag keeps a second close from starting the shrink again.
 */
#include "game/lobby/popup_window.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/canvas.h"
#include "game/lobby/popup_context.h"

namespace Gravewick {

engine::GameObject* PopupWindow::panel() const {
    return gameObject().childCount() > 0 ? &gameObject().child(0) : nullptr;
}

void PopupWindow::Deserialize(engine::FieldReader& f) {
    f.ReadRef("contextHolder", contextHolder_);
}

void PopupWindow::Awake() {
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>())
        canvas->SetSortingLayer("UI");
    engine::GameObject* p = panel();
    if (!p)
        return;
    p->transform().SetLocalScale({0, 0, 0});
    engine::TweenScale(p->transform(), 1.0f, kTweenSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetUnscaled();
}

void PopupWindow::SetContext(std::shared_ptr<Gravewick::Contexts::PopupContext> context) {
    context_ = std::move(context);
    // A null context leaves an empty connection, so no request can close the window.
    closeConnection_ =
        context_ ? context_->OnClose.Connect([this] { Close(); }) : engine::Connection();
    if (engine::BindingHolder* holder = contextHolder_.get())
        holder->SetContext(context_, "PopupContext");
}

void PopupWindow::Close() {
    if (closing_)
        return;
    closing_ = true;
    engine::GameObject* p = panel();
    // With no panel there is nothing to animate, so the window goes at once.
    if (!p) {
        engine::Destroy(gameObject());
        return;
    }
    // An opening tween may still be running, for example 0.1 s into its 0.3 s, and would write the
    // same scale as the shrink.
    StopPanelTweens();
    // The panel is the tween's target: should the window go first, the callback never runs.
    engine::TweenScale(p->transform(), 0.0f, kTweenSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetUnscaled()
        .OnComplete([this] { engine::Destroy(gameObject()); });
}

void PopupWindow::StopPanelTweens() {
    if (engine::GameObject* p = panel())
        engine::KillTweens(p->transform());
}

// Switched off midway (a story laid over the scene), the window's tweens were stopped: it
// comes back fully open, or, when it was closing, goes.
void PopupWindow::OnEnable() {
    // The first enable belongs to the opening: setting the full scale here would cut short the
    // growth that Awake began.
    if (!enabledBefore_) {
        enabledBefore_ = true;
        return;
    }
    if (closing_)
        engine::Destroy(gameObject());
    else if (engine::GameObject* p = panel())
        p->transform().SetLocalScale({1, 1, 1});
}

void PopupWindow::OnDisable() {
    StopPanelTweens();
}

void PopupWindow::OnDestroy() {
    StopPanelTweens();
}

}  // namespace Gravewick
