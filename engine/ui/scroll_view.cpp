/*
 * Scrolls by moving the content's anchored position inside the viewport. Position requests go
 * through Ask and wait in pending_; drags move the content directly. Both then run FitContent,
 * which applies the request, limits the content to the view and works out normalized_ from where
 * it ended up. Before the first layout there is no view to fit against, so requests wait until the
 * layout walk calls FitContent.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ScrollView::SetContent(RectTransform* content) {
    content_ = MakeRef(content);
    // The remembered view belonged to the old content, so requests wait for the next FitContent.
    laidOut_ = false;
}

UiRect ScrollView::ContentRect() const {
    // The content's rectangle in the viewport's space (its scale is taken as 1).
    const RectTransform* c = content_.get();
    // The content must be set; FitContent checks it before calling.
    const Vec3 lp = c->transform().localPosition();
    return c->rect().Offset({lp.x, lp.y});
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 n = normalized_;
    if (pending_) {
        if (pendingMask_.x > 0)
            n.x = pending_->x;
        if (pendingMask_.y > 0)
            n.y = pending_->y;
    }
    return n;
}

void ScrollView::Ask(Vec2 p, Vec2 mask) {
    // Merges with a request still waiting: asking for x = 0.2 and then y = 0.7 before a layout
    // keeps both.
    Vec2 value = pending_ ? *pending_ : normalized_;
    Vec2 m = pending_ ? pendingMask_ : Vec2{0, 0};
    if (mask.x > 0)
        value.x = std::clamp(p.x, 0.f, 1.f), m.x = 1;
    if (mask.y > 0)
        value.y = std::clamp(p.y, 0.f, 1.f), m.y = 1;
    pending_ = value;
    pendingMask_ = m;
    if (laidOut_ && content_)
        FitContent(view_);
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Ask(p, {1, 1});
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    Ask({x, 0}, {1, 0});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    Ask({0, y}, {0, 1});
}

void ScrollView::MoveContent(Vec2 delta) {
    RectTransform* c = content_.get();
    if (!c || (delta.x == 0 && delta.y == 0))
        return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
}

void ScrollView::Drag(Vec2 delta) {
    // Only dragging respects these switches; a requested position still moves a switched-off axis.
    if (!horizontal_)
        delta.x = 0;
    if (!vertical_)
        delta.y = 0;
    MoveContent(delta);
    if (laidOut_ && content_)
        FitContent(view_);
}

void ScrollView::FitContent(const UiRect& view) {
    RectTransform* c = content_.get();
    // Returning here leaves pending_ in place for a later call.
    if (!c || !c->laidOut())
        return;
    view_ = view;
    laidOut_ = true;
    UiRect cr = ContentRect();
    // The length that does not fit in the view, per axis; zero or less means there is nothing to
    // scroll.
    const Vec2 hidden = cr.size() - view.size();
    Vec2 move{};
    for (int axis = 0; axis < 2; ++axis) {
        const float h = axis == 0 ? hidden.x : hidden.y;
        const float vmin = axis == 0 ? view.min.x : view.min.y;
        const float cmin = axis == 0 ? cr.min.x : cr.min.y;
        float want = cmin;
        const bool asked = pending_ && (axis == 0 ? pendingMask_.x : pendingMask_.y) > 0;
        if (h <= 0) {
            // Content smaller than the view rests where reading starts: the left, the top.
            want = axis == 0 ? vmin : view.max.y - cr.size().y;
        } else if (asked) {
            // With a view of 0 to 100 and content 300 high, h is 200: position 1 puts the bottom
            // at -200 and the top at 100, level with the view's top.
            want = vmin - (axis == 0 ? pending_->x : pending_->y) * h;
        } else {
            // Within these limits neither edge of the content can come inside the view.
            want = std::clamp(cmin, vmin - h, vmin);
        }
        (axis == 0 ? move.x : move.y) = want - cmin;
    }
    // Dropped for both axes, even where the content was too small for the request to matter.
    pending_.reset();
    if (move.x != 0 || move.y != 0) {
        MoveContent(move);
        // Re-lay the content out against the same parent rectangle.
        c->Layout(view);
        // Read again after the move, or normalized_ would describe the old place.
        cr = ContentRect();
    }
    normalized_ = {hidden.x > 0 ? (view.min.x - cr.min.x) / hidden.x : 0,
                   hidden.y > 0 ? (view.min.y - cr.min.y) / hidden.y : 0};
}

void ScrollView::Deserialize(FieldReader& f) {
    f.ReadRef("content", content_);
    f.Read("horizontal", horizontal_);
    f.Read("vertical", vertical_);
    Vec2 p;
    // Before the first layout this only stores the request, since the sizes are not known yet.
    if (f.Read("normalizedPosition", p))
        SetNormalizedPosition(p);
    bindings_.Read(f);
}

bool ScrollView::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "normalizedPosition") {
        if (auto* v = std::get_if<Vec2>(&value)) {
            SetNormalizedPosition(*v);
            return true;
        }
        return false;
    }
    if (name == "horizontalNormalizedPosition" || name == "verticalNormalizedPosition") {
        auto n = AsNumber(value);
        if (!n)
            return false;
        // Just two names get here, so the first letter tells them apart.
        if (name[0] == 'h')
            SetHorizontalNormalizedPosition(static_cast<float>(*n));
        else
            SetVerticalNormalizedPosition(static_cast<float>(*n));
        return true;
    }
    return false;
}

}  // namespace engine
