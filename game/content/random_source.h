#pragma once

#include <cstdint>
#include <random>

namespace Gravewick {

/// Uniform random numbers for game rules; tests pass a seeded or scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// A uniformly distributed float in the closed range [min, max].
    virtual float Range(float min, float max) = 0;
};

/// A repeatable source: the same seed gives the same numbers.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    float Range(float min, float max) override;

private:
    std::mt19937 engine_;
};

/// The game's shared source: the current Runtime's one generator, seeded per run (--seed).
RandomSource& GameRandom();

}  // namespace Gravewick
