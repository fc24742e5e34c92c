#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/binding/bound_value.h"

namespace engine {

class FieldReader;

/// What a widget's content entry asks to bind:
///   "bind":    { "<widgetProperty>": "<path>", … }
///   "command": "<path to a command>"
///   "arg":     "$item" (the list item's context) or a literal bool, number or text
struct WidgetBindings {
    std::vector<std::pair<std::string, std::string>> properties;  ///< (widget property, path)
    std::string command;
    BoundValue arg;
    bool argIsItem = false;

    bool empty() const { return properties.empty() && command.empty(); }
};

/// Reads "bind", "command" and "arg" (all optional) from a widget's fields; a wrong shape
/// throws the reader's error naming the file and key.
WidgetBindings ReadBindingFields(FieldReader& f);

}  // namespace engine
