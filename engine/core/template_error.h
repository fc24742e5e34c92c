#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A template or scene that cannot be built: the message names the file and the JSON path.
class TemplateError : public std::runtime_error {
public:
    TemplateError(const std::string& origin, const std::string& jsonPath, const std::string& what)
        : std::runtime_error(origin + ": " + jsonPath + ": " + what) {}
};

}  // namespace engine
