#include "engine/render/sorting_key.h"

#include "engine/core/log.h"
#include "engine/render/sorting_layers.h"

namespace engine {

int SortingSlot::LayerIndex(const SortingLayers& layers) const {
    if (generation_ != layers.generation()) {
        if (!layers.Has(layer_))
            LogWarning("sorting layer \"" + layer_ + "\" is not set up; drawing it in Default");
        index_ = layers.IndexOf(layer_);
        generation_ = layers.generation();
    }
    return index_;
}

}  // namespace engine
