/*
 * Carries a UiFrame from a canvas root down its object tree, deriving an object's frame from its
 * parent's. One step narrows the clip for children (ClipForChildren), then lays out the child
 * (ChildFrame), then applies the child's own group (ApplyGroups). WalkCanvas and WalkFrom go
 * downward and report to a visitor, while FrameOf climbs to the canvas and replays the same steps
 * along one path, so a change to the order in WalkChildren must be made there too.
 */
#include "engine/ui/ui_walk.h"

#include <initializer_list>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

// The frame of `o` from its parent's.
UiFrame ChildFrame(const GameObject& o, const UiFrame& parent) {
    UiFrame f = parent;
    auto* rt = o.GetComponent<RectTransform>();
    if (rt) {
        // The order matters: layout first, then the scroll view's limits, and rect() is read after
        // both.
        rt->Layout(parent.rect);
        // A scroll view (on the parent, or above a viewport) keeps its content in limits.
        const GameObject* p1 = o.parent();
        const GameObject* p2 = p1 ? p1->parent() : nullptr;
        for (const GameObject* up : {p1, p2}) {
            auto* sv = up ? up->GetComponent<ScrollView>() : nullptr;
            if (sv && sv->enabled() && sv->content() == rt) {
                sv->FitContent(parent.rect);
                break;
            }
        }
        f.rect = rt->rect();
    }
    const Transform& t = o.transform();
    const Vec3 lp = t.localPosition();
    const Vec3 ls = t.localScale();
    // toScreen below adds the local position, so the inherited rectangle is shifted back by it: an
    // object at (10, 5) sees its parent's rectangle moved by (-10, -5).
    if (!rt)
        f.rect = parent.rect.Offset({-lp.x, -lp.y});
    f.toScreen = parent.toScreen * Affine2D::FromTRS({lp.x, lp.y}, t.localRotation(), {ls.x, ls.y});
    return f;
}

// A group can only restrict what it inherits: alpha 0.5 inside alpha 0.5 gives 0.25, and a flag
// cleared by an ancestor stays cleared.
void ApplyGroups(const GameObject& o, UiFrame& f) {
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        f.alpha *= g->alpha();
        f.interactable = f.interactable && g->interactable();
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts();
    }
}

UiFrame ClipForChildren(const GameObject& o, const UiFrame& f) {
    const auto* sv = o.GetComponent<ScrollView>();
    const auto* mask = o.GetComponent<RectMask>();
    if (!(sv && sv->enabled()) && !(mask && mask->enabled()))
        return f;
    // The clip goes into a copy, so a mask limits its children but not itself.
    UiFrame c = f;
    const ScreenRect bounds = f.ScreenBounds();
    c.clip = f.clipped ? Intersect(f.clip, bounds) : bounds;
    c.clipped = true;
    return c;
}

void WalkChildren(GameObject& o, const UiFrame& frame, UiVisitor& visitor) {
    const UiFrame passed = ClipForChildren(o, frame);
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& ch = o.child(i);
        // Skipping here drops the whole subtree, since the recursion is below.
        if (!ch.activeSelf() || !ch.alive())
            continue;
        UiFrame f = ChildFrame(ch, passed);
        ApplyGroups(ch, f);
        visitor.Visit(ch, f);
        WalkChildren(ch, f, visitor);
    }
}

}  // namespace

void WalkCanvas(Canvas& canvas, UiVisitor& visitor) {
    GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy())
        return;
    UiFrame f = canvas.RootFrame();
    ApplyGroups(root, f);
    visitor.Visit(root, f);
    WalkChildren(root, f, visitor);
}

bool FrameOf(const GameObject& object, UiFrame& out) {
    if (!object.activeInHierarchy())
        return false;
    // The ancestors up to the canvas; interfaces are shallow, so they fit in place.
    constexpr size_t kInPlace = 32;
    const GameObject* inPlace[kInPlace];
    std::vector<const GameObject*> deeper;
    size_t depth = 0;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Canvases that are disabled or not root are recorded as ordinary links and the climb goes
        // on.
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) {
            canvas = c;
            break;
        }
        if (depth < kInPlace)
            inPlace[depth] = o;
        else
            deeper.push_back(o);
        ++depth;
    }
    if (!canvas)
        return false;
    UiFrame f = canvas->RootFrame();
    ApplyGroups(canvas->gameObject(), f);
    // Runs from the link nearest the canvas down to `object`; with depth 34, i = 33 reads
    // deeper[1]. The canvas itself is not stored, so a link has a parent, and depth 0 leaves the
    // canvas's own frame.
    for (size_t i = depth; i-- > 0;) {
        const GameObject* link = i < kInPlace ? inPlace[i] : deeper[i - kInPlace];
        f = ChildFrame(*link, ClipForChildren(*link->parent(), f));
        ApplyGroups(*link, f);
    }
    out = f;
    return true;
}

bool WalkFrom(GameObject& object, UiVisitor& visitor) {
    UiFrame f;
    if (!FrameOf(object, f))
        return false;
    visitor.Visit(object, f);
    WalkChildren(object, f, visitor);
    return true;
}

}  // namespace engine
