#pragma once

#include <string>

#include "game/play/projectile.h"

/// One throw as the player makes it: the projectile chosen, then a slingshot drag. `pullX`
/// and `pullY` are the drag in screen pixels, its start minus its end with y up (the
/// thrower's `dis`); the throw flies along the pull. `waitFrames` are frames to wait before
/// the drag begins, once the thrower is free to throw again.
struct SolverThrow {
    Gravewick::ProjectileTypes projectile = Gravewick::ProjectileTypes::Knife;
    int pullX = 0;
    int pullY = 0;
    int waitFrames = 0;

    /// The throw's direction in degrees, counter-clockwise from the right.
    double angle() const;
    /// The launch speed the drag gives, in world units per second (at most 23).
    double power(int screenWidth = 1920) const;
    /// "knife" or "balloon".
    std::string projectileName() const;

    /// The drag closest to a throw at `angleDegrees` with `power` (clamped to the range a
    /// drag can give) on a screen `screenWidth` pixels wide.
    static SolverThrow FromAngle(Gravewick::ProjectileTypes projectile, double angleDegrees,
                                 double power, int screenWidth = 1920);
    /// The slowest throw a drag can make (shorter drags throw nothing), in world units per s.
    static double MinimumPower(int screenWidth = 1920);

    bool operator==(const SolverThrow&) const = default;
};
