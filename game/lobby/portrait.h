#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick {

class LobbyMasterView;

/// The profile portrait's blink: the character's first portrait for 2 s, the second for
/// 0.2 s, over and over; a character change starts it again with the new character.
/// Content field: "context" (the lobby master view).
class Portrait : public engine::Component {
public:
    ENGINE_COMPONENT(Portrait)

    static constexpr double kOpenSeconds = 2.0;
    static constexpr double kBlinkSeconds = 0.2;

    engine::Ref<LobbyMasterView> context;

    /// Restarts the blink for `chanracter`.
    void NewMethod(int chanracter);

    void Deserialize(engine::FieldReader& f) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    engine::Routine Blink(int character);

    std::optional<engine::RoutineId> running_;
    engine::Connection profileChanged_;
};

}  // namespace Gravewick
