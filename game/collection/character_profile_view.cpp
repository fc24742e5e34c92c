/*
 * Fans out a card's items while the card is selected, folds them when it is deselected, and plays
 * the worn costume's profile pictures when the character changes. Awake finds the card's context,
 * and OnEnable needs it to subscribe to the three events that drive everything else. Without a
 * context the view logs an error, subscribes to nothing and stays folded.
 */
#include "game/collection/character_profile_view.h"

#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/bound_path.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/collection/character_records.h"
#include "game/collection/contexts/test_item_context.h"

using Gravewick::Contexts::Lobby::TestItemContext;

namespace Gravewick {

void CharacterProfileView::Deserialize(engine::FieldReader& f) {
    f.ReadRef("character", character);
    f.ReadRefs("activeItem", activeItem);
}

void CharacterProfileView::Awake() {
    testItemContext_ = engine::AsContext<TestItemContext>(engine::BoundPath::ItemContext(*this));
    if (!testItemContext_)
        engine::LogError("content error: CharacterProfileView on '" + gameObject().HierarchyPath() +
                         "' is not inside a character card");
    // Folded until the card is selected.
    for (const auto& item : activeItem)
        if (engine::RectTransform* rect = item.get())
            rect->gameObject().SetActive(false);
}

void CharacterProfileView::OnEnable() {
    if (!testItemContext_)
        return;
    selected_ = testItemContext_->OnSelected.Connect([this](auto& c) { OnViewEnable(c); });
    deselected_ = testItemContext_->OnDeselected.Connect([this](auto& c) { OnViewDisable(c); });
    characterChange_ = testItemContext_->OnCharacterChange.Connect(
        [this](auto& c) { TestItemContext_OnCharacterChange(c); });
}

void CharacterProfileView::OnDisable() {
    Unsubscribe();
}

void CharacterProfileView::OnDestroy() {
    Unsubscribe();
}

// The handlers capture a plain this pointer, so the connections must not outlive the view.
void CharacterProfileView::Unsubscribe() {
    selected_.Disconnect();
    deselected_.Disconnect();
    characterChange_.Disconnect();
}

void CharacterProfileView::OnViewEnable(TestItemContext& /*obj*/) {
    for (size_t i = 0; i < activeItem.size(); ++i) {
        engine::RectTransform* rect = activeItem[i].get();
        if (!rect)
            continue;
        // A fold still running would pull the item back to 0 while it fans out.
        engine::KillTweens(*rect);
        rect->gameObject().SetActive(true);
        const engine::Vec2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, 0});
        // The offset follows the slot index: item 0 stays at 0 and item 2 ends at -2 * kFanStep.
        // An empty slot is skipped but still takes up its step.
        engine::TweenAnchoredPositionY(*rect, -kFanStep * static_cast<float>(i), kFanSeconds);
    }
}

void CharacterProfileView::OnViewDisable(TestItemContext& /*obj*/) {
    // The tweens share this counter, and it is complete before the first one starts, so an early
    // completion cannot bring it to zero too soon. With three items the first two completions
    // leave 2 and 1 and return; the third reaches 0 and hides them all.
    auto pending = std::make_shared<size_t>(0);
    for (const auto& item : activeItem)
        if (item)
            ++*pending;
    for (const auto& item : activeItem) {
        engine::RectTransform* rect = item.get();
        if (!rect)
            continue;
        engine::KillTweens(*rect);
        // The callback holds a Ref instead of this, so it can tell when the view is gone before
        // the fold ends.
        engine::TweenAnchoredPositionY(*rect, 0, kFanSeconds)
            .OnComplete([self = engine::MakeRef(this), pending] {
                // All fold together; they go out of sight once the last is in.
                if (--*pending > 0 || !self)
                    return;
                for (const auto& folded : self->activeItem)
                    if (engine::RectTransform* r = folded.get())
                        r->gameObject().SetActive(false);
            });
    }
}

void CharacterProfileView::TestItemContext_OnCharacterChange(TestItemContext& obj) {
    // Two routines running at once would both write the card's Profile and mix their pictures.
    if (animation_)
        StopRoutine(*animation_);
    // The routine takes shared ownership of the card, which keeps the context alive across its
    // waits.
    animation_ = StartRoutine(PlayCostume(obj.shared_from_this()));
}

engine::Routine CharacterProfileView::PlayCostume(std::shared_ptr<TestItemContext> card) {
    const std::optional<int> costume = WornCostume(card->CharacterID);
    // No worn costume, no table row and a row without pictures all end in the same error, leaving
    // the card's current Profile unchanged.
    const CharacterSkinData* row = costume ? CostumeRow(*costume) : nullptr;
    if (!row || row->Profiles.empty()) {
        engine::LogError("content error: character " + std::to_string(card->CharacterID.Get()) +
                         " wears no costume with a profile picture in CharacterSkinDataContainer");
        animation_.reset();
        co_return;
    }
    // Copied so that the loop does not depend on the table row staying in place across the waits.
    const std::vector<engine::AssetRef> frames = row->Profiles;
    for (const engine::AssetRef& frame : frames) {
        card->Profile = frame;
        co_await engine::Wait(kFrameSeconds);
    }
    // The card comes to rest on the first picture: three frames show as 0, 1, 2 and then 0 again.
    // The check for empty Profiles above makes front() valid.
    card->Profile = frames.front();
    // Cleared at the end, so the next character change finds no finished routine to stop.
    animation_.reset();
}

}  // namespace Gravewick
