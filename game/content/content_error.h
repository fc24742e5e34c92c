#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/asset_ref.h"

namespace Gravewick {

/// Content that breaks the game's rules: a malformed table, a row that breaks an invariant, a
/// reference to an asset that does not exist. The message names the table, the row and what
/// is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Which table is being read, for messages: "StageDataContainer (stage:StageDataContainer.json)".
struct TableOrigin {
    std::string table;
    engine::AssetRef ref;

    std::string Describe() const { return table + " (" + ref.ToString() + ")"; }
    ContentError Error(const std::string& what) const {
        return ContentError(Describe() + ": " + what);
    }
    ContentError RowError(std::size_t row, const std::string& what) const {
        return ContentError(Describe() + " row " + std::to_string(row) + ": " + what);
    }
};

}  // namespace Gravewick
