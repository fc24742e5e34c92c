#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime_setup.h"
#include "engine/core/vec2.h"
#include "tools/gravewick-solve/throw_drag.h"

/// Every trial starts its clock here and seeds its random numbers with this, so that a trial
/// plays the same every time; a written script replays with `--now kTrialNow --seed kTrialSeed`.
inline constexpr const char* kTrialNow = "2026-03-01T12:00:00Z";
inline constexpr uint64_t kTrialSeed = 1;

/// A stage to solve: a row of the stage table, or a stage map file (played as the program's
/// --map plays it).
struct SolverStage {
    std::optional<int> stage;
    std::string mapPath;  ///< wins over `stage` when set
};

/// How every trial runs. `runtime.dataDir` is the worker's own save folder, emptied before
/// each trial so that every trial plays as a new player, as a first run of the program does.
struct TrialSetup {
    Gravewick::RuntimeSetup runtime;
    /// Seconds of play after the last throw (or the last zombie's death) with no further
    /// zombie dying before a trial gives up; the stage's own clock ends it in any case.
    double settleSeconds = 6;
};

/// A point of the stage worth aiming at, in world units: an entity or one of its parts.
struct SolverTarget {
    engine::Vec2 position;
    bool zombie = false;
};

/// What one play of a stage with a list of throws came to.
struct TrialResult {
    std::string refusal;             ///< why the stage could not be played; empty when it was
    bool cleared = false;            ///< the stage was cleared and no survivor died
    bool playable = true;            ///< every throw could be made (a projectile was left to throw)
    std::array<bool, 3> missions{};  ///< the game's judgement of missions 0..2 at the clear
    bool missionRow = false;         ///< the stage has a mission row
    int zombies = 0;
    int zombiesDead = 0;
    int survivorsDead = 0;
    int disturbed = 0;  ///< other entities moved or destroyed: something happened to them
    int knives = 0;     ///< the stage's allowance
    int balloons = 0;
    float timeLeft = 0;  ///< seconds on the clock at the end
    int64_t frames = 0;
    /// The whole play as an input script for `gravewick --input` (new player, --stage).
    std::string script;

    // What stood where when play began, for aiming.
    engine::Vec2 pivot{};  ///< the launch point, the thrower facing right
    float throwerX = 0;    ///< the thrower's x (the launch point mirrors about it)
    float playArea = 0;    ///< half-side of the play area
    engine::Vec2 gravity{0, -9.81f};
    std::vector<SolverTarget> targetsAtStart;
    std::vector<SolverTarget> targetsAtEnd;  ///< the living zombies and the rest at the end

    int missionCount() const;
};

/// Plays `stage` once in a fresh Runtime, as `gravewick --headless --stage ID --now kTrialNow
/// --seed kTrialSeed` plays it for a new player: the entry story and the tutorial pages are tapped
/// through, then `throws` are made one after the other, each as soon as the thrower may throw again
/// (plus its wait).
TrialResult RunTrial(const SolverStage& stage, const std::vector<SolverThrow>& throws,
                     const TrialSetup& setup);
