#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_ref.h"

/// Checks the shape of an object template or a scene document without building it (the
/// component types may belong to layers the tool does not link): entries are objects with
/// the known keys of their types, components have a "type", children are entries, and every
/// "template" is an asset reference, reported through `onTemplate` so its existence can be
/// checked. Each problem is added to `problems` as "origin: $.path: what".
void CheckTemplateDocument(
    const nlohmann::json& document, const engine::AssetRef& origin,
    const std::function<void(const engine::AssetRef&, const std::string& where)>& onTemplate,
    std::vector<std::string>& problems);

/// Whether a JSON document looks like a template or a scene (rather than other data).
bool LooksLikeTemplate(const nlohmann::json& document);
