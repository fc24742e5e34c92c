#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/binding/signal.h"
#include "game/lobby/contexts/lobby_master_context.h"

namespace engine {
class BindingHolder;
}

namespace Gravewick {

/// The lobby scene's root component: plays the lobby music, builds the lobby master context
/// and binds it under "LobbyMaster", runs the fish countdown and the back key.
/// Content field: "contextHolder" (the scene's binding holder).
class LobbyMasterView : public engine::Component {
public:
    ENGINE_COMPONENT(LobbyMasterView)

    using Context = Gravewick::Contexts::Lobby::LobbyMasterContext;

    /// The lobby of the loaded scene, or null.
    static LobbyMasterView* TryInstance();

    engine::Ref<engine::BindingHolder> contextHolder;
    std::shared_ptr<Context> LobbyMasterContext;

    // The child contexts, null until the lobby is built.
    Gravewick::Contexts::Lobby::WorldContext* World() const;
    Gravewick::Contexts::Lobby::ProfileContext* Profile() const;
    Gravewick::Contexts::Lobby::TopInterfaceContext* TopInterface() const;
    Gravewick::Contexts::Lobby::StageInformationContext* StageInformation() const;
    Gravewick::Contexts::Lobby::MailContext* Mail() const;
    Gravewick::Contexts::Lobby::OptionContext* Option() const;
    Gravewick::Contexts::Lobby::CharacterSelectionContext* CharacterSelection() const;
    Gravewick::Contexts::Lobby::AttendanceContext* Attendance() const;

    /// Starts, restarts or stops the countdown for `fish` (runs below the top bar's maximum).
    void FishCharingCounting(int fish);
    /// The countdown: shows the seconds to the next fish once a second of real time; at 0
    /// asks the player manager for the recharge every second until fish come.
    engine::Routine IFishCharingCounting(int fish, bool settleFirst = false);
    bool counting() const { return countdown_.has_value(); }

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Enter();
    void StopCountdown();
    void TraceFish(int fish, int nextRefill);

    std::optional<engine::RoutineId> countdown_;
    bool recharging_ = false;
    bool settleFirst_ = false;    ///< handling the fish-changed event, before the record is written
    std::optional<int> restart_;  ///< fish count raised during the countdown's recharge
    engine::Connection fishChanged_;
};

}  // namespace Gravewick
