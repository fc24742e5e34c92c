/*
 * Walks the JSON of a template or a scene and records each departure from the expected shape as a
 * line of text. CheckTemplateDocument picks the starting point, and Entry then calls itself for
 * children, extending the path as it descends. Problems are gathered rather than thrown, so one
 * run reports faults in several places. References to other templates are resolved here but handed
 * to the callback, which decides what to do with them.
 */
#include "tools/gravewick-bundle/template_check.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

// Holds references to the arguments of CheckTemplateDocument, so a Checker must not outlive that
// call.
struct Checker {
    const engine::AssetRef& origin;
    const std::function<void(const engine::AssetRef&, const std::string&)>& onTemplate;
    std::vector<std::string>& problems;

    void Problem(const std::string& path, const std::string& what) {
        problems.push_back(origin.ToString() + ": " + path + ": " + what);
    }

    // Accepts a bare number, an array of two or three numbers, or an object whose keys are among
    // x, y and z. Axes may be left out: {"y": 2} passes, and so does {}, while [1] and [1, 2, 3,
    // 4] fail.
    bool IsVector(const nlohmann::json& v) {
        if (v.is_number())
            return true;
        if (v.is_array()) {
            if (v.size() < 2 || v.size() > 3)
                return false;
            for (const auto& x : v)
                if (!x.is_number())
                    return false;
            return true;
        }
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if ((it.key() != "x" && it.key() != "y" && it.key() != "z") ||
                    !it.value().is_number())
                    return false;
            return true;
        }
        return false;
    }

    // Packed bundles hold a drawing x.svg as the picture x.png, so content names the picture;
    // the unpacked folder answers for x.png with x.svg, so a wrong name only shows once packed.
    void Pictures(const nlohmann::json& component, const std::string& path) {
        if (origin.bundle == "builtin")
            return;  // shipped as a folder, drawings and all
        // Component fields differ by type, so the test goes by the value and not by the key.
        // Nested objects are searched too, with the path growing on the way: a "hat.svg" under
        // "icon" in a component is reported at ".icon" with "hat.png" as the name to use.
        for (auto it = component.begin(); it != component.end(); ++it) {
            const nlohmann::json& v = it.value();
            if (v.is_string()) {
                const std::string& text = v.get_ref<const std::string&>();
                if (text.size() > 4 && text.ends_with(".svg"))
                    Problem(path + "." + it.key(), "names the drawing \"" + text +
                                                       "\"; a packed bundle holds it as \"" +
                                                       text.substr(0, text.size() - 4) + ".png\"");
            } else if (v.is_object()) {
                Pictures(v, path + "." + it.key());
            }
        }
    }

    // Checks one object and, through "children", those below it. A bad value is reported and the
    // loop moves on to the next key. Keys outside the known list pass when their value is an
    // object: "rect": {} is accepted, "rect": 3 is reported.
    void Entry(const nlohmann::json& e, const std::string& path) {
        if (!e.is_object()) {
            Problem(path, "expected an object entry");
            return;
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            const std::string at = path + "." + key;
            if (key == "name" || key == "tag") {
                if (!v.is_string())
                    Problem(at, "expected a string");
            } else if (key == "active") {
                if (!v.is_boolean())
                    Problem(at, "expected true or false");
            } else if (key == "position" || key == "scale") {
                if (!IsVector(v))
                    Problem(at, "expected [x, y], [x, y, z] or {\"x\": …}");
            } else if (key == "rotation") {
                if (!v.is_number())
                    Problem(at, "expected degrees");
            } else if (key == "template") {
                if (!v.is_string()) {
                    Problem(at, "expected an asset reference");
                    // Asking a non-string value for its text would throw, so this key ends here.
                    continue;
                }
                // Resolve gets the origin along with the text. An invalid_argument becomes a
                // problem at this key, so a malformed reference does not stop the rest of the
                // check.
                try {
                    onTemplate(engine::AssetRef::Resolve(origin, v.get<std::string>()),
                               origin.ToString() + " " + at);
                } catch (const std::invalid_argument& err) {
                    Problem(at, err.what());
                }
            } else if (key == "components") {
                if (!v.is_array()) {
                    Problem(at, "expected an array");
                    continue;
                }
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string cp = at + "[" + std::to_string(i) + "]";
                    const nlohmann::json& c = v[i];
                    // The order of these tests matters: reading a missing key of a const object is
                    // undefined, and get_ref throws for a value that is not a string. Pictures
                    // therefore sees only components that passed them.
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
                        c["type"].get_ref<const std::string&>().empty())
                        Problem(cp, "a component needs a \"type\"");
                    else if (c.contains("enabled") && !c["enabled"].is_boolean())
                        Problem(cp + ".enabled", "expected true or false");
                    else
                        Pictures(c, cp);
                }
            } else if (key == "children") {
                if (!v.is_array()) {
                    Problem(at, "expected an array");
                    continue;
                }
                // Paths build up by level, as in "$.children[0].children[2].name".
                for (size_t i = 0; i < v.size(); ++i)
                    Entry(v[i], at + "[" + std::to_string(i) + "]");
            } else if (key == "comment" || key == "_comment") {
            } else if (!v.is_object()) {
                // Layers add entry sections of their own ("rect"); each is an object.
                Problem(at, "unknown key of an object entry");
            }
        }
    }
};

}  // namespace

// One of the four keys is enough, but "name" alone is not, since other data may well have a name.
// Arrays and plain values give false.
bool LooksLikeTemplate(const nlohmann::json& d) {
    return d.is_object() && (d.contains("objects") || d.contains("components") ||
                             d.contains("children") || d.contains("template"));
}

void CheckTemplateDocument(
    const nlohmann::json& document, const engine::AssetRef& origin,
    const std::function<void(const engine::AssetRef&, const std::string&)>& onTemplate,
    std::vector<std::string>& problems) {
    Checker check{origin, onTemplate, problems};
    // The "objects" key decides the form: with it the document is a scene and its entries start at
    // "$.objects[0]"; without it the whole document is one entry at "$".
    if (document.is_object() && document.contains("objects")) {
        for (auto it = document.begin(); it != document.end(); ++it)
            if (it.key() != "name" && it.key() != "objects" && it.key() != "comment")
                check.Problem("$." + it.key(), "unknown key of a scene");
        const nlohmann::json& objects = document["objects"];
        if (!objects.is_array()) {
            check.Problem("$.objects", "expected an array");
            // Problems with unknown scene keys have been recorded by now; without an array there
            // are no entries to visit.
            return;
        }
        for (size_t i = 0; i < objects.size(); ++i)
            check.Entry(objects[i], "$.objects[" + std::to_string(i) + "]");
        return;
    }
    check.Entry(document, "$");
}
