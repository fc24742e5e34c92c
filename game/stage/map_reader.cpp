/*
 * Turns a stage map's text into a MapData that has passed the checks, or throws a MapError.
 * Parsing settles the types of the declared fields; CheckMapData then walks the top level, the
 * entities and the effectors in that order. An entry's open settings are still raw JSON at that
 * point, so ValuesCheck tests them key by key, for type first and range or reference after. The
 * first fault ends the work, so a message reports one problem.
 */
#include "game/stage/map_reader.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "engine/util/composite_format.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/stage/stage_limits.h"

namespace Gravewick {

namespace {

// Never returns, which is why callers can use a value straight after testing it, with no else
// branch.
[[noreturn]] void Fail(std::string_view mapName, std::string_view where, std::string_view what) {
    throw MapError(engine::Format("stage map \"{0}\": {1}: {2}", mapName, where, what));
}

bool WithinLimit(double v) {
    // The limit itself is allowed. NaN fails too, because every comparison with it is false.
    return std::fabs(v) <= kStageValueLimit;
}

std::string LimitText() {
    return engine::Format("a number within ±{0}", static_cast<int>(kStageValueLimit));
}

void CheckFloat(double v, std::string_view mapName, std::string_view where, std::string_view key) {
    if (!WithinLimit(v))
        Fail(mapName, where, engine::Format("\"{0}\" must be {1}, got {2}", key, LimitText(), v));
}

void CheckVector(const std::optional<JVector2>& v, std::string_view mapName, std::string_view where,
                 std::string_view key) {
    // An absent vector passes: whether a key is required is decided elsewhere.
    if (!v)
        return;
    CheckFloat(v->x, mapName, where, engine::Format("{0}.x", key));
    CheckFloat(v->y, mapName, where, engine::Format("{0}.y", key));
}

// Checks of one entry's open settings; `where` names the entry in messages.
class ValuesCheck {
public:
    // The entry's description is owned, but the map name and kind are kept as views, so their text
    // must outlive the checker.
    ValuesCheck(std::string_view mapName, std::string where, std::string_view kind)
        : mapName_(mapName), where_(std::move(where)), kind_(kind) {}

    // The result refers into the entry's own values and stays valid only as long as they do.
    const nlohmann::json& Require(const engine::JsonValues& values, std::string_view key) const {
        const nlohmann::json* value = values.Find(key);
        if (!value)
            Fail(mapName_, where_,
                 engine::Format("\"{0}\" is missing (a {1} needs it)", key, kind_));
        return *value;
    }

    void Boolean(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_boolean())
            Wrong(key, "true or false", v);
    }
    void Number(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_number())
            Wrong(key, "a number", v);
        // Read as a number only after the type test above, since converting other JSON types would
        // throw the JSON library's error and not a MapError.
        if (!WithinLimit(v.get<double>()))
            Wrong(key, LimitText(), v);
    }
    // Wants a JSON integer: 3.0 is stored as a floating-point number and is refused.
    int Integer(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_number_integer())
            Wrong(key, "a whole number", v);
        const auto n = v.get<std::int64_t>();
        // A huge unsigned value wraps when read as signed: 18446744073709551615 becomes -1, which
        // lies within the int range. The last test catches it, as an unsigned number can't be
        // negative.
        if (n < INT32_MIN || n > INT32_MAX || (v.is_number_unsigned() && n < 0))
            Wrong(key, "a whole number in the range of an ID", v);
        return static_cast<int>(n);
    }
    void Vector(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_object())
            Wrong(key, "a vector object {\"x\":…,\"y\":…}", v);
        JVector2 read;
        try {
            read = engine::FromJson<JVector2>(v, key);
        } catch (const engine::JsonMappingError& e) {
            // Rethrown as a MapError so the message also names the map and the entry.
            Fail(mapName_, where_, e.what());
        }
        CheckVector(read, mapName_, where_, key);
    }
    void VectorArray(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_array())
            Wrong(key, "an array of vector objects", v);
        // Elements are named by index in messages, such as "Paths[2]". An empty array passes.
        for (size_t i = 0; i < v.size(); ++i)
            Vector(v[i], engine::Format("{0}[{1}]", key, i));
    }
    template <class E>
    void Enum(const nlohmann::json& v, std::string_view key) const {
        try {
            // The value read is thrown away; what counts is whether ReadEnum accepts the JSON for
            // this enum.
            E e{};
            engine::json_detail::ReadEnum(v, e, engine::JsonPath(key));
        } catch (const engine::JsonMappingError& e) {
            Fail(mapName_, where_, e.what());
        }
    }
    // Tests the container alone; the caller checks the elements.
    void Array(const nlohmann::json& v, std::string_view key) const {
        if (!v.is_array())
            Wrong(key, "an array", v);
    }
    const std::string& where() const { return where_; }
    std::string_view mapName() const { return mapName_; }

private:
    [[noreturn]] void Wrong(std::string_view key, std::string_view expected,
                            const nlohmann::json& got) const {
        Fail(mapName_, where_,
             engine::Format("\"{0}\" must be {1}, got {2}", key, expected, got.dump()));
    }

    std::string_view mapName_;
    std::string where_;
    std::string_view kind_;
};

// Neighbouring points that coincide are not looked for here; Ground::SetValues refuses them when
// the outline is built.
void CheckGround(const EntityModel& e, const ValuesCheck& c) {
    c.Boolean(c.Require(e.Values, "Open"), "Open");
    const nlohmann::json& points = c.Require(e.Values, "Points");
    c.Array(points, "Points");
    for (size_t i = 0; i < points.size(); ++i) {
        // Prefix for every message about this point, so a bad tangent reads "Points[2].Left" and
        // its component "Points[2].Left.x".
        const std::string at = engine::Format("Points[{0}]", i);
        const nlohmann::json& p = points[i];
        if (!p.is_object())
            Fail(c.mapName(), c.where(), at + " must be a point object");
        auto need = [&](const char* key) -> const nlohmann::json& {
            auto it = p.find(key);
            if (it == p.end())
                Fail(c.mapName(), c.where(),
                     engine::Format("{0}: \"{1}\" is missing (a ground point needs it)", at, key));
            return *it;
        };
        c.Vector(need("Position"), at + ".Position");
        c.Vector(need("Left"), at + ".Left");
        c.Vector(need("Right"), at + ".Right");
        c.Number(need("Height"), at + ".Height");
        c.Enum<ShapeTangentMode>(need("Type"), at + ".Type");
    }
}

void CheckRope(const EntityModel& e, const ValuesCheck& c, const std::unordered_set<int>& ids) {
    const nlohmann::json& hanging = c.Require(e.Values, "Hanging");
    c.Boolean(hanging, "Hanging");
    c.Number(c.Require(e.Values, "Distance"), "Distance");
    c.Vector(c.Require(e.Values, "Anchor"), "Anchor");
    // "Target" is required, and looked at, only when the rope hangs. The Boolean check above makes
    // this read valid.
    if (hanging.get<bool>()) {
        const int target = c.Integer(c.Require(e.Values, "Target"), "Target");
        if (!ids.count(target))
            Fail(c.mapName(), c.where(),
                 engine::Format("\"Target\" {0} names no entity of this map", target));
    }
}

void CheckGear(const EntityModel& e, const ValuesCheck& c) {
    c.Number(c.Require(e.Values, "Speed"), "Speed");
    c.VectorArray(c.Require(e.Values, "Points"), "Points");
}

}  // namespace

// Copes with an absent name by printing empty quotes, as CheckMapData builds this text before it
// tests "Name".
std::string DescribeMapEntry(std::string_view list, size_t index, int id,
                             const std::optional<std::string>& name) {
    return engine::Format("{0}[{1}] (ID {2}, \"{3}\")", list, index, id, name.value_or(""));
}

MapData ParseMapData(std::string_view text, std::string_view mapName) {
    try {
        return engine::ParseJson<MapData>(text);
    } catch (const engine::JsonMappingError& e) {
        // Adds the map's name, which the parser is not given, and leaves callers one error type to
        // catch for a bad map.
        throw MapError(engine::Format("stage map \"{0}\": {1}", mapName, e.what()));
    }
}

void CheckMapData(const MapData& map, std::string_view mapName, const MapEntityKindLookup& kindOf) {
    // These three tests must stay first: the code below dereferences the two lists without asking
    // again.
    if (!map.Projectile)
        Fail(mapName, "top level", "\"Projectile\" is missing");
    if (!map.Entities)
        Fail(mapName, "top level", "\"Entities\" is missing (an empty list is allowed)");
    if (!map.PhysicsEffectors)
        Fail(mapName, "top level", "\"PhysicsEffectors\" is missing (an empty list is allowed)");

    CheckFloat(map.CameraSize, mapName, "top level", "CameraSize");
    CheckVector(map.CharacterPosition, mapName, "top level", "CharacterPosition");

    // All IDs are gathered before any entry is checked, so a rope may target an entity that comes
    // later in the list. Repeated IDs collapse into one.
    std::unordered_set<int> ids;
    for (const EntityModel& e : *map.Entities)
        ids.insert(e.ID);

    for (size_t i = 0; i < map.Entities->size(); ++i) {
        const EntityModel& e = (*map.Entities)[i];
        const std::string where = DescribeMapEntry("Entities", i, e.ID, e.Name);
        // Must come before the template lookup, which dereferences the name.
        if (!e.Name)
            Fail(mapName, where, "\"Name\" is missing");
        CheckVector(e.Position, mapName, where, "Position");
        CheckVector(e.Scale, mapName, where, "Scale");
        CheckFloat(e.Rotate, mapName, where, "Rotate");
        const std::optional<MapEntityKind> kind = kindOf(*e.Name);
        if (!kind)
            Fail(mapName, where, engine::Format("no entity template is named \"{0}\"", *e.Name));
        switch (*kind) {
            case MapEntityKind::Ground:
                CheckGround(e, ValuesCheck(mapName, where, "ground"));
                break;
            case MapEntityKind::Rope:
                CheckRope(e, ValuesCheck(mapName, where, "rope"), ids);
                break;
            case MapEntityKind::Gear:
                CheckGear(e, ValuesCheck(mapName, where, "gear"));
                break;
            case MapEntityKind::Plain:
                break;
        }
    }

    for (size_t i = 0; i < map.PhysicsEffectors->size(); ++i) {
        const PhysicsEffectorModel& f = (*map.PhysicsEffectors)[i];
        // An effector without a name becomes "" here and is skipped like any unknown one, so not
        // even its ID is checked.
        const std::string name = f.Name.value_or("");
        if (name != "PathMovement" && name != "Rotation" && name != "Rope")
            continue;
        const std::string where = DescribeMapEntry("PhysicsEffectors", i, f.ID, f.Name);
        if (!ids.count(f.ID))
            Fail(mapName, where, engine::Format("\"ID\" {0} names no entity of this map", f.ID));
        if (name == "PathMovement") {
            ValuesCheck c(mapName, where, "path movement");
            c.Number(c.Require(f.Values, "Speed"), "Speed");
            c.Boolean(c.Require(f.Values, "Loop"), "Loop");
            c.Enum<LoopType>(c.Require(f.Values, "LoopType"), "LoopType");
            c.VectorArray(c.Require(f.Values, "Paths"), "Paths");
        } else if (name == "Rotation") {
            ValuesCheck c(mapName, where, "rotation");
            c.Number(c.Require(f.Values, "Speed"), "Speed");
        } else {
            // Only "Rope" can reach this branch because of the filter at the top of the loop. A
            // new effector name needs adding both there and as a branch of its own, or it would be
            // checked as a rope.
            ValuesCheck c(mapName, where, "rope effector");
            const int connected = c.Integer(c.Require(f.Values, "ConnectedID"), "ConnectedID");
            if (!ids.count(connected))
                Fail(mapName, where,
                     engine::Format("\"ConnectedID\" {0} names no entity of this map", connected));
            c.Number(c.Require(f.Values, "Distance"), "Distance");
            c.Vector(c.Require(f.Values, "Anchor"), "Anchor");
            c.Vector(c.Require(f.Values, "ConnectedAnchor"), "ConnectedAnchor");
        }
    }
}

MapData ReadPlayableMap(std::string_view text, std::string_view mapName,
                        const MapEntityKindLookup& kindOf) {
    // The map is handed back only once every check has passed; otherwise the exception leaves the
    // caller with none.
    MapData map = ParseMapData(text, mapName);
    CheckMapData(map, mapName, kindOf);
    return map;
}

}  // namespace Gravewick
