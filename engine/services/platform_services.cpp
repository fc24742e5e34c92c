#include "engine/services/platform_services.h"

#include "engine/services/desktop_services.h"

namespace engine {

PlatformServices::PlatformServices()
    : reachability_(std::make_unique<DesktopReachability>()),
      links_(std::make_unique<DesktopLinkOpener>()),
      push_(std::make_unique<InboxPushService>(std::filesystem::path())) {}

PlatformServices::~PlatformServices() = default;

void PlatformServices::SetPushInbox(std::filesystem::path folder) {
    if (auto* inbox = dynamic_cast<InboxPushService*>(push_.get()))
        inbox->SetInbox(std::move(folder));
}

}  // namespace engine
