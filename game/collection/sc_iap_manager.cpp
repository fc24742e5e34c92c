/*
 * Sells jewel packs through the platform store, which answers later through the listener
 * callbacks. InitializePurchasing registers the products, and OnInitialized then supplies the two
 * pointers without which BuyProductID and RestorePurchases do nothing. A purchase ends in
 * ProcessPurchase, which credits the jewels, or in OnPurchaseFailed, which leaves the balance
 * alone.
 */
#include "game/collection/sc_iap_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/services/platform_services.h"
#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"

namespace Gravewick {

namespace {

engine::StoreService& Store() {
    return engine::Runtime::Current().Get<engine::PlatformServices>().store();
}

}  // namespace

int ScIAPManager::JewelsFor(std::string_view productId) {
    // The position in productItems selects the amount, so both arrays must keep the same order: a
    // match at index 2 gives kJewels[2], which is 33.
    for (size_t i = 0; i < productItems.size(); ++i)
        if (productId == productItems[i])
            return kJewels[i];
    return 0;
}

void ScIAPManager::Create() {
    if (!m_StoreController)
        InitializePurchasing();
}

void ScIAPManager::InitializePurchasing() {
    if (IsInitialized() || started_)
        return;
    // Set before the store is called, so another call made while the answer is pending does not
    // register the products a second time.
    started_ = true;
    engine::ConfigurationBuilder builder;
    for (const char* id : productItems)
        builder.AddProduct(id, engine::ProductType::Consumable,
                           {{"GooglePlay", id}, {"AppleAppStore", id}});
    Store().Initialize(builder, *this);
}

void ScIAPManager::ResumePendingPurchases() {
    if (!TryInstance() && Store().HasPendingPurchases())
        Initialize();
}

void ScIAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized())
        return;  // the store is still starting: this tap buys nothing
    const engine::Product* product = m_StoreController->WithID(productId);
    // An id the store does not know and a product it cannot sell now both end here without a
    // message.
    if (!product || !product->availableToPurchase)
        return;
    m_StoreController->InitiatePurchase(productId);
}

void ScIAPManager::RestorePurchases() {
    if (!IsInitialized())
        return;
    if (engine::AppleExtensions* apple = m_StoreExtensionProvider->apple())
        apple->RestoreTransactions();
}

void ScIAPManager::OnInitialized(engine::StoreController& controller,
                                 engine::ExtensionProvider& extensions) {
    // Borrowed addresses, not owned here; IsInitialized turns true once both are set.
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
}

void ScIAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
    const std::string name = engine::ReasonName(reason);
    PopupManager::ShowPopup(Contexts::PopupContext::Builder(name).Build());
    engine::LogInfo("OnInitializeFailed InitializationFailureReason:" + name);
}

engine::PurchaseProcessingResult ScIAPManager::ProcessPurchase(const engine::Product& product) {
    const int jewels = JewelsFor(product.definition.id);
    if (jewels > 0) {
        Save::PlayerManager& player = Save::PlayerManager::Instance();
        // Credited before Complete is returned, so the store is not told of completion ahead of
        // the jewels: a balance of 10 and the pack at index 1 give 10 + 12 = 22.
        player.SetJewel(player.Jewel() + jewels);
    } else {
        engine::LogError("store: paid product " + product.definition.id +
                         " is none of the jewel packs; nothing credited");
    }
    SoundManager::PlayEffect("Shop_purchase");
    PopupManager::ShowPopup(Contexts::PopupContext::Builder("popup.buyComplete").Build());
    return engine::PurchaseProcessingResult::Complete;
}

void ScIAPManager::OnPurchaseFailed(const engine::Product& product,
                                    engine::PurchaseFailureReason reason) {
    engine::LogInfo("store: purchase of " + product.definition.id +
                    " failed: " + engine::ReasonName(reason));
    PopupManager::ShowPopup(Contexts::PopupContext::Builder("popup.buyFail").Build());
}

void ScIAPManager::OnDestroy() {
    // Store() goes through the current runtime, which may already be gone at teardown, so both
    // conditions must hold before the shutdown.
    if (started_ && engine::Runtime::HasCurrent())
        Store().Shutdown();
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

}  // namespace Gravewick
