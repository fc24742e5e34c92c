/*
 * Turns a map entry's outline settings into a spline, its drawn shape and a matching collider.
 * SetValues checks the settings and fills the spline in two passes, positions first, then has the
 * shape rebuilt and the collider baked from the result. GetValues goes the other way and reads the
 * spline itself, so it reports the outline as it stands. Bad settings, or a template without a
 * shape, end in a MapError that names the ground.
 */
#include "game/stage/ground.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/spline_shape.h"
#include "engine/util/composite_format.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/stage/jvector.h"
#include "game/stage/map_reader.h"

namespace Gravewick {

namespace {

// Reads single settings for one ground and turns every failure into a MapError with its key and
// ID. It holds a reference, so it must not outlive the ground.
class GroundSettings {
public:
    GroundSettings(const Ground& ground) : ground_(ground) {}

    // Marked noreturn so that the readers below can end in a Fail without returning a value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw MapError(
            engine::Format("ground \"{0}\" (ID {1}): {2}", ground_.key, ground_.id, what));
    }
    // The result refers into the given object and is valid only as long as that is. The where text
    // is a prefix that already ends in a dot, such as "Points[2].".
    const nlohmann::json& Key(const nlohmann::json& object, const char* key,
                              const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end())
            Fail(where + "\"" + key + "\" is missing");
        return *it;
    }
    engine::Vec2 Rounded(const nlohmann::json& v, const std::string& where) const {
        try {
            const engine::Vec3 r = engine::FromJson<JVector2>(v, where).ToVector3();
            return {r.x, r.y};
        } catch (const engine::JsonMappingError& e) {
            Fail(e.what());
        }
    }
    float Number(const nlohmann::json& v, const std::string& where) const {
        if (!v.is_number())
            Fail(where + " must be a number, got " + v.dump());
        return v.get<float>();
    }
    // Reads the name through the map's own enum, then casts by number. This holds only while
    // ShapeTangentMode and engine::TangentMode number their values alike; GetValues relies on the
    // same match.
    engine::TangentMode Mode(const nlohmann::json& v, const std::string& where) const {
        try {
            ShapeTangentMode mode{};
            engine::json_detail::ReadEnum(v, mode, engine::JsonPath(where));
            return static_cast<engine::TangentMode>(mode);
        } catch (const engine::JsonMappingError& e) {
            Fail(e.what());
        }
    }

private:
    const Ground& ground_;
};

nlohmann::json VectorJson(engine::Vec2 v) {
    return engine::ToJsonValue(JVector2(v));
}

// Compares the turning direction at every corner, so either winding is accepted. A unit square
// turns the same way four times and passes; an L shape has one corner turning against the others
// and fails.
bool Convex(const std::vector<engine::Vec2>& polygon) {
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vec2 a = polygon[i];
        const engine::Vec2 b = polygon[(i + 1) % polygon.size()];
        const engine::Vec2 c = polygon[(i + 2) % polygon.size()];
        const float turn = engine::Vec2::Cross(b - a, c - b);
        // Straight corners and repeated points have no turn and decide nothing.
        if (std::fabs(turn) < 1e-7f)
            continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// Cuts a drawn strip (left side forward, right side back) across, between corners that face
// each other, into pieces of consecutive quads that stay convex and within the solver's eight
// corners; the pieces cover exactly what is drawn. A quad that folds on a tight bend is left
// to the collider's own decomposition.
std::vector<std::vector<engine::Vec2>> StripPieces(const std::vector<engine::Vec2>& strip) {
    constexpr size_t kMaxQuads = 3;  // 4 corners on each side
    // Each side has n points, and strip[i] faces strip[2n - 1 - i]. With ten points, n is 5 and
    // the first quad is made of points 0, 1, 8 and 9.
    const size_t n = strip.size() / 2;
    auto piece = [&](size_t from, size_t to) {
        std::vector<engine::Vec2> p;
        for (size_t i = from; i <= to; ++i)
            p.push_back(strip[i]);
        // Testing before the decrement visits to down to from and stops correctly at 0, though the
        // index is unsigned.
        for (size_t i = to + 1; i-- > from;)
            p.push_back(strip[2 * n - 1 - i]);
        return p;
    };
    std::vector<std::vector<engine::Vec2>> pieces;
    // Written as from + 1 < n because n - 1 would wrap round for an empty strip; fewer than two
    // pairs give no pieces.
    for (size_t from = 0; from + 1 < n;) {
        size_t to = from + 1;
        // The first quad is taken without a convexity test, so every pass makes progress and no
        // part of the strip is dropped.
        std::vector<engine::Vec2> best = piece(from, to);
        // Grows the piece one quad at a time up to the limit. A straight strip of six pairs has
        // five quads and is cut into pieces of three and two.
        while (to + 1 < n && to + 1 - from <= kMaxQuads) {
            std::vector<engine::Vec2> longer = piece(from, to + 1);
            if (!Convex(longer))
                break;
            best = std::move(longer);
            ++to;
        }
        pieces.push_back(std::move(best));
        // The next piece starts at the pair where this one ended, so neighbours share an edge and
        // leave no gap.
        from = to;
    }
    return pieces;
}

}  // namespace

void Ground::Deserialize(engine::FieldReader& fields) {
    Entity::Deserialize(fields);
    fields.ReadRef("shape", shape);
}

void Ground::OnCreate() {
    // A shape named by the template wins; otherwise the one on the ground's own object is used.
    if (!shape)
        shape = engine::MakeRef(gameObject().GetComponent<engine::SplineShape>());
}

// The check is made on use and not at creation, so a ground without a shape fails only when its
// outline is set, read or baked.
engine::SplineShape& Ground::Shape() const {
    engine::SplineShape* s = shape.get();
    if (!s)
        throw MapError(engine::Format(
            "ground \"{0}\" (ID {1}): the template has no SplineShape to draw the outline with",
            key, id));
    return *s;
}

// Replaces the whole outline. "Open" and the type of "Points" are checked before the old points
// are cleared; after an error in a single point, the spline holds only what was read up to there.
void Ground::SetValues(const engine::JsonValues& values) {
    const GroundSettings check(*this);
    engine::SplineShape& s = Shape();
    engine::Spline& spline = s.spline();

    const nlohmann::json* open = values.Find("Open");
    if (!open)
        check.Fail("\"Open\" is missing");
    if (!open->is_boolean())
        check.Fail("\"Open\" must be true or false, got " + open->dump());
    spline.SetOpenEnded(open->get<bool>());

    const nlohmann::json* found = values.Find("Points");
    if (!found)
        check.Fail("\"Points\" is missing");
    const nlohmann::json& points = *found;
    if (!points.is_array())
        check.Fail("\"Points\" must be an array, got " + points.dump());

    spline.Clear();
    // Every position first, so tangents and heights apply to the final list of points.
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string at = engine::Format("Points[{0}].", i);
        // The message drops the trailing dot of the prefix: "Points[3]." is reported as
        // "Points[3]".
        if (!points[i].is_object())
            check.Fail(at.substr(0, at.size() - 1) + " must be a point object");
        const engine::Vec2 position =
            check.Rounded(check.Key(points[i], "Position", at), at + "Position");
        try {
            // The spline can refuse a position; its reason is passed on with the index of the
            // point.
            spline.InsertPointAt(static_cast<int>(i), position);
        } catch (const std::invalid_argument& e) {
            check.Fail(at + "Position: " + e.what());
        }
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string at = engine::Format("Points[{0}].", i);
        const nlohmann::json& p = points[i];
        const int index = static_cast<int>(i);
        spline.SetLeftTangent(index, check.Rounded(check.Key(p, "Left", at), at + "Left"));
        spline.SetRightTangent(index, check.Rounded(check.Key(p, "Right", at), at + "Right"));
        spline.SetHeight(index, check.Number(check.Key(p, "Height", at), at + "Height"));
        spline.SetTangentMode(index, check.Mode(check.Key(p, "Type", at), at + "Type"));
    }
    // Once, for the whole outline; the drawn geometry waits for a draw.
    if (!points.empty()) {
        // The order matters: the collider is cut from the outlines the shape provides, so the
        // shape is brought up to date first.
        s.RebuildMesh();
        BakeCollider();
    }
}

// Picks one of three forms: a bare edge for an open line without a strip, one polygon for a closed
// outline, or convex pieces for an open strip. The collider sits on the shape's object, which need
// not be the ground's own.
void Ground::BakeCollider() {
    engine::SplineShape& s = Shape();
    engine::GameObject& holder = s.gameObject();
    const bool open = s.spline().isOpenEnded();
    const std::vector<engine::Vec2>& strip = s.stripOutline();
    // Four points make the smallest strip, a single quad.
    if (open && strip.size() < 4) {
        // No strip is drawn (no border width): the bare line still stands.
        if (auto* polygon = holder.GetComponent<engine::PolygonCollider2D>())
            engine::Destroy(*polygon);
        // An existing collider is reused, so baking again does not pile up components.
        auto* edge = holder.GetComponent<engine::EdgeCollider2D>();
        if (!edge)
            edge = &holder.AddComponent<engine::EdgeCollider2D>();
        edge->SetPoints(s.outline());
        return;
    }
    // The ground may have been baked as a bare line before; its edge must not remain beside the
    // polygon.
    if (auto* edge = holder.GetComponent<engine::EdgeCollider2D>())
        engine::Destroy(*edge);
    auto* polygon = holder.GetComponent<engine::PolygonCollider2D>();
    if (!polygon)
        polygon = &holder.AddComponent<engine::PolygonCollider2D>();
    if (!open) {
        polygon->SetPoints(s.outline());
        return;
    }
    // The open strip is as thick as it is drawn at every point (border width × height).
    const std::vector<std::vector<engine::Vec2>> pieces = StripPieces(strip);
    // The count comes first, so that each index set below has a path to go to.
    polygon->SetPathCount(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        polygon->SetPath(i, pieces[i]);
}

// Writes the same keys that SetValues requires, so the result can be fed back to it. Throws a
// MapError when there is no shape.
engine::JsonValues Ground::GetValues() const {
    const engine::Spline& spline = Shape().spline();
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i < spline.GetPointCount(); ++i) {
        const auto mode = static_cast<ShapeTangentMode>(spline.GetTangentMode(i));
        points.push_back({{"Position", VectorJson(spline.GetPosition(i))},
                          {"Left", VectorJson(spline.GetLeftTangent(i))},
                          {"Right", VectorJson(spline.GetRightTangent(i))},
                          {"Height", spline.GetHeight(i)},
                          {"Type", std::string(engine::EnumToName(mode))}});
    }
    return {{"Open", spline.isOpenEnded()}, {"Points", std::move(points)}};
}

}  // namespace Gravewick
