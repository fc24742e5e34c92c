/*
 * Translates the program's settings into the engine's local store, local ads and push inbox, and
 * hands them to the runtime's PlatformServices. The store and the ads are each built complete and
 * then given away as a unique_ptr, so this code keeps no hold on them.
 */
#include "app/platform_setup.h"

#include <memory>

#include "app/settings.h"
#include "engine/core/runtime.h"
#include "engine/services/ad_clip_player.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_store.h"
#include "engine/services/platform_services.h"
#include "engine/services/store_window.h"
#include "game/collection/ads_manager.h"
#include "game/save/atomic_file.h"

namespace Gravewick {

void ConfigurePlatformServices(engine::Runtime& rt, const Settings& settings) {
    auto& services = rt.Get<engine::PlatformServices>();
    services.SetPushInbox(settings.pushInbox);

    engine::LocalStoreSettings store;
    store.prices = settings.storePrices;
    store.titles = settings.storeTitles;
    engine::InitializationFailureReason reason;
    // reason has no value until the parse succeeds, so it is read only then; otherwise
    // failInitialization keeps its default.
    if (engine::ParseReasonName(settings.storeFailure, reason))
        store.failInitialization = reason;
    // The ledger is given its way of writing as a callback, which lets the engine's store use the
    // game's atomic file replacement.
    engine::PurchaseLedger ledger(settings.dataDir / "store" / "pending.json",
                                  [](const std::filesystem::path& file, std::string_view text) {
                                      Save::ReplaceFileAtomically(file, text);
                                  });
    services.SetStore(std::make_unique<engine::LocalStore>(
        std::move(store), std::move(ledger), std::make_unique<engine::StoreWindow>()));

    engine::LocalAdsSettings ads;
    ads.failLoads = settings.adsFailLoads;
    services.SetAds(
        std::make_unique<engine::LocalAds>(ads, std::make_unique<engine::AdClipPlayer>()));
    AdsManager::Configure(settings.adUnit, settings.testDevices);
}

}  // namespace Gravewick
