/*
 * Fits an interface to the screen and enters it into drawing. The scale is computed from the
 * Runtime's screen size on every call, so a resize needs no notification. Enabling registers the
 * canvas with the UiSystem and, if no enabled canvas lies above it, also as an overlay with the
 * GraphicsServer; that server calls DrawOverlay, which hands the drawing back to the UiSystem.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/ui/ui_system.h"

namespace engine {

float CanvasScaleFor(Vec2 screen, Vec2 reference, float match) {
    // A side that is zero or negative has no usable logarithm, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    // Blending logarithms makes doubling and halving cancel out. For a 3840 × 1080 screen, a 1920
    // × 1080 reference and match 0.5, lw is 1 and lh is 0, giving 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * std::clamp(match, 0.f, 1.f));
}

float Canvas::scaleFactor() const {
    const Runtime& rt = Runtime::Current();
    return CanvasScaleFor(
        {static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())}, reference_,
        match_);
}

Vec2 Canvas::size() const {
    const Runtime& rt = Runtime::Current();
    const float s = scaleFactor();
    return {static_cast<float>(rt.screenWidth()) / s, static_cast<float>(rt.screenHeight()) / s};
}

UiFrame Canvas::RootFrame() const {
    const Runtime& rt = Runtime::Current();
    const float s = scaleFactor();
    const Vec2 half = size() * 0.5f;
    UiFrame f;
    // Scales by s and moves the canvas origin to the middle of the screen, which is why the
    // rectangle below runs from -half to half.
    f.toScreen = {s,
                  0,
                  0,
                  s,
                  static_cast<float>(rt.screenWidth()) * 0.5f,
                  static_cast<float>(rt.screenHeight()) * 0.5f};
    f.rect = {-half, half};
    f.canvasScale = s;
    // World points go into the canvas's local space first, then to the screen.
    f.worldToScreen = f.toScreen * transform().worldToLocal();
    return f;
}

bool Canvas::isRoot() const {
    // A disabled canvas higher up does not count, so one nested below it can still be a root.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            return false;
    return true;
}

void Canvas::Deserialize(FieldReader& f) {
    f.Read("referenceResolution", reference_);
    f.Read("match", match_);
    std::string layer;
    if (f.Read("sortingLayer", layer))
        slot_.SetLayer(std::move(layer));
    int order = 0;
    if (f.Read("sortingOrder", order))
        slot_.SetOrder(order);
    if (reference_.x <= 0 || reference_.y <= 0)
        f.Fail("referenceResolution", "both sides must be positive");
}

void Canvas::Register() {
    UiSystem& ui = Runtime::Current().Get<UiSystem>();
    // The number is drawn once and kept, so disabling and enabling again does not change the
    // canvas's place among ties.
    if (sequence_ == 0)
        sequence_ = ui.NextCanvasSequence();
    ui.AddCanvas(*this);
    if (isRoot() && !registeredOverlay_) {
        Runtime::Current().Get<GraphicsServer>().AddOverlay(*this);
        registeredOverlay_ = true;
    }
}

void Canvas::Unregister() {
    if (auto* ui = Runtime::Current().Find<UiSystem>())
        ui->RemoveCanvas(*this);
    // Relies on the recorded flag, not on isRoot(), whose answer may have changed since
    // registration. Services are looked up with Find because they may already be gone.
    if (registeredOverlay_) {
        if (auto* gs = Runtime::Current().Find<GraphicsServer>())
            gs->RemoveOverlay(*this);
        registeredOverlay_ = false;
    }
}

void Canvas::OnEnable() {
    Register();
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::OnTransformParentChanged() {
    if (!isActiveAndEnabled())
        return;
    // A new parent can turn a root into a nested canvas or the reverse, so the registration is
    // undone and decided afresh.
    Unregister();
    Register();
}

void Canvas::DrawOverlay(RenderDevice& device) {
    Runtime::Current().Get<UiSystem>().DrawCanvas(*this, device);
}

}  // namespace engine
