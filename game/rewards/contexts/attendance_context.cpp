/*
 * Decides which attendance day each calendar grants and delivers its reward. NewMethod1 edits a
 * copy of the saved record: for each calendar it finds the due day, and NewMethod appends the
 * entry and hands out the reward. The copy is then written back, and only after that is
 * OnAttendance raised. Text reads the same record just to count days, so a caller that wants the
 * earlier days separately must run it before the check.
 */
#include "game/rewards/contexts/attendance_context.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "game/content/attendance_data.h"
#include "game/content/content_error.h"
#include "game/content/model_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/mail_item.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

namespace {

const AttendanceDataContainer* Table() {
    return ModelManager::Instance().AttendanceDataContainer().get();
}

// Finds the calendar's group or adds an empty one, and makes sure GroupItems is set, which is why
// callers dereference it unchecked. The reference points into the record's list, so a later call
// that adds a group may invalidate it; use it before asking for the next one.
AttendanceGroup& GroupOf(AttendanceSaveData& record, const std::string& name) {
    if (!record.AttendanceGroups)
        record.AttendanceGroups.emplace();
    auto& groups = *record.AttendanceGroups;
    auto found = std::find_if(groups.begin(), groups.end(),
                              [&](const AttendanceGroup& g) { return g.GroupName == name; });
    if (found == groups.end()) {
        AttendanceGroup group;
        group.GroupName = name;
        group.GroupItems.emplace();
        groups.push_back(std::move(group));
        return groups.back();
    }
    if (!found->GroupItems)
        found->GroupItems.emplace();
    return *found;
}

/// Whole UTC calendar days from the day of `earlier` to the day of `now`.
int64_t CalendarDaysBetween(const engine::DateTime& earlier, const engine::DateTime& now) {
    // Both times are cut to midnight before subtracting, so the date counts and not the elapsed
    // hours: 23:50 to 00:10 the next day gives 1, while 00:10 to 23:50 on one day gives 0.
    const int64_t from = earlier.ToUtc().Date().Ticks();
    const int64_t to = now.ToUtc().Date().Ticks();
    return (to - from) / engine::DateTime::kTicksPerDay;
}

MailItem AttendanceMail(const AttendanceData& row, MailItemType type) {
    MailItem mail;
    mail.Count = row.RewardValue;
    mail.Icon = row.Icon;
    mail.Title = AttendanceContext::kMailTitle;
    // Dated from midnight UTC, so the seven days run from the start of the day of granting, not
    // from its hour.
    mail.ReceivedDate = UtcNow().Date();
    mail.ExpirationDate = mail.ReceivedDate.AddDays(AttendanceContext::kMailDays);
    mail.MailItemType = type;
    return mail;
}

}  // namespace

AttendanceContext::AttendanceContext() {
    if (const AttendanceDataContainer* table = Table())
        for (const AttendanceData* day : table->DaysOf(kReleasedEvent))
            Days.Add(std::make_shared<AttendanceDayContext>(*day));
}

// Works on a copy that is never written back, so the empty groups GroupOf may add don't reach the
// save. Without a table the counts end up empty.
void AttendanceContext::Text() {
    attendanceCounting.clear();
    const AttendanceDataContainer* table = Table();
    if (!table)
        return;
    AttendanceSaveData record = PlayerManager::Instance().AttendanceData();
    for (const std::string& calendar : table->Groups())
        attendanceCounting[calendar] =
            static_cast<int>(GroupOf(record, calendar).GroupItems->size());
}

void AttendanceContext::NewMethod1() {
    const AttendanceDataContainer* table = Table();
    if (!table)
        return;
    PlayerManager& player = PlayerManager::Instance();
    AttendanceSaveData record = player.AttendanceData();
    // One reading of the clock, so all calendars are compared with the same moment.
    const engine::DateTime now = UtcNow();
    std::vector<std::pair<std::string, int>> granted;
    for (const std::string& calendar : table->Groups()) {
        std::vector<AttendanceGroupItem>& items = *GroupOf(record, calendar).GroupItems;
        int due = 0;
        if (!items.empty()) {
            const AttendanceGroupItem& last = items.back();
            // Already granted today. A clock set back gives a negative number and is held off here
            // too.
            if (CalendarDaysBetween(last.Date, now) < 1)
                continue;
            // Follows the last granted day, not the date: after orders 0 and 1, day 2 is due
            // whether one day has passed or five.
            due = last.Order + 1;
        }
        // A finished calendar, or one that never starts, has no such row.
        const AttendanceData* row = table->Day(calendar, due);
        if (!row)
            continue;
        NewMethod(items, *row);
        granted.emplace_back(calendar, due);
    }
    // One write covers all calendars, and it happens even when no day was granted.
    player.SetAttendanceData(record);
    // Told after the record is written, so a listener never sees a day that a failed write
    // would hand out again.
    for (const auto& [calendar, day] : granted) {
        engine::TraceEvent("attendance_granted", {{"calendar", calendar}, {"day", day}});
        OnAttendance.Emit(calendar, day);
    }
}

void AttendanceContext::NewMethod(std::vector<AttendanceGroupItem>& groupItems,
                                  const AttendanceData& rewardItem) {
    // The size is read before the entry is added, so the first day gets 0 and the next 1, matching
    // the `due` worked out by the caller. The entry goes in ahead of the delivery, so a
    // ContentError below doesn't undo the day.
    groupItems.push_back({UtcNow(), static_cast<int>(groupItems.size())});
    PlayerManager& player = PlayerManager::Instance();
    const std::string where =
        "attendance calendar \"" + rewardItem.Group + "\" day " + std::to_string(rewardItem.Order);
    try {
        switch (rewardItem.RewardType) {
            case RewardType::Fish:
                player.AddMail(AttendanceMail(rewardItem, MailItemType::Fish));
                break;
            case RewardType::Jewel:
                player.AddMail(AttendanceMail(rewardItem, MailItemType::Jewel));
                break;
            case RewardType::Character:
                player.AddCharacter(rewardItem.RewardValue);
                break;
            case RewardType::Costume:
                player.AddCostume(rewardItem.RewardValue);
                break;
            case RewardType::Scenario:
                player.AddScenarios(rewardItem.RewardValue);
                break;
            // A day without a reward still counts as granted.
            case RewardType::None:
                break;
        }
    } catch (const ContentError& e) {
        engine::LogError(where + ": the reward cannot be given: " + e.what());
    }
}

void AttendanceContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
