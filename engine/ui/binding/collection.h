#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/binding/context.h"
#include "engine/ui/binding/signal.h"

namespace engine {

/// One change of a collection: an item inserted at `index` (appends included), removed from
/// `index`, replaced at `index`, or every item removed.
struct CollectionChange {
    enum class Kind { Inserted, Removed, Replaced, Cleared };
    Kind kind;
    size_t index = 0;
};

/// The type-free face of a collection of item contexts, for lists.
class CollectionBase : public ContextMember {
public:
    CollectionBase(Context* owner, std::string name)
        : ContextMember(owner, std::move(name), Kind::Collection) {}
    virtual size_t size() const = 0;
    virtual std::shared_ptr<Context> ItemAt(size_t index) const = 0;
    /// Raised after each change, with the collection already changed.
    Signal<const CollectionChange&> changed;
};

/// An observable, ordered list of item contexts of type T.
template <class T>
class Collection : public CollectionBase {
public:
    using Item = std::shared_ptr<T>;

    Collection(Context* owner, std::string name) : CollectionBase(owner, std::move(name)) {}

    size_t size() const override { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::shared_ptr<Context> ItemAt(size_t index) const override { return items_.at(index); }
    const Item& operator[](size_t index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Add(Item item) { Insert(items_.size(), std::move(item)); }
    /// `index` up to size(); beyond it throws std::out_of_range.
    void Insert(size_t index, Item item) {
        if (index > items_.size())
            throw std::out_of_range("Collection '" + name() + "': insert index " +
                                    std::to_string(index) + " beyond size " +
                                    std::to_string(items_.size()));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        changed.Emit({CollectionChange::Kind::Inserted, index});
    }
    void RemoveAt(size_t index) {
        if (index >= items_.size())
            throw std::out_of_range("Collection '" + name() + "': remove index " +
                                    std::to_string(index) + " beyond size " +
                                    std::to_string(items_.size()));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        changed.Emit({CollectionChange::Kind::Removed, index});
    }
    /// Removes the first occurrence; false when absent.
    bool Remove(const Item& item) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) {
                RemoveAt(i);
                return true;
            }
        return false;
    }
    void Replace(size_t index, Item item) {
        items_.at(index) = std::move(item);
        changed.Emit({CollectionChange::Kind::Replaced, index});
    }
    void Clear() {
        if (items_.empty())
            return;
        items_.clear();
        changed.Emit({CollectionChange::Kind::Cleared, 0});
    }

private:
    std::vector<Item> items_;
};

}  // namespace engine
