/*
 * Renders a chain of linked path nodes as text and builds the mapping error that carries it.
 */
#include "engine/util/json_error.h"

#include <vector>

namespace engine {

std::string JsonPath::ToString() const {
    // Nodes link only from child to parent, so they are collected first and then written from the
    // root down.
    std::vector<const JsonPath*> chain;
    for (const JsonPath* node = this; node != nullptr; node = node->parent_) {
        chain.push_back(node);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath& node = **it;
        if (node.isIndex_) {
            out += '[';
            out += std::to_string(node.index_);
            out += ']';
        } else if (!node.key_.empty()) {
            // An unnamed root adds nothing, so the first key gets no leading dot.
            if (!out.empty()) {
                out += '.';
            }
            out += node.key_;
        }
    }
    return out;
}

JsonMappingError::JsonMappingError(std::string path, const std::string& detail)
    : std::runtime_error(path.empty() ? detail : path + ": " + detail),
      path_(std::move(path)),
      detail_(detail) {}

}  // namespace engine
