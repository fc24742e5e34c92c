#pragma once

#include <memory>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/collection/contexts/costume_context.h"
#include "game/collection/contexts/test_item_context.h"
#include "game/content/game_data_enums.h"
#include "game/scenario/contexts/scenario_context.h"

namespace Gravewick::Contexts::Lobby {

/// The character selection panel: the four character cards of the group picture and the
/// character whose costumes and stories the panel's buttons open.
class CharacterSelectionContext : public engine::Context,
                                  public std::enable_shared_from_this<CharacterSelectionContext> {
public:
    /// Where each card stands in the group picture.
    struct CardPlace {
        int character;
        float scale;
        engine::Vec3 position;
        engine::Vec3 additive;
    };
    /// In creation order.
    static constexpr CardPlace kCards[] = {
        {0, 1.0f, {1222, 406, 0}, {0, 0, 0}},
        {1, 0.8f, {1050, 720, 0}, {0, 0, 0}},
        {2, 1.1f, {1730, 530, 0}, {110, 0, 0}},
        {3, 1.1f, {620, 600, 0}, {0, 0, 0}},
    };

    /// Builds the costume context and the cards, and follows the player's character and
    /// costume changes.
    CharacterSelectionContext();

    /// The cards from the highest in the picture to the lowest, so lower (nearer) cards are
    /// drawn in front.
    engine::Collection<TestItemContext> TestItems{this, "TestItems"};
    engine::Property<std::shared_ptr<CostumeContext>> Costume{this, "Costume"};
    /// The story list of the characters.
    engine::Property<std::shared_ptr<ScenarioContext>> Scenario{this, "Scenario"};
    engine::Property<bool> Active{this, "Active", true};
    engine::Property<Gravewick::CharacterType> CharacterType{this, "CharacterType",
                                                             Gravewick::CharacterType::Angler};

    /// Marks the owned cards and the one of character `index`.
    void OnCharacterChanged(int index);
    /// Shows `costume` on the card of `character`.
    void OnCostumeChanged(int character, int costume);
    /// A character button: clicks; an owned character becomes CharacterType and is offered
    /// as the thrower (Test confirms), one not owned is refused with a notice.
    void OnOpenCharacterCostume(int number);
    /// The confirmed switch: an owned CharacterType becomes the thrower in its default
    /// costume; otherwise nothing changes.
    void Test();
    /// Clicks and opens the costumes, or the stories, of CharacterType.
    void OnOpenCostume();
    void OnOpenScenario();
    /// Clicks and closes the top panel.
    void OnCloseCharacterSelection();

    /// Ends the subscriptions to the player manager, the costume panel's too.
    void Detach();

private:
    engine::Connection characterChanged_;
    engine::Connection costumeChanged_;
    engine::Command OnOpenCharacterCostume_{
        this, "OnOpenCharacterCostume", [this](const engine::BoundValue& arg) {
            if (const auto number = engine::AsNumber(arg))
                OnOpenCharacterCostume(static_cast<int>(*number));
        }};
    engine::Command OnOpenCostume_{this, "OnOpenCostume", [this] { OnOpenCostume(); }};
    engine::Command OnOpenScenario_{this, "OnOpenScenario", [this] { OnOpenScenario(); }};
    engine::Command OnCloseCharacterSelection_{this, "OnCloseCharacterSelection",
                                               [this] { OnCloseCharacterSelection(); }};
};

}  // namespace Gravewick::Contexts::Lobby
