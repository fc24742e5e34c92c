#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/ui/binding/signal.h"
#include "game/lobby/ui_view.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Gravewick {

namespace Contexts::Lobby {
class AttendanceContext;
}

class LobbyMasterView;

/// The attendance panel, pushed as "Attendance": the drawn calendar's day slots with their
/// stamps, opened by growing and closed by shrinking. The first time it becomes active in a
/// lobby it stamps the days already granted and runs the check, which stamps the new day
/// with an animation.
///
/// Content fields: "viewName", "lobbyMaster", "slots" (the object whose List items, or else
/// children, are the day slots in day order; a slot's second child is its stamp, whose
/// first child is the stamp picture), "view" (the object scaled on opening and closing).
/// The panel's own object carries a CanvasGroup that fades it.
class AttendanceView : public UIView {
public:
    ENGINE_COMPONENT(AttendanceView)

    static constexpr double kOpenSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.1;
    static constexpr double kFadeOutAt = 0.4;
    static constexpr double kStampDelay = 1.0;
    static constexpr double kStampSeconds = 0.7;
    static constexpr double kStampSettleSeconds = 0.15;

    engine::Ref<LobbyMasterView> lobbyMasterContext;
    engine::Ref<engine::GameObject> slots;
    engine::Ref<engine::GameObject> view;

    /// The day slots, in day order.
    std::vector<engine::GameObject*> child() const;

    void Show() override;
    void Hide() override;
    /// Stamps day `count` of calendar `key` with the animation (only the drawn calendar).
    void NewMethod(const std::string& key, int count);

    void Deserialize(engine::FieldReader& f) override;
    void Start() override;
    void OnDisable() override;

private:
    Gravewick::Contexts::Lobby::AttendanceContext* Context() const;
    engine::GameObject* StampOf(int day) const;
    engine::CanvasGroup* Group();
    void StopPanelTweens();

    engine::Connection attended_;
};

}  // namespace Gravewick
