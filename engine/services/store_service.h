#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a store product is, as the stores know it.
enum class ProductType { Consumable, NonConsumable, Subscription };

/// Why the store could not start.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

/// Why a purchase did not complete.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

/// What the listener tells the store about a paid purchase: Complete consumes it; Pending keeps
/// it, and it comes again at the next start.
enum class PurchaseProcessingResult { Complete, Pending };

/// The reason's name, as the game shows and logs it ("PurchasingUnavailable", …).
const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);
/// The reason named `name`; false when no reason has that name.
bool ParseReasonName(const std::string& name, InitializationFailureReason& reason);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIds;  ///< store name → that store's identifier
};

struct Product {
    ProductDefinition definition;
    std::string price;  ///< the store's price text, for showing
    std::string title;  ///< the store's listing name, for showing; empty when it has none
    bool availableToPurchase = false;
    std::string transactionID;  ///< set on a purchase being delivered
};

/// The products added before initialisation; the store's "standard module" is the one store
/// of the platform.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(std::string id, ProductType type,
                                     std::map<std::string, std::string> storeIds = {});
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

/// The started store: product lookup and purchases.
class StoreController {
public:
    virtual ~StoreController() = default;
    /// The product with `id`, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    /// Starts the store's purchase dialogue; the answer comes to the listener.
    virtual void InitiatePurchase(const std::string& id) = 0;
    /// Consumes a purchase the listener answered Pending for.
    virtual void ConfirmPendingPurchase(const std::string& id) = 0;
};

/// Store-specific extras. Only one store has a restore of earlier transactions.
class AppleExtensions {
public:
    virtual ~AppleExtensions() = default;
    virtual void RestoreTransactions() = 0;
};
class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    /// Null where the running store is not that store.
    virtual AppleExtensions* apple() = 0;
};

/// The store's answers, always on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

/// The platform's in-app purchase service.
class StoreService {
public:
    virtual ~StoreService() = default;
    /// Starts the store; the listener hears OnInitialized or OnInitializeFailed later. The
    /// listener must outlive the service or call Shutdown first.
    virtual void Initialize(const ConfigurationBuilder& configuration, StoreListener& listener) = 0;
    /// Forgets the listener; nothing more is delivered to it.
    virtual void Shutdown() = 0;
    /// True when a purchase was paid in an earlier run and not yet consumed: the game starts
    /// the store to have it delivered.
    virtual bool HasPendingPurchases() = 0;
    /// The price this store lists for a product, before initialisation too; empty when it
    /// sells no such product.
    virtual std::string ListedPrice(const std::string& productId) const = 0;
    /// Main thread, once a frame: delivers what is due.
    virtual void Poll() = 0;
};

}  // namespace engine
