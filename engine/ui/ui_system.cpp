/*
 * Draws the root canvases and routes touches and the Return key to buttons and scroll views.
 * Drawing and hit testing share one back-to-front canvas order and one walk, so the last target
 * hit is the one on top. AnimateFrame follows a single touch: its start picks a button and a
 * scroll view, movement may turn the press into a drag, and Release settles the click and clears
 * the state.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

class PaintVisitor : public UiVisitor {
public:
    explicit PaintVisitor(UiPainter& p) : painter_(p) {}
    void Visit(GameObject& o, const UiFrame& frame) override {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(&o.componentAt(i));
            if (!g || !g->alive() || !g->enabled())
                continue;
            painter_.UseClip(frame.clipped ? &frame.clip : nullptr);
            g->Paint(painter_, frame);
        }
        // A second pass, so that an object's particles are appended after all of its own graphics
        // and cover them.
        for (size_t i = 0; i < o.componentCount(); ++i) {
            auto* p = dynamic_cast<ParticleEmitter*>(&o.componentAt(i));
            if (!p || !p->alive() || !p->enabled() || !p->onCanvas())
                continue;
            painter_.UseClip(frame.clipped ? &frame.clip : nullptr);
            // Clip and picture come before the append: vertices belong to whatever state is
            // current when they are sent.
            painter_.UsePicture(p->picture());
            p->AppendParticles(frame.worldToScreen, painter_.vertices(), painter_.indices());
        }
    }

private:
    UiPainter& painter_;
};

class RaycastVisitor : public UiVisitor {
public:
    explicit RaycastVisitor(Vec2 p) : point_(p) {}
    void Visit(GameObject& o, const UiFrame& frame) override {
        if (!frame.blocksRaycasts)
            return;
        for (size_t i = 0; i < o.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(&o.componentAt(i));
            if (!g || !g->alive() || !g->enabled() || !g->raycastTarget())
                continue;
            // Hits goes first because it rejects a transform scaled to nothing, which Inverse
            // could not undo.
            if (frame.Hits(point_) &&
                g->AcceptsHit(frame.toScreen.Inverse().Apply(point_), frame.rect)) {
                // Later hits overwrite earlier ones, as what is visited later is drawn on top. The
                // interactable flag is replaced along with the graphic, so it describes the same
                // object.
                hit.graphic = g;
                hit.interactable = frame.interactable;
            }
        }
    }
    UiSystem::Hit hit;

private:
    Vec2 point_;
};

// Every default button that could be pressed, in drawing order, with its centre on screen.
class DefaultButtonVisitor : public UiVisitor {
public:
    struct Candidate {
        Ref<Button> button;
        Vec2 centre;
    };
    void Visit(GameObject& o, const UiFrame& frame) override {
        if (!frame.interactable || !frame.blocksRaycasts)
            return;
        auto* b = o.GetComponent<Button>();
        if (!b || !b->isDefault() || !b->interactable() || !b->isActiveAndEnabled())
            return;
        const ScreenRect r = frame.ScreenBounds();
        // The centre of the bounding box is also the centre of a rotated rectangle. A box at (100,
        // 50) sized 200 by 40 gives (200, 70).
        found.push_back({RefOf(*b), {r.x + r.width / 2, r.y + r.height / 2}});
    }
    std::vector<Candidate> found;
};

// Finds the nearest active T on the object or its ancestors, passing over disabled ones. This lets
// a touch on a button's label reach the button.
template <class T>
T* FindUp(GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* t = o->GetComponent<T>(); t && t->isActiveAndEnabled())
            return t;
        if (o->GetComponent<Canvas>() && !o->parent())
            break;
    }
    return nullptr;
}

bool IsSelfOrBelow(const GameObject* o, const GameObject* top) {
    for (; o; o = o->parent())
        if (o == top)
            return true;
    return false;
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

const std::vector<Canvas*>& UiSystem::RootCanvases() {
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    for (Canvas* c : canvases_)
        if (c->alive() && c->isActiveAndEnabled() && c->isRoot())
            roots.push_back(c);
    static const SortingLayers kDefaultLayers;
    const GraphicsServer* gs = Runtime::Current().Find<GraphicsServer>();
    const SortingLayers& layers = gs ? const_cast<GraphicsServer*>(gs)->layers() : kDefaultLayers;
    std::sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        const int la = a->overlaySlot().LayerIndex(layers),
                  lb = b->overlaySlot().LayerIndex(layers);
        if (la != lb)
            return la < lb;
        if (a->sortingOrder() != b->sortingOrder())
            return a->sortingOrder() < b->sortingOrder();
        // The sequence breaks ties, since std::sort does not keep equal elements in their earlier
        // order.
        return a->sequence() < b->sequence();
    });
    return roots;
}

void UiSystem::DrawCanvas(Canvas& canvas, RenderDevice& device) {
    // Begin and End surround each canvas, so batches do not span canvases and the draw call count
    // covers only the last canvas drawn.
    painter_.Begin(device);
    PaintVisitor v(painter_);
    WalkCanvas(canvas, v);
    painter_.End();
}

void UiSystem::DrawCanvases(RenderDevice& device) {
    for (Canvas* c : RootCanvases())
        DrawCanvas(*c, device);
}

UiSystem::Hit UiSystem::Raycast(Vec2 screen) {
    // One visitor serves all the canvases, so a hit on a front canvas replaces one from behind.
    RaycastVisitor v(screen);
    for (Canvas* c : RootCanvases())
        WalkCanvas(*c, v);
    return v.hit;
}

// Ends the followed touch. A click needs the release point to hit the pressed button or something
// below it, so sliding off cancels it, and so does another widget that now covers the button.
void UiSystem::Release(bool click, Vec2 position) {
    Button* b = pressed_.get();
    if (b) {
        b->SetPressed(false);
        if (click && !dragging_) {
            const Hit h = Raycast(position);
            if (h.graphic && h.interactable &&
                IsSelfOrBelow(&h.graphic->gameObject(), &b->gameObject()))
                b->Click();
        }
    }
    tracking_ = false;
    dragging_ = false;
    pressed_.reset();
    scroll_.reset();
}

Button* UiSystem::DefaultButton() {
    DefaultButtonVisitor v;
    for (Canvas* c : RootCanvases())
        WalkCanvas(*c, v);
    // Candidates are gathered completely first, because Raycast refills the same list of root
    // canvases. Going backwards tries the topmost button first, and the hit may be a child such as
    // its label.
    for (auto it = v.found.rbegin(); it != v.found.rend(); ++it) {
        Button* b = it->button.get();
        const Hit h = Raycast(it->centre);
        if (b && h.graphic && h.interactable && FindUp<Button>(&h.graphic->gameObject()) == b)
            return b;
    }
    return nullptr;
}

void UiSystem::AnimateFrame() {
    Input& input = Runtime::Current().input();
    if (input.GetKeyDown(Key::Return))
        if (Button* b = DefaultButton())
            b->Click();
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        if (!tracking_) {
            if (t.phase != TouchPhase::Began)
                continue;
            // Set even when nothing is hit, so a touch that begins on empty space is followed to
            // its end and other fingers are ignored meanwhile.
            tracking_ = true;
            finger_ = t.fingerId;
            start_ = last_ = t.position;
            dragging_ = false;
            const Hit h = Raycast(t.position);
            if (!h.graphic)
                continue;
            GameObject* o = &h.graphic->gameObject();
            // Only the button depends on interactability; a scroll view found below can still be
            // dragged. Both may be held until movement decides between them.
            if (Button* b = FindUp<Button>(o); b && h.interactable && b->interactable()) {
                pressed_ = RefOf(*b);
                b->SetPressed(true);
            }
            if (ScrollView* sv = FindUp<ScrollView>(o)) {
                scroll_ = RefOf(*sv);
                UiFrame f;
                scrollScale_ = FrameOf(sv->gameObject(), f) ? f.pixelScale() : 1.f;
            }
            continue;
        }
        if (t.fingerId != finger_)
            continue;
        switch (t.phase) {
            case TouchPhase::Began:  // a new press on the same finger: start over
                Release(false, t.position);
                // Release cleared tracking_, so stepping back handles this same touch again as a
                // fresh press.
                --i;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (ScrollView* sv = scroll_.get()) {
                    if (!dragging_ && Vec2::Distance(t.position, start_) > kDragThreshold) {
                        dragging_ = true;
                        // The button is let go once the drag starts, so the later release cannot
                        // click it.
                        if (Button* b = pressed_.get())
                            b->SetPressed(false);
                        pressed_.reset();
                        // Rewinding to the start keeps the distance spent on reaching the
                        // threshold. From x 100 to 115 at scale 1.5, the first drag moves (115 -
                        // 100) / 1.5 = 10 units.
                        last_ = start_;
                    }
                    if (dragging_ && scrollScale_ > 0)
                        sv->Drag((t.position - last_) / scrollScale_);
                }
                if (dragging_ || !scroll_)
                    last_ = t.position;
                break;
            case TouchPhase::Ended:
                Release(true, t.position);
                break;
            case TouchPhase::Canceled:
                Release(false, t.position);
                break;
        }
    }
}

// Any raycast target counts, even one that refuses interaction, such as a disabled button.
bool IsPointerOverUIObject(Vec2 screen) {
    return Runtime::Current().Get<UiSystem>().IsPointerOverUIObject(screen);
}

bool IsPointerOverUIObject() {
    return IsPointerOverUIObject(Runtime::Current().input().pointerPosition());
}

void DrawCanvases(RenderDevice& device) {
    Runtime::Current().Get<UiSystem>().DrawCanvases(device);
}

}  // namespace engine
