/*
 * Plays the attendance calendar from a table of reward days and a pinned UTC clock to what the
 * player gets: days counted in the save, mails, directly given items and stamps on the panel.
 * Tests of the panel open a lobby built from JSON, whose first frame runs the check, and then step
 * frames to follow the animation; tests of the rules build an AttendanceContext and call
 * NewMethod1 themselves. Both ways share the ModelManager tables, the player's save and the clock,
 * so these are set before a lobby opens or a check runs. Loops over cases write a new player
 * first, because a day already counted would change the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/content/attendance_data.h"
#include "game/rewards/attendance_view.h"
#include "game/rewards/contexts/attendance_context.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::AttendanceContext;
using Gravewick::Save::MailItem;
using Gravewick::Save::MailItemType;

namespace {

// Order counts from 0, so the first day of a calendar is the row with order 0. The default icon is
// the one the first test expects to find on its mail.
AttendanceData Day(std::string group, int order, RewardType type, int value,
                   std::string icon = "Jewel_0") {
    AttendanceData row;
    row.Group = std::move(group);
    row.Order = order;
    row.RewardType = type;
    row.RewardValue = value;
    row.Icon = std::move(icon);
    return row;
}

// Seven slots, each a face and a stamp holding its picture.
std::string Panel(int slots) {
    // Child order matters here: Stamp and Stamps reach the stamp as child 1 of a slot and the
    // picture as child 0 of the stamp. Stamps begin inactive, so an active one was set by the
    // view.
    std::string list;
    // A comma goes before each slot but the first, so two slots give Slot0,Slot1 and the list
    // stays valid JSON, even with no slots.
    for (int i = 0; i < slots; ++i)
        list += std::string(i ? "," : "") + R"({"name":"Slot)" + std::to_string(i) +
                R"(","children":[{"name":"Face"},{"name":"Stamp","active":false,"children":[
                  {"name":"Picture","components":[{"type":"Image"}]}]}]})";
    // The panel begins inactive, so a test that finds it active knows the lobby opened it. The
    // paths given to the view repeat the object names below and must change with them.
    return R"({"name":"AttendancePanel","active":false,"components":[
        {"type":"CanvasGroup"},
        {"type":"AttendanceView","viewName":"Attendance","lobbyMaster":".",
         "slots":"AttendancePanel/Card/Slots","view":"AttendancePanel/Card"}],
        "children":[{"name":"Card","children":[{"name":"Slots","children":[)" +
           list + "]}]}]}";
}

class AttendanceTest : public lobby_test::LobbyPanelsTest {
protected:
    AttendanceTest() {
        // The fixture's plain panel of the same name would be found first.
        for (UIView* v : rt().scenes().FindObjectsOfType<UIView>(true))
            if (v->viewName() == "Attendance")
                engine::Destroy(v->gameObject());
        // Day 0 gives 5 jewels and days 1 to 6 give as many fish as their order, which makes seven
        // rows for the seven slots of Panel(7).
        std::vector<AttendanceData> rows = {Day("Released Event", 0, RewardType::Jewel, 5)};
        for (int d = 1; d < 7; ++d)
            rows.push_back(Day("Released Event", d, RewardType::Fish, d, "Fish_0"));
        SetTable(rows);
        SetUtc(2026, 3, 2, 10, 0, 0);
        // The row is added to a copy, so the container loaded with the game's tables is left as it
        // was.
        auto sounds =
            std::make_shared<SoundDataContainer>(*ModelManager::Instance().SoundDataContainer());
        sounds->ListItem.push_back({{}, "Attendance_Stamp", {"audio", "click.wav"}});
        ModelManager::Instance().SetSoundDataContainer(sounds);
    }

    // Dereferenced without a check, so call it only while a lobby is open.
    LobbyMasterView& lobby() { return *LobbyMasterView::TryInstance(); }

    void SetTable(std::vector<AttendanceData> rows) {
        auto table = std::make_shared<AttendanceDataContainer>();
        table->ListItem = std::move(rows);
        ModelManager::Instance().SetAttendanceDataContainer(table);
    }
    void SetUtc(int y, int mo, int d, int h, int mi, int s) {
        rt().clock().Pin(engine::Clock::TicksFromDate(y, mo, d, h, mi, s), 0);
    }
    /// A lobby whose first visit of the run opens the panel by itself.
    void OpenFirstLobby() {
        // The flag must be false before the lobby opens; here it means that the first visit is
        // still to come.
        player().FirstLobby = false;
        OpenLobby(Panel(7));
        Frames(1);  // the panel's start runs the check
    }
    // Passing true also finds a panel that is not active; at(0) throws if there is none.
    AttendanceView& view() { return *rt().scenes().FindObjectsOfType<AttendanceView>(true).at(0); }
    engine::GameObject& Stamp(int day) { return view().child().at(size_t(day))->child(1); }
    // Reads each stamp's own flag, so the answer does not depend on whether the panel around it is
    // shown.
    std::vector<bool> Stamps() {
        std::vector<bool> out;
        for (engine::GameObject* slot : view().child())
            out.push_back(slot->child(1).activeSelf());
        return out;
    }
    // A save without a mail list reads as no mails.
    std::vector<MailItem> Mails() {
        return player().MailData().MailItems.value_or(std::vector<MailItem>{});
    }
    // The count is the number of items saved under the calendar's name; a missing group or a group
    // without items gives 0.
    int Granted(const std::string& calendar) {
        for (const auto& g : player().AttendanceData().AttendanceGroups.value_or(
                 std::vector<Gravewick::Save::AttendanceGroup>{}))
            if (g.GroupName == calendar)
                return static_cast<int>(
                    g.GroupItems.value_or(std::vector<Save::AttendanceGroupItem>{}).size());
        return 0;
    }
};

TEST_F(AttendanceTest, ANewPlayersFirstLobbyStampsDayOneWithItsAnimationAndMailsTheJewels) {
    OpenFirstLobby();
    ASSERT_TRUE(PanelActive("Attendance"));
    EXPECT_EQ(Stamps(), (std::vector<bool>{true, false, false, false, false, false, false}));

    const std::vector<MailItem> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].MailItemType, MailItemType::Jewel);
    EXPECT_EQ(mails[0].Count, 5);
    EXPECT_EQ(mails[0].Icon, "Jewel_0");
    EXPECT_EQ(mails[0].Title, "mailReward.attendance");
    // The clock stands at 10:00, but the mail carries the bare date and expires seven days later:
    // 2 + 7 = 9 March.
    EXPECT_EQ(mails[0].ReceivedDate, engine::DateTime::Utc(2026, 3, 2));
    EXPECT_EQ(mails[0].ExpirationDate, engine::DateTime::Utc(2026, 3, 9));
    EXPECT_EQ(Granted("Released Event"), 1);

    // The picture waits a second, lands at 1.5 times its size, then settles at 1.
    engine::GameObject& picture = Stamp(0).child(0);
    // The stamp is already active here while its picture is still hidden, which tells the animated
    // stamp from one that is simply shown.
    EXPECT_FALSE(picture.activeSelf());
    // The result is dropped on purpose: this takes away earlier requests, so the last check hears
    // the stamp alone.
    SoundRequests();
    Frames(27);  // 0.97 s since the check
    EXPECT_FALSE(picture.activeSelf());
    // Two more frames of 1/30 s reach 1.03 s, just past the wait, so the picture is out but still
    // small.
    Frames(2);
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_LT(picture.transform().localScale().x, 0.5f);
    Frames(20);  // 1.7 s
    EXPECT_NEAR(picture.transform().localScale().x, 1.5f, 0.06f);
    EXPECT_NEAR(picture.GetComponent<engine::Image>()->color().a, 1.0f, 0.01f);
    Frames(6);
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, 1.0f);
    EXPECT_EQ(SoundRequests(), (std::vector<std::string>{"effect play"})) << "the stamp lands";
}

// Each entry is one check at a UTC time; the day it grants, or none.
TEST_F(AttendanceTest, EachCalendarMovesOnAtMostOneDayPerUtcCalendarDay) {
    struct Check {
        int day, hour, minute;
        // The order of the day reported by OnAttendance, from 0; empty when the check must report
        // nothing.
        std::optional<int> granted;
    };
    struct Case {
        const char* name;
        std::vector<Check> checks;
        int days;  // granted in the end
    };
    // The date counts, not the hours passed: 23:59 and 00:00 are a minute apart and grant days 0
    // and 1. Missed days are not made up, so the 2nd and then the 6th also grant 0 and 1. After
    // order 6 the calendar is over and does not start again.
    const Case cases[] = {
        {"same day", {{2, 10, 0, 0}, {2, 23, 0, std::nullopt}}, 1},
        {"23:59 then 00:00", {{2, 23, 59, 0}, {3, 0, 0, 1}, {3, 23, 59, std::nullopt}}, 2},
        {"three days skipped", {{2, 9, 0, 0}, {6, 9, 0, 1}, {6, 12, 0, std::nullopt}}, 2},
        {"the seventh day ends it",
         {{2, 8, 0, 0},
          {3, 8, 0, 1},
          {4, 8, 0, 2},
          {5, 8, 0, 3},
          {6, 8, 0, 4},
          {7, 8, 0, 5},
          {8, 8, 0, 6},
          {9, 8, 0, std::nullopt},
          {20, 8, 0, std::nullopt}},
         7},
    };
    for (const Case& c : cases) {
        // Each case begins on 2 March or reuses its dates, so grants kept from the case before
        // would block its first day.
        player().WriteNewPlayer();
        AttendanceContext attendance;
        std::vector<int> granted;
        // The calendar's name can be ignored because the table set in the constructor holds a
        // single calendar.
        auto heard = attendance.OnAttendance.Connect(
            [&](const std::string&, int day) { granted.push_back(day); });
        for (const Check& check : c.checks) {
            SetUtc(2026, 3, check.day, check.hour, check.minute, 0);
            granted.clear();
            attendance.NewMethod1();
            // Comparing the whole list also catches a check that grants two days at once, such as
            // {0, 1} where {0} is due.
            EXPECT_EQ(granted,
                      check.granted ? std::vector<int>{*check.granted} : std::vector<int>{})
                << c.name << ", check on day " << check.day;
        }
        attendance.Text();
        EXPECT_EQ(attendance.attendanceCounting["Released Event"], c.days) << c.name;
    }
}

TEST_F(AttendanceTest, AgainOnTheSameDayShowsTheOneStampAndGrantsNothing) {
    OpenFirstLobby();
    engine::Destroy(lobby().gameObject());  // the lobby left
    Frames(1);
    // A later lobby the same UTC day, opened from the profile.
    SetUtc(2026, 3, 2, 23, 59, 0);
    OpenLobby(Panel(7)).Profile()->OnOpenAttendance();
    Frames(1);
    // Passing false leaves out inactive panels, so finding one here also shows that the profile
    // opened it.
    AttendanceView* second = rt().scenes().FindObjectsOfType<AttendanceView>(false).at(0);
    std::vector<bool> stamps;
    for (engine::GameObject* slot : second->child())
        stamps.push_back(slot->child(1).activeSelf());
    EXPECT_EQ(stamps, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_TRUE(second->child()[0]->child(1).child(0).activeSelf()) << "shown without animation";
    EXPECT_EQ(Mails().size(), 1u);
    EXPECT_EQ(Granted("Released Event"), 1);
}

TEST_F(AttendanceTest, TwoCalendarsAdvanceInOneCheckAndOnlyTheDrawnOneIsStamped) {
    // The rows of the two calendars are interleaved, so a calendar's days must be gathered by
    // group name and not by their place in the table.
    SetTable({Day("Comeback", 0, RewardType::Fish, 2, "Fish_0"),
              Day("Released Event", 0, RewardType::Jewel, 5),
              Day("Released Event", 1, RewardType::Jewel, 6),
              Day("Comeback", 1, RewardType::Fish, 4, "Fish_0")});
    // OpenFirstLobby is not used because it builds seven slots, while these calendars have two
    // days each.
    player().FirstLobby = false;
    OpenLobby(Panel(2));  // its first frame runs the check
    EXPECT_EQ(Granted("Comeback"), 1);
    EXPECT_EQ(Granted("Released Event"), 1);
    EXPECT_EQ(Stamps(), (std::vector<bool>{true, false}));
    std::vector<int> counts;
    for (const MailItem& m : Mails())
        counts.push_back(m.Count);
    EXPECT_EQ(counts, (std::vector<int>{2, 5})) << "in table order of the calendars";
}

TEST_F(AttendanceTest, RewardsOtherThanFishAndJewelsComeAtOnceAndEveryDayCounts) {
    struct Case {
        RewardType type;
        int value;
        std::function<bool()> given;
    };
    // A save without a character list counts as owning none, so the answer is false.
    const auto ownsCharacter = [this](int id) {
        for (const auto& c :
             player().CharacterSave().Characters.value_or(std::vector<Save::CharacterItem>{}))
            if (c.CharacterID == id)
                return true;
        return false;
    };
    const auto ownsCostume = [this](int id) {
        for (const auto& c :
             player().CharacterSave().Costumes.value_or(std::vector<Save::Costume>{}))
            if (c.CostumeID == id)
                return true;
        return false;
    };
    // The last two cases have nothing to look for, so their test is simply true; what they prove
    // is that no mail comes and the day still counts.
    const Case cases[] = {
        {RewardType::Character, 1, [&] { return ownsCharacter(1); }},
        // Already owned: nothing changes, but the day is counted.
        {RewardType::Character, 0,
         [&] { return player().CharacterSave().Characters->size() == 1; }},
        {RewardType::Costume, 4, [&] { return ownsCostume(4); }},
        {RewardType::Scenario, 2,
         [&] {
             const auto s =
                 player().ScenarioSave().Scenarios.value_or(std::vector<Save::ScenarioBuyItem>{});
             return std::any_of(s.begin(), s.end(), [](const auto& b) { return b.ID == 2; });
         }},
        {RewardType::None, 0, [] { return true; }},
        {static_cast<RewardType>(42), 0, [] { return true; }},
    };
    for (const Case& c : cases) {
        // The clock does not move between cases, so the day must be free again. The second case
        // also needs exactly one character, and the first case has just added another.
        player().WriteNewPlayer();
        SetTable({Day("Released Event", 0, c.type, c.value)});
        AttendanceContext attendance;
        attendance.NewMethod1();
        EXPECT_TRUE(c.given()) << static_cast<int>(c.type) << " " << c.value;
        EXPECT_TRUE(Mails().empty());
        EXPECT_EQ(Granted("Released Event"), 1) << static_cast<int>(c.type);
    }
}

TEST_F(AttendanceTest, TheCalendarStopsWhereItsDaysStop) {
    // No first day: never starts. A reward that cannot be given still counts its day.
    struct Case {
        std::vector<AttendanceData> rows;
        int granted;
    };
    const Case cases[] = {
        {{Day("Released Event", 1, RewardType::Fish, 1)}, 0},
        {{Day("Released Event", 0, RewardType::Character, 3)}, 1},  // no skin row for it
    };
    for (const Case& c : cases) {
        player().WriteNewPlayer();
        auto table = std::make_shared<AttendanceDataContainer>();
        table->ListItem = c.rows;
        ModelManager::Instance().SetAttendanceDataContainer(table);
        AttendanceContext attendance;
        attendance.NewMethod1();
        EXPECT_EQ(Granted("Released Event"), c.granted);
    }
}

TEST_F(AttendanceTest, ThePanelGrowsInAndShrinksAwayBeforeItCloses) {
    OpenFirstLobby();
    // The card is what grows and shrinks, while the alpha belongs to the panel around it. Closing
    // only deactivates them, so both can still be read afterwards.
    engine::GameObject& card = *view().view.get();
    auto* group = view().gameObject().GetComponent<engine::CanvasGroup>();
    Frames(2);
    EXPECT_NEAR(group->alpha(), 1.0f, 0.01f) << "faded in after 0.1 s";
    EXPECT_LT(card.transform().localScale().x, 1.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 1.0f);

    const auto before = clicks();
    lobby().Attendance()->OnClose();
    EXPECT_EQ(clicks(), before + 1);
    Frames(11);  // 0.37 s
    EXPECT_TRUE(PanelActive("Attendance"));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the fade starts at 0.4 s";
    // Five more frames make 16, or 0.53 s, by which time the fade that began at 0.4 s is over and
    // the panel has closed.
    Frames(5);
    EXPECT_FALSE(PanelActive("Attendance"));
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    // Shown again in the same lobby: no second check.
    lobby().Profile()->OnOpenAttendance();
    // The close left scale and alpha at 0, so the panel has to grow in again; 20 frames are 0.67
    // s, longer than the first opening was given.
    Frames(20);
    EXPECT_TRUE(PanelActive("Attendance"));
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 1.0f);
    EXPECT_EQ(Granted("Released Event"), 1);
}

}  // namespace
