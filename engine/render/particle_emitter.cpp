/*
 * Simulates particles and turns them into quads. Play and Emit add to particles_, Animate ages,
 * moves and removes them and then emits what the rate owes, and AppendParticles only reads them,
 * either for Render or for a caller with its own mapping. Settings are read anew at each step, so
 * changing them also affects live particles, except for launch speed, angle and lifetime, which
 * are fixed at emission. Animate depends on the registration made in OnRendererEnabled.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

float ParticleEmitter::Random01() {
    // xorshift32 from the "seed" field, else from the run's generator on first use: the same
    // run seed gives the same effect on every run.
    if (!seeded_) {
        // Xorshift maps zero to zero forever, so the lowest bit is forced on to keep the state
        // non-zero.
        seed_ = Runtime::Current().random().NextU32() | 1u;
        seeded_ = true;
    }
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is
    // never returned.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Restarts the clock and drops the fraction owed, but keeps live particles, which still count
// towards maxParticles and can shorten the burst.
void ParticleEmitter::Play() {
    emitting_ = true;
    elapsed_ = 0;
    owed_ = 0;
    Emit(settings_.burstCount);
}

void ParticleEmitter::Stop() {
    emitting_ = false;
}

void ParticleEmitter::Emit(int count) {
    const Transform& t = transform();
    const Vec2 origin = t.position().xy();
    const float base = settings_.direction + t.rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles;
         ++i) {
        // Centred on the base angle: with direction 90, no rotation and spread 60, angles run from
        // 60 to just under 120.
        const float deg = base + (Random01() - 0.5f) * settings_.spread;
        const float rad = deg * 0.017453292f;
        // A little spread in speed keeps bursts from looking like rings.
        const float speed = settings_.speed * (0.75f + 0.5f * Random01());
        // The floor on lifetime keeps AppendParticles from dividing by zero, since settings() can
        // change it after Deserialize has checked it.
        particles_.push_back({origin, Vec2{std::cos(rad), std::sin(rad)} * speed, 0,
                              std::max(settings_.lifetime, 1e-3f)});
    }
}

void ParticleEmitter::Animate(double deltaTime, double) {
    const float dt = static_cast<float>(deltaTime);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but changes the drawing order.
            // The index stays put because the particle moved here has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_)
        return;
    elapsed_ += dt;
    if (settings_.rate > 0) {
        // Fractions carry over between frames: at rate 10 and a step of 0.25, 2.5 are owed, 2 are
        // emitted and 0.5 stays. The next step owes 3 and emits 3.
        owed_ += settings_.rate * dt;
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n);
    }
    if (elapsed_ >= settings_.duration) {
        if (settings_.loop) {
            // Subtracting instead of zeroing keeps the overshoot, so loops do not drift: with
            // duration 1, an elapsed 1.25 becomes 0.25.
            elapsed_ -= settings_.duration;
            Emit(settings_.burstCount);
        } else {
            emitting_ = false;
        }
    }
}

Picture* ParticleEmitter::picture() const {
    return sprite_ ? sprite_->picture.get() : nullptr;
}

void ParticleEmitter::AppendParticles(const Affine2D& toTarget, std::vector<Vertex2D>& vertices,
                                      std::vector<int>& indices) const {
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    float aspect = 1;
    if (sprite_ && sprite_->picture) {
        uvMin = sprite_->uvMin();
        uvMax = sprite_->uvMax();
        aspect = sprite_->height > 0 ? sprite_->width / sprite_->height : 1;
    }
    for (const Particle& p : particles_) {
        const float k = p.age / p.lifetime;
        const float h = settings_.startSize + (settings_.endSize - settings_.startSize) * k;
        const Vec2 half{h * aspect * 0.5f, h * 0.5f};
        const Color c = Color::Lerp(settings_.startColor, settings_.endColor, k);
        // The bottom corners take uvMax.y because picture rows run downwards while world y runs
        // up. Offsets are added before the mapping, so its scale applies to particle size too.
        AppendQuad({toTarget.Apply(p.position + Vec2{-half.x, -half.y}), c, {uvMin.x, uvMax.y}},
                   {toTarget.Apply(p.position + Vec2{half.x, -half.y}), c, {uvMax.x, uvMax.y}},
                   {toTarget.Apply(p.position + Vec2{half.x, half.y}), c, {uvMax.x, uvMin.y}},
                   {toTarget.Apply(p.position + Vec2{-half.x, half.y}), c, {uvMin.x, uvMin.y}},
                   vertices, indices);
    }
}

void ParticleEmitter::Render(WorldDrawContext& ctx) {
    if (particles_.empty())
        return;
    // The identity mapping is enough here because particles are already in world space.
    AppendParticles(Affine2D{}, ctx.vertices, ctx.indices);
    ctx.Submit(picture());
}

void ParticleEmitter::Start() {
    if (settings_.playOnAwake)
        Play();
}

void ParticleEmitter::OnRendererEnabled() {
    Runtime::Current().Get<GraphicsServer>().AddAnimated(*this);
}

void ParticleEmitter::OnRendererDisabled() {
    if (auto* server = Runtime::Current().Find<GraphicsServer>())
        server->RemoveAnimated(*this);
}

void ParticleEmitter::Deserialize(FieldReader& f) {
    ReadSorting(f);
    if (auto s = ReadSpriteField(f, "sprite"))
        sprite_ = std::move(s);
    Settings& s = settings_;
    f.Read("burstCount", s.burstCount);
    f.Read("rate", s.rate);
    f.Read("duration", s.duration);
    f.Read("loop", s.loop);
    f.Read("lifetime", s.lifetime);
    f.Read("speed", s.speed);
    f.Read("direction", s.direction);
    f.Read("spread", s.spread);
    f.Read("gravity", s.gravity);
    f.Read("startSize", s.startSize);
    f.Read("endSize", s.endSize);
    f.Read("startColor", s.startColor);
    f.Read("endColor", s.endColor);
    f.Read("playOnAwake", s.playOnAwake);
    f.Read("maxParticles", s.maxParticles);
    int seed = 0;
    if (f.Read("seed", seed)) {
        // Forcing the lowest bit makes seeds 4 and 5 give the same effect.
        seed_ = static_cast<uint32_t>(seed) | 1u;
        seeded_ = true;
    }
    f.Read("onCanvas", onCanvas_);
    if (s.burstCount < 0 || s.rate < 0 || s.maxParticles < 0)
        f.Fail("burstCount", "counts and rates cannot be negative");
    if (s.lifetime <= 0)
        f.Fail("lifetime", "must be positive");
    // Without this check Animate would find the duration over at every step and emit a burst each
    // time.
    if (s.loop && s.duration <= 0)
        f.Fail("duration", "a looping emitter needs a positive duration");
}

}  // namespace engine
