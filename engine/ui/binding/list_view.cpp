/*
 * Keeps one child object per item of a bound collection. Awake binds the path and Rebuild fills
 * the list; from then on the collection's own signal drives OnChange, which patches single
 * entries, while a change along the path runs Rebuild again. items_ mirrors the collection by
 * index, so both must shift together for the next change to hit the right child. Arrange comes
 * last, since it reads the finished items_ and their sizes.
 */
#include "engine/ui/binding/list_view.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/template_error.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/bound_path.h"
#include "engine/ui/binding/collection.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ListView::ListView() = default;
ListView::~ListView() = default;

void ListView::Deserialize(FieldReader& f) {
    f.Require("items", itemsPath_);
    f.Require("item", itemRef_);
    f.ReadEnum("layout", layout_, {"None", "Vertical", "Horizontal"});
    f.Read("spacing", spacing_);
    f.Read("padding", padding_);
}

void ListView::SetLayout(Layout layout, float spacing, float padding) {
    layout_ = layout;
    spacing_ = spacing;
    padding_ = padding;
    Arrange();
}

// Walks the items with a running offset. Vertical, with padding 10, spacing 5 and heights 40 and
// 60, they sit at y -10 and -55, and the list's own height becomes 125.
void ListView::Arrange() {
    if (layout_ == Layout::None)
        return;
    const bool vertical = layout_ == Layout::Vertical;
    float at = padding_;
    bool any = false;
    for (auto& it : items_) {
        GameObject* o = it.object.get();
        // Items that are gone or have no rectangle take up no room.
        RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rt)
            continue;
        const Vec2 size = rt->sizeDelta();
        if (vertical) {
            rt->SetAnchors({0.5f, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetAnchoredPosition({0, -at});
            at += size.y + spacing_;
        } else {
            rt->SetAnchors({0, 0.5f});
            rt->SetPivot({0, 0.5f});
            rt->SetAnchoredPosition({at, 0});
            at += size.x + spacing_;
        }
        any = true;
    }
    // Takes back the gap added after the last placed item; with none placed, just the padding on
    // both sides remains.
    if (any)
        at -= spacing_;
    at += padding_;
    if (auto* own = gameObject().GetComponent<RectTransform>()) {
        Vec2 s = own->sizeDelta();
        const bool stretched = vertical ? own->anchorMin().y != own->anchorMax().y
                                        : own->anchorMin().x != own->anchorMax().x;
        // Where the list's own anchors differ along this axis, its size is left as it is.
        if (!stretched) {
            (vertical ? s.y : s.x) = at;
            own->SetSizeDelta(s);
        }
    }
}

void ListView::Awake() {
    if (itemsPath_.empty()) {
        LogError("List on '" + gameObject().HierarchyPath() + "' has no items path");
        return;
    }
    path_ = std::make_unique<BoundPath>(itemsPath_, [this] { Rebuild(); });
    path_->Attach(*this);
    // Fills the list now instead of waiting for the path to report a change.
    Rebuild();
}

void ListView::OnDestroy() {
    // Disconnects first, while path_ still keeps the watched collection alive.
    collectionWatch_.Disconnect();
    path_.reset();
}

std::vector<GameObject*> ListView::items() const {
    std::vector<GameObject*> out;
    // Objects that are gone are skipped, so positions here can differ from collection indices.
    for (auto& it : items_)
        if (GameObject* o = it.object.get())
            out.push_back(o);
    return out;
}

bool ListView::EnsureTemplate() {
    if (template_)
        return true;
    if (templateFailed_)
        return false;
    try {
        template_ = Runtime::Current().LoadTemplate(itemRef_);
    } catch (const std::exception& e) {
        templateFailed_ = true;  // reported once; the list stays empty
        LogError("List on '" + gameObject().HierarchyPath() + "': item template '" +
                 itemRef_.ToString() + "' cannot be loaded: " + e.what());
        return false;
    }
    return true;
}

void ListView::Rebuild() {
    CollectionBase* c = path_ ? path_->binding().collection() : nullptr;
    // The watch moves only when the path leads to another collection; the same one keeps its
    // connection, though its items are still built anew.
    if (c != watched_) {
        collectionWatch_.Disconnect();
        watched_ = c;
        if (c)
            collectionWatch_ =
                c->changed.Connect([this](const CollectionChange& ch) { OnChange(ch); });
    } else if (!c && path_ && path_->resolved()) {
        return;  // resolved to something that is not a collection; reported below once
    }
    ClearItems();
    if (!c) {
        if (path_ && path_->resolved())
            LogWarning("List on '" + gameObject().HierarchyPath() + "': '" + itemsPath_ +
                       "' is not a collection");
        return;
    }
    for (size_t i = 0; i < c->size(); ++i)
        MakeItem(i);
    Arrange();
}

void ListView::ClearItems() {
    for (auto& it : items_)
        if (GameObject* o = it.object.get())
            Destroy(*o);
    items_.clear();
}

// Returns null with items_ unchanged when the index is past the collection or the template is
// unusable.
GameObject* ListView::MakeItem(size_t index) {
    CollectionBase* c = watched_;
    if (!c || index >= c->size() || !EnsureTemplate())
        return nullptr;
    // Build the clone under an inactive stand so that its holder carries the item context
    // before any of its components wakes up and binds.
    GameObject& stand = gameObject().CreateChild("ListItemStand");
    stand.SetActive(false);
    GameObject* item = nullptr;
    try {
        item = &Instantiate(*template_, &stand);
    } catch (const std::exception& e) {
        Runtime::Current().DestroyImmediate(stand);
        // Makes EnsureTemplate refuse from now on, so a faulty template is reported once and not
        // for each item.
        templateFailed_ = true;
        template_.reset();
        LogError("List on '" + gameObject().HierarchyPath() + "': item template '" +
                 itemRef_.ToString() + "' cannot be built: " + e.what());
        return nullptr;
    }
    auto& holder = item->AddComponent<BindingHolder>();
    holder.MarkListItem();
    holder.SetContext(c->ItemAt(index));
    // Children keep their order of arrival, so the items after the new one move behind it.
    std::vector<GameObject*> after;
    for (size_t i = index; i < items_.size(); ++i)
        if (GameObject* o = items_[i].object.get())
            after.push_back(o);
    // Inserting X at 1 into A, B, C: B and C wait under the stand, X joins the list, then they
    // return behind it, giving A, X, B, C. They must be back before the stand is destroyed.
    for (GameObject* o : after)
        o->SetParent(&stand, false);
    item->SetParent(&gameObject(), false);
    for (GameObject* o : after)
        o->SetParent(&gameObject(), false);
    Runtime::Current().DestroyImmediate(stand);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                  Item{MakeRef(item), RefOf(holder)});
    return item;
}

void ListView::OnChange(const CollectionChange& change) {
    using K = CollectionChange::Kind;
    switch (change.kind) {
        case K::Inserted:
            // After a failed build items_ can be shorter than the collection; this bound keeps the
            // insert position valid.
            if (change.index <= items_.size())
                MakeItem(change.index);
            break;
        case K::Removed:
            if (change.index < items_.size()) {
                if (GameObject* o = items_[change.index].object.get())
                    Destroy(*o);
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(change.index));
            }
            break;
        case K::Replaced:
            if (change.index < items_.size()) {
                CollectionBase* c = watched_;
                // The child object is kept and only its holder gets the new context.
                if (BindingHolder* h = items_[change.index].holder.get(); h && c)
                    h->SetContext(c->ItemAt(change.index));
            }
            break;
        case K::Cleared:
            ClearItems();
            break;
    }
    Arrange();
}

}  // namespace engine
