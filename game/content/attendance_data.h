#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"
#include "game/content/base_data.h"
#include "game/content/content_error.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

/// One reward day of an attendance calendar; the rows of one Group form a calendar.
struct AttendanceData : BaseData {
    int ID = 0;         ///< carried, not read by the game
    std::string Group;  ///< calendar name
    std::string Icon;   ///< mail icon name given to a mailed reward
    Gravewick::RewardType RewardType = Gravewick::RewardType::None;
    int RewardValue = 0;         ///< amount or identifier
    int Order = 0;               ///< day within the calendar, from 0
    bool IsFixedDate = false;    ///< carried, not read by the game
    engine::DateTime FixedDate;  ///< carried, not read by the game

    static constexpr auto Fields() {
        using R = AttendanceData;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Group", &R::Group},
                          engine::Field{"Icon", &R::Icon},
                          engine::Field{"RewardType", &R::RewardType},
                          engine::Field{"RewardValue", &R::RewardValue},
                          engine::Field{"Order", &R::Order},
                          engine::Field{"IsFixedDate", &R::IsFixedDate},
                          engine::Field{"FixedDate", &R::FixedDate}};
    }
};

class AttendanceDataContainer : public BaseContainer<AttendanceData> {
public:
    static constexpr const char* kTableName = "AttendanceDataContainer";

    /// The calendar names in order of first appearance.
    std::vector<std::string> Groups() const;
    /// The days of calendar `group`, in list order.
    std::vector<const AttendanceData*> DaysOf(std::string_view group) const;
    /// The day of `group` with `order`, or null.
    const AttendanceData* Day(std::string_view group, int order) const;

    /// Refuses a calendar whose Order values do not run 0, 1, 2, … without gaps.
    void Validate(const TableOrigin& origin) const;
};

}  // namespace Gravewick
