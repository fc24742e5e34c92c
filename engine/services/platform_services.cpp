/*
 * Builds the desktop set of services and, once a frame, polls push, store and ads in that order.
 * Reachability and links are asked directly and take no part in the frame step.
 */
#include "engine/services/platform_services.h"

#include "engine/services/ad_clip_player.h"
#include "engine/services/desktop_services.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_store.h"
#include "engine/services/store_window.h"

namespace engine {

PlatformServices::PlatformServices()
    : reachability_(std::make_unique<DesktopReachability>()),
      links_(std::make_unique<DesktopLinkOpener>()),
      push_(std::make_unique<InboxPushService>(std::filesystem::path())),
      store_(std::make_unique<LocalStore>(LocalStoreSettings{}, PurchaseLedger{},
                                          std::make_unique<StoreWindow>())),
      ads_(std::make_unique<LocalAds>(LocalAdsSettings{}, std::make_unique<AdClipPlayer>())) {}

PlatformServices::~PlatformServices() = default;

void PlatformServices::EndFrame() {
    push_->Poll();
    store_->Poll();
    ads_->Poll();
}

// Acts only while the push service is an InboxPushService. With any other kind put in through
// SetPush the cast gives null and the folder is dropped silently.
void PlatformServices::SetPushInbox(std::filesystem::path folder) {
    if (auto* inbox = dynamic_cast<InboxPushService*>(push_.get()))
        inbox->SetInbox(std::move(folder));
}

}  // namespace engine
