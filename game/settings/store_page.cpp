/*
 * Asks the platform to open the store link and returns its answer. Every attempt is traced,
 * whether it succeeded or not, and a refusal is also logged as a warning.
 */
#include "game/settings/store_page.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/services/platform_services.h"

namespace Gravewick {

bool OpenStorePage() {
    const bool opened =
        engine::Runtime::Current().Get<engine::PlatformServices>().links().OpenLink(kStorePageLink);
    engine::TraceEvent("link_opened", {{"link", kStorePageLink}, {"opened", opened}});
    if (!opened)
        engine::LogWarning(std::string("the store page could not be opened: ") + kStorePageLink);
    return opened;
}

}  // namespace Gravewick
