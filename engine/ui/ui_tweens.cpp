/*
 * Builds tweens for interface components by handing the tween library a target, a getter, a
 * setter, an end value and a duration. The getter and setter go through the component's own
 * accessors, so changes take the same path as direct calls.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace engine {

// The lambdas hold raw pointers: a tween stops before touching a target that is gone.

Tween TweenAnchoredPosition(RectTransform& rect, Vec2 end, double seconds) {
    // The lambdas copy this pointer, so they do not depend on this function's locals after it
    // returns.
    RectTransform* r = &rect;
    return TweenVec2(
        TweenTarget::Of(rect), [r] { return r->anchoredPosition(); },
        [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, seconds);
}

Tween TweenAnchoredPositionX(RectTransform& rect, float end, double seconds) {
    RectTransform* r = &rect;
    return TweenFloat(
        TweenTarget::Of(rect), [r] { return r->anchoredPosition().x; },
        [r](float x) {
            // The other axis is read afresh at each step, so an X and a Y tween can run together
            // without undoing each other's work.
            r->SetAnchoredPosition({x, r->anchoredPosition().y});
        },
        end, seconds);
}

Tween TweenAnchoredPositionY(RectTransform& rect, float end, double seconds) {
    RectTransform* r = &rect;
    return TweenFloat(
        TweenTarget::Of(rect), [r] { return r->anchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        },
        end, seconds);
}

// An end of zero leaves just the size given by the anchors.
Tween TweenSizeDelta(RectTransform& rect, Vec2 end, double seconds) {
    RectTransform* r = &rect;
    return TweenVec2(
        TweenTarget::Of(rect), [r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); },
        end, seconds);
}

// A group's alpha reaches a Text through the frame and is applied while painting, so fading this
// way needs no new text layout.
Tween TweenAlpha(CanvasGroup& group, float end, double seconds) {
    CanvasGroup* g = &group;
    return TweenFloat(
        TweenTarget::Of(group), [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, end,
        seconds);
}

Tween TweenColor(Graphic& graphic, Color end, double seconds) {
    Graphic* g = &graphic;
    // The TweenTarget argument selects the library's overload, so this does not call itself.
    return TweenColor(
        TweenTarget::Of(graphic), [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end,
        seconds);
}

Tween TweenAlpha(Graphic& graphic, float end, double seconds) {
    Graphic* g = &graphic;
    // The callbacks carry whole colours although the end is a single number. On a Text, a change
    // that reaches OnColorChanged marks parse and layout stale, which makes this dearer than
    // fading a group.
    return TweenAlpha(
        TweenTarget::Of(graphic), [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end,
        seconds);
}

Tween TweenFillAmount(Image& image, float end, double seconds) {
    Image* i = &image;
    return TweenFloat(
        TweenTarget::Of(image), [i] { return i->fillAmount(); },
        [i](float f) { i->SetFillAmount(f); }, end, seconds);
}

Tween TweenNormalizedPosition(ScrollView& scroll, Vec2 end, double seconds) {
    ScrollView* s = &scroll;
    return TweenVec2(
        TweenTarget::Of(scroll), [s] { return s->normalizedPosition(); },
        [s](Vec2 p) { s->SetNormalizedPosition(p); }, end, seconds);
}

// Running this beside TweenNormalizedPosition on the same view makes both write the horizontal
// position.
Tween TweenHorizontalNormalizedPosition(ScrollView& scroll, float end, double seconds) {
    ScrollView* s = &scroll;
    return TweenFloat(
        TweenTarget::Of(scroll), [s] { return s->horizontalNormalizedPosition(); },
        [s](float x) { s->SetHorizontalNormalizedPosition(x); }, end, seconds);
}

Tween TweenVerticalNormalizedPosition(ScrollView& scroll, float end, double seconds) {
    ScrollView* s = &scroll;
    return TweenFloat(
        TweenTarget::Of(scroll), [s] { return s->verticalNormalizedPosition(); },
        [s](float y) { s->SetVerticalNormalizedPosition(y); }, end, seconds);
}

}  // namespace engine
