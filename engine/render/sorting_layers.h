#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The named drawing layers, back to front. Unknown names draw in "Default".
class SortingLayers {
public:
    SortingLayers();
    /// Replaces the list (back to front); "Default" is added at the front when missing.
    void SetLayers(std::vector<std::string> names);
    const std::vector<std::string>& layers() const { return names_; }
    /// Position of the layer, back to front; "Default"'s position for unknown names.
    int IndexOf(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// IndexOf, with one warning in the log per unknown name.
    int Resolve(std::string_view name) const;
    /// Changes whenever the list changes (and differs between lists), so cached positions can
    /// be refreshed.
    unsigned generation() const { return generation_; }

private:
    std::vector<std::string> names_;
    unsigned generation_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
