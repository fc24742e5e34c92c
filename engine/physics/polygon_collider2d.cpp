#include "engine/physics/polygon_collider2d.h"

#include <array>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/detail/shape_sink.h"

namespace engine {

namespace {

constexpr int kMaxPieceVertices = 8;  // the solver's limit for one convex shape

/// The convex pieces of an outline. A stage's ground outlines come back on every load of the
/// stage, so the pieces of the last few outlines are kept (per thread: the solver plays on
/// several); an outline is the same only when its points are the same to the bit.
const std::vector<std::vector<Vec2>>& PiecesOf(const std::vector<Vec2>& outline) {
    struct Kept {
        std::vector<Vec2> outline;
        std::vector<std::vector<Vec2>> pieces;  ///< none for a slot not yet used, as for no outline
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept) {
        if (k.outline.size() == outline.size() &&
            (outline.empty() ||
             std::memcmp(k.outline.data(), outline.data(), outline.size() * sizeof(Vec2)) == 0))
            return k.pieces;
    }
    Kept& slot = kept[next++ % kept.size()];
    slot.pieces = DecomposeConvex(outline, kMaxPieceVertices);
    slot.outline = outline;
    return slot.pieces;
}

}  // namespace

void PolygonCollider2D::Changed() {
    piecesStale_ = true;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(size_t count) {
    paths_.resize(count);
    Changed();
}

void PolygonCollider2D::SetPath(size_t index, std::span<const Vec2> points) {
    if (index >= paths_.size())
        paths_.resize(index + 1);
    paths_[index].assign(points.begin(), points.end());
    Changed();
}

void PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
    paths_.assign(1, std::vector<Vec2>(points.begin(), points.end()));
    Changed();
}

const std::vector<Vec2>& PolygonCollider2D::points() const {
    static const std::vector<Vec2> kNone;
    return paths_.empty() ? kNone : paths_.front();
}

void PolygonCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    if (piecesStale_) {
        pieces_.clear();
        for (const auto& path : paths_)
            for (const auto& piece : PiecesOf(path))
                pieces_.push_back(piece);
        piecesStale_ = false;
    }
    const Vec2 o = offset();
    Vec2 moved[kMaxPieceVertices];
    for (const auto& piece : pieces_) {
        for (size_t i = 0; i < piece.size(); ++i)
            moved[i] = piece[i] + o;
        sink.AddConvex(std::span<const Vec2>(moved, piece.size()), 0);
    }
}

void PolygonCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    std::vector<Vec2> pts;
    if (f.Read("points", pts)) {
        if (pts.size() < 3)
            f.Fail("points", "a polygon needs at least three points");
        paths_.assign(1, std::move(pts));
    }
    if (const nlohmann::json* v = f.Take("paths")) {
        if (f.Has("points"))
            f.Fail("paths", "give either \"points\" or \"paths\", not both");
        if (!v->is_array())
            f.Fail("paths", "expected an array of outlines");
        paths_.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            const nlohmann::json& path = (*v)[i];
            const std::string at = "paths[" + std::to_string(i) + "]";
            if (!path.is_array() || path.size() < 3)
                f.Fail(at, "an outline needs at least three [x, y] points");
            std::vector<Vec2> outline;
            for (const auto& p : path) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                    f.Fail(at, "expected [x, y] points");
                outline.push_back({p[0].get<float>(), p[1].get<float>()});
            }
            paths_.push_back(std::move(outline));
        }
    }
    Changed();
}

}  // namespace engine
