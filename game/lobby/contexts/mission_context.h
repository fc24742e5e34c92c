#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Lobby {

/// One mission line of the stage information panel.
class MissionContext : public engine::Context {
public:
    MissionContext(std::string mission, bool success) {
        Mission = std::move(mission);
        Success = success;
        Tint = success ? UnlockColor.Get() : LockColor.Get();
    }

    engine::Property<std::string> Mission{this, "Mission"};
    engine::Property<bool> Success{this, "Success", false};
    /// Tint of a line not achieved, and of an achieved one.
    const engine::Property<engine::Color> LockColor{this, "LockColor",
                                                    engine::Color{0.43f, 0.43f, 0.43f, 1.f}};
    const engine::Property<engine::Color> UnlockColor{this, "UnlockColor",
                                                      engine::Color{1.f, 1.f, 1.f, 1.f}};
    /// The line's tint: UnlockColor when achieved, else LockColor.
    engine::Property<engine::Color> Tint{this, "Tint"};
};

}  // namespace Gravewick::Contexts::Lobby
