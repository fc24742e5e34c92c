#pragma once

namespace Gravewick::Contexts {

/// The shop's page.
enum class ShopType { Jewel = 0, Fish = 1 };

}  // namespace Gravewick::Contexts
