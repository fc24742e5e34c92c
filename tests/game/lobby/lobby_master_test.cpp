/*
 * Checks what the lobby context decides when it is created, what it keeps in step with the player
 * afterwards, and how the lobby view runs the fish countdown and the portrait. The first tests
 * create the context directly; the later ones build a scene root whose LobbyMasterView supplies
 * it. In both, the player record and clock are set first, because opening the lobby reads them.
 * Later changes go through the player manager, and the test reads the values they lead to in the
 * context.
 */
#include <gtest/gtest.h>

#include "game/lobby/contexts/lobby_master_context.h"
#include "game/lobby/ui_navigation.h"
#include "tests/game/lobby/lobby_master_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Contexts::Game;

namespace {

using Gravewick::Contexts::Lobby::LobbyMasterContext;
using Gravewick::Contexts::Lobby::TopInterfaceContext;

class LobbyMasterContextTest : public lobby_test::LobbyMasterTest {};

TEST_F(LobbyMasterContextTest, TheLookFollowsTheLocalHourWhenTheLobbyOpens) {
    struct Case {
        int h, m, s;
        DayDate expected;
    };
    // The cases sit on the edges: morning begins at 8:00:00, evening at 18:00 and dawning at
    // 20:00, and dawning lasts through the night until 7:59:59.
    for (const Case c : {Case{7, 59, 59, DayDate::Dawning}, Case{8, 0, 0, DayDate::Morning},
                         Case{17, 59, 0, DayDate::Morning}, Case{18, 0, 0, DayDate::Evening},
                         Case{20, 0, 0, DayDate::Dawning}}) {
        SetLocalTime(c.h, c.m, c.s);
        EXPECT_EQ(LobbyMasterContext::TestDay(), c.expected) << c.h << ":" << c.m << ":" << c.s;
        auto lobby = std::make_shared<LobbyMasterContext>();
        EXPECT_EQ(lobby->DayDate.Get(), c.expected);
        // Three hours carry 7:59:59 to 10:59:59, where TestDay would give Morning, yet the open
        // lobby must keep Dawning. The next round pins the clock again, so the shift does not add
        // up.
        rt().clock().Advance(3 * 3600);
        EXPECT_EQ(lobby->DayDate.Get(), c.expected) << "picked once, at opening";
    }
}

TEST_F(LobbyMasterContextTest, AReviewIsAskedAfterStagesFourAndNineOnly) {
    player().FirstLobby = true;  // no attendance in the way
    struct Case {
        int stage;
        const char* message;
        const char* confirm;
        const char* cancel;
    };
    // Message and button keys carry different numbers: stage 4 pairs message 0 with buttons 1, and
    // stage 9 the reverse. Stage 14 has the same sub-stage as stage 4, so its silence shows that
    // the choice goes by stage ID.
    for (const Case c : {Case{4, "popup.review_0", "popup.review_1.yes", "popup.review_1.no"},
                         Case{9, "popup.review_1", "popup.review_0.yes", "popup.review_0.no"},
                         Case{3, nullptr, nullptr, nullptr}, Case{10, nullptr, nullptr, nullptr},
                         Case{14, nullptr, nullptr, nullptr}}) {
        // PopupRequests counts the windows in the scene, so those of the previous round are
        // destroyed and a frame is run before the next lobby is created.
        for (PopupWindow* w : rt().scenes().FindObjectsOfType<PopupWindow>(true))
            engine::Destroy(w->gameObject());
        Frames(1);
        Choose(c.stage);
        auto lobby = std::make_shared<LobbyMasterContext>();
        auto requests = PopupRequests();
        if (!c.message) {
            EXPECT_TRUE(requests.empty()) << "stage " << c.stage;
            continue;
        }
        // Stops the test here on a wrong count, since the lines below index the first request.
        ASSERT_EQ(requests.size(), 1u) << "stage " << c.stage;
        EXPECT_EQ(requests[0]->Contents.Get(), c.message);
        EXPECT_EQ(requests[0]->Confirm.Get(), c.confirm);
        EXPECT_EQ(requests[0]->Cancel.Get(), c.cancel);
        EXPECT_EQ(requests[0]->PopupName, "TestWindow");
        EXPECT_EQ(requests[0]->OnSummit.size(), 1u);
    }
    // The loop leaves stage 14 chosen; clearing it gives the state of a run in which no stage was
    // played.
    player().SetStageData(nullptr);
    for (PopupWindow* w : rt().scenes().FindObjectsOfType<PopupWindow>(true))
        engine::Destroy(w->gameObject());
    Frames(1);
    auto none = std::make_shared<LobbyMasterContext>();
    EXPECT_TRUE(PopupRequests().empty()) << "no stage started in this run";
}

TEST_F(LobbyMasterContextTest, AttendanceOpensOnTheFirstLobbyOfTheRunOnly) {
    // The flag means that the first lobby has already been opened: it is false until a context is
    // created, and that context sets it.
    ASSERT_FALSE(player().FirstLobby);
    auto first = std::make_shared<LobbyMasterContext>();
    EXPECT_TRUE(player().FirstLobby);
    EXPECT_TRUE(PanelActive("Attendance"));
    EXPECT_EQ(UINavigation::Instance().Count(), 1u);
    // Takes the panel off the navigation stack and hides it. After that, an open panel or a filled
    // stack could only come from the second context.
    UINavigation::Instance().Pop()->Hide();
    auto again = std::make_shared<LobbyMasterContext>();
    EXPECT_FALSE(PanelActive("Attendance"));
    EXPECT_TRUE(UINavigation::Instance().Empty());
}

TEST_F(LobbyMasterContextTest, TheTreeCopiesThePlayerAndStopsListeningWhenDetached) {
    player().SetLanguageCode("en");
    auto lobby = std::make_shared<LobbyMasterContext>();
    EXPECT_EQ(lobby->LanguageCode.Get(), "en");
    ASSERT_TRUE(lobby->World.Get() && lobby->Profile.Get() && lobby->TopInterface.Get() &&
                lobby->StageInformation.Get());
    EXPECT_EQ(lobby->World.Get()->MaxStage.Get(), 25);
    int profileChanges = 0;
    // Counts the profile's own signal. Of the three player changes below, only SetCharacter may
    // raise it; a new language or a gained character must not.
    auto c = lobby->Profile.Get()->OnProfileChange.Connect([&](int) { ++profileChanges; });
    player().SetLanguageCode("jp");
    player().AddCharacter(1);
    player().SetCharacter(1);
    EXPECT_EQ(lobby->LanguageCode.Get(), "jp");
    EXPECT_EQ(lobby->Character.Get(), 1);
    EXPECT_EQ(profileChanges, 1);

    // After this the context keeps its last values: the player moves on to "zh" and character 0,
    // while the lobby stays at "jp" and 1.
    lobby->Detach();
    player().SetLanguageCode("zh");
    player().SetCharacter(0);
    EXPECT_EQ(lobby->LanguageCode.Get(), "jp");
    EXPECT_EQ(lobby->Character.Get(), 1);
    EXPECT_EQ(profileChanges, 1);
    // Taken between Detach and destruction, so an equal count afterwards means that destroying the
    // lobby removes no further listener from this signal.
    const size_t before = player().On_CharacterChanged.subscriberCount();
    lobby.reset();
    EXPECT_EQ(player().On_CharacterChanged.subscriberCount(), before);
}

// The lobby scene's root with its countdown, as content builds it.
class FishCountdownTest : public lobby_test::LobbyMasterTest {
protected:
    // Marks the first lobby as already opened, so that no attendance panel opens in these tests.
    FishCountdownTest() { player().FirstLobby = true; }
    LobbyMasterView& Open() {
        // The view and its holder share one object, and "." points the view at that object. There
        // is no TopInterfaceView here, which matters to tests that read the fish on the top bar.
        auto& root = Build(R"({"name":"Lobby","components":[
            {"type":"BindingHolder","name":"LobbyMaster"},
            {"type":"LobbyMasterView","contextHolder":"."}]})");
        return *root.GetComponent<LobbyMasterView>();
    }
    // Writes count and drop time straight into the record, unlike the manager's SetFish, which
    // sets the drop itself when fish are spent from full. The drop is measured back from T0, not
    // from the current clock, so this belongs before any call to Second.
    void SetFish(int fish, double dropSecondsAgo) {
        auto p = player().PlayerData();
        p.Fish = fish;
        p.FishDrop = save_test::T0().AddTicks(static_cast<int64_t>(-dropSecondsAgo * 1e7));
        player().SetPlayerData(p);
    }
    // One second of real time on the frame clock and on the wall clock.
    void Second() {
        for (int i = 0; i < 30; ++i) {
            // The wall clock moves first, so the frame that follows already sees the new time when
            // it works out the wait.
            world_.AdvanceSeconds(1.0 / 30);
            rt().Frame(1.0 / 30);
        }
    }
};

TEST_F(FishCountdownTest, CountsDownFromTheDropTimeOnRealTime) {
    SetFish(9, 100);
    LobbyMasterView& view = Open();
    TopInterfaceContext* top = view.TopInterface();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Fish.Get(), 9);
    EXPECT_EQ(top->MaxFish.Get(), 10);
    // A fish takes 600 s and 100 have passed, which leaves 500 s, or 8:20.
    EXPECT_EQ(top->FishCharingCount.Get(), 500);
    EXPECT_EQ(top->FishCharingText.Get(), "8:20");
    EXPECT_EQ(top->FishText.Get(), "9/10");
    engine::Time::SetTimeScale(0);  // real time: a pause does not hold it
    Second();
    EXPECT_EQ(top->FishCharingCount.Get(), 499);
    EXPECT_EQ(top->FishCharingText.Get(), "8:19");
}

TEST_F(FishCountdownTest, NoCountdownRunsWithFullFishAndTheBadgeFollowsMail) {
    // The drop time is recent enough to give a wait of 500 s, but with the fish at their cap it
    // must be ignored, and the text is empty rather than 0:00.
    SetFish(10, 100);
    LobbyMasterView& view = Open();
    EXPECT_FALSE(view.counting());
    EXPECT_EQ(view.TopInterface()->FishCharingText.Get(), "");
    EXPECT_FALSE(view.TopInterface()->Alarm.Get());
}

TEST_F(FishCountdownTest, ThreeFishFiftySecondsAgoShowFiveHundredFifty) {
    SetFish(3, 50);
    LobbyMasterView& view = Open();
    EXPECT_EQ(view.TopInterface()->Fish.Get(), 3);
    // The wait is for the next fish only, 600 - 50, not for all seven that are missing.
    EXPECT_EQ(view.TopInterface()->FishCharingCount.Get(), 550);
}

TEST_F(FishCountdownTest, AtZeroTheRechargeIsRetriedUntilAFishComes) {
    // 599.95 s ago: rounded up the wait is over, but the recharge needs more than 600 s.
    SetFish(8, 599.95);
    LobbyMasterView& view = Open();
    EXPECT_EQ(view.TopInterface()->FishCharingCount.Get(), 0);
    EXPECT_TRUE(view.counting());
    EXPECT_EQ(player().PlayerData().Fish, 8);
    // The drop is now 600.95 s old, which passes the strict limit of 600 s.
    Second();  // the retry a second later finds the fish due
    EXPECT_EQ(player().PlayerData().Fish, 9);
    EXPECT_TRUE(view.counting()) << "counting again against the new drop time";
    // A loose bound: it shows that a new period of about 600 s has begun without fixing the exact
    // second.
    EXPECT_GT(view.TopInterface()->FishCharingCount.Get(), 590);
    EXPECT_EQ(view.TopInterface()->Fish.Get(), 8) << "no top bar view in this scene";
}

// The spend is announced before it is written, so the countdown it starts first reads the
// old drop, long past: within a second it must count from the new one, not sit at 0:00 until
// a fish comes ten minutes later.
TEST_F(FishCountdownTest, ASpendFromFullFishLongAgoCountsFromTheSpend) {
    SetFish(10, 5000);
    LobbyMasterView& view = Open();
    ASSERT_FALSE(view.counting());
    // Goes through the manager, so the spend is announced and the drop time renewed. The 5000 s
    // old drop would leave no wait at all, so the 599 below can only come from the new one.
    player().SetFish(9);
    EXPECT_TRUE(view.counting());
    Second();
    EXPECT_EQ(view.TopInterface()->FishCharingCount.Get(), 599);
    EXPECT_EQ(player().PlayerData().Fish, 9);
    Second();
    EXPECT_EQ(view.TopInterface()->FishCharingCount.Get(), 598);
}

// A record started afresh has its drop at the start of the calendar; a clock set back can put
// it far ahead. Neither may overflow the countdown: the first fills the fish at once, the
// second leaves them counting towards a far-off fish.
TEST_F(FishCountdownTest, DropTimesAtTheEndsOfTheCalendarGiveACountdownInRange) {
    struct Case {
        std::int64_t dropTicks;
        int fish;  // after opening
        bool counting;
    };
    for (const Case c : {Case{0, 10, false}, Case{engine::DateTime::kMaxTicks, 3, true}}) {
        auto p = player().PlayerData();
        p.Fish = 3;
        p.FishDrop = engine::DateTime::FromTicks(c.dropTicks, engine::DateTimeKind::Utc);
        player().SetPlayerData(p);
        // Read before the lobby opens, because opening recharges the fish and may change the drop
        // time.
        const int left = TopInterfaceContext::SecondsToNextFish();
        EXPECT_EQ(left > 0, c.counting) << c.dropTicks << ": " << left;
        LobbyMasterView& view = Open();
        EXPECT_EQ(player().PlayerData().Fish, c.fish) << c.dropTicks;
        EXPECT_EQ(view.counting(), c.counting) << c.dropTicks;
        EXPECT_EQ(view.TopInterface()->FishCharingText.Get().empty(), !c.counting) << c.dropTicks;
        // Removes this round's lobby and runs a frame, so that the next case opens its own lobby
        // alone.
        engine::Destroy(view.gameObject());
        Frames(1);
    }
}

TEST_F(FishCountdownTest, TheCountdownEndsWhenFishAreFullOrTheLobbyGoes) {
    SetFish(9, 599.95);
    LobbyMasterView& view = Open();
    // The tenth fish falls due 0.05 s into this second and reaches the cap, so no new countdown
    // follows.
    Second();
    EXPECT_EQ(player().PlayerData().Fish, 10);
    EXPECT_FALSE(view.counting());
    // A spend while the view is active starts the countdown again, which shows that the view was
    // still listening after the last one ended.
    player().SetFish(5);
    EXPECT_TRUE(view.counting());
    view.gameObject().SetActive(false);
    EXPECT_FALSE(view.counting());
    player().SetFish(4);
    EXPECT_FALSE(view.counting()) << "not listening while switched off";
}

}  // namespace

namespace {

// The top bar and the portrait, as the lobby scene holds them.
class LobbyCornersTest : public lobby_test::LobbyMasterTest {
protected:
    LobbyCornersTest() {
        player().FirstLobby = true;
        // A new table replaces the old one, with characters 0 and 1 only. Each has its open
        // picture first and its blink second, and the file names carry the ID, so a path tells
        // both character and phase.
        auto characters = std::make_shared<CharacterDataContainer>();
        for (int id = 0; id < 2; ++id) {
            CharacterData row;
            row.ID = id;
            row.CharacterType = static_cast<Gravewick::CharacterType>(id);
            row.Portraits = {{"character", "c" + std::to_string(id) + "_open.png"},
                             {"character", "c" + std::to_string(id) + "_blink.png"}};
            characters->ListItem.push_back(row);
        }
        ModelManager::Instance().SetCharacterDataContainer(characters);
    }
    LobbyMasterView& Open() {
        // Here the top bar view and the portrait sit on the root too, so fish, jewels, mail and
        // character changes reach the context.
        auto& root = Build(R"({"name":"Lobby","components":[
            {"type":"BindingHolder","name":"LobbyMaster"},
            {"type":"LobbyMasterView","contextHolder":"."},
            {"type":"TopInterfaceView","lobbyMasterContext":"."},
            {"type":"Portrait","context":"."}]})");
        return *root.GetComponent<LobbyMasterView>();
    }
    std::string Shown(LobbyMasterView& view) { return view.Profile()->Profile.Get().path; }
};

TEST_F(LobbyCornersTest, TheTopBarFollowsJewelsFishAndMail) {
    LobbyMasterView& view = Open();
    auto* top = view.TopInterface();
    player().SetJewel(42);
    player().SetFish(7);
    EXPECT_EQ(top->Jewel.Get(), 42);
    EXPECT_EQ(top->Fish.Get(), 7);
    EXPECT_EQ(top->FishText.Get(), "7/10");
    Gravewick::Save::MailItem mail;
    mail.Count = 5;
    player().AddMail(mail);
    EXPECT_TRUE(top->Alarm.Get());
    // The ID is read from the stored mail, because the test never sets one on its own copy.
    const int id = player().MailData().MailItems->front().ID;
    player().ReceiveMail(id);
    EXPECT_FALSE(top->Alarm.Get()) << "the badge goes off with the last mail";
}

TEST_F(LobbyCornersTest, ThePortraitBlinksAndRestartsForANewCharacter) {
    LobbyMasterView& view = Open();
    Frames(2);
    EXPECT_EQ(Shown(view), "c0_open.png");
    Frames(59);  // just before 2 s
    EXPECT_EQ(Shown(view), "c0_open.png");
    // Counted from the second frame, 59 frames are 1.97 s and 61 are 2.03 s, so the blink at 2 s
    // falls between the two checks.
    Frames(2);
    EXPECT_EQ(Shown(view), "c0_blink.png");
    Frames(6);  // 0.2 s later
    EXPECT_EQ(Shown(view), "c0_open.png");
    player().AddCharacter(1);
    player().SetCharacter(1);
    // No frame runs between the change and this check, so the new picture must be set by the
    // change itself, not by the next step of the loop.
    EXPECT_EQ(Shown(view), "c1_open.png") << "a change starts the loop again at once";
}

}  // namespace
