#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// The run's one source of randomness (prize draws, effects, shuffles): a seeded xoshiro256**
/// generator, the same numbers for the same seed on every machine. It restarts from the run's
/// seed and the scene's name whenever a scene is loaded anew, so a play does not depend on
/// what was played before it in the same process.
class RunRandom {
public:
    explicit RunRandom(uint64_t seed = 0) { Seed(seed); }

    /// Makes `seed` the run's seed and restarts the sequence from it.
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    /// Restarts the sequence from the run's seed mixed with `scene`.
    void Restart(std::string_view scene);

    uint64_t NextU64();
    uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }
    /// A double in [0, 1).
    double Next01() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

private:
    void Start(uint64_t mixed);

    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace engine
