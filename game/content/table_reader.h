#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/asset_ref.h"
#include "engine/core/asset_source.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/content/asset_field.h"
#include "game/content/content_error.h"

// Reads tables stored as JSON assets: {"ListItem": [ row, row, … ]}. Plain fields go through
// the record mapping (keys in any ASCII case, enumerations by number or name); asset fields
// are resolved against the table's own reference. A table whose rows break its invariants
// (Validate) is refused with a ContentError naming the table and the row.

namespace Gravewick {

namespace table_detail {

/// The parsed document's row array; throws ContentError when the text is not a table.
const nlohmann::json& RowsOf(const nlohmann::json& document, const TableOrigin& origin);
nlohmann::json ParseDocument(std::string_view text, const TableOrigin& origin);
/// The value of `key` in `row` (exact key first, then any ASCII case), or null.
const nlohmann::json* FindKey(const nlohmann::json& row, std::string_view key);
/// "art/x.png" against the table's reference; empty text → empty reference.
engine::AssetRef ResolveRef(const nlohmann::json& value, const TableOrigin& origin, std::size_t row,
                            std::string_view key);

template <class Member>
void ReadAssetMember(const nlohmann::json& value, Member& out, const TableOrigin& origin,
                     std::size_t row, std::string_view key, const TableReadOptions& options) {
    const std::string where = "row " + std::to_string(row) + " field " + std::string(key);
    auto tell = [&](const engine::AssetRef& ref, AssetUse use = AssetUse::Reference) {
        if (!ref.empty() && options.onReference)
            options.onReference(ref, where, use);
    };
    if constexpr (std::is_same_v<Member, engine::AssetRef>) {
        out = ResolveRef(value, origin, row, key);
        tell(out);
    } else if constexpr (std::is_same_v<Member, std::vector<engine::AssetRef>>) {
        if (!value.is_array())
            throw origin.RowError(row, std::string(key) + ": expected a list of asset references");
        out.clear();
        for (const auto& item : value) {
            out.push_back(ResolveRef(item, origin, row, key));
            tell(out.back());
        }
    } else if constexpr (std::is_same_v<Member, std::string>) {
        const engine::AssetRef ref = ResolveRef(value, origin, row, key);
        tell(ref, AssetUse::Document);
        if (ref.empty()) {
            out.clear();
        } else if (options.readText) {
            try {
                out = options.readText(ref);
            } catch (const engine::AssetError& e) {
                throw origin.RowError(row, std::string(key) + ": " + e.what());
            }
        }
    } else if constexpr (requires(const engine::AssetRef& r, std::string_view t) {
                             Member::FromTemplate(r, t);
                         }) {
        // A component of a template: read the template to find it.
        const engine::AssetRef ref = ResolveRef(value, origin, row, key);
        tell(ref, AssetUse::Template);
        if (ref.empty())
            throw origin.RowError(row, std::string(key) + ": needs a template reference");
        out.Template = ref;
        if (!options.readText)
            return;
        try {
            out = Member::FromTemplate(ref, options.readText(ref));
        } catch (const engine::AssetError& e) {
            throw origin.RowError(row, std::string(key) + ": " + e.what());
        } catch (const std::invalid_argument& e) {
            throw origin.RowError(row, std::string(key) + ": " + e.what());
        }
    } else {
        static_assert(sizeof(Member) == 0, "unsupported asset field member");
    }
}

template <class Row>
void ReadRow(const nlohmann::json& json, Row& row, const TableOrigin& origin, std::size_t index,
             const TableReadOptions& options) {
    if (!json.is_object())
        throw origin.RowError(index, "a row must be a JSON object");
    try {
        engine::ReadJsonInto(json, row);
    } catch (const engine::JsonMappingError& e) {
        throw origin.RowError(index, e.what());
    }
    if constexpr (HasAssetFields<Row>) {
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        if (const nlohmann::json* value = FindKey(json, field.key))
                            ReadAssetMember(*value, row.*(field.member), origin, index, field.key,
                                            options);
                    }(),
                    ...);
            },
            Row::AssetFields());
    }
}

}  // namespace table_detail

/// Parses table `Container` from `text`, the asset `ref`.
template <class Container>
Container ParseTable(std::string_view text, const engine::AssetRef& ref,
                     const TableReadOptions& options = {}) {
    const TableOrigin origin{std::string(Container::kTableName), ref};
    const nlohmann::json document = table_detail::ParseDocument(text, origin);
    const nlohmann::json& rows = table_detail::RowsOf(document, origin);
    Container table;
    table.ListItem.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        typename Container::Row row{};
        table_detail::ReadRow(rows[i], row, origin, i, options);
        table.ListItem.push_back(std::move(row));
    }
    if constexpr (requires(const Container& c) { c.Validate(origin); })
        table.Validate(origin);
    return table;
}

/// Reads and parses table `Container` from `source`; text documents the rows refer to are
/// read from the same source. Throws engine::AssetError when the table is missing and
/// ContentError when it is malformed.
template <class Container>
std::shared_ptr<const Container> LoadTable(engine::AssetSource& source,
                                           const engine::AssetRef& ref) {
    TableReadOptions options;
    options.readText = [&source](const engine::AssetRef& r) { return source.Read(r); };
    return std::make_shared<const Container>(ParseTable<Container>(source.Read(ref), ref, options));
}

}  // namespace Gravewick
