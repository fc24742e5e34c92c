#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/asset_ref.h"

namespace Gravewick {

/// Declares a row field that refers to another asset (a picture, a sound clip, an object
/// template or a text document). Rows list these in a static AssetFields(), apart from the
/// plain fields of Fields(), because a reference is resolved against the table that holds it:
/// "art/knife.png" in "costuome:CharacterSkinDataContainer.json" is "costuome:art/knife.png";
/// "lobby:ui/x.png" stays as written; the empty text is no asset.
///
/// Member types: engine::AssetRef, std::vector<engine::AssetRef>, or std::string for a text
/// document whose contents are loaded into the row (a stage map).
template <class Row, class Member>
struct AssetField {
    constexpr AssetField(std::string_view key, Member Row::*member) : key(key), member(member) {}

    std::string_view key;
    Member Row::*member;
};

template <class Row>
concept HasAssetFields = requires {
    Row::AssetFields();
};

/// How a row uses an asset it names.
enum class AssetUse {
    Reference,  ///< handed to the engine as is (a picture, a sound clip, a template)
    Document,   ///< a text document whose contents the row holds (a stage map)
    Template,   ///< an object template the reader looks into (an entity component)
};

/// What the table reader needs beyond the table's own text.
struct TableReadOptions {
    /// Reads a text document (for std::string asset members); throws when it is missing.
    std::function<std::string(const engine::AssetRef&)> readText;
    /// Told about every asset a row refers to, with "row N field Key" for messages and
    /// whether it is a text document read into the row; the bundle tool checks that each
    /// exists.
    std::function<void(const engine::AssetRef&, const std::string& where, AssetUse use)>
        onReference;
};

}  // namespace Gravewick
