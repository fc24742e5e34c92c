#pragma once

namespace Gravewick::Contexts {

/// Hours since the start of the device's local day (fractions included), in single
/// precision, from the runtime's clock.
float LocalHoursNow();

}  // namespace Gravewick::Contexts
