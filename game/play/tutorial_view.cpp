/*
 * Turns bound values into what the tutorial overlay shows. SetBoundProperty stores show, stage and
 * index, and Refresh then works out afresh which page is active; the two positions go straight to
 * the pointers. The references read in Deserialize have to be there before Awake, which applies
 * the defaults and attaches the bindings.
 */
#include "game/play/tutorial_view.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/bound_value.h"

namespace Gravewick {

void TutorialView::Deserialize(engine::FieldReader& f) {
    f.ReadRef("overlay", overlay_);
    f.ReadRefs("stage0", pages_[0]);
    f.ReadRefs("stage1", pages_[1]);
    f.ReadRefs("stage2", pages_[2]);
    f.ReadRefs("characterPointers", characterPointers_);
    f.ReadRefs("zombiePointers", zombiePointers_);
    f.ReadRefs("bobbing", bobbing_);
    bindings_.Read(f);
}

// Refresh comes before Attach so that the defaults (hidden, stage 0, index 0) switch off whatever
// the scene left active, without waiting for a bound value.
void TutorialView::Awake() {
    Refresh();
    bindings_.Attach(*this, *this);
}

void TutorialView::Start() {
    // Real time, so the pointers keep bobbing when the game is paused under the overlay.
    for (const auto& pointer : bobbing_)
        if (engine::GameObject* o = pointer.get())
            engine::TweenLocalPosition(o->transform(), {0, kBobHeight, 0}, kBobSeconds)
                .SetRelative()
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(engine::kEndlessLoops, engine::LoopType::Yoyo)
                .SetUnscaled();
}

// Returns false for an unknown name or a value of the wrong type, and then changes nothing.
bool TutorialView::SetBoundProperty(std::string_view name, const engine::BoundValue& value) {
    if (name == "show") {
        auto on = engine::AsBool(value);
        if (!on)
            return false;
        show_ = *on;
    } else if (name == "stage" || name == "index") {
        auto n = engine::AsNumber(value);
        if (!n)
            return false;
        (name == "stage" ? stage_ : index_) = static_cast<int>(*n);
    } else if (name == "characterPosition" || name == "zombiePosition") {
        const engine::Vec3* p = std::get_if<engine::Vec3>(&value);
        if (!p)
            return false;
        // A position has no say in which page shows, so this branch returns without Refresh.
        Place(name == "characterPosition" ? characterPointers_ : zombiePointers_, *p);
        return true;
    } else {
        return false;
    }
    Refresh();
    return true;
}

// Null when hidden or out of range: with two pages in stage 1, index 2 gives null, and Refresh
// then leaves the overlay on with no page.
engine::GameObject* TutorialView::shownPage() const {
    if (!show_ || stage_ < 0 || stage_ >= static_cast<int>(pages_.size()))
        return nullptr;
    const auto& pages = pages_[static_cast<size_t>(stage_)];
    if (index_ < 0 || index_ >= static_cast<int>(pages.size()))
        return nullptr;
    return pages[static_cast<size_t>(index_)].get();
}

void TutorialView::Refresh() {
    if (engine::GameObject* overlay = overlay_.get())
        overlay->SetActive(show_);
    engine::GameObject* shown = shownPage();
    // Compares objects, not indexes, so a page object listed under two stages stays on when either
    // one shows it.
    for (const auto& pages : pages_)
        for (const auto& page : pages)
            if (engine::GameObject* o = page.get())
                o->SetActive(o == shown);
}

void TutorialView::Place(const std::vector<engine::Ref<engine::GameObject>>& pointers,
                         engine::Vec3 position) {
    for (const auto& pointer : pointers)
        if (engine::GameObject* o = pointer.get())
            o->transform().SetPosition(position);
}

}  // namespace Gravewick
