/*
 * Finds meshes by key and, past the limit, drops the key added first, however often it was found.
 */
#include "engine/render/spline_mesh.h"

namespace engine {

std::shared_ptr<const SplineMesh> SplineMeshCache::Find(const std::string& key) const {
    auto it = meshes_.find(key);
    return it == meshes_.end() ? nullptr : it->second;
}

void SplineMeshCache::Keep(const std::string& key, std::shared_ptr<const SplineMesh> mesh) {
    if (limit_ == 0)
        return;
    auto [it, added] = meshes_.insert_or_assign(key, std::move(mesh));
    // A replaced key is already queued, so order_ holds each key once.
    if (!added)
        return;
    order_.push_back(key);
    if (order_.size() > limit_) {
        meshes_.erase(order_.front());
        order_.pop_front();
    }
}

}  // namespace engine
