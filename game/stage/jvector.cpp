/*
 * Converts between the map's vector records and the engine's vectors, rounding every component to
 * two decimals in both directions, so 1.234 becomes 1.23. The text forms pass the fields on as
 * stored, without rounding them first.
 */
#include "game/stage/jvector.h"

#include "engine/util/composite_format.h"
#include "engine/util/rounding.h"

namespace Gravewick {

using engine::RoundToTwoDecimals;

engine::Vec3 JVector2::ToVector3() const {
    return {RoundToTwoDecimals(x), RoundToTwoDecimals(y), 0};
}

// Rounds, unlike the explicit constructor from the same type, which copies exactly.
JVector2 JVector2::FromVector2(engine::Vec2 v) {
    return {RoundToTwoDecimals(v.x), RoundToTwoDecimals(v.y)};
}

JVector2 JVector2::FromVector3(engine::Vec3 v) {
    return {RoundToTwoDecimals(v.x), RoundToTwoDecimals(v.y)};
}

std::string JVector2::ToString() const {
    return engine::Format("({0},{1})", x, y);
}

engine::Vec3 JVector3::ToVector3() const {
    return {RoundToTwoDecimals(x), RoundToTwoDecimals(y), RoundToTwoDecimals(z)};
}

JVector3 JVector3::FromVector3(engine::Vec3 v) {
    return {RoundToTwoDecimals(v.x), RoundToTwoDecimals(v.y), RoundToTwoDecimals(v.z)};
}

std::string JVector3::ToString() const {
    return engine::Format("({0},{1},{2})", x, y, z);
}

}  // namespace Gravewick
