#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_smoke {

/// A small, deterministic mutator for the fuzz targets' short run in the test build: each
/// input is a seed changed by one to four edits (bit flips, byte inserts, overwrites and
/// deletes, chunk copies, splices with another seed, truncation, and numbers readers choke
/// on such as 1e309, -1 and 2^63 written over a run of digits). The same seeds and the same
/// `seed` give the same inputs.
class SmallMutator {
public:
    SmallMutator(std::vector<std::string> seeds, std::uint64_t seed, std::size_t maxSize);

    std::string Next();

private:
    std::uint64_t Draw();
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Draw() % n); }
    void Edit(std::string& s);

    std::vector<std::string> seeds_;
    std::uint64_t state_;
    std::size_t maxSize_;
};

}  // namespace fuzz_smoke
