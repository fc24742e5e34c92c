#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "game/content/table_reader.h"

namespace Gravewick {

/// Tables parsed once per Runtime, by asset and row type. A scene that names a table (the
/// stage generator's entity table) would otherwise read and parse it on every load.
class TableCache : public engine::Subsystem {
public:
    /// As LoadTable, from the current Runtime's assets; a failure is not kept.
    template <class Container>
    std::shared_ptr<const Container> Load(const engine::AssetRef& ref) {
        const std::string key = ref.ToString() + "|" + typeid(Container).name();
        if (auto it = tables_.find(key); it != tables_.end())
            return std::static_pointer_cast<const Container>(it->second);
        auto table = LoadTable<Container>(engine::Runtime::Current().assets(), ref);
        tables_.emplace(key, table);
        return table;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<const void>> tables_;
};

}  // namespace Gravewick
