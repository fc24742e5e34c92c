#pragma once

#include <functional>

namespace engine {

struct Product;

/// The store's own confirmation of a purchase: shows the product and its price and answers
/// once, true for buy, false for cancel.
class PurchaseDialog {
public:
    using Answer = std::function<void(bool buy)>;
    virtual ~PurchaseDialog() = default;
    virtual void Ask(const Product& product, Answer answer) = 0;
};

}  // namespace engine
