#pragma once

#include <array>
#include <string>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/collection/contexts/shop_type.h"

namespace Gravewick::Contexts::Lobby {

/// The shop panel: a page of jewel packs bought through the store and a page of fish packs
/// bought for jewels.
class ShopContext : public engine::Context {
public:
    static constexpr int kFishPacks = 5;
    static constexpr int kJewelPacks = 6;
    /// Jewels paid and fish received for each fish pack.
    static constexpr std::array<int, kFishPacks> SpendJewels{1, 5, 10, 20, 50};
    static constexpr std::array<int, kFishPacks> Fishs{3, 15, 30, 60, 150};

    /// The jewel packs' prices as the store lists them.
    ShopContext();

    engine::Property<Gravewick::Contexts::ShopType> ShopType{this, "ShopType",
                                                             Gravewick::Contexts::ShopType::Jewel};
    // The price texts shown on the six jewel pack buttons.
    engine::Property<std::string> JewelPrice0{this, "JewelPrice0"};
    engine::Property<std::string> JewelPrice1{this, "JewelPrice1"};
    engine::Property<std::string> JewelPrice2{this, "JewelPrice2"};
    engine::Property<std::string> JewelPrice3{this, "JewelPrice3"};
    engine::Property<std::string> JewelPrice4{this, "JewelPrice4"};
    engine::Property<std::string> JewelPrice5{this, "JewelPrice5"};

    void OnJewelPage();
    void OnFishPage();
    /// Buys jewel pack `index` (0 to 5) through the store; "popup.buyFail" when that cannot
    /// start. The result arrives later through the store.
    void OnJewelBuy(int index);
    /// Offers fish pack `index` (0 to 4) for jewels; "popup.buyFail" for any other index.
    void OnFishBuy(int index);
    void OnCloseShop();

    /// The fish pack's confirm action.
    static void BuyFishPack(int index);

private:
    static int IndexArg(const engine::BoundValue& arg);

    engine::Command OnJewelPage_{this, "OnJewelPage", [this] { OnJewelPage(); }};
    engine::Command OnFishPage_{this, "OnFishPage", [this] { OnFishPage(); }};
    engine::Command OnJewelBuy_{this, "OnJewelBuy",
                                [this](const engine::BoundValue& a) { OnJewelBuy(IndexArg(a)); }};
    engine::Command OnFishBuy_{this, "OnFishBuy",
                               [this](const engine::BoundValue& a) { OnFishBuy(IndexArg(a)); }};
    engine::Command OnCloseShop_{this, "OnCloseShop", [this] { OnCloseShop(); }};
};

}  // namespace Gravewick::Contexts::Lobby
