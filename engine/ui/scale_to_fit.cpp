#include "engine/ui/scale_to_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_walk.h"

namespace engine {

float ScaleToFit::Fit() {
    auto* own = gameObject().GetComponent<RectTransform>();
    GameObject* parent = gameObject().parent();
    UiFrame outer;
    // The room is the parent's laid-out rectangle; a root canvas offers its whole area.
    if (!own || !parent || !FrameOf(*parent, outer))
        return 1;
    const Vec2 room = outer.rect.size();
    const Vec2 size = own->rect().size();
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0)
        return 1;
    const float s = std::min({1.0f, room.x / size.x, room.y / size.y});
    const Vec3 was = transform().localScale();
    if (was.x != s || was.y != s)
        transform().SetLocalScale({s, s, was.z});
    return s;
}

}  // namespace engine
