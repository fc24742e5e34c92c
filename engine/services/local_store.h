#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/purchase_dialog.h"
#include "engine/services/purchase_ledger.h"
#include "engine/services/store_service.h"

namespace engine {

/// How the desktop store behaves.
struct LocalStoreSettings {
    /// Product identifier → price text. A product without a price is not for sale.
    std::map<std::string, std::string> prices;
    /// Product identifier → the listing's name the purchase window shows (the identifier
    /// when a product has none).
    std::map<std::string, std::string> titles;
    /// When set, initialisation fails with this reason (for tests).
    std::optional<InitializationFailureReason> failInitialization;
    double initializeSeconds = 0.5;  ///< the store's answer to Initialize, in real time
    double answerSeconds = 0.3;      ///< from the dialog's answer to the listener's callback
};

/// The desktop store: a real purchase flow without money. Initialisation answers after a short
/// real-time delay; a purchase asks the purchase dialog, and a bought one is written to the
/// ledger (paid) before the listener processes it, so it is delivered once even when the game
/// closes in between: the next start delivers it after OnInitialized. Every answer comes
/// from Poll, on the main thread.
class LocalStore : public StoreService, public StoreController, public ExtensionProvider {
public:
    LocalStore(LocalStoreSettings settings, PurchaseLedger ledger,
               std::unique_ptr<PurchaseDialog> dialog);
    ~LocalStore() override;

    void Initialize(const ConfigurationBuilder& configuration, StoreListener& listener) override;
    void Shutdown() override;
    void Poll() override;
    bool HasPendingPurchases() override;
    std::string ListedPrice(const std::string& productId) const override;

    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& id) override;

    AppleExtensions* apple() override { return nullptr; }

    bool initialized() const { return initialized_; }
    const PurchaseLedger& ledger() const { return ledger_; }

private:
    struct Due {
        double at;
        std::function<void()> run;
    };
    void Later(double seconds, std::function<void()> run);
    void Answered(const std::string& id, bool buy);
    void Deliver(const PurchaseLedger::Entry& entry);
    void Fail(const std::string& id, PurchaseFailureReason reason);
    std::string NextTransaction();

    LocalStoreSettings settings_;
    PurchaseLedger ledger_;
    std::unique_ptr<PurchaseDialog> dialog_;
    StoreListener* listener_ = nullptr;
    std::map<std::string, Product> products_;
    std::deque<Due> due_;
    bool initialized_ = false;
    bool asking_ = false;
    int transactions_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
