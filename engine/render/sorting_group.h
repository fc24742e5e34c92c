#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/render/sorting_key.h"

namespace engine {

/// Keeps the renderers of this object and its children together: the group sorts among the
/// others by its own layer and order, and its members sort among themselves inside it.
/// Fields: "sortingLayer", "orderInLayer".
class SortingGroup : public Component {
public:
    ENGINE_COMPONENT(SortingGroup)

    const std::string& sortingLayer() const { return slot_.layer(); }
    void SetSortingLayer(std::string name) { slot_.SetLayer(std::move(name)); }
    int orderInLayer() const { return slot_.order(); }
    void SetOrderInLayer(int order) { slot_.SetOrder(order); }
    const SortingSlot& sortingSlot() const { return slot_; }
    uint64_t drawSequence() const;

    void Deserialize(FieldReader& f) override;

private:
    SortingSlot slot_;
    mutable uint64_t sequence_ = 0;
};

}  // namespace engine
