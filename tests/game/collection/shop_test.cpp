/*
 * Follows the shop from a tap to its result, for fish paid with jewels and for jewels paid through
 * the store. Fish packs settle as soon as their popup is confirmed. Jewel packs take longer: the
 * first tap only starts the store, a later tap opens its window, and the credit arrives some
 * frames after the payment. The tests therefore tap, run frames, and then compare the balance and
 * the popups shown so far.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/purchase_ledger.h"
#include "game/collection/contexts/shop_context.h"
#include "game/collection/sc_iap_manager.h"
#include "game/collection/shop_view.h"
#include "game/lobby/contexts/top_interface_context.h"
#include "tests/game/collection/shop_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::ShopType;

namespace {

class ShopFlowTest : public shop_test::ShopTest {
protected:
    /// Taps jewel pack `index` on the shop page.
    void TapJewelPack(int index) { shop().OnJewelBuy(index); }
    /// The last popup's confirm button.
    void ConfirmLastPopup() {
        auto requests = PopupRequests();
        ASSERT_FALSE(requests.empty());
        requests.back()->OnSummitWindow();
    }
};

TEST_F(ShopFlowTest, AFishPackIsPaidWithJewelsOnlyWhenThereAreEnough) {
    struct Case {
        int pack;
        int jewels;
        int fishAfter;
        int jewelsAfter;
        std::string popup;
    };
    // Fish start at 5 in each case.
    const std::vector<Case> cases = {
        {2, 10, 35, 0, "popup.buyComplete"},
        {4, 49, 5, 49, "popup.jewelLack"},
        {0, 1, 8, 0, "popup.buyComplete"},
        {4, 50, 155, 0, "popup.buyComplete"},
    };
    OpenShopLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE("pack " + std::to_string(c.pack) + " with " + std::to_string(c.jewels));
        // Both balances are set again for each case, since the lobby and the player carry over
        // from one case to the next.
        player().SetFish(5);
        player().SetJewel(c.jewels);
        Frames(20);  // earlier windows close
        shop().OnFishBuy(c.pack);
        auto offer = PopupRequests().back();
        EXPECT_EQ(offer->Contents.Get(), "popup.fishBuy");
        EXPECT_EQ(offer->Confirm.Get(),
                  "Buy for " +
                      std::to_string(
                          Contexts::Lobby::ShopContext::SpendJewels[static_cast<size_t>(c.pack)]) +
                      " jewels");
        EXPECT_EQ(offer->PopupSummitType.Get(), PopupSummitType::Type_2);
        EXPECT_EQ(player().Fish(), 5);  // nothing before the confirm
        // Confirms the offer taken above. The result popup comes after it in the list, so it is
        // read from a new call to PopupRequests.
        offer->OnSummitWindow();
        EXPECT_EQ(player().Fish(), c.fishAfter);
        EXPECT_EQ(player().Jewel(), c.jewelsAfter);
        EXPECT_EQ(PopupRequests().back()->Contents.Get(), c.popup);
    }
}

// Fish packs run from 0 to 4 and jewel packs from 0 to 5, so -1, 5 and 6 are the first values
// outside. An index out of range must end in a message and never reach the pack tables.
TEST_F(ShopFlowTest, AnOfferThatIsNotAPackShowsBuyFail) {
    OpenShopLobby();
    for (int pack : {-1, 5, 99}) {
        shop().OnFishBuy(pack);
        EXPECT_EQ(PopupMessages().back(), "popup.buyFail") << pack;
    }
    shop().OnJewelBuy(6);
    // Three refused fish packs and one refused jewel pack make four messages: each refusal shows
    // one popup, with no offer before it.
    EXPECT_EQ(PopupMessages().size(), 4u);
    EXPECT_EQ(PopupMessages().back(), "popup.buyFail");
}

TEST_F(ShopFlowTest, TheFirstTapStartsTheStoreAndBuysNothingAndAPaidPackIsCreditedOnce) {
    UseStore();
    OpenShopLobby();
    player().SetJewel(7);
    EXPECT_EQ(ScIAPManager::TryInstance(), nullptr);
    TapJewelPack(3);
    ASSERT_NE(ScIAPManager::TryInstance(), nullptr);
    // The manager exists as soon as the pack is tapped, but the store reports back only over later
    // frames, so both states have to be handled.
    EXPECT_FALSE(ScIAPManager::Instance().IsInitialized());
    Seconds(1);
    EXPECT_EQ(Holder("Store"), nullptr);  // the first tap bought nothing
    EXPECT_TRUE(ScIAPManager::Instance().IsInitialized());

    TapJewelPack(3);
    Frames(1);
    ASSERT_NE(Holder("Store"), nullptr);
    // The window shows the price of the product tapped: index 3 is "$4.99".
    EXPECT_EQ(Holder("Store")->context()->FindProperty("Price")->Value(),
              engine::BoundValue(std::string("$4.99")));
    EXPECT_EQ(player().Jewel(), 7);
    // A second press on the window as it goes pays nothing more.
    const auto window = Holder("Store")->context();
    window->FindCommand("OnBuy")->Invoke();
    window->FindCommand("OnBuy")->Invoke();
    Seconds(1);
    EXPECT_EQ(Holder("Store"), nullptr);
    // 7 jewels plus the 80 of pack 3. A payment counted twice would give 167.
    EXPECT_EQ(player().Jewel(), 87);
    EXPECT_EQ(PopupMessages(), std::vector<std::string>{"popup.buyComplete"});
    // Two more seconds give a late or repeated credit time to show itself before the balance is
    // checked again.
    Seconds(2);
    EXPECT_EQ(player().Jewel(), 87);
    // The credited purchase has left the pending list, so the next start does not pay it out
    // again.
    EXPECT_FALSE(services().store().HasPendingPurchases());
}

TEST_F(ShopFlowTest, EveryPackCreditsItsJewels) {
    const std::vector<int> credited = {4, 12, 33, 80, 135, 200};
    for (size_t i = 0; i < credited.size(); ++i)
        EXPECT_EQ(ScIAPManager::JewelsFor(ScIAPManager::productItems[i]), credited[i]);
    // An unknown product is worth 0 jewels, not an error.
    EXPECT_EQ(ScIAPManager::JewelsFor("com.orvane.gravewick.jewel_6"), 0);
}

TEST_F(ShopFlowTest, ACancelledPurchaseShowsBuyFailAndCreditsNothing) {
    UseStore();
    OpenShopLobby();
    // This tap only starts the store; the one after the wait opens the window that is then
    // cancelled.
    TapJewelPack(0);
    Seconds(1);
    TapJewelPack(0);
    Frames(1);
    Press("Store", "OnCancel");
    Seconds(1);
    EXPECT_EQ(player().Jewel(), 0);
    EXPECT_EQ(PopupMessages(), std::vector<std::string>{"popup.buyFail"});
}

TEST_F(ShopFlowTest, AStoreThatCannotStartShowsItsReasonOnceAndSellsNothing) {
    engine::LocalStoreSettings failing = Priced();
    // The store is set to refuse its start with this reason, whose name is also the text key the
    // popup shows.
    failing.failInitialization = engine::InitializationFailureReason::AppNotKnown;
    UseStore(failing);
    OpenShopLobby();
    TapJewelPack(1);
    Seconds(1);
    EXPECT_EQ(PopupMessages(), std::vector<std::string>{"AppNotKnown"});
    TapJewelPack(1);  // not started again in this run
    Seconds(1);
    // Still a single message after the second tap: the failure is remembered, so the tap neither
    // tries again nor repeats the popup.
    EXPECT_EQ(PopupMessages(), std::vector<std::string>{"AppNotKnown"});
    EXPECT_EQ(Holder("Store"), nullptr);
}

TEST_F(ShopFlowTest, AProductTheStoreDoesNotSellBuysNothingAndSaysNothing) {
    engine::LocalStoreSettings settings = Priced();
    // A product without a price is one the store does not offer, though the shop page still has a
    // button for it.
    settings.prices.erase("com.orvane.gravewick.jewel_5");
    UseStore(settings);
    OpenShopLobby();
    TapJewelPack(5);
    Seconds(1);
    ASSERT_TRUE(ScIAPManager::Instance().IsInitialized());
    TapJewelPack(5);
    // Asks for an ID outside the product list directly from the manager, since no index on the
    // shop page leads to it.
    ScIAPManager::Instance().BuyProductID("com.orvane.gravewick.jewel_9");
    Seconds(1);
    EXPECT_EQ(Holder("Store"), nullptr);
    EXPECT_TRUE(PopupMessages().empty());
    EXPECT_EQ(shop().JewelPrice5.Get(), "");
}

TEST_F(ShopFlowTest, APurchasePaidBeforeTheGameClosedIsCreditedWhenTheLobbyOpens) {
    // The ledger file is written before UseStore, so the store starts with one paid but uncredited
    // purchase, as after a run that ended between the two.
    std::filesystem::create_directories(ledgerFile().parent_path());
    std::ofstream(ledgerFile()) << engine::PurchaseLedger::Serialize(
        {{"t-1", "com.orvane.gravewick.jewel_2"}});
    UseStore();
    OpenShopLobby();
    Seconds(1);
    // Pack 2 is worth 33 and the balance began at 0. No pack was tapped: opening the lobby with a
    // purchase pending is enough to start the store and credit it.
    EXPECT_EQ(player().Jewel(), 33);
    EXPECT_EQ(PopupMessages(), std::vector<std::string>{"popup.buyComplete"});
    EXPECT_FALSE(services().store().HasPendingPurchases());
}

TEST_F(ShopFlowTest, TheTopBarOpensTheShopOnThePageOfItsButton) {
    UseStore();
    OpenShopLobby();
    auto& top = *LobbyMasterView::TryInstance()->TopInterface();
    // The prices are on the page before any tap, so they do not depend on the manager having been
    // started.
    EXPECT_EQ(shop().JewelPrice3.Get(), "$4.99");
    top.OnBuyFish();
    EXPECT_TRUE(PanelActive("Shop"));
    EXPECT_EQ(shop().ShopType.Get(), ShopType::Fish);
    // Closed in between so that the jewel button has to open the shop again, and on its own page,
    // not the one shown last.
    shop().OnCloseShop();
    EXPECT_FALSE(PanelActive("Shop"));
    top.OnBuyJewel();
    EXPECT_EQ(shop().ShopType.Get(), ShopType::Jewel);
    shop().OnFishPage();
    EXPECT_EQ(shop().ShopType.Get(), ShopType::Fish);
    shop().OnJewelPage();
    EXPECT_EQ(shop().ShopType.Get(), ShopType::Jewel);
    EXPECT_EQ(ScIAPManager::TryInstance(), nullptr);  // opening the shop starts no store
}

}  // namespace
