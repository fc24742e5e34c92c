/*
 * Turns a spline into terrain geometry in two lazy stages, each guarded by a version number. The
 * first samples the curve into an outline, heights and, for an open spline, the strip outline; the
 * second makes the fill and border triangles or takes them from the mesh cache. Render and
 * DrawnBox run both stages, the outline getters only the first. A change to the spline or the
 * detail restarts the first stage, which raises geometryVersion_ and so outdates the mesh.
 * Geometry stays in local space, and the transform is applied on use.
 */
#include "engine/render/spline_shape.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/line_strip.h"
#include "engine/render/picture.h"
#include "engine/render/spline_mesh.h"
#include "engine/render/triangulate.h"

namespace engine {

SplineShape::SplineShape() = default;
SplineShape::~SplineShape() = default;

void SplineShape::SetFillTexture(std::shared_ptr<Picture> p, Vec2 tileSize) {
    fillTexture_ = std::move(p);
    fillTileSize_ = tileSize;
    // After the first sampling geometryVersion_ is above 0, so this makes the next EnsureMesh
    // build again without sampling the curve anew.
    meshBuilt_ = 0;
}

void SplineShape::SetBorderTexture(std::shared_ptr<Picture> p) {
    borderTexture_ = std::move(p);
    meshBuilt_ = 0;
}

// built_ starts at 0 and a spline's version at 1, so the first call samples even an untouched
// spline; SetDetail puts the 0 back for the same effect.
void SplineShape::EnsureBuilt() {
    if (built_ != spline_.version())
        RebuildMesh();
}

const std::vector<Vec2>& SplineShape::outline() {
    EnsureBuilt();
    // The next rebuild replaces the contents behind this reference, so copy the points to hold
    // them across a change of the spline.
    return outline_;
}

const std::vector<Vec2>& SplineShape::stripOutline() {
    EnsureBuilt();
    return stripOutline_;
}

std::vector<Vec2> SplineShape::WorldOutline() {
    EnsureBuilt();
    std::vector<Vec2> out;
    out.reserve(outline_.size());
    // Applied afresh on each call, so a moved object needs no new sampling.
    const Affine2D& m = transform().localToWorld();
    for (Vec2 p : outline_)
        out.push_back(m.Apply(p));
    return out;
}

namespace {

// The border strip's points along the sampled outline, with the picture's repeat as u.
std::vector<StripPoint> BorderStrip(const std::vector<Vec2>& outline,
                                    const std::vector<float>& heights, float width,
                                    const Picture* texture, Color color, float* loopEnd) {
    std::vector<StripPoint> strip(outline.size());
    // One repeat of the border picture per its own aspect at the strip's width.
    float repeatLength = width;
    // A 200 × 100 picture on a strip 0.5 wide repeats every 0.5 × 200 / 100 = 1 world unit.
    // Without a picture one repeat is as long as the strip is wide. Point heights widen the strip
    // but leave the repeat length alone.
    if (texture && texture->height() > 0)
        repeatLength =
            width * static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    float dist = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (i > 0)
            dist += Vec2::Distance(outline[i], outline[i - 1]);
        strip[i] = {outline[i], width * heights[i], color, dist / repeatLength};
    }
    // The samples of a closed outline leave out the piece from the last point back to the first,
    // so its length is added here. A unit square with a repeat of 0.2 has u = 15 at its fourth
    // corner and 20 at the loop's end. Needs a non-empty outline.
    if (loopEnd)
        *loopEnd = (dist + Vec2::Distance(outline.back(), outline.front())) / repeatLength;
    return strip;
}

}  // namespace

void SplineShape::RebuildMesh() {
    built_ = spline_.version();
    // Outdates the mesh even when the spline is unchanged; BuildMesh may then find the same
    // geometry in the cache.
    ++geometryVersion_;
    // Sample appends, so the old points have to go first.
    outline_.clear();
    heights_.clear();
    stripOutline_.clear();
    spline_.Sample(detail_, outline_, &heights_);
    // Colliders follow the drawn strip, so its outline is made with the sampling even when
    // nothing is drawn.
    if (spline_.isOpenEnded() && borderWidth_ > 0 && outline_.size() >= 2) {
        std::vector<Vec2> right;
        StripSides(BorderStrip(outline_, heights_, borderWidth_, borderTexture_.get(), borderColor_,
                               nullptr),
                   false, stripOutline_, right);
        // Adding the right side backwards makes one ring: left L0 L1 L2 and right R0 R1 R2 become
        // L0 L1 L2 R2 R1 R0.
        stripOutline_.insert(stripOutline_.end(), right.rbegin(), right.rend());
    }
}

void SplineShape::EnsureMesh() {
    // Sampling comes first because it may raise geometryVersion_, which the check below compares.
    EnsureBuilt();
    if (!mesh_ || meshBuilt_ != geometryVersion_)
        BuildMesh();
}

bool SplineShape::filled() {
    EnsureMesh();
    return mesh_->filled;
}

namespace {

template <class T>
void AppendBytes(std::string& key, const T* values, size_t count) {
    const size_t at = key.size();
    key.resize(at + sizeof(T) * count);
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (count > 0)
        std::memcpy(key.data() + at, values, sizeof(T) * count);
}

template <class T>
void AppendBytes(std::string& key, const T& value) {
    AppendBytes(key, &value, 1);
}

}  // namespace

// Whatever else BuildMesh comes to read must be added here, or shapes that differ in it would
// share one mesh. The detail and the control points count only through the sampled outline and
// heights. The fill picture counts only as present or not, since fillTileSize_ alone sets its
// repeat.
std::string SplineShape::MeshKey() const {
    std::string key;
    key.reserve(64 + outline_.size() * (sizeof(Vec2) + sizeof(float)));
    AppendBytes(key, spline_.isOpenEnded());
    AppendBytes(key, fillTexture_ != nullptr);
    AppendBytes(key, borderTexture_ != nullptr);
    // The border picture's size sets the repeat length and with it every u of the strip.
    const int border[2] = {borderTexture_ ? borderTexture_->width() : 0,
                           borderTexture_ ? borderTexture_->height() : 0};
    AppendBytes(key, border, 2);
    AppendBytes(key, fillTileSize_);
    AppendBytes(key, fillColor_);
    AppendBytes(key, borderColor_);
    AppendBytes(key, borderWidth_);
    // Each array follows its count, so the bytes of one cannot pass for part of the next.
    AppendBytes(key, outline_.size());
    AppendBytes(key, outline_.data(), outline_.size());
    AppendBytes(key, heights_.size());
    AppendBytes(key, heights_.data(), heights_.size());
    return key;
}

void SplineShape::BuildMesh() {
    meshBuilt_ = geometryVersion_;
    // Cutting the fill into repeats is the costly part, and a stage played again makes the
    // same ground: built meshes are kept by what they were built from.
    SplineMeshCache& cache = Runtime::Current().Get<GraphicsServer>().splineMeshes();
    const std::string key = MeshKey();
    if (std::shared_ptr<const SplineMesh> kept = cache.Find(key)) {
        mesh_ = std::move(kept);
        return;
    }
    auto mesh = std::make_shared<SplineMesh>();
    mesh_ = mesh;
    // The cache and mesh_ share this one object, so what is added below through the non-const
    // pointer reaches both. With fewer than two samples it stays empty.
    cache.Keep(key, mesh);
    const bool open = spline_.isOpenEnded();
    if (outline_.size() < 2)
        return;

    if (!open && outline_.size() >= 3) {
        mesh->filled = TriangulatePolygon(outline_, mesh->fillIndices);
        // The floor keeps the division finite for a tile size set through SetFillTexture, which
        // takes any value. v is negated because y grows upwards and v down the picture: with 2 × 2
        // tiles the point (3, 1) gets uv (1.5, -0.5).
        const Vec2 tile{std::max(fillTileSize_.x, 1e-3f), std::max(fillTileSize_.y, 1e-3f)};
        for (Vec2 p : outline_)
            mesh->fill.push_back({p, fillColor_, {p.x / tile.x, -p.y / tile.y}});
        if (fillTexture_) {
            // Cut into single repeats once here, not on every draw.
            std::vector<Vertex2D> corners;
            std::vector<int> triangles;
            // Moves the plain triangles out and leaves the mesh's lists empty for the cut pieces.
            corners.swap(mesh->fill);
            triangles.swap(mesh->fillIndices);
            for (size_t i = 0; i + 2 < triangles.size(); i += 3)
                AppendWrapped(corners[static_cast<size_t>(triangles[i])],
                              corners[static_cast<size_t>(triangles[i + 1])],
                              corners[static_cast<size_t>(triangles[i + 2])], {0, 0}, {1, 1},
                              mesh->fill, mesh->fillIndices);
        }
    }

    if (borderWidth_ > 0) {
        float loopEnd = 0;
        const std::vector<StripPoint> strip = BorderStrip(
            outline_, heights_, borderWidth_, borderTexture_.get(), borderColor_, &loopEnd);
        // A closed outline's border is seen from outside: v = 0 on the outer side.
        const bool ccw = SignedDoubleArea(outline_) > 0;
        // Walking counter-clockwise keeps the inside on the left, so the left side takes v = 1 and
        // the right, outer side 0. A clockwise outline and an open strip have 0 on the left.
        const float vLeft = (!open && ccw) ? 1.f : 0.f;
        AppendStrip(strip, !open, loopEnd, vLeft, 1 - vLeft, borderTexture_ != nullptr, {0, 0},
                    {1, 1}, mesh->border, mesh->borderIndices);
    }
}

void SplineShape::Render(WorldDrawContext& ctx) {
    EnsureMesh();
    const Affine2D& m = transform().localToWorld();
    auto submit = [&](const std::vector<Vertex2D>& verts, const std::vector<int>& idx,
                      Picture* pic) {
        if (idx.empty())
            return;
        // Mesh indices count from 0, but the context may already hold vertices: with 40 there,
        // index 3 becomes 43. The base must be taken before the new ones are added.
        const int base = static_cast<int>(ctx.vertices.size());
        for (const Vertex2D& v : verts)
            ctx.vertices.push_back({m.Apply(v.position), v.color, v.uv});
        for (int i : idx)
            ctx.indices.push_back(base + i);
        ctx.Submit(pic);
    };
    submit(mesh_->fill, mesh_->fillIndices, fillTexture_.get());
    submit(mesh_->border, mesh_->borderIndices, borderTexture_.get());
}

WorldBox SplineShape::DrawnBox(const Camera&) {
    EnsureMesh();
    const Affine2D& m = transform().localToWorld();
    // Holding boxMesh_ keeps the old mesh alive, so a new one cannot turn up at the same address
    // and pass for it. The frame is compared exactly, so the slightest move computes the box
    // again.
    if (boxMesh_ == mesh_ && boxFrame_.a == m.a && boxFrame_.b == m.b && boxFrame_.c == m.c &&
        boxFrame_.d == m.d && boxFrame_.tx == m.tx && boxFrame_.ty == m.ty)
        return box_;
    // The points Render hands over, grown in the same order, without the copies.
    WorldBox box;
    auto grow = [&](const std::vector<Vertex2D>& verts, const std::vector<int>& idx) {
        // Goes by index, so a vertex that no triangle uses does not widen the box.
        for (int i : idx)
            box.Grow(m.Apply(verts[static_cast<size_t>(i)].position));
    };
    grow(mesh_->fill, mesh_->fillIndices);
    grow(mesh_->border, mesh_->borderIndices);
    boxMesh_ = mesh_;
    boxFrame_ = m;
    box_ = box;
    return box;
}

void SplineShape::Deserialize(FieldReader& f) {
    ReadSorting(f);
    bool open = spline_.isOpenEnded();
    if (f.Read("open", open))
        spline_.SetOpenEnded(open);
    f.Read("detail", detail_);
    if (detail_ < 1)
        f.Fail("detail", "needs at least one piece per segment");
    f.Read("fillColor", fillColor_);
    f.Read("borderColor", borderColor_);
    f.Read("borderWidth", borderWidth_);
    if (borderWidth_ < 0)
        f.Fail("borderWidth", "cannot be negative");
    auto& sprites = Runtime::Current().Get<GraphicsServer>().sprites();
    AssetRef ref;
    try {
        if (f.Read("fillTexture", ref)) {
            fillTexture_ = sprites.LoadPicture(ref);
            // Default repeat at 100 pixels per unit: a 256 × 128 picture covers 2.56 × 1.28. It
            // must be set before "fillTileSize" is read below, so that an explicit size wins.
            fillTileSize_ = {fillTexture_->width() / 100.f, fillTexture_->height() / 100.f};
        }
    } catch (const std::exception& e) {
        f.Fail("fillTexture", e.what());
    }
    f.Read("fillTileSize", fillTileSize_);
    if (fillTileSize_.x <= 0 || fillTileSize_.y <= 0)
        f.Fail("fillTileSize", "needs a positive size");
    try {
        if (f.Read("borderTexture", ref))
            borderTexture_ = sprites.LoadPicture(ref);
    } catch (const std::exception& e) {
        f.Fail("borderTexture", e.what());
    }

    const nlohmann::json* pts = f.Take("points");
    // Without "points" the spline keeps the points it has, while an empty array clears them.
    if (!pts)
        return;
    if (!pts->is_array())
        f.Fail("points", "expected an array of control points");
    spline_.Clear();
    // Reads an optional [x, y] pair; a missing key gives the fallback, a malformed one fails with
    // the point's number.
    auto vec = [&](const nlohmann::json& p, const char* key, size_t i, Vec2 fallback) {
        auto it = p.find(key);
        if (it == p.end())
            return fallback;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            f.Fail("points", "point " + std::to_string(i) + ": \"" + key + "\" needs [x, y]");
        return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    };
    for (size_t i = 0; i < pts->size(); ++i) {
        const nlohmann::json& p = (*pts)[i];
        if (!p.is_object() || !p.contains("position"))
            f.Fail("points", "point " + std::to_string(i) + " needs a \"position\"");
        // A misspelt key is reported here instead of being silently ignored.
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it.key() != "position" && it.key() != "left" && it.key() != "right" &&
                it.key() != "height" && it.key() != "mode")
                f.Fail("points",
                       "point " + std::to_string(i) + ": unknown key \"" + it.key() + "\"");
        const int index = static_cast<int>(i);
        try {
            // The index equals the current count, so each point goes at the end. A point too close
            // to its neighbour throws, and the handler adds which one it was.
            spline_.InsertPointAt(index, vec(p, "position", i, {}));
        } catch (const std::exception& e) {
            f.Fail("points", "point " + std::to_string(i) + ": " + e.what());
        }
        spline_.SetLeftTangent(index, vec(p, "left", i, {}));
        spline_.SetRightTangent(index, vec(p, "right", i, {}));
        if (auto h = p.find("height"); h != p.end()) {
            if (!h->is_number())
                f.Fail("points", "point " + std::to_string(i) + ": \"height\" needs a number");
            spline_.SetHeight(index, h->get<float>());
        }
        if (auto m = p.find("mode"); m != p.end()) {
            // The order must match the values of TangentMode, since the position found is cast to
            // it: "Broken" gives 2.
            static constexpr const char* kModes[] = {"Linear", "Continuous", "Broken"};
            int mode = -1;
            if (m->is_number_integer()) {
                mode = m->get<int>();
            } else if (m->is_string()) {
                for (int k = 0; k < 3; ++k)
                    if (m->get<std::string>() == kModes[k])
                        mode = k;
            }
            // Still -1 for an unknown name or any other type, a fractional number included.
            if (mode < 0 || mode > 2)
                f.Fail("points", "point " + std::to_string(i) +
                                     ": \"mode\" is Linear, Continuous, Broken or 0..2");
            spline_.SetTangentMode(index, static_cast<TangentMode>(mode));
        }
    }
}

}  // namespace engine
