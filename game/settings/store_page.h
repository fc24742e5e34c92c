#pragma once

namespace Gravewick {

/// The game's page in the phone's store.
inline constexpr const char* kStorePageLink = "market://details?id=com.orvane.gravewick";

/// Opens the store page through the platform's open-link service (traced as "link_opened",
/// with whether the platform took it).
/// False, with a warning logged, when the platform could not hand it over.
bool OpenStorePage();

}  // namespace Gravewick
