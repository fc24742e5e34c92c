#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/signal.h"

namespace engine {

class BoundPath;
class BindingHolder;
class CollectionBase;
class Template;
struct CollectionChange;

/// Content type "List": { "type": "List", "items": "World.IslandsItems",
/// "item": "lobby:ui/island.json" }. One child per item of the bound collection, cloned from
/// the item template, in collection order; each child carries a BindingHolder with its item
/// context, so the item's bindings start from it (and fall back to the screen's holders).
/// With "layout": "Vertical" (top down) or "Horizontal" (left to right) the items are placed
/// one after another, "spacing" apart with "padding" before the first (interface units),
/// and the list's own rectangle grows to hold them (so it can be a scroll view's content).
class ListView : public Component {
public:
    ENGINE_COMPONENT(List)
    ListView();
    ~ListView() override;

    void Deserialize(FieldReader& f) override;
    void Awake() override;
    void OnDestroy() override;

    /// Set from code instead of content (before Awake).
    void SetItemsPath(std::string path) { itemsPath_ = std::move(path); }
    void SetItemTemplate(std::shared_ptr<const Template> tmpl) { template_ = std::move(tmpl); }

    /// The item objects, in collection order.
    std::vector<GameObject*> items() const;

    enum class Layout { None, Vertical, Horizontal };
    Layout layout() const { return layout_; }
    void SetLayout(Layout layout, float spacing = 0, float padding = 0);

private:
    void Rebuild();
    void OnChange(const CollectionChange& change);
    GameObject* MakeItem(size_t index);
    void ClearItems();
    bool EnsureTemplate();
    void Arrange();

    std::string itemsPath_;
    AssetRef itemRef_;
    std::shared_ptr<const Template> template_;
    bool templateFailed_ = false;
    std::unique_ptr<BoundPath> path_;
    Connection collectionWatch_;
    CollectionBase* watched_ = nullptr;  ///< kept alive by path_
    struct Item {
        Ref<GameObject> object;
        Ref<BindingHolder> holder;
    };
    std::vector<Item> items_;
    Layout layout_ = Layout::None;
    float spacing_ = 0;
    float padding_ = 0;
};

}  // namespace engine
