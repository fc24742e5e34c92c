/*
 * Looks the layer name up again only when the list's generation differs from the cached one, which
 * SetLayer's 0 forces.
 */
#include "engine/render/sorting_key.h"

#include "engine/render/sorting_layers.h"

namespace engine {

int SortingSlot::LayerIndex(const SortingLayers& layers) const {
    if (generation_ != layers.generation()) {
        index_ = layers.Resolve(layer_);
        generation_ = layers.generation();
    }
    return index_;
}

}  // namespace engine
