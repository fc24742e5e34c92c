#pragma once

#include "engine/core/asset_ref.h"
#include "engine/services/purchase_dialog.h"

namespace engine {

/// The desktop store's confirmation window: the template (a root with its own canvas and a
/// binding holder) shows "Product" and "Price" and calls "OnBuy" or "OnCancel". It stays
/// across scene changes until answered.
class StoreWindow : public PurchaseDialog {
public:
    static constexpr const char* kTemplate = "store/purchase_window.json";

    explicit StoreWindow(AssetRef window = {"builtin", kTemplate}) : window_(std::move(window)) {}
    void Ask(const Product& product, Answer answer) override;

private:
    AssetRef window_;
};

}  // namespace engine
