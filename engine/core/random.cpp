/*
 * Produces a repeatable stream of 64-bit numbers from four words of state, which Start fills from
 * a single seed. Restart leaves seed_ as it is, so a scene's sequence depends on seed and name,
 * not on earlier draws.
 */
#include "engine/core/random.h"

namespace engine {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, as shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void RunRandom::Seed(uint64_t seed) {
    seed_ = seed;
    Start(seed);
}

void RunRandom::Restart(std::string_view scene) {
    // FNV-1a of the name, so each scene has its own sequence under one seed.
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : scene)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    Start(seed_ ^ h);
}

// SplitMix advances x on each call, giving four different state words even for seed 0.
void RunRandom::Start(uint64_t mixed) {
    uint64_t x = mixed;
    for (uint64_t& s : s_)
        s = SplitMix(x);
}

uint64_t RunRandom::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

}  // namespace engine
