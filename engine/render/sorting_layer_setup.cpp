/*
 * Reads the layer names, reporting empty and repeated ones, then installs them in the graphics
 * server on waking.
 */
#include "engine/render/sorting_layer_setup.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"

namespace engine {

void SortingLayerSetup::Deserialize(FieldReader& f) {
    f.Require("layers", layers_);
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].empty())
            f.Fail("layers", "layer " + std::to_string(i) + " has no name");
        // Searches just the names before this one: in A, B, A the third finds the first.
        if (std::find(layers_.begin(), layers_.begin() + static_cast<long>(i), layers_[i]) !=
            layers_.begin() + static_cast<long>(i))
            f.Fail("layers", "\"" + layers_[i] + "\" is listed twice");
    }
}

void SortingLayerSetup::Awake() {
    // An empty list leaves the server's present layers in place.
    if (!layers_.empty())
        Runtime::Current().Get<GraphicsServer>().layers().SetLayers(layers_);
}

}  // namespace engine
