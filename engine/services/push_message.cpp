/*
 * Turns the JSON text of a push message into a flat map of texts, or gives nullopt and a reason.
 * The map is returned only after every entry was accepted, so a caller does not get part of a
 * message.
 */
#include "engine/services/push_message.h"

#include <nlohmann/json.hpp>

#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace engine {

std::optional<PushMessageService::Data> ParsePushMessage(std::string_view text, std::string& why) {
    nlohmann::json doc;
    try {
        doc = json_detail::ParseText(text);
    } catch (const JsonMappingError& e) {
        why = e.detail();  // says what the library found, a number beyond a double included
        return std::nullopt;
    }
    const auto data = doc.is_object() ? doc.find("data") : doc.end();
    if (data == doc.end() || !data->is_object()) {
        why = "not a JSON object with a \"data\" object";
        return std::nullopt;
    }
    PushMessageService::Data out;
    for (const auto& [key, value] : data->items()) {
        if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // 5 becomes the text "5" and true becomes "true". Null, lists and nested objects fall
            // through to the refusal below.
            out[key] = value.dump();
        } else {
            why = "the entry \"" + key + "\" is neither text nor a number";
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace engine
