#pragma once

#include <cstddef>
#include <vector>

namespace Gravewick {

/// Base of every table row: a stored content record with named fields and no behaviour.
struct BaseData {};

/// Base of every table: the rows in content order. Lookups scan `ListItem` in order and take
/// the first match; the order is content and is significant.
template <class T>
class BaseContainer {
public:
    using Row = T;

    std::vector<T> ListItem;

    std::size_t Count() const { return ListItem.size(); }
    /// The row at `position`, or null when there is none.
    const T* At(std::size_t position) const {
        return position < ListItem.size() ? &ListItem[position] : nullptr;
    }
    /// The row at `position` when it is a valid index (negative positions have none).
    const T* At(int position) const {
        return position < 0 ? nullptr : At(static_cast<std::size_t>(position));
    }
    /// The first row for which `match(row)` holds, or null.
    template <class Predicate>
    const T* FindFirst(Predicate match) const {
        for (const T& row : ListItem)
            if (match(row))
                return &row;
        return nullptr;
    }
    /// Every row for which `match(row)` holds, in list order.
    template <class Predicate>
    std::vector<const T*> FindAll(Predicate match) const {
        std::vector<const T*> out;
        for (const T& row : ListItem)
            if (match(row))
                out.push_back(&row);
        return out;
    }
};

}  // namespace Gravewick
