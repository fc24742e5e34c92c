#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/vec3.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick::Contexts::Lobby {

/// One character card of the group picture. Its character, place and scale never change;
/// whether it is owned, chosen and what it wears follow the player.
class TestItemContext : public engine::Context,
                        public std::enable_shared_from_this<TestItemContext> {
public:
    /// The card of character `CharacterID`, showing the costume it wears, or its first
    /// costume when the player does not own it.
    explicit TestItemContext(int CharacterID);

    engine::Property<int> CharacterID{this, "CharacterID", 0};
    engine::Property<bool> Hold{this, "Hold", false};
    engine::Property<bool> Equire{this, "Equire", false};
    engine::Property<engine::AssetRef> Profile{this, "Profile"};
    engine::Property<engine::Vec3> Position{this, "Position"};
    engine::Property<float> CharacterScale{this, "CharacterScale", 1.0f};
    engine::Property<engine::Vec3> Addtive{this, "Addtive"};
    /// Locale key of the character's name (its character table row's).
    engine::Property<std::string> Name{this, "Name"};

    /// The card's character was made the thrower through the card.
    engine::Signal<TestItemContext&> OnCharacterChange;
    /// The card was selected (its buttons fan out) or deselected (they fold away).
    engine::Signal<TestItemContext&> OnSelected;
    engine::Signal<TestItemContext&> OnDeselected;

    /// Clicks and selects the card.
    void Show();
    /// Clicks and deselects the card.
    void Hide();
    /// Clicks and opens this character's stories.
    void OnOpenScenario();
    /// Clicks and opens this character's costumes.
    void OnOpenCostume();
    /// Clicks; for an owned character that is not the thrower yet, asks to switch
    /// (OnChanracterEquire confirms), for one not owned says so.
    void OnEquire();
    /// The confirmed switch: the character becomes the thrower in the costume it wears.
    void OnChanracterEquire();

    /// Deselects without a click (another card was selected).
    void Deselect();
    bool selected() const { return selected_; }
    /// Run when the card is selected, before its event; the panel keeps one card open.
    std::function<void(TestItemContext&)> onSelect;

private:
    bool selected_ = false;
    engine::Command Show_{this, "Show", [this] { Show(); }};
    engine::Command Hide_{this, "Hide", [this] { Hide(); }};
    engine::Command OnOpenScenario_{this, "OnOpenScenario", [this] { OnOpenScenario(); }};
    engine::Command OnOpenCostume_{this, "OnOpenCostume", [this] { OnOpenCostume(); }};
    engine::Command OnEquire_{this, "OnEquire", [this] { OnEquire(); }};
};

}  // namespace Gravewick::Contexts::Lobby
