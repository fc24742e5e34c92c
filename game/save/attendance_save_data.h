#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// One day attended in a reward group.
struct AttendanceGroupItem {
    engine::DateTime Date;  ///< the day attended
    int Order = 0;          ///< position of the reward taken in the group

    static constexpr auto Fields() {
        using R = AttendanceGroupItem;
        return std::tuple{engine::Field{"Date", &R::Date}, engine::Field{"Order", &R::Order}};
    }
    friend bool operator==(const AttendanceGroupItem&, const AttendanceGroupItem&) = default;
};

/// The attendance history of one reward group of the attendance table.
struct AttendanceGroup {
    std::optional<std::string> GroupName;
    std::optional<std::vector<AttendanceGroupItem>> GroupItems;

    static constexpr auto Fields() {
        using R = AttendanceGroup;
        return std::tuple{engine::Field{"GroupName", &R::GroupName},
                          engine::Field{"GroupItems", &R::GroupItems}};
    }
    friend bool operator==(const AttendanceGroup&, const AttendanceGroup&) = default;
};

/// File "Attendance": daily attendance history.
struct AttendanceSaveData {
    engine::DateTime LastAttendanceDate;  ///< when attendance was last taken
    std::optional<std::vector<AttendanceGroup>> AttendanceGroups;

    static constexpr auto Fields() {
        using R = AttendanceSaveData;
        return std::tuple{engine::Field{"LastAttendanceDate", &R::LastAttendanceDate},
                          engine::Field{"AttendanceGroups", &R::AttendanceGroups}};
    }
    friend bool operator==(const AttendanceSaveData&, const AttendanceSaveData&) = default;
};

}  // namespace Gravewick::Save
