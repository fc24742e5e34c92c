#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Game {

/// One mission line of the game screen: its text and whether it is achieved (at this clear or
/// an earlier one), with the two tints the line is drawn in.
class GameMissionItemContext : public engine::Context {
public:
    static constexpr engine::Color kLockColor{0.43f, 0.43f, 0.43f, 1.f};
    static constexpr engine::Color kUnlockColor{1.f, 1.f, 1.f, 1.f};

    explicit GameMissionItemContext(std::string mission = {});

    engine::Property<std::string> Mission{this, "Mission"};
    /// Set by the clear sequence; false until then.
    engine::Property<bool> Success{this, "Success", false};
    /// Read-only tints: not achieved, achieved.
    engine::Property<engine::Color> LockColor{this, "LockColor", kLockColor};
    engine::Property<engine::Color> UnlockColor{this, "UnlockColor", kUnlockColor};
    /// The tint of the line as it stands (LockColor or UnlockColor by Success), for widgets
    /// that bind one colour.
    engine::Property<engine::Color> Color{this, "Color", kLockColor};

private:
    engine::Connection successWatch_;
};

}  // namespace Gravewick::Contexts::Game
