/*
 * Looks up attendance calendars, each made of the table rows that share a Group, and checks their
 * day numbering. Validate takes the names from Groups and the day count from DaysOf, then tests
 * the rows against that count. Row pointers handed out refer into ListItem and dangle once that
 * vector reallocates.
 */
#include "game/content/attendance_data.h"

#include <algorithm>

namespace Gravewick {

std::vector<std::string> AttendanceDataContainer::Groups() const {
    std::vector<std::string> groups;
    for (const AttendanceData& a : ListItem)
        if (std::find(groups.begin(), groups.end(), a.Group) == groups.end())
            groups.push_back(a.Group);
    return groups;
}

std::vector<const AttendanceData*> AttendanceDataContainer::DaysOf(std::string_view group) const {
    return FindAll([group](const AttendanceData& a) { return a.Group == group; });
}

const AttendanceData* AttendanceDataContainer::Day(std::string_view group, int order) const {
    return FindFirst(
        [group, order](const AttendanceData& a) { return a.Group == group && a.Order == order; });
}

void AttendanceDataContainer::Validate(const TableOrigin& origin) const {
    for (const std::string& group : Groups()) {
        const auto days = DaysOf(group);
        std::vector<int> seen(days.size(), 0);
        // Walks the whole table instead of days, so that i is the table row the error names.
        for (std::size_t i = 0; i < ListItem.size(); ++i) {
            const AttendanceData& a = ListItem[i];
            if (a.Group != group)
                continue;
            // With n rows, orders within 0 to n-1 and without repeats must cover every day. Orders
            // 0, 1, 3 fail here because 3 is not below 3; orders 0, 1, 1 fail the repeat check.
            if (a.Order < 0 || a.Order >= static_cast<int>(days.size()))
                throw origin.RowError(i, "calendar \"" + group + "\" has " +
                                             std::to_string(days.size()) + " days, so Order " +
                                             std::to_string(a.Order) + " leaves a gap");
            if (seen[static_cast<std::size_t>(a.Order)]++ > 0)
                throw origin.RowError(
                    i, "calendar \"" + group + "\" repeats Order " + std::to_string(a.Order));
        }
    }
}

}  // namespace Gravewick
