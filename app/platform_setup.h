#pragma once

namespace engine {
class Runtime;
}

namespace Gravewick {

struct Settings;

/// The store, the ads and the push inbox of the program, from its settings. The store keeps
/// its paid, not yet credited purchases in <dataDir>/store/pending.json.
void ConfigurePlatformServices(engine::Runtime& rt, const Settings& settings);

}  // namespace Gravewick
