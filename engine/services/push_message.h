#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/platform_services.h"

namespace engine {

/// A push message's text, {"data": {"Count": "5", …}}, as its data entries: text as it is,
/// numbers and true/false as their JSON text. Nullopt with `why` set when the text is not
/// JSON, not an object with a "data" object, or an entry is neither text nor a number.
/// Reads nothing but `text` and writes nothing.
std::optional<PushMessageService::Data> ParsePushMessage(std::string_view text, std::string& why);

}  // namespace engine
