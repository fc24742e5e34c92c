#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/util/json_record.h"

namespace Gravewick {

/// A stage entity's or effector's setting that is missing or of the wrong JSON type. The
/// message names the owner (its object path and kind) and the key.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the setting `key` of `values` as T (numbers, booleans, vectors, arrays, named
/// enumerations), looked up by exact key. `owner` names what carries the settings for the
/// message. Throws SettingError when the key is absent or its value does not fit T.
template <class T>
T RequireSetting(const engine::JsonValues& values, std::string_view key, std::string_view owner) {
    const nlohmann::json* value = values.Find(key);
    if (!value) {
        throw SettingError(std::string(owner) + ": the setting \"" + std::string(key) +
                           "\" is missing");
    }
    try {
        return engine::FromJson<T>(*value, key);
    } catch (const engine::JsonMappingError& e) {
        throw SettingError(std::string(owner) + ": the setting \"" + std::string(key) +
                           "\" is not valid: " + e.what());
    }
}

/// Writes a value the way stage maps do (vectors as {"x","y"}, named enumerations by name).
template <class T>
nlohmann::json SettingJson(const T& value) {
    return engine::ToJsonValue(value, {.enumNames = true});
}

}  // namespace Gravewick
