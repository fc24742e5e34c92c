#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SortingLayers;

/// A layer name and an order in it, with the layer's position cached.
class SortingSlot {
public:
    const std::string& layer() const { return layer_; }
    int order() const { return order_; }
    void SetLayer(std::string name) { layer_ = std::move(name), generation_ = 0; }
    void SetOrder(int order) { order_ = order; }
    /// Position of the layer in `layers`, back to front.
    int LayerIndex(const SortingLayers& layers) const;

private:
    std::string layer_ = "Default";
    int order_ = 0;
    mutable int index_ = 0;
    mutable unsigned generation_ = 0;
};

}  // namespace engine
