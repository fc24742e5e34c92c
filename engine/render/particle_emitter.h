#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"
#include "engine/render/overlay_drawer.h"
#include "engine/render/renderer.h"

namespace engine {

struct Sprite;
class Picture;

/// A small particle effect: bursts and a steady rate of particles thrown from the object's
/// position within a cone, pulled by gravity, growing or shrinking and changing colour over
/// their life. Particles live in world space once emitted. With "onCanvas" the cameras skip
/// it and an interface canvas draws it through AppendParticles.
/// Fields: "sprite" (asset; plain squares without), "burstCount" (particles at Play),
/// "rate" (per second while playing), "duration" (seconds of emission, default 1), "loop",
/// "lifetime" (seconds, default 1), "speed" (units per second, default 2), "direction"
/// (degrees in the object's space, default 90 = up), "spread" (degrees of the whole cone,
/// default 360), "gravity" ([x, y] units per second², default [0, -9.81]), "startSize",
/// "endSize" (world units), "startColor", "endColor", "playOnAwake" (default true),
/// "maxParticles" (default 500), "seed", "onCanvas", and the sorting fields.
class ParticleEmitter : public Renderer, public FrameAnimated {
public:
    ENGINE_COMPONENT(ParticleEmitter)

    struct Settings {
        int burstCount = 10;
        float rate = 0;
        float duration = 1;
        bool loop = false;
        float lifetime = 1;
        float speed = 2;
        float direction = 90;
        float spread = 360;
        Vec2 gravity{0, -9.81f};
        float startSize = 0.2f, endSize = 0.2f;
        Color startColor = Color::White(), endColor = Color::White();
        bool playOnAwake = true;
        int maxParticles = 500;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    Settings& settings() { return settings_; }
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    /// Starts emitting from now, with the burst.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now (within maxParticles).
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    /// Emitting or with particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    bool onCanvas() const { return onCanvas_; }
    void SetOnCanvas(bool c) { onCanvas_ = c; }

    /// Appends the live particles as quads, positions mapped from world space by `toTarget`
    /// (for a canvas: its world-to-screen mapping); draw them with picture().
    void AppendParticles(const Affine2D& toTarget, std::vector<Vertex2D>& vertices,
                         std::vector<int>& indices) const;
    Picture* picture() const;

    void Animate(double deltaTime, double unscaledDeltaTime) override;
    void Render(WorldDrawContext& ctx) override;
    bool drawsWithCameras() const override { return !onCanvas_; }
    void Deserialize(FieldReader& f) override;
    void Start() override;

protected:
    void OnRendererEnabled() override;
    void OnRendererDisabled() override;

private:
    float Random01();

    Settings settings_;
    std::shared_ptr<const Sprite> sprite_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool onCanvas_ = false;
    float elapsed_ = 0;
    float owed_ = 0;  ///< particles due from the rate, not yet emitted
    uint32_t seed_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
