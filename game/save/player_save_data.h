#pragma once

#include <optional>
#include <tuple>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"
#include "engine/util/version.h"

namespace Gravewick::Save {

/// File "Player": currencies, the fish recharge reference time and access times.
struct PlayerSaveData {
    int ID = 0;                              ///< player number; not interpreted
    std::optional<engine::Version> Version;  ///< save format version; not interpreted
    int Fish = 0;                            ///< the currency spent to start a stage
    int Jewel = 0;                           ///< the bought currency
    engine::DateTime FishDrop;               ///< reference time of the fish recharge (UTC)
    engine::DateTime FristAccess;            ///< first start (UTC)
    engine::DateTime LastAccess;             ///< latest start (UTC)

    static constexpr auto Fields() {
        using R = PlayerSaveData;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Version", &R::Version},
                          engine::Field{"Fish", &R::Fish},
                          engine::Field{"Jewel", &R::Jewel},
                          engine::Field{"FishDrop", &R::FishDrop},
                          engine::Field{"FristAccess", &R::FristAccess},
                          engine::Field{"LastAccess", &R::LastAccess}};
    }
    friend bool operator==(const PlayerSaveData&, const PlayerSaveData&) = default;
};

}  // namespace Gravewick::Save
