/*
 * Sets up the lobby with its shop panel, so that tests can buy through a local store and press the
 * buttons of its window. The constructor prepares jewels, sound and texts; a test then installs
 * the services it needs, opens the lobby, and acts through shop() or Press. Services go in before
 * the lobby opens, because opening it already reads prices and credits purchases left pending.
 * Purchases and windows need frames to move on, which Seconds supplies.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/register_render_components.h"
#include "engine/services/ad_clip_player.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_store.h"
#include "engine/services/platform_services.h"
#include "engine/services/store_window.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/command.h"
#include "game/save/atomic_file.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

namespace shop_test {

/// The lobby with the shop panel, the program's store (its purchase window, a ledger in the
/// save folder) and its ads (the rewarded clip), and the shop's texts as their own keys.
class ShopTest : public lobby_test::LobbyPanelsTest {
protected:
    ShopTest() {
        engine::RegisterRenderComponents(rt().registry());  // the ad clip's animators
        // Starts from zero, so a test that credits jewels can compare with the pack's own amount:
        // the pack of 33 leaves exactly 33.
        player().SetJewel(0);
        memory_->Put("audio:buy.wav", audio_test::MakeWav());
        Gravewick::ModelManager& model = Gravewick::ModelManager::Instance();
        // The table is copied, extended and then set on the model, so the row is added to a new
        // container and not to the one already handed out. The locale table below is treated the
        // same way.
        auto sounds = std::make_shared<Gravewick::SoundDataContainer>(*model.SoundDataContainer());
        sounds->ListItem.push_back({{}, "Shop_purchase", {"audio", "buy.wav"}});
        model.SetSoundDataContainer(sounds);
        auto locale =
            std::make_shared<Gravewick::LocaleDataContainer>(*model.LocaleDataContainer());
        // The same sentence stands in both filled language columns, so the tests read "Buy for 10
        // jewels" in either language once {0} is replaced.
        locale->ListItem.push_back(
            {{}, "popup.jewelBuySummit", "Buy for {0} jewels", "Buy for {0} jewels", "", ""});
        for (const char* key : {"popup.fishBuy", "popup.buyFail", "popup.jewelLack",
                                "popup.buyComplete", "AppNotKnown", "PurchasingUnavailable"})
            locale->ListItem.push_back({{}, key, key, key, key, key});
        model.SetLocaleDataContainer(locale);
    }

    // Lies in the test's own temporary folder. A test that writes this file itself has to create
    // the store folder first.
    std::filesystem::path ledgerFile() { return world_.folder.path() / "store" / "pending.json"; }

    /// The store as the program makes it, before the lobby opens.
    void UseStore(engine::LocalStoreSettings settings = Priced()) {
        // The ledger gets its way of writing as a function, here the game's own atomic file
        // replacement. Both the ledger and the settings are moved into the store, so neither can
        // be used after the next statement.
        engine::PurchaseLedger ledger(ledgerFile(),
                                      [](const std::filesystem::path& f, std::string_view text) {
                                          Gravewick::Save::ReplaceFileAtomically(f, text);
                                      });
        services().SetStore(std::make_unique<engine::LocalStore>(
            std::move(settings), std::move(ledger), std::make_unique<engine::StoreWindow>()));
    }
    // Prices for products 0 to 5, each one dollar above its index: product 3 costs "$4.99". Tests
    // remove an entry or set a failure on the returned copy.
    static engine::LocalStoreSettings Priced() {
        engine::LocalStoreSettings s;
        for (int i = 0; i < 6; ++i)
            s.prices["com.orvane.gravewick.jewel_" + std::to_string(i)] =
                "$" + std::to_string(i + 1) + ".99";
        return s;
    }
    void UseAds(bool failLoads = false) {
        engine::LocalAdsSettings s;
        s.failLoads = failLoads;
        services().SetAds(
            std::make_unique<engine::LocalAds>(s, std::make_unique<engine::AdClipPlayer>()));
    }
    engine::PlatformServices& services() { return rt().Get<engine::PlatformServices>(); }

    Gravewick::LobbyMasterView& OpenShopLobby() {
        return OpenLobby(R"({"name":"Shop","active":false,
            "components":[{"type":"ShopView","viewName":"Shop","lobbyMaster":"."}]})");
    }
    // Goes through the current lobby view without a null check, so OpenShopLobby has to come
    // first.
    Gravewick::Contexts::Lobby::ShopContext& shop() {
        return *Gravewick::LobbyMasterView::TryInstance()->Shop();
    }

    /// The live binding holder named `name` (the store window, the ad clip), or null.
    engine::BindingHolder* Holder(const std::string& name) {
        // A holder counts only while it has a context and is active in the hierarchy, so null also
        // means that a window of that name exists but is closed or not yet bound.
        for (engine::BindingHolder* h : rt().scenes().FindObjectsOfType<engine::BindingHolder>())
            if (h->name() == name && h->context() && h->gameObject().activeInHierarchy())
                return h;
        return nullptr;
    }
    /// Presses a command of the holder's context as its button does.
    void Press(const std::string& holder, const std::string& command) {
        engine::BindingHolder* h = Holder(holder);
        // A failed assertion leaves only this helper, not the test that called it; the test goes
        // on with the failure recorded.
        ASSERT_NE(h, nullptr) << holder;
        ASSERT_NE(h->context()->FindCommand(command), nullptr) << command;
        h->context()->FindCommand(command)->Invoke();
    }
    // Converts to frames of 1/30 second, adding 0.5 to round to the nearest: 1 second gives 30.5,
    // cut to 30.
    void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }
};

}  // namespace shop_test
