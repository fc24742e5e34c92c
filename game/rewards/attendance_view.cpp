/*
 * Animates the attendance panel and stamps its day slots. Show and Hide first stop the tweens
 * already running on the panel, then build a new sequence for scale and fade. Start connects to
 * the context's signal, stamps the days granted earlier and runs the check; a day granted by that
 * check comes back through the signal to NewMethod, which plays the stamp animation. Days are
 * counted from 0 here, as slot indexes.
 */
#include "game/rewards/attendance_view.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/list_view.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/content/sound_manager.h"
#include "game/lobby/lobby_master_view.h"
#include "game/rewards/contexts/attendance_context.h"

using Gravewick::Contexts::Lobby::AttendanceContext;

namespace Gravewick {

// A list view's items win over plain children, since the list decides which objects are its slots.
// A missing holder gives an empty result, which StampOf then reports as a missing slot.
std::vector<engine::GameObject*> AttendanceView::child() const {
    std::vector<engine::GameObject*> out;
    engine::GameObject* holder = slots.get();
    if (!holder)
        return out;
    if (auto* list = holder->GetComponent<engine::ListView>())
        return list->items();
    for (size_t i = 0; i < holder->childCount(); ++i)
        out.push_back(&holder->child(i));
    return out;
}

AttendanceContext* AttendanceView::Context() const {
    LobbyMasterView* master = lobbyMasterContext.get();
    return master ? master->Attendance() : nullptr;
}

// Checks the whole path slot, child 1, child 0 before returning, so callers may use the stamp's
// child(0) without a check of their own.
engine::GameObject* AttendanceView::StampOf(int day) const {
    const auto days = child();
    if (day < 0 || day >= static_cast<int>(days.size())) {
        engine::LogError("content error: the attendance panel '" + gameObject().HierarchyPath() +
                         "' has no slot for day " + std::to_string(day));
        return nullptr;
    }
    engine::GameObject* slot = days[static_cast<size_t>(day)];
    if (slot->childCount() < 2 || slot->child(1).childCount() < 1) {
        engine::LogError("content error: attendance slot '" + slot->HierarchyPath() +
                         "' has no stamp with a picture");
        return nullptr;
    }
    return &slot->child(1);
}

engine::CanvasGroup* AttendanceView::Group() {
    return gameObject().GetComponent<engine::CanvasGroup>();
}

// Run before each opening or closing: a close still in progress would otherwise work against the
// new opening and end in UIView::Hide. The stamp sequence is targeted at its picture, not at the
// panel.
void AttendanceView::StopPanelTweens() {
    if (engine::GameObject* panel = view.get())
        engine::KillTweens(panel->transform());
    // The sequences and the fade belong to the panel's own object.
    engine::KillTweens(gameObject());
}

void AttendanceView::Show() {
    StopPanelTweens();
    engine::GameObject* panel = view.get();
    engine::CanvasGroup* group = Group();
    // Scale and alpha go to zero before UIView::Show, so the panel isn't seen at full size before
    // the opening starts.
    if (panel)
        panel->transform().SetLocalScale({0, 0, 1});
    if (group)
        group->SetAlpha(0);
    UIView::Show();
    engine::Sequence open = engine::MakeSequence();
    if (panel)
        open.Append(engine::TweenScale(panel->transform(), 1.0f, kOpenSeconds));
    if (group)
        open.Join(engine::TweenAlpha(*group, 1.0f, kFadeSeconds).SetEase(engine::Ease::OutCirc));
    open.SetTarget(engine::TweenTarget::Of(gameObject()));
}

// The view stays shown until the sequence completes; UIView::Hide runs at once only when there is
// neither a panel nor a group to animate.
void AttendanceView::Hide() {
    StopPanelTweens();
    engine::GameObject* panel = view.get();
    engine::CanvasGroup* group = Group();
    if (!panel && !group) {
        UIView::Hide();
        return;
    }
    // The fade starts at 0.4 s and lasts 0.1 s, so it ends together with the 0.5 s shrink. Without
    // a panel, the interval keeps that same length.
    engine::Sequence close = engine::MakeSequence();
    if (panel)
        close.Append(engine::TweenScale(panel->transform(), 0.0f, kOpenSeconds));
    else
        close.AppendInterval(kOpenSeconds);
    if (group)
        close.Insert(kFadeOutAt,
                     engine::TweenAlpha(*group, 0.0f, kFadeSeconds).SetEase(engine::Ease::OutCirc));
    // The panel's object is the sequence's target: gone with the scene, nothing runs.
    close.SetTarget(engine::TweenTarget::Of(gameObject())).OnComplete([this] { UIView::Hide(); });
}

// After a delay of 1 s the picture grows from 0.2 to 1.5 in 0.7 s while fading in, the sound
// plays, and it settles to 1.0 in 0.15 s: 1.85 s in all.
void AttendanceView::NewMethod(const std::string& key, int count) {
    if (key != AttendanceContext::kReleasedEvent)
        return;
    engine::GameObject* stamp = StampOf(count);
    if (!stamp)
        return;
    engine::GameObject& picture = stamp->child(0);
    stamp->SetActive(true);
    // The picture stays hidden through the delay; OnStart turns it on through a Ref, which copes
    // with the object being gone by then.
    picture.SetActive(false);
    engine::Sequence press = engine::MakeSequence();
    press.Append(engine::TweenScale(picture.transform(), 1.5f, kStampSeconds)
                     .From(engine::Vec3{0.2f, 0.2f, 1})
                     .SetEase(engine::Ease::OutCubic));
    if (auto* image = picture.GetComponent<engine::Image>())
        press.Join(engine::TweenAlpha(*image, 1.0f, kStampSeconds)
                       .From(0.0f)
                       .SetEase(engine::Ease::InOutBack));
    press.AppendCallback([] { SoundManager::PlayEffect("Attendance_Stamp"); });
    press.Append(engine::TweenScale(picture.transform(), 1.0f, kStampSettleSeconds)
                     .SetEase(engine::Ease::InOutBack));
    press.SetDelay(kStampDelay)
        .SetTarget(engine::TweenTarget::Of(picture))
        .OnStart([ref = engine::MakeRef(&picture)] {
            if (engine::GameObject* p = ref.get())
                p->SetActive(true);
        });
}

void AttendanceView::Start() {
    AttendanceContext* context = Context();
    if (!context) {
        engine::LogError("content error: AttendanceView on '" + gameObject().HierarchyPath() +
                         "' reaches no lobby attendance context");
        return;
    }
    // Connected before the check below, because NewMethod1 emits during the call and a later
    // connection would miss the new day.
    attended_ = context->OnAttendance.Connect(
        [this](const std::string& key, int count) { NewMethod(key, count); });
    // Counted before the check, so only earlier days are stamped without animation. With 3 days
    // granted, slots 0 to 2 are stamped here, and a newly granted day arrives through the signal
    // as 3.
    context->Text();
    const auto counted = context->attendanceCounting.find(AttendanceContext::kReleasedEvent);
    if (counted != context->attendanceCounting.end())
        for (int day = 0; day < counted->second; ++day)
            if (engine::GameObject* stamp = StampOf(day)) {
                stamp->SetActive(true);
                stamp->child(0).SetActive(true);
            }
    context->NewMethod1();
}

// The connected lambda holds `this`, so the signal must not reach the view once it is disabled.
// Start is the one place that connects.
void AttendanceView::OnDisable() {
    attended_.Disconnect();
}

void AttendanceView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("lobbyMaster", lobbyMasterContext);
    f.ReadRef("slots", slots);
    f.ReadRef("view", view);
}

}  // namespace Gravewick
