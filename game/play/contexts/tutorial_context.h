#pragma once

#include <array>

#include "engine/core/vec3.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Game {

/// The tutorial overlay of the first three stages: whether it shows, which stage's pages,
/// which page, and the two canvas positions its pointers point at.
class TutorialContext : public engine::Context {
public:
    /// Pages per tutorial stage (stage ID = index).
    static constexpr std::array<int, 3> kPageCount{4, 1, 1};

    /// While true the stage's play is held: no clock, no throws.
    engine::Property<bool> Show{this, "Show", false};
    /// The tutorial stage shown (0, 1 or 2).
    engine::Property<int> Stage{this, "Stage", 0};
    /// The page shown, from 0.
    engine::Property<int> Index{this, "Index", 0};
    /// Where the thrower stands, in the canvas's world space.
    engine::Property<engine::Vec3> CharacterPosition{this, "CharacterPosition"};
    /// One world unit above the highest zombie, in the canvas's world space.
    engine::Property<engine::Vec3> ZombiePosition{this, "ZombiePosition"};

    /// Pages of a tutorial stage; 0 for a stage that has no tutorial.
    static int count(int stage);
    /// Whether stage `stageId` shows its tutorial with the stored progress `tutorialCount`
    /// (tutorial stages done).
    static bool IsDue(int stageId, int tutorialCount);

    /// One ended touch on the overlay: the next page of `Stage`, or, after its last page,
    /// `Show` = false.
    void NextPage();
};

}  // namespace Gravewick::Contexts::Game
