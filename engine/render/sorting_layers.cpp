#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {

SortingLayers::SortingLayers()
    : names_{"Background", "Default", "Ground", "Object", "Character", "Effect", "UI"} {}

void SortingLayers::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    names_ = std::move(names);
    ++generation_;
}

int SortingLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == "Default")
            return static_cast<int>(i);
    return 0;
}

bool SortingLayers::Has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace engine
