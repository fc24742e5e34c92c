#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

/// The drawn geometry of a SplineShape in its object's space: the fill cut into single
/// repeats of its picture, and the border strip.
struct SplineMesh {
    std::vector<Vertex2D> fill;
    std::vector<int> fillIndices;
    std::vector<Vertex2D> border;
    std::vector<int> borderIndices;
    bool filled = false;
};

/// Built spline meshes by everything they were built from (as bytes), so that a shape made
/// again with the same outline and looks, as every play of a stage makes its ground, takes
/// the geometry built before. A mesh never changes once kept; the oldest go past `limit`.
class SplineMeshCache {
public:
    explicit SplineMeshCache(size_t limit = 64) : limit_(limit) {}

    std::shared_ptr<const SplineMesh> Find(const std::string& key) const;
    void Keep(const std::string& key, std::shared_ptr<const SplineMesh> mesh);
    size_t size() const { return meshes_.size(); }

private:
    size_t limit_;
    std::unordered_map<std::string, std::shared_ptr<const SplineMesh>> meshes_;
    std::deque<std::string> order_;  ///< keys, oldest first
};

}  // namespace engine
