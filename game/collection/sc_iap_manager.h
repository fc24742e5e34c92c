#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/services/store_service.h"
#include "game/content/singleton_manager.h"

namespace Gravewick {

/// The connection to the store: starts it on first use, buys jewel packs and credits what
/// was paid, in whatever scene is open when the store answers.
class ScIAPManager : public SingletonManager<ScIAPManager>, public engine::StoreListener {
public:
    static constexpr const char* kServiceName = "ScIAPManager";
    ENGINE_COMPONENT(ScIAPManager)

    static constexpr std::array<const char*, 6> productItems{
        "com.orvane.gravewick.jewel_0", "com.orvane.gravewick.jewel_1",
        "com.orvane.gravewick.jewel_2", "com.orvane.gravewick.jewel_3",
        "com.orvane.gravewick.jewel_4", "com.orvane.gravewick.jewel_5"};
    /// Jewels each product credits, in the order of productItems.
    static constexpr std::array<int, 6> kJewels{4, 12, 33, 80, 135, 200};

    /// The jewels `productId` credits; 0 for a product that is none of ours.
    static int JewelsFor(std::string_view productId);

    /// Starts the store unless it is already started.
    void Create() override;
    void InitializePurchasing();
    bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
    /// Starts the store's purchase when the store is ready and sells the product; otherwise
    /// nothing.
    void BuyProductID(const std::string& productId);
    /// Starts the store when it holds a purchase paid in an earlier run, so it is credited
    /// now; otherwise the store waits for the first jewel pack tap.
    static void ResumePendingPurchases();
    /// Restores earlier transactions where the store has that (not on this platform).
    void RestorePurchases();

    void OnInitialized(engine::StoreController& controller,
                       engine::ExtensionProvider& extensions) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product) override;
    void OnPurchaseFailed(const engine::Product& product,
                          engine::PurchaseFailureReason reason) override;

    void OnDestroy() override;

private:
    engine::StoreController* m_StoreController = nullptr;
    engine::ExtensionProvider* m_StoreExtensionProvider = nullptr;
    bool started_ = false;
};

}  // namespace Gravewick
