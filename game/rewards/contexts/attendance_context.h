#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/signal.h"
#include "game/rewards/contexts/attendance_day_context.h"
#include "game/save/attendance_save_data.h"

namespace Gravewick {
struct AttendanceData;
}

namespace Gravewick::Contexts::Lobby {

/// The daily attendance calendars. Each calendar of the attendance table moves on by one day
/// at most once per UTC calendar day, when the check runs; missed days are not skipped, the
/// next check grants the next day. Only the calendar kReleasedEvent is drawn.
class AttendanceContext : public engine::Context {
public:
    static constexpr const char* kReleasedEvent = "Released Event";
    static constexpr const char* kMailTitle = "mailReward.attendance";
    static constexpr int kMailDays = 7;

    /// Lists the days of the drawn calendar.
    AttendanceContext();

    /// The slots of the drawn calendar, in day order.
    engine::Collection<AttendanceDayContext> Days{this, "Days"};

    /// Days granted so far per calendar name; filled by Text().
    std::map<std::string, int> attendanceCounting;
    /// Raised for every day granted: calendar name, day (0 for the first).
    engine::Signal<const std::string&, int> OnAttendance;

    /// Counts the granted days of every calendar of the table into attendanceCounting.
    void Text();
    /// The check: grants each calendar's due day, if any, then writes the record.
    void NewMethod1();
    /// Grants one day: appends it to `groupItems` (now, UTC, numbered by what came before)
    /// and delivers `rewardItem`'s reward: fish and jewels by mail, the rest at once. A
    /// reward that cannot be delivered is logged; the day still counts.
    void NewMethod(std::vector<Gravewick::Save::AttendanceGroupItem>& groupItems,
                   const Gravewick::AttendanceData& rewardItem);
    /// Plays "Ui_Click" and closes the top panel.
    void OnClose();

private:
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
