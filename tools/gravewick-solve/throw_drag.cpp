/*
 * Converts between a slingshot drag in whole pixels and the angle and launch speed it gives. Speed
 * grows linearly with drag length up to a cap, and a full drag scales with screen width, so read a
 * throw with the width it was built for.
 */
#include "tools/gravewick-solve/throw_drag.h"

#include <algorithm>
#include <cmath>

#include "game/play/character.h"

using namespace Gravewick;

namespace {
constexpr double kDegrees = 57.29577951308232;

double FullDrag(int screenWidth) {
    return Character::kFullDrag * static_cast<double>(screenWidth);
}
}  // namespace

double SolverThrow::angle() const {
    double a = std::atan2(static_cast<double>(pullY), static_cast<double>(pullX)) * kDegrees;
    // atan2 gives -180 to 180, so a pull of (0, -100) yields -90 and is returned as 270.
    return a < 0 ? a + 360 : a;
}

double SolverThrow::power(int screenWidth) const {
    const double length = std::hypot(static_cast<double>(pullX), static_cast<double>(pullY));
    return std::min(length / FullDrag(screenWidth) * Character::kMaxPower,
                    static_cast<double>(Character::kMaxPower));
}

std::string SolverThrow::projectileName() const {
    return projectile == ProjectileTypes::Knife ? "knife" : "balloon";
}

double SolverThrow::MinimumPower(int screenWidth) {
    // One pixel over the shortest drag that throws, so rounding never falls below it.
    const double shortest = Character::kMinDrag * static_cast<double>(screenWidth) + 1;
    return shortest / FullDrag(screenWidth) * Character::kMaxPower;
}

SolverThrow SolverThrow::FromAngle(ProjectileTypes projectile, double angleDegrees, double power,
                                   int screenWidth) {
    power = std::clamp(power, MinimumPower(screenWidth), static_cast<double>(Character::kMaxPower));
    const double length = power / Character::kMaxPower * FullDrag(screenWidth);
    const double r = angleDegrees / kDegrees;
    SolverThrow t;
    t.projectile = projectile;
    // Rounding shifts each component by at most half a pixel, so the length changes by at most
    // about 0.71, within the spare pixel of MinimumPower.
    t.pullX = static_cast<int>(std::lround(std::cos(r) * length));
    t.pullY = static_cast<int>(std::lround(std::sin(r) * length));
    return t;
}
