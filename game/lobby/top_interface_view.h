#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick {

class LobbyMasterView;

/// Keeps the top bar's fish, jewels and mail badge up with the player manager while it is
/// enabled. Content field: "lobbyMasterContext" (the lobby master view).
class TopInterfaceView : public engine::Component {
public:
    ENGINE_COMPONENT(TopInterfaceView)

    engine::Ref<LobbyMasterView> lobbyMasterContext;

    void OnFishTextChage(int fish);
    void OnJewelChage(int jewel);
    void NewMethod(int count);

    void Deserialize(engine::FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection fish_, jewel_, mail_;
};

}  // namespace Gravewick
