/*
 * Turns anchors, pivot, position and size into a rectangle around the pivot and a local position
 * for the transform. Layout first takes in a local position written from outside, then computes
 * against the parent's rectangle and remembers its own result in lastWritten_. A later difference
 * between the transform and lastWritten_ therefore counts as an outside move, which is converted
 * back into an anchored position. Changes to anchors, pivot or size reach rect() only with the
 * next Layout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_walk.h"

namespace engine {

// Interpolates between the two anchor points by the pivot: with a parent spanning 0 to 200,
// anchors 0.25 and 0.75 and pivot 0.5, x lies halfway between 50 and 150, at 100.
Vec2 RectTransform::AnchorReference(const UiRect& parentRect) const {
    const Vec2 lo = parentRect.PointAt(anchorMin_);
    const Vec2 hi = parentRect.PointAt(anchorMax_);
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

void RectTransform::SyncFromTransform() {
    if (!haveWritten_)
        return;
    const Vec3 lp = transform().localPosition();
    const Vec2 now{lp.x, lp.y};
    if (!(now == lastWritten_)) {
        // anchorRef_ must still be the last layout's here, so Layout calls this before replacing
        // it.
        anchoredPosition_ = now - anchorRef_;
        lastWritten_ = now;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    if (haveWritten_) {
        const Vec3 lp = transform().localPosition();
        const Vec2 now{lp.x, lp.y};
        if (!(now == lastWritten_))
            return now - anchorRef_;
    }
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    if (haveWritten_) {
        const Vec3 lp = transform().localPosition();
        // Recorded as our own write, so the next layout does not take it for an outside move.
        lastWritten_ = anchorRef_ + p;
        transform().SetLocalPosition({lastWritten_.x, lastWritten_.y, lp.z});
    }
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // size = offsetMax - offsetMin; the pivot sits at the same fraction between the edges.
    sizeDelta_ = offsetMax - offsetMin;
    SetAnchoredPosition(
        {offsetMin.x + sizeDelta_.x * pivot_.x, offsetMin.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::Layout(const UiRect& parentRect) {
    if (haveWritten_) {
        SyncFromTransform();
    } else {
        // A local position written before the first layout counts against this parent.
        const Vec3 lp = transform().localPosition();
        // Zero on both axes counts as not written and keeps the position already set, for example
        // from "pos".
        if (lp.x != 0 || lp.y != 0)
            anchoredPosition_ = Vec2{lp.x, lp.y} - AnchorReference(parentRect);
    }
    const Vec2 lo = parentRect.PointAt(anchorMin_);
    const Vec2 hi = parentRect.PointAt(anchorMax_);
    const Vec2 size = (hi - lo) + sizeDelta_;
    anchorRef_ = AnchorReference(parentRect);
    const Vec2 pos = anchorRef_ + anchoredPosition_;
    // The pivot is the origin: a width of 200 with pivot 0.25 spans -50 to 150.
    rect_ = {{-pivot_.x * size.x, -pivot_.y * size.y},
             {(1 - pivot_.x) * size.x, (1 - pivot_.y) * size.y}};
    const Vec3 lp = transform().localPosition();
    if (!haveWritten_ || !(Vec2{lp.x, lp.y} == pos))
        transform().SetLocalPosition({pos.x, pos.y, lp.z});
    lastWritten_ = pos;
    haveWritten_ = true;
    laidOut_ = true;
}

void RectTransform::Awake() {
    UiFrame frame;
    FrameOf(gameObject(), frame);
}

void RectTransform::ReadRectFields(FieldReader& f) {
    Vec2 anchor;
    // Read first, so that "anchorMin" or "anchorMax" can still override one of the two.
    if (f.Read("anchor", anchor))
        anchorMin_ = anchorMax_ = anchor;
    f.Read("anchorMin", anchorMin_);
    f.Read("anchorMax", anchorMax_);
    f.Read("pivot", pivot_);
    f.Read("pos", anchoredPosition_);
    f.Read("size", sizeDelta_);
    Vec2 offsetMin{}, offsetMax{};
    const bool hasMin = f.Read("offsetMin", offsetMin);
    const bool hasMax = f.Read("offsetMax", offsetMax);
    if (hasMin || hasMax) {
        if (f.Has("pos") || f.Has("size"))
            f.Fail(hasMin ? "offsetMin" : "offsetMax",
                   "give either offsetMin/offsetMax or pos/size, not both");
        // Uses pivot_, so the pivot has to be read before this; an offset left out counts as zero.
        SetOffsets(offsetMin, offsetMax);
    }
}

bool RectTransform::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "scale") {
        const std::optional<double> s = AsNumber(value);
        if (!s)
            return false;
        const Vec3 was = transform().localScale();
        transform().SetLocalScale({static_cast<float>(*s), static_cast<float>(*s), was.z});
        return true;
    }
    Vec2 v;
    if (auto* p2 = std::get_if<Vec2>(&value))
        v = *p2;
    else if (auto* p3 = std::get_if<Vec3>(&value))
        v = {p3->x, p3->y};
    else
        return false;
    if (name == "anchoredPosition" || name == "position") {
        SetAnchoredPosition(v);
        return true;
    }
    if (name == "size") {
        sizeDelta_ = v;
        return true;
    }
    return false;
}

}  // namespace engine
