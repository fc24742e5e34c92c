#pragma once

#include "engine/core/affine2d.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec3.h"

namespace engine {

/// An orthographic camera looking down the z axis at the object's position (its rotation
/// turns the view). It fills the logical screen; screen points are pixels from the
/// bottom-left, y up.
/// Fields: "orthographicSize" (half the visible height, world units; default 5),
/// "backgroundColor" (colour), "clear" (bool: fill with the background first; default true),
/// "depth" (cameras draw in increasing depth).
class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    float orthographicSize() const { return size_; }
    /// Throws std::invalid_argument for a size that is not positive.
    void SetOrthographicSize(float worldUnits);
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    bool clearsBackground() const { return clear_; }
    void SetClearsBackground(bool clear) { clear_ = clear; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    /// Logical screen size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    /// Pixels per world unit on screen.
    float pixelsPerUnit() const { return static_cast<float>(pixelHeight()) / (2 * size_); }

    /// World point to screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels to a world point; z is the camera's z plus the screen point's z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Affine2D worldToScreen() const;

    /// The enabled camera tagged "MainCamera" (else the enabled one of lowest depth), or null.
    static Camera* main();

    void Deserialize(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float size_ = 5;
    Color background_ = Color::FromHex(0x31'4D'79);
    bool clear_ = true;
    float depth_ = 0;
};

}  // namespace engine
