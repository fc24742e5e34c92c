/*
 * Sells jewel packs through the platform store and fish packs for jewels. The constructor fills
 * the price texts, and button arguments pass through IndexArg, whose -1 fails the range checks of
 * OnJewelBuy and OnFishBuy. A jewel purchase is only started here, while a fish pack is paid for
 * and delivered in BuyFishPack after the popup is confirmed.
 */
#include "game/collection/contexts/shop_context.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/services/platform_services.h"
#include "engine/util/composite_format.h"
#include "game/collection/sc_iap_manager.h"
#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

namespace Gravewick::Contexts::Lobby {

namespace {

void ShowPopup(const char* key) {
    PopupManager::ShowPopup(PopupContext::Builder(key).Build());
}

}  // namespace

ShopContext::ShopContext() {
    const engine::StoreService& store =
        engine::Runtime::Current().Get<engine::PlatformServices>().store();
    // Pairs each product with its price property by position, so productItems must have no more
    // entries than this array's six.
    engine::Property<std::string>* prices[] = {&JewelPrice0, &JewelPrice1, &JewelPrice2,
                                               &JewelPrice3, &JewelPrice4, &JewelPrice5};
    for (size_t i = 0; i < ScIAPManager::productItems.size(); ++i)
        *prices[i] = store.ListedPrice(ScIAPManager::productItems[i]);
}

// So 2.0 gives 2, while 2.5 and NaN give -1; the limit of 1000 keeps the cast within the range of
// int.
int ShopContext::IndexArg(const engine::BoundValue& arg) {
    const auto n = engine::AsNumber(arg);
    // Anything that is not a whole number is no pack, and the command refuses it.
    if (!n || *n != std::floor(*n) || std::abs(*n) > 1000)
        return -1;
    return static_cast<int>(*n);
}

void ShopContext::OnJewelPage() {
    ShopType = Gravewick::Contexts::ShopType::Jewel;
    SoundManager::PlayEffect("Ui_Click");
}

void ShopContext::OnFishPage() {
    ShopType = Gravewick::Contexts::ShopType::Fish;
    SoundManager::PlayEffect("Ui_Click");
}

void ShopContext::OnJewelBuy(int index) {
    if (index < 0 || index >= kJewelPacks) {
        engine::LogError("shop: no jewel pack " + std::to_string(index));
        ShowPopup("popup.buyFail");
        return;
    }
    // A standard exception while starting the purchase is logged and ends in a popup instead of
    // leaving the button's command.
    try {
        ScIAPManager::Instance().BuyProductID(
            engine::Format("com.orvane.gravewick.jewel_{0}", index));
    } catch (const std::exception& e) {
        engine::LogError(std::string("shop: the purchase did not start: ") + e.what());
        ShowPopup("popup.buyFail");
    }
}

void ShopContext::OnFishBuy(int index) {
    // The check must come before the popup is built, since index is then used to read SpendJewels.
    if (index < 0 || index >= kFishPacks) {
        engine::LogError("shop: no fish pack " + std::to_string(index));
        ShowPopup("popup.buyFail");
        return;
    }
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishBuy")
                                .SetConfirmText("popup.jewelBuySummit")
                                .AddConfirmValues(SpendJewels[static_cast<size_t>(index)])
                                .SetPopupSummitType(PopupSummitType::Type_2)
                                .AddConfirm([index] { BuyFishPack(index); })
                                .Build());
}

// Expects an index that OnFishBuy has checked. Pack 2 costs 10 jewels and gives 30 fish, so 12
// jewels leave 2 and 9 are too few.
void ShopContext::BuyFishPack(int index) {
    const auto i = static_cast<size_t>(index);
    Gravewick::Save::PlayerManager& player = Gravewick::Save::PlayerManager::Instance();
    if (player.Jewel() < SpendJewels[i]) {
        ShowPopup("popup.jewelLack");
        return;
    }
    player.SetFish(player.Fish() + Fishs[i]);
    player.SetJewel(player.Jewel() - SpendJewels[i]);
    SoundManager::PlayEffect("Shop_purchase");
    ShowPopup("popup.buyComplete");
}

void ShopContext::OnCloseShop() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
