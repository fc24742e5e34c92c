/*
 * Turns a widget's binding fields into a WidgetBindings record, checking shapes but not whether
 * the paths lead anywhere. Fail throws, so the code after each check relies on that check having
 * passed.
 */
#include "engine/ui/binding/widget_bindings.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"

namespace engine {

WidgetBindings ReadBindingFields(FieldReader& f) {
    WidgetBindings wanted;
    if (const nlohmann::json* bind = f.Take("bind")) {
        if (!bind->is_object())
            f.Fail("bind", "expected an object of widget property → path");
        for (auto it = bind->begin(); it != bind->end(); ++it) {
            // The type test comes first because get_ref throws a JSON error of its own on a value
            // that is not a string.
            if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty())
                f.Fail("bind", "the path of '" + it.key() + "' must be a non-empty string");
            wanted.properties.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    // Asking for presence first tells an absent command, which is allowed, from an empty one,
    // which is an error.
    if (f.Has("command")) {
        f.Read("command", wanted.command);
        if (wanted.command.empty())
            f.Fail("command", "expected a command path");
    }
    if (const nlohmann::json* arg = f.Take("arg")) {
        if (arg->is_string() && arg->get_ref<const std::string&>() == "$item")
            wanted.argIsItem = true;
        else if (arg->is_boolean())
            wanted.arg = arg->get<bool>();
        else if (arg->is_number_integer())
            wanted.arg = arg->get<int>();
        else if (arg->is_number())
            wanted.arg = arg->get<double>();
        else if (arg->is_string())
            wanted.arg = arg->get<std::string>();
        else
            f.Fail("arg", "expected \"$item\", a bool, a number or a string");
    }
    return wanted;
}

}  // namespace engine
