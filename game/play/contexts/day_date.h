#pragma once

#include <array>

#include "engine/util/enum_names.h"

namespace Gravewick::Contexts::Game {

/// The time-of-day look of a screen, chosen from the device's local clock.
enum class DayDate { Morning = 0, Evening = 1, Dawning = 2 };

constexpr auto EnumNames(DayDate) {
    return std::to_array<engine::EnumName<DayDate>>({{DayDate::Morning, "Morning"},
                                                     {DayDate::Evening, "Evening"},
                                                     {DayDate::Dawning, "Dawning"}});
}

/// `Morning` from 8 to before 18 hours, `Evening` from 18 to before 20, `Dawning` otherwise.
/// `hours` are the hours since the start of the local day (fractions included).
constexpr DayDate DayDateAt(float hours) {
    if (hours >= 8.f && hours < 18.f)
        return DayDate::Morning;
    if (hours >= 18.f && hours < 20.f)
        return DayDate::Evening;
    return DayDate::Dawning;
}

}  // namespace Gravewick::Contexts::Game
