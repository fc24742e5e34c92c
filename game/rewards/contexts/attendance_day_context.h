#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick {
struct AttendanceData;
}

namespace Gravewick::Contexts::Lobby {

/// One day slot of the drawn calendar: its number and what it gives.
class AttendanceDayContext : public engine::Context {
public:
    explicit AttendanceDayContext(const Gravewick::AttendanceData& row);

    /// The day's number as players count it, from 1.
    engine::Property<int> Day{this, "Day", 1};
    /// What the day gives: the mail icon of fish and jewels, the picture of a costume,
    /// character or story; none when there is nothing to show.
    engine::Property<engine::AssetRef> Icon{this, "Icon"};
    engine::Property<bool> HasIcon{this, "HasIcon", false};
    /// "×3" for fish and jewels; empty for a reward that has no amount.
    engine::Property<std::string> Amount{this, "Amount"};
};

}  // namespace Gravewick::Contexts::Lobby
