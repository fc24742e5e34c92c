/*
 * Parses the binding fields of a widget into plain data, checking their types but not whether the
 * paths resolve.
 */
#include "engine/ui/binding/binding_spec.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"

namespace engine {

BindingSpec ReadBindingFields(FieldReader& f) {
    BindingSpec spec;
    if (const nlohmann::json* bind = f.Take("bind")) {
        if (!bind->is_object())
            f.Fail("bind", "expected an object of widget property → path");
        // The JSON library iterates objects in key order, so properties are listed alphabetically
        // and not as written in the content.
        for (auto it = bind->begin(); it != bind->end(); ++it) {
            if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty())
                f.Fail("bind", "the path of '" + it.key() + "' must be a non-empty string");
            spec.properties.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    if (f.Has("command")) {
        f.Read("command", spec.command);
        if (spec.command.empty())
            f.Fail("command", "expected a command path");
    }
    if (const nlohmann::json* arg = f.Take("arg")) {
        // The order of these tests matters: "$item" must be caught before it is taken as ordinary
        // text, and integers before numbers in general, since is_number also accepts them. Thus 2
        // is stored as an int and 2.5 as a double.
        if (arg->is_string() && arg->get_ref<const std::string&>() == "$item")
            spec.argIsItem = true;
        else if (arg->is_boolean())
            spec.arg = arg->get<bool>();
        else if (arg->is_number_integer())
            spec.arg = arg->get<int>();
        else if (arg->is_number())
            spec.arg = arg->get<double>();
        else if (arg->is_string())
            spec.arg = arg->get<std::string>();
        else
            f.Fail("arg", "expected \"$item\", a bool, a number or a string");
    }
    return spec;
}

}  // namespace engine
