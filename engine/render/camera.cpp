/*
 * Maps between world units and logical screen pixels for a view that fills the screen, and keeps
 * the camera known to the GraphicsServer while it is enabled. Both point conversions go through
 * worldToScreen(), one directly and one by its inverse, so they undo each other.
 */
#include "engine/render/camera.h"

#include <stdexcept>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"

namespace engine {

void Camera::SetOrthographicSize(float worldUnits) {
    // Written as a negated comparison so that NaN is refused as well as zero and negatives;
    // pixelsPerUnit() divides by this value.
    if (!(worldUnits > 0))
        throw std::invalid_argument("a camera's orthographic size must be positive, got " +
                                    std::to_string(worldUnits));
    size_ = worldUnits;
}

int Camera::pixelWidth() const {
    return Runtime::Current().screenWidth();
}

int Camera::pixelHeight() const {
    return Runtime::Current().screenHeight();
}

Affine2D Camera::worldToScreen() const {
    const Transform& t = transform();
    const float k = pixelsPerUnit();
    const Vec2 centre{pixelWidth() * 0.5f, pixelHeight() * 0.5f};
    // Applied right to left: move the camera to the origin, undo its rotation, scale, then shift
    // to the screen's centre. On an 800×600 screen with size 5, k is 60, so an unrotated camera at
    // (2, 0) puts world (3, 1) at (460, 360).
    return Affine2D::FromTRS(centre, 0, {k, k}) * Affine2D::FromTRS({}, -t.rotation(), {1, 1}) *
           Affine2D::FromTRS(-t.position().xy(), 0, {1, 1});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 p = worldToScreen().Apply(world.xy());
    return {p.x, p.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 p = worldToScreen().Inverse().Apply(screen.xy());
    return {p.x, p.y, transform().position().z + screen.z};
}

Camera* Camera::main() {
    auto* server = Runtime::Current().Find<GraphicsServer>();
    return server ? server->mainCamera() : nullptr;
}

void Camera::Deserialize(FieldReader& f) {
    float size = size_;
    if (f.Read("orthographicSize", size)) {
        if (!(size > 0))
            f.Fail("orthographicSize", "must be positive");
        size_ = size;
    }
    f.Read("backgroundColor", background_);
    f.Read("clear", clear_);
    f.Read("depth", depth_);
}

void Camera::OnEnable() {
    Runtime::Current().Get<GraphicsServer>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (auto* server = Runtime::Current().Find<GraphicsServer>())
        server->RemoveCamera(*this);
}

}  // namespace engine
