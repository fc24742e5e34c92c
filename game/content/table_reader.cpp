/*
 * Steps that ParseTable and ReadRow build on: text becomes a document, the document yields its
 * rows, and FindKey and ResolveRef read single fields. Parser and reference errors are rethrown
 * through TableOrigin, so the message carries the table's context.
 */
#include "game/content/table_reader.h"

#include <stdexcept>

#include "engine/util/text_compare.h"

namespace Gravewick::table_detail {

nlohmann::json ParseDocument(std::string_view text, const TableOrigin& origin) {
    try {
        return engine::json_detail::ParseText(text);
    } catch (const engine::JsonMappingError& e) {
        throw origin.Error(e.what());
    }
}

// The result points into `document`, which must outlive it.
const nlohmann::json& RowsOf(const nlohmann::json& document, const TableOrigin& origin) {
    if (!document.is_object())
        throw origin.Error("a table must be a JSON object {\"ListItem\": [ … ]}");
    const nlohmann::json* rows = FindKey(document, "ListItem");
    if (rows == nullptr)
        throw origin.Error("the table has no \"ListItem\" list");
    if (!rows->is_array())
        throw origin.Error("\"ListItem\" must be a list of rows");
    return *rows;
}

// An exact match wins wherever it stands: for "id" in {"ID": 1, "id": 2} the first entry is only
// remembered and 2 is returned. Without an exact match, the first case-insensitive one is used.
const nlohmann::json* FindKey(const nlohmann::json& row, std::string_view key) {
    const nlohmann::json* folded = nullptr;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key() == key)
            return &it.value();
        if (folded == nullptr && engine::EqualsIgnoreCase(it.key(), key))
            folded = &it.value();
    }
    return folded;
}

engine::AssetRef ResolveRef(const nlohmann::json& value, const TableOrigin& origin, std::size_t row,
                            std::string_view key) {
    // JSON null and "" both mean an unset reference; a number or list is an error.
    if (value.is_null())
        return {};
    if (!value.is_string())
        throw origin.RowError(
            row, std::string(key) + ": expected an asset reference text, got " + value.dump());
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty())
        return {};
    try {
        return engine::AssetRef::Resolve(origin.ref, text);
    } catch (const std::invalid_argument& e) {
        throw origin.RowError(row, std::string(key) + ": " + e.what());
    }
}

}  // namespace Gravewick::table_detail
