#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace engine {
class BindingHolder;
}

namespace Gravewick {

/// The developers' test window: grants jewels, opens every stage, grants every character
/// and costume, and links to the store. Each grant goes through the player manager as any
/// other does and confirms with "popup.buyComplete".
///
/// Content field: "contextHolder" (optional; the window's buttons bind under "Test" to the
/// commands OnJewelDrop, OnStageAllOpen, OnDropCharacter, OnMarket and OnClose).
class Test : public engine::Component {
public:
    ENGINE_COMPONENT(Test)

    static constexpr int kJewelDrop = 1000;

    engine::Ref<engine::BindingHolder> contextHolder;

    /// Adds 1000 jewels.
    static void OnJewelDrop();
    /// Opens every stage of the stage table.
    static void OnStageAllOpen();
    /// Adds every character, then every costume, in table order; owned ones stay as they are.
    static void OnDropCharacter();
    /// Asks whether to open the store page.
    static void OnMarket();
    /// Opens the store page.
    static void TestMarket();

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
};

}  // namespace Gravewick
