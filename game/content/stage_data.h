#pragma once

#include <string>
#include <tuple>

#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"
#include "game/content/content_error.h"

namespace Gravewick {

/// One stage. `Map` holds the stage map document (JSON text); the row names it by asset
/// reference and the table reader loads it.
struct StageData : BaseData {
    int ID = 0;         ///< stage number from 0; also the row's position
    int MainStage = 0;  ///< shown with SubStage as the stage's label
    int SubStage = 0;
    std::string Map;  ///< the stage map document
    /// A map opened from a file rather than a row of the table: the stories, the tutorial
    /// and the progress that go with a stage ID are not its own.
    bool FromFile = false;

    static constexpr auto Fields() {
        using R = StageData;
        return std::tuple{engine::Field{"ID", &R::ID}, engine::Field{"MainStage", &R::MainStage},
                          engine::Field{"SubStage", &R::SubStage}};
    }
    static constexpr auto AssetFields() { return std::tuple{AssetField{"Map", &StageData::Map}}; }
};

/// The stages in play order: the row at position n is stage n.
class StageDataContainer : public BaseContainer<StageData> {
public:
    static constexpr const char* kTableName = "StageDataContainer";

    /// The first row whose ID is `stage`.
    const StageData* FindById(int stage) const;
    /// The stage after `stage` (the row at position stage + 1), or null after the last.
    const StageData* NextAfter(int stage) const;

    void Validate(const TableOrigin& origin) const;
};

}  // namespace Gravewick
