/*
 * Follows popup windows from the request to their removal in a running scene. A test shows a built
 * PopupContext, finds the window among the scene's objects, runs a frame so that its texts are
 * filled in, presses buttons by their path and runs more frames until the closing animation has
 * removed it. Since a window outlives the press that closes it, tests tell a closing window from
 * one that is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "lobby_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

using Gravewick::Contexts::PopupContext;

// The canvas is a root object because windows are placed under it. The inactive Shop panel is
// there for the test in which a panel and a popup are open together.
constexpr const char* kScene = R"({"name":"Lobby","objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Shop","active":false,"components":[{"type":"UIView","viewName":"Shop"}]}]}]})";

class PopupTest : public lobby_test::LobbyTest {
protected:
    // The texts compared below are English, so the language is stored before any popup is built.
    PopupTest() {
        PlayerManager::Instance().SetLanguageCode("en");
        rt().scenes().LoadScene(*engine::Template::Parse("test:lobby.json", kScene));
    }

    // Inactive windows are included, so an empty result means the windows are really gone and not
    // just hidden.
    std::vector<PopupWindow*> Windows() {
        return rt().scenes().FindObjectsOfType<PopupWindow>(/*includeInactive=*/true);
    }
    PopupWindow& OnlyWindow() {
        auto all = Windows();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    static engine::GameObject& Part(PopupWindow& w, const char* path) {
        engine::GameObject* o = w.gameObject().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    static std::string TextOf(PopupWindow& w, const char* path) {
        return Part(w, path).GetComponent<engine::Text>()->text();
    }
    // Expects the button to accept the click. That holds for a closing window as well, so guarding
    // against a second run of the actions is up to the window.
    static void Press(PopupWindow& w, const char* path) {
        EXPECT_TRUE(Part(w, path).GetComponent<engine::Button>()->Click()) << path;
    }
    // The opening and closing animation shows in this number: 0 is fully closed and 1 fully open.
    static float PanelScale(PopupWindow& w) { return w.panel()->transform().localScale().x; }
    // Frames of real time, the game's clock standing still or not.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 30 + 0.5)); }
};

TEST_F(PopupTest, DefaultWindowShowsTheMessageWithOneConfirmButton) {
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build());
    PopupWindow& w = OnlyWindow();
    EXPECT_EQ(w.gameObject().name(), "Window");
    EXPECT_EQ(w.gameObject().parent(), rt().scenes().Find("Canvas"));
    // The object and its place under the canvas exist right after the call, but the texts are read
    // after a frame has run.
    Frame();
    EXPECT_EQ(TextOf(w, "Panel/Contents"), "Not enough fish");
    EXPECT_TRUE(Part(w, "Panel/Type_1").activeSelf());
    EXPECT_FALSE(Part(w, "Panel/Type_2").activeSelf());
    EXPECT_EQ(TextOf(w, "Panel/Type_1/Confirm/Label"), "OK");

    const auto before = clicks();
    Press(w, "Panel/Type_1/Confirm");  // no actions: it only closes
    EXPECT_EQ(clicks(), before + 1);
    // The press starts the closing and does not remove the window; it is gone after the 12 frames
    // that follow.
    EXPECT_TRUE(w.closing());
    Seconds(0.4);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(PopupTest, PurchaseLayoutShowsCancelAndPricedConfirm) {
    PopupManager::ShowPopup(PopupContext::Builder("popup.costumeBuy")
                                .SetConfirmText("popup.jewelBuySummit")
                                .AddConfirmValues(30)
                                .SetPopupSummitType(PopupSummitType::Type_2)
                                .Build());
    PopupWindow& w = OnlyWindow();
    Frame();
    // Both layouts exist in the window, and the request's type decides which one is active, so the
    // paths below go through Type_2.
    EXPECT_FALSE(Part(w, "Panel/Type_1").activeSelf());
    EXPECT_TRUE(Part(w, "Panel/Type_2").activeSelf());
    EXPECT_EQ(TextOf(w, "Panel/Type_2/Confirm/Label"), "Buy for 30 jewels");
    EXPECT_EQ(TextOf(w, "Panel/Type_2/Cancel/Label"), "");
    EXPECT_TRUE(Part(w, "Panel/Type_2/Cancel/Mark").activeSelf()) << "no cancel text: a cross";
}

TEST_F(PopupTest, TestWindowAsksWithBothAnswers) {
    PopupManager::ShowPopup(PopupContext::Builder("popup.review_0")
                                .SetConfirmText("popup.review_1.yes")
                                .SetCancelText("popup.review_1.no")
                                .SetPopup("TestWindow")
                                .Build());
    PopupWindow& w = OnlyWindow();
    Frame();
    EXPECT_EQ(w.gameObject().name(), "TestWindow");
    // The window name and the layout type are independent: this window is used with the default
    // Type_1.
    EXPECT_EQ(TextOf(w, "Panel/Type_1/Confirm/Label"), "Sure");
    EXPECT_EQ(TextOf(w, "Panel/Type_1/Cancel/Label"), "Later");
    EXPECT_FALSE(Part(w, "Panel/Type_1/Cancel/Mark").activeSelf());
}

TEST_F(PopupTest, ConfirmRunsEveryActionInOrderOnceAndCancelRunsNone) {
    std::vector<int> ran;
    // Builds a new context for each popup, while both write to the same list. Whatever the second
    // popup ran would therefore appear after the first one's 1 and 2.
    auto build = [&ran] {
        return PopupContext::Builder("popup.review_0")
            .SetCancelText("popup.review_1.no")
            .SetPopup("TestWindow")
            .AddConfirm([&ran] { ran.push_back(1); })
            .AddConfirm([&ran] { ran.push_back(2); })
            .Build();
    };
    PopupManager::ShowPopup(build());
    PopupWindow& confirmed = OnlyWindow();
    Frame();
    Press(confirmed, "Panel/Type_1/Confirm");
    // The window is still in the scene here and its button still takes the click, but the actions
    // must not run twice.
    Press(confirmed, "Panel/Type_1/Confirm");  // while it shrinks away
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The first window has to be gone before the next is shown, since OnlyWindow expects exactly
    // one.
    Seconds(0.4);

    PopupManager::ShowPopup(build());
    PopupWindow& cancelled = OnlyWindow();
    Frame();
    Press(cancelled, "Panel/Type_1/Cancel");
    Seconds(0.4);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Windows().empty());
}

TEST_F(PopupTest, OpensAndClosesOnRealTimeWhileTheGameIsPaused) {
    // A scale of 0 stops game time, so an animation that ran on it would never leave its starting
    // size.
    engine::Time::SetTimeScale(0);
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build());
    PopupWindow& w = OnlyWindow();
    EXPECT_EQ(PanelScale(w), 0.0f) << "nothing of it shows before its first frame";
    // Three frames fall in the middle of the opening; the six after them reach 0.3 s, when it must
    // be complete.
    Seconds(0.1);
    EXPECT_GT(PanelScale(w), 0.0f);
    EXPECT_LT(PanelScale(w), 1.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(PanelScale(w), 1.0f) << "fully open within 0.3 s of real time";

    Press(w, "Panel/Type_1/Close");
    Seconds(0.1);
    EXPECT_GT(PanelScale(w), 0.0f);
    EXPECT_LT(PanelScale(w), 1.0f);
    Seconds(0.3);
    EXPECT_TRUE(Windows().empty());
    // The time scale is static state and would otherwise carry over to whatever runs next in the
    // process.
    engine::Time::SetTimeScale(1);
}

TEST_F(PopupTest, AConfirmThatRaisesAnotherPopupShowsBothUntilEachCloses) {
    PopupManager::ShowPopup(
        PopupContext::Builder("popup.costumeBuy")
            .AddConfirm(
                [] { PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build()); })
            .Build());
    PopupWindow& first = OnlyWindow();
    // Lets the first window open fully before its confirm button is pressed.
    Seconds(0.3);
    Press(first, "Panel/Type_1/Confirm");
    auto both = Windows();
    ASSERT_EQ(both.size(), 2u);
    // The search promises no order here, so the new window is picked as the one that is not the
    // first.
    PopupWindow& second = *(both[0] == &first ? both[1] : both[0]);
    EXPECT_NE(first.context(), second.context()) << "each window has its own request";
    // After 0.1 s the first window is shrinking while the second grows. Another 0.3 s brings the
    // total to 0.4 s, and by then the first is removed.
    Seconds(0.1);
    EXPECT_TRUE(first.closing());
    EXPECT_FALSE(second.closing());
    EXPECT_GT(PanelScale(second), 0.0f);
    Seconds(0.3);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows().front(), &second);
    Frame();
    EXPECT_EQ(TextOf(second, "Panel/Contents"), "Not enough fish");
    Press(second, "Panel/Type_1/Confirm");
    Seconds(0.4);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(PopupTest, BackKeyClosesThePanelBehindAndLeavesThePopupOpen) {
    UIView* shop = UINavigation::Instance().Push("Shop");
    ASSERT_NE(shop, nullptr);
    shop->Show();
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build());
    // The reader is what turns the Escape key into a close, and its counter shows that exactly one
    // panel was closed. The popup is not on the navigation stack, so the key passes it by although
    // it was shown last.
    auto& reader = rt().scenes().Find("Canvas")->AddComponent<lobby_test::BackKeyReader>();
    rt().input().PushKey(engine::Key::Escape);
    Frame();
    EXPECT_EQ(reader.closed, 1);
    EXPECT_FALSE(shop->gameObject().activeSelf());
    PopupWindow& w = OnlyWindow();
    EXPECT_FALSE(w.closing());
}

TEST_F(PopupTest, UnknownWindowsAndScenesWithoutARootCanvasShowNothing) {
    // A name without a matching window must neither show anything nor leave an entry behind: the
    // count at the end is still two.
    PopupManager::ShowPopup(
        PopupContext::Builder("popup.fishLack").SetPopup("NoSuchWindow").Build());
    EXPECT_TRUE(Windows().empty());

    rt().scenes().LoadScene(*engine::Template::Parse(
        "test:empty.json", R"({"name":"Empty","objects":[{"name":"A"}]})"));
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build());
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(PopupManager::Instance().popupWindow().size(), 2u);
    EXPECT_TRUE(PopupManager::Instance().popupWindow().count("Window"));
    EXPECT_TRUE(PopupManager::Instance().popupWindow().count("TestWindow"));
}

}  // namespace
