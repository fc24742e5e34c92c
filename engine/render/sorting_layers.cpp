/*
 * Holds the back-to-front list of layer names and turns a name into its position. Each new list
 * takes a fresh generation number, which tells holders of cached positions to resolve again.
 * Resolve logs an unknown name, then falls back as IndexOf does.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"

namespace engine {

namespace {
// Generations are unique across every list, so a cached position never matches the wrong one.
unsigned NextGeneration() {
    static std::atomic<unsigned> counter{0};
    // Pre-increment makes 1 the first value, leaving 0 free to mean nothing cached.
    return ++counter;
}
}  // namespace

SortingLayers::SortingLayers()
    : names_{"Background", "Default", "Ground", "Object", "Character", "Effect", "UI"},
      generation_(NextGeneration()) {}

void SortingLayers::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    names_ = std::move(names);
    generation_ = NextGeneration();
}

int SortingLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    // The fallback is found by name because its position varies: 1 in the built-in list, 0 when
    // SetLayers adds it.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == "Default")
            return static_cast<int>(i);
    return 0;
}

bool SortingLayers::Has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

int SortingLayers::Resolve(std::string_view name) const {
    // Inserting succeeds once per name, and warned names outlast SetLayers.
    if (!Has(name) && warned_.emplace(name).second)
        LogWarning("sorting layer \"" + std::string(name) +
                   "\" is not set up; drawing it in Default");
    return IndexOf(name);
}

}  // namespace engine
