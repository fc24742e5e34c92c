/*
 * Drives the motion of the clear panel. Enabling it switches the stars on or off and starts the
 * pose loop, so Star must be set by then; disabling it stops the loop, and the next enabling looks
 * the costume up again. The background scrolls on its own in Update.
 */
#include "game/play/clear_view.h"

#include <cmath>
#include <numbers>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/content/character_skin_data.h"
#include "game/play/contexts/worn_skin.h"
#include "game/play/scrolling_picture.h"

namespace Gravewick {

void ClearView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("character", character);
    f.ReadRef("image", image);
    f.ReadRefs("StarObject", StarObject);
    f.Read("speed", speed);
    f.Read("angle", angle);
}

void ClearView::OnEnable() {
    for (size_t i = 0; i < StarObject.size(); ++i) {
        engine::GameObject* star = StarObject[i].get();
        if (!star)
            continue;
        // Star counts from one, i from zero: with Star = 2, indices 0 and 1 show and index 2 is
        // switched off.
        const bool won = Star >= static_cast<int>(i) + 1;
        star->SetActive(won);
        // Each delay grows by 0.6 of a pop, so neighbours overlap: the 0.35 s pops start at 0.3,
        // 0.51 and 0.72 s.
        if (won)  // the stars pop in one after another
            engine::TweenScale(star->transform(), 1.f, kStarPopSeconds)
                .From(engine::Vec3{0, 0, 1})
                .SetDelay(kStarPopDelay + kStarPopSeconds * 0.6 * static_cast<double>(i))
                .SetEase(engine::Ease::OutBack);
    }
    costumeData = Gravewick::Contexts::Game::WornSkin();
    if (costumeData && !costumeData->VictoryPose.empty() && character.get()) {
        victory_ = StartRoutine(VictoryAnimation());
        animating_ = true;
    }
}

void ClearView::OnDisable() {
    if (animating_)
        StopRoutine(victory_);
    animating_ = false;
}

engine::Routine ClearView::VictoryAnimation() {
    // A copy, so the suspended loop does not depend on costumeData, which OnEnable reassigns.
    const std::vector<engine::AssetRef> poses = costumeData->VictoryPose;
    while (true) {
        for (const engine::AssetRef& pose : poses) {
            if (engine::Image* picture = character.get())
                picture->SetSprite(pose);
            co_await engine::Wait(kFrameSeconds);
        }
        // Added to the last pose's own 0.0625 s, so that pose stays 1.5625 s in all.
        co_await engine::Wait(kRestSeconds);
    }
}

void ClearView::Update() {
    ScrollingPicture* background = image.get();
    if (!background)
        return;
    const double radians = angle * std::numbers::pi / 180.0;
    const double step = speed * engine::Time::deltaTime();
    ScrollingPicture::UvRect uv = background->uvRect();
    uv.x += static_cast<float>(std::cos(radians) * step);
    uv.y += static_cast<float>(std::sin(radians) * step);
    // Whole repeats look the same; dropping them keeps the corner's precision.
    uv.x -= std::floor(uv.x);
    // Floor also brings negative offsets back into 0 to 1: -0.25 becomes 0.75.
    uv.y -= std::floor(uv.y);
    background->SetUvRect(uv);
}

}  // namespace Gravewick
