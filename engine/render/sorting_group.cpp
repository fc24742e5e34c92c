/*
 * Reads a group's layer and order, leaving absent fields as they were, and supplies its tie-break
 * number.
 */
#include "engine/render/sorting_group.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"

namespace engine {

uint64_t SortingGroup::drawSequence() const {
    // Zero means not yet numbered; the first call takes a number and later ones repeat it.
    if (sequence_ == 0)
        sequence_ = Runtime::Current().Get<GraphicsServer>().NextSequence();
    return sequence_;
}

void SortingGroup::Deserialize(FieldReader& f) {
    std::string layer;
    if (f.Read("sortingLayer", layer))
        slot_.SetLayer(std::move(layer));
    int order = 0;
    if (f.Read("orderInLayer", order))
        slot_.SetOrder(order);
}

}  // namespace engine
